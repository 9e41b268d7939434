#include <gtest/gtest.h>

#include <cstdio>

#include "platform/controls/control_base.h"
#include "platform/framework/grid_ctrl.h"
#include "platform/grid/grid.h"
#include "platform/window/keys.h"
#include "tests/platform/control_host.h"

namespace {

// Records the grid's notifications as text, one line each.
struct Recorder : GridEvents {
    std::vector<std::string> log;
    bool allowEdit = true;
    HWND replacement = nullptr;

    void Add(const char* what, int col, int row) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d %d", what, col, row);
        log.push_back(line);
    }
    void OnCellClick(int col, int row, bool down, const RECT&, POINT, bool) override {
        Add(down ? "cell-down" : "cell-up", col, row);
    }
    void OnCellDoubleClick(int col, int row, const RECT&, POINT, bool) override { Add("double", col, row); }
    void OnTopHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) override {
        if (down) Add("top", col, row);
    }
    void OnSideHeadingClick(int col, int row, bool down, const RECT&, POINT, bool) override {
        if (down) Add("side", col, row);
    }
    bool OnEditStart(int col, int row, HWND* editor) override {
        Add("start", col, row);
        if (replacement) *editor = replacement;
        return allowEdit;
    }
    bool OnEditFinish(int col, int row, HWND, const std::string& text, bool cancelled) override {
        Add(cancelled ? "cancel" : ("finish " + text).c_str(), col, row);
        return true;
    }
};

// A grid of 6 columns and 40 rows in the host, with rows 20 and columns 75 pixels and headings of 20 and 40.
struct GridFixture {
    DialogDesktop desk;
    ControlHost host;
    Recorder events;
    HWND hwnd;
    GridControl* grid;

    GridFixture() {
        hwnd = GridControl::Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 430, 310}, host.hwnd(), 50, &events);
        grid = grid_control(hwnd);
        grid->SetDefaultRowHeight(20);
        grid->SetDefaultColumnWidth(75);
        grid->SetNumberCols(6);
        grid->SetNumberRows(40);
        grid->SetTopHeadingHeight(20);
        grid->SetSideHeadingWidth(40);
        desk.pump();
    }
    // The centre of a cell in client coordinates (-1: the heading).
    static int XOf(int col) { return col < 0 ? 20 : 40 + 75 * col + 37; }
    static int YOf(int row) { return row < 0 ? 10 : 20 + 20 * row + 10; }
    void Click(int col, int row) { desk.click(hwnd, nullptr, XOf(col), YOf(row)); }
    std::string Text(int col, int row) const {
        GridCell cell;
        grid->GetCell(col, row, &cell);
        return cell.text;
    }
};

} // namespace

TEST(GridWindow, ClicksOnCellsAndHeadingsTellTheirCells) {
    GridFixture f;
    struct Case {
        const char* name;
        int col, row;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a cell", 2, 3, {"cell-down 2 3", "cell-up 2 3"}},
        {"the top heading", 1, -1, {"top 1 -1"}},
        {"the side heading", -1, 4, {"side -1 4"}},
        {"the corner", -1, -1, {"top -1 -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.events.log.clear();
        f.Click(c.col, c.row);
        EXPECT_EQ(f.events.log, c.log);
    }
    EXPECT_EQ(f.grid->CurrentColumn(), 2);
    EXPECT_EQ(f.grid->CurrentRow(), 3);
    f.events.log.clear();
    f.desk.double_click(f.hwnd, nullptr, GridFixture::XOf(0), GridFixture::YOf(0));
    EXPECT_EQ(f.events.log, (std::vector<std::string>{"cell-down 0 0", "cell-up 0 0", "double 0 0"}));
    // Beyond the last column nothing is told.
    f.events.log.clear();
    f.grid->SetNumberCols(1);
    f.desk.click(f.hwnd, nullptr, 300, 50);
    EXPECT_TRUE(f.events.log.empty());
}

TEST(GridWindow, TheInCellEditStoresWhatWasTypedUnlessCancelledOrRefused) {
    GridFixture f;
    f.Click(1, 1);
    f.desk.key(VK_RETURN);
    ASSERT_TRUE(f.grid->Editing());
    f.desk.type("abc");
    f.desk.key(VK_RETURN);
    EXPECT_FALSE(f.grid->Editing());
    EXPECT_EQ(f.Text(1, 1), "abc");
    // Typing on a cell starts its edit with the character; Esc throws it away.
    f.desk.type("x");
    ASSERT_TRUE(f.grid->Editing());
    EXPECT_EQ(text_of(f.grid->Editor()), "x");
    f.desk.key(VK_ESCAPE);
    EXPECT_EQ(f.Text(1, 1), "abc");
    // Tab ends the edit and goes on in the next cell; a click elsewhere ends it too.
    f.desk.key(VK_F2);
    f.desk.type("d");
    f.desk.key(VK_TAB);
    EXPECT_EQ(f.Text(1, 1), "d");
    ASSERT_TRUE(f.grid->Editing());
    f.desk.type("e");
    f.Click(-1, 5);
    EXPECT_FALSE(f.grid->Editing());
    EXPECT_EQ(f.Text(2, 1), "e");
    EXPECT_EQ(f.events.log,
              (std::vector<std::string>{"cell-down 1 1", "cell-up 1 1", "start 1 1", "finish abc 1 1",
                                        "start 1 1", "cancel 1 1", "start 1 1", "finish d 1 1", "start 2 1",
                                        "finish e 2 1", "side -1 5"}));
    // A refused edit, and a read-only cell, open no editor.
    f.events.allowEdit = false;
    f.desk.key(VK_RETURN);
    EXPECT_FALSE(f.grid->Editing());
    f.events.allowEdit = true;
    GridCell locked;
    locked.SetReadOnly(true);
    f.grid->SetCell(0, 0, locked);
    EXPECT_FALSE(f.grid->StartEdit(0, 0));
}

TEST(GridWindow, TheMaskedEditKeepsItsTextToTheCellsMask) {
    GridFixture f;
    HWND masked = f.grid->CreateMaskedEdit(1234, [](const std::string& mask, const std::string& text) {
        // The test's mask: "9" keeps digits only.
        std::string kept;
        for (char c : text)
            if (mask != "9" || (c >= '0' && c <= '9')) kept += c;
        return kept;
    });
    EXPECT_EQ(GetDlgCtrlID(masked), 1234);
    GridCell cell;
    cell.SetMask("9");
    f.grid->SetCell(0, 2, cell);
    f.events.replacement = masked;
    ASSERT_TRUE(f.grid->StartEdit(0, 2));
    EXPECT_EQ(f.grid->Editor(), masked);
    f.desk.type("1a2");
    f.desk.key(VK_RETURN);
    EXPECT_EQ(f.Text(0, 2), "12");
}

TEST(GridWindow, KeysWheelAndScrollBarsMoveTheViewAndTheThumbShowsTheHint) {
    GridFixture f;
    f.Click(0, 0);
    SetFocus(f.hwnd);
    f.desk.key(VK_NEXT);
    EXPECT_GT(f.grid->CurrentRow(), 5);
    EXPECT_GT(f.grid->TopRow(), 0);
    f.desk.ctrl_key(VK_END);
    EXPECT_EQ(f.grid->CurrentRow(), 39);
    EXPECT_EQ(f.grid->CurrentColumn(), 5);
    RECT last;
    EXPECT_TRUE(f.grid->CellRect(5, 39, &last));
    f.desk.ctrl_key(VK_HOME);
    EXPECT_EQ(f.grid->TopRow(), 0);
    ui_wheel(f.hwnd, 2);
    EXPECT_EQ(f.grid->TopRow(), 6);
    ui_wheel(f.hwnd, -1);
    EXPECT_EQ(f.grid->TopRow(), 3);
    SendMessage(f.hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(f.grid->TopRow(), 4);
    SendMessage(f.hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 17), 0);
    EXPECT_EQ(f.grid->Hint(), "Col:0 Row:17");
    EXPECT_EQ(f.grid->TopRow(), 17);
    SendMessage(f.hwnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(f.grid->Hint(), "");
}

TEST(GridWindow, MultipleSelectionTakesRangesAndShiftClicks) {
    GridFixture f;
    f.grid->SetMultiSelect(1);
    f.Click(1, 1);
    DialogDesktop::queue_key(VK_SHIFT);
    input_vk(VK_SHIFT, true);
    f.Click(2, 3);
    input_vk(VK_SHIFT, false);
    f.desk.pump();
    EXPECT_TRUE(f.grid->IsSelected(1, 1));
    EXPECT_TRUE(f.grid->IsSelected(2, 2));
    EXPECT_FALSE(f.grid->IsSelected(3, 3));
    EXPECT_TRUE(f.grid->SelectRange(4, 4, 5, 5));
    EXPECT_TRUE(f.grid->IsSelected(5, 5));
    EXPECT_FALSE(f.grid->SelectRange(4, 4, 6, 6));
    f.grid->ClearSelection();
    EXPECT_FALSE(f.grid->IsSelected(1, 1));
}

TEST(GridWindow, CellsDrawTheirColoursBordersJoinsPicturesAndTexts) {
    GridFixture f;
    f.grid->SetStandardLines(false);
    GridCell red;
    red.SetBackColour(RGB(255, 0, 0));
    f.grid->SetCell(0, 0, red);
    GridCell framed;
    framed.SetBorder(GRID_BORDER_THICK_LEFT | GRID_BORDER_THIN_BOTTOM);
    framed.SetBorderColour(RGB(0, 0, 255));
    f.grid->SetCell(1, 0, framed);
    GridCell joined;
    joined.SetBackColour(RGB(0, 255, 0));
    f.grid->SetCell(2, 1, joined);
    ASSERT_TRUE(f.grid->JoinCells(2, 1, 3, 2));
    HDC screen = GetDC(f.hwnd);
    HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    RECT all{0, 0, 8, 8};
    fill_solid(memory, all, RGB(255, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    GridCell pictured;
    pictured.SetBitmap(picture);
    f.grid->SetCell(0, 3, pictured);
    GridCell cut;
    cut.SetText("a text far too long for its cell");
    cut.SetStyle(GRID_STYLE_ELLIPSIS);
    f.grid->SetCell(4, 0, cut);
    f.grid->RedrawAll();
    f.desk.pump();
    UpdateWindow(f.hwnd);
    struct Case {
        const char* name;
        int x, y;
        COLORREF colour;
    };
    const int x1 = GridFixture::XOf(1) - 37, y0 = GridFixture::YOf(0) - 10;
    const Case cases[] = {
        {"background", GridFixture::XOf(0), GridFixture::YOf(0), RGB(255, 0, 0)},
        {"thick left border", x1 + 2, y0 + 5, RGB(0, 0, 255)},
        {"thin bottom border", x1 + 30, y0 + 19, RGB(0, 0, 255)},
        {"inside the border", x1 + 30, y0 + 10, GetSysColor(COLOR_WINDOW)},
        {"the join's far corner", GridFixture::XOf(3) + 30, GridFixture::YOf(2) + 8, RGB(0, 255, 0)},
        {"the picture", 40 + 5, GridFixture::YOf(3), RGB(255, 0, 255)},
        {"a heading", GridFixture::XOf(0), GridFixture::YOf(-1), GetSysColor(COLOR_3DFACE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPixel(screen, c.x, c.y), c.colour);
    }
    // The cut text ends in dots at the cell's right edge.
    int rightmostInk = 0;
    for (int x = 40 + 75 * 4; x < 40 + 75 * 5; ++x)
        for (int y = y0 + 2; y < y0 + 18; ++y)
            if (GetPixel(screen, x, y) == GetSysColor(COLOR_WINDOWTEXT)) rightmostInk = x;
    EXPECT_GT(rightmostInk, 40 + 75 * 4 + 50);
    EXPECT_LT(rightmostInk, 40 + 75 * 5);
    ReleaseDC(f.hwnd, screen);
    DeleteObject(picture);
    // Properties a cell lacks come from the default cell; the cell's own win.
    GridCell fallback;
    fallback.SetTextColour(RGB(0, 128, 0));
    fallback.SetBackColour(RGB(0, 0, 128));
    f.grid->SetDefaultCell(fallback);
    EXPECT_EQ(f.grid->Effective(5, 5).textColour, RGB(0, 128, 0));
    EXPECT_EQ(f.grid->Effective(0, 0).backColour, RGB(255, 0, 0));
    EXPECT_EQ(f.grid->Effective(5, 5).backColour, RGB(0, 0, 128));
}

TEST(GridWindow, TheFrameworkWrapperTakesTheNotificationsAsVirtuals) {
    DialogDesktop desk;
    ControlHost host;
    struct Counting : CGridCtrl {
        int setups = 0, clicks = 0;
        void OnSetup() override {
            ++setups;
            Grid()->SetNumberCols(2);
            Grid()->SetNumberRows(2);
        }
        void OnTopHeadingClick(int, int, bool down, const RECT&, POINT, bool) override { clicks += down; }
    } grid;
    CWnd* parent = CWnd::FromHandle(host.hwnd());
    ASSERT_TRUE(grid.CreateGrid(WS_VISIBLE, RECT{0, 0, 300, 200}, parent, 7));
    EXPECT_EQ(grid.setups, 1);
    EXPECT_EQ(grid.Grid()->GetNumberRows(), 2);
    desk.click(grid.GetSafeHwnd(), nullptr, 60, 5);
    EXPECT_EQ(grid.clicks, 1);
    grid.DestroyWindow();
    EXPECT_EQ(grid.Grid(), nullptr);
}

// A row or heading as tall as its font, and a column as wide as its text, show their characters whole: the
// rows and columns of ink a text draws in its cell are those it draws unclipped, for a data row and for the
// top heading, in a light and a bold font.
TEST(GridWindow, CellsAsLargeAsTheirTextShowItsCharactersWhole) {
    struct Case {
        const char* name;
        int row;    // -1: the top heading
        int weight; // of the font
    };
    const Case cases[] = {
        {"a data row", 0, 400},
        {"the top heading", -1, 400},
        {"the top heading in a bold font", -1, 550},
    };
    const char* const text = "0D";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        LOGFONT lf{};
        lf.lfHeight = 14;
        lf.lfWeight = c.weight;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "MS Sans Serif");
        HFONT font = CreateFontIndirect(&lf);
        ASSERT_TRUE(f.grid->SetDefaultFont(font));
        HDC screen = GetDC(f.hwnd);
        HGDIOBJ old = SelectObject(screen, font);
        TEXTMETRIC tm{};
        GetTextMetrics(screen, &tm);
        SIZE extent{};
        GetTextExtentPoint32(screen, text, 2, &extent);
        SelectObject(screen, old);
        // Rows and the heading one pixel taller than the font, and the column one pixel wider than the text,
        // as the unit viewer has them.
        f.grid->SetDefaultRowHeight(static_cast<int>(tm.tmHeight) + 1);
        f.grid->SetTopHeadingHeight(static_cast<int>(tm.tmHeight) + 1);
        f.grid->SetColumnWidth(0, static_cast<int>(extent.cx) + 1);
        GridCell digits;
        digits.SetText(text);
        digits.SetAlignment(GRID_ALIGN_CENTER);
        f.grid->SetCell(0, c.row, digits);
        f.grid->RedrawAll();
        f.desk.pump();
        UpdateWindow(f.hwnd);
        RECT cell{};
        ASSERT_TRUE(f.grid->CellRect(0, c.row, &cell));
        const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // The rows and the columns of `r` with ink in them.
        const auto ink_extent = [ink](HDC dc, const RECT& r) {
            SIZE found{0, 0};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (GetPixel(dc, x, y) == ink) {
                        ++found.cy;
                        break;
                    }
            for (int x = r.left; x < r.right; ++x)
                for (int y = r.top; y < r.bottom; ++y)
                    if (GetPixel(dc, x, y) == ink) {
                        ++found.cx;
                        break;
                    }
            return found;
        };
        const SIZE shown = ink_extent(screen, cell);
        // The same text on a plain background with room to spare.
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP room = CreateCompatibleBitmap(screen, 80, 60);
        HGDIOBJ old_bitmap = SelectObject(memory, room);
        RECT all{0, 0, 80, 60};
        fill_solid(memory, all, GetSysColor(COLOR_WINDOW));
        HGDIOBJ old_font = SelectObject(memory, font);
        SetTextColor(memory, ink);
        SetBkMode(memory, TRANSPARENT);
        TextOut(memory, 10, 10, text, 2);
        const SIZE whole = ink_extent(memory, all);
        SelectObject(memory, old_font);
        SelectObject(memory, old_bitmap);
        DeleteObject(room);
        DeleteDC(memory);
        ReleaseDC(f.hwnd, screen);
        EXPECT_GT(whole.cy, 0);
        EXPECT_EQ(shown.cy, whole.cy) << "rows of ink";
        EXPECT_EQ(shown.cx, whole.cx) << "columns of ink";
        DeleteObject(font);
    }
}

// A grid shows a scroll bar only where its cells pass the room the window gives them: cells that fit the
// window exactly show none, also after a column was wider for a while (and both bars came); in a window with
// room for a bar beside the cells, one row more shows the vertical bar alone and one column more the
// horizontal bar alone.
TEST(GridWindow, ScrollBarsShowOnlyWhereTheCellsPassTheRoom) {
    struct Case {
        const char* name;
        int rows, cols;
        bool slack;      // the window has a bar's room beside and below the cells
        bool widerFirst; // the last column was twice as wide for a while
        bool vertical, horizontal;
    };
    const Case cases[] = {
        {"cells that fit exactly", 9, 3, false, false, false, false},
        {"cells that fit exactly after a wider column", 9, 3, false, true, false, false},
        {"cells that fit with room to spare", 9, 3, true, false, false, false},
        {"one row more", 10, 3, true, false, true, false},
        {"one column more", 9, 4, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3 columns of 100 and a side heading of 30; 9 rows of 20 and a top heading of 20.
        const int width = 30 + 3 * 100 + (c.slack ? GetSystemMetrics(SM_CXVSCROLL) : 0),
                  height = 20 + 9 * 20 + (c.slack ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        DialogDesktop desk;
        ControlHost host;
        Recorder events;
        HWND hwnd =
            GridControl::Create(WS_VISIBLE, RECT{10, 10, 10 + width, 10 + height}, host.hwnd(), 50, &events);
        GridControl* grid = grid_control(hwnd);
        grid->SetDefaultRowHeight(20);
        grid->SetDefaultColumnWidth(100);
        grid->SetTopHeadingHeight(20);
        grid->SetSideHeadingWidth(30);
        grid->SetNumberCols(c.cols);
        grid->SetNumberRows(c.rows);
        if (c.widerFirst) {
            grid->SetColumnWidth(2, 200);
            grid->SetColumnWidth(2, 100);
        }
        desk.pump();
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        EXPECT_EQ((style & WS_VSCROLL) != 0, c.vertical);
        EXPECT_EQ((style & WS_HSCROLL) != 0, c.horizontal);
        DestroyWindow(hwnd);
    }
}
