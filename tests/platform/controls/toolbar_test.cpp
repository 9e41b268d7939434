/*
 * Checks the toolbar, its tooltips and a combo box placed in it, and the status bar, as a main
 * window would use them. A toolbar is built from a strip of plain images and a fixed row of
 * buttons and separators, and is then clicked at the places it reports for its commands. Commands
 * and notifications end up in the host, which is the parent of both bars. The tests that build a
 * toolbar destroy it before they delete the strip of images it was given. The status bar test
 * follows the bar through its parts, simple mode and a change in its parent's size.
 */
#include "platform/controls/status_bar.h"
#include "platform/controls/toolbar.h"
#include "platform/controls/tooltips.h"

#include <cstring>

#include "tests/platform/control_host.h"

namespace {

// Command ids apart from BAR, which is the toolbar's own window id. ITEMS serves both the widened
// separator and the combo box laid over it.
constexpr int BAR = 59392, RUN = 32769, START = 32775, LIST = 32827, LEFT = 40001, RIGHT = 40002, ITEMS = 470;

// A strip of four 16 x 15 images in plain colours.
HBITMAP image_strip() {
    // The bitmap is made to match the screen, because a new memory DC holds a monochrome bitmap
    // and would give a strip without colours.
    HDC screen = GetDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(screen, 64, 15);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bm);
    COLORREF colours[4] = {RGB(128, 0, 0), RGB(0, 128, 0), RGB(0, 0, 128), RGB(0, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        // Image i takes the 16 pixels from i * 16 and is filled two pixels in from its edges: the
        // third one runs from 34 to 46.
        RECT r{i * 16 + 2, 2, i * 16 + 14, 13};
        HBRUSH b = CreateSolidBrush(colours[i]);
        FillRect(mem, &r, b);
        DeleteObject(b);
    }
    // The strip must be out of the DC before the caller can use or delete it. The caller owns it
    // from here on.
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return bm;
}

// A state of 0 leaves out TBSTATE_ENABLED and so gives a disabled button. For a separator the
// image number is its width, and 0 stands for the default width.
TBBUTTON button(int image, int id, BYTE style = TBSTYLE_BUTTON, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = state;
    b.fsStyle = style;
    return b;
}

HWND make_toolbar(ControlHost& host, HBITMAP strip) {
    // Created without a size, since the bar works out its own from the parent and the buttons at
    // TB_AUTOSIZE.
    HWND tb =
        CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0, 0,
                       host.hwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(BAR)), nullptr, nullptr);
    // The structure size has to be known before buttons are added, and the image size before the
    // images are.
    SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELONG(16, 15));
    // Without a module the second member is taken as a bitmap handle. The answer to TB_ADDBITMAP
    // is the index of the first new image, 0 on an empty list.
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 4, reinterpret_cast<LPARAM>(&ab)), 0);
    // Indexes count separators too: they stand at 1 and 3, and the buttons at 0, 2, 4, 5 and 6.
    // LIST starts disabled. LEFT and RIGHT are neighbours and so form one group.
    TBBUTTON buttons[] = {button(0, RUN),
                          button(0, 0, TBSTYLE_SEP),
                          button(1, START, TBSTYLE_CHECK),
                          button(0, 0, TBSTYLE_SEP),
                          button(2, LIST, TBSTYLE_BUTTON, 0),
                          button(3, LEFT, TBSTYLE_CHECKGROUP),
                          button(3, RIGHT, TBSTYLE_CHECKGROUP)};
    SendMessage(tb, TB_ADDBUTTONS, 7, reinterpret_cast<LPARAM>(buttons));
    SendMessage(tb, TB_AUTOSIZE, 0, 0);
    return tb;
}

// Takes an index, not a command id; click_button translates from one to the other.
RECT item(HWND tb, int i) {
    RECT r{};
    SendMessage(tb, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
}

void click_button(DialogDesktop& desk, HWND tb, int id) {
    int i = static_cast<int>(SendMessage(tb, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0));
    RECT r = item(tb, i);
    desk.click(tb, nullptr, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Replaces the separator at `index` by a wider one carrying `id`, as a bar does to make room for a window.
void widen_separator(HWND tb, int index, int id, int width) {
    TBBUTTON b{};
    // Read before the delete, so that the new separator keeps the old one's style and state. It
    // goes back in at the same index, and the buttons after it keep theirs.
    SendMessage(tb, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    b.idCommand = id;
    b.iBitmap = width;
    SendMessage(tb, TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
    SendMessage(tb, TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
}

} // namespace

TEST(Toolbar, ButtonsSeparatorsAndTheirCommands) {
    DialogDesktop desk;
    ControlHost host;
    HBITMAP strip = image_strip();
    HWND tb = make_toolbar(host, strip);
    RECT wr, hc;
    GetWindowRect(tb, &wr);
    GetClientRect(host.hwnd(), &hc);
    EXPECT_EQ(wr.right - wr.left, hc.right); // along the parent's top edge
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 7);
    struct Place {
        int index, left, width;
    };
    // A button is 7 pixels wider and higher than its 16 x 15 image, and a separator takes 8. Each
    // left edge is the sum of the widths before it: 23, then 31, 54 and 62.
    for (Place p : {Place{0, 0, 23}, Place{1, 23, 8}, Place{2, 31, 23}, Place{3, 54, 8}, Place{4, 62, 23}}) {
        SCOPED_TRACE(p.index);
        RECT r = item(tb, p.index);
        EXPECT_EQ(r.left, p.left);
        EXPECT_EQ(r.right - r.left, p.width);
        EXPECT_EQ(r.bottom - r.top, 22);
    }
    // A widened separator pushes the rest along.
    widen_separator(tb, 3, ITEMS, 170);
    EXPECT_EQ(item(tb, 3).right - item(tb, 3).left, 170);
    // The separator still starts at 54, so the next button moves from 62 to 224.
    EXPECT_EQ(item(tb, 4).left, 54 + 170);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, ITEMS, 0), 3);

    host.notes.clear();
    click_button(desk, tb, RUN);
    click_button(desk, tb, LIST); // disabled: nothing
    click_button(desk, tb, START);
    EXPECT_EQ(host.notes, (std::vector<Note>{{RUN, BN_CLICKED}, {START, BN_CLICKED}}));
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONCHECKED, START, 0));
    // A check button turns on with one click and off with the next, unlike the grouped buttons
    // below.
    click_button(desk, tb, START);
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONCHECKED, START, 0));
    // A group: checking one checks the other off, and a click on the checked one keeps it.
    click_button(desk, tb, LEFT);
    click_button(desk, tb, RIGHT);
    click_button(desk, tb, RIGHT);
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONCHECKED, LEFT, 0));
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONCHECKED, RIGHT, 0));
    // A press dragged off the button sends nothing.
    host.notes.clear();
    // Pressed on the first button, which covers x from 0 to 22, and released far below the bar.
    // The button must not stay down either.
    ui_drag(tb, POINT{10, 10}, POINT{10, 200});
    EXPECT_TRUE(host.notes.empty());
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONPRESSED, RUN, 0));
    // States set by command, as a frame's command updates do.
    SendMessage(tb, TB_ENABLEBUTTON, LIST, TRUE);
    SendMessage(tb, TB_CHECKBUTTON, LEFT, TRUE);
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, LIST, 0), TBSTATE_ENABLED);
    // RIGHT was checked by the clicks above. Checking LEFT from the program clears it, which
    // leaves the enabled bit alone.
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, RIGHT, 0), TBSTATE_ENABLED);
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 12345, 0), -1);
    DestroyWindow(tb);
    DeleteObject(strip);
}

TEST(Toolbar, AComboBoxOverAWidenedSeparatorTakesTheFocusAndReportsItsSelection) {
    DialogDesktop desk;
    ControlHost host;
    HWND other = host.add(WC_EDIT, 1, "", WS_BORDER, 10, 200, 100, 20);
    HBITMAP strip = image_strip();
    HWND tb = make_toolbar(host, strip);
    widen_separator(tb, 3, ITEMS, 170);
    RECT r = item(tb, 3);
    // The height of a drop-down combo box includes its list, so the extra height is room for the
    // list and not for the field.
    r.bottom = r.top + 350;
    HWND combo =
        CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT,
                       r.left, r.top, r.right - r.left, r.bottom - r.top, tb,
                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ITEMS)), nullptr, nullptr);
    ASSERT_TRUE(combo);
    // The box sorts its entries: ADDORDER is 0, LISTCUSTOMERS 1 and PRINTINVOICE 2, whatever the
    // order they are added in.
    for (const char* t : {"LISTCUSTOMERS", "ADDORDER", "PRINTINVOICE"})
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(combo, CB_LIMITTEXT, 31, 0);
    SetFocus(other);
    desk.pump();
    host.notes.clear();
    // A click in its field gives the combo box's edit the focus; the toolbar never takes it.
    desk.click(combo, nullptr, 20, 8);
    // The focus is on the edit inside the combo box and not on the box itself, so the test asks
    // for a child.
    EXPECT_TRUE(IsChild(combo, GetFocus()));
    desk.type("ADD");
    EXPECT_EQ(text_of(combo), "ADD");
    // Keys choose entries; the selection reaches the toolbar's parent through the toolbar.
    host.notes.clear();
    desk.key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(text_of(combo), "ADDORDER");
    // The combo box is a child of the toolbar, so its command goes there first. The host sees it
    // because the toolbar passes it on.
    EXPECT_NE(std::find(host.notes.begin(), host.notes.end(), Note{ITEMS, CBN_SELCHANGE}), host.notes.end());
    // Clicking a toolbar button leaves the focus in the combo box.
    click_button(desk, tb, RUN);
    EXPECT_TRUE(IsChild(combo, GetFocus()));
    // The drop-down list covers what lies below the toolbar and chooses by click.
    desk.key(VK_F4);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The list is a window of its own, found by class rather than among the toolbar's children.
    HWND list = ui_find_window(WC_COMBOLBOX, nullptr);
    ASSERT_TRUE(list);
    RECT lr;
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&lr));
    EXPECT_GT(lr.bottom - lr.top, 40);
    LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // The middle of the third row: with rows 16 high that is 32 + 8 = 40. The third entry in
    // sorted order is PRINTINVOICE, and choosing it closes the list.
    desk.click(list, nullptr, 10, static_cast<int>(h * 2 + h / 2));
    EXPECT_EQ(text_of(combo), "PRINTINVOICE");
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(tb);
    DeleteObject(strip);
}

TEST(Toolbar, TooltipsAskTheParentForTheCommandsText) {
    DialogDesktop desk;
    ControlHost host;
    HBITMAP strip = image_strip();
    HWND tb = make_toolbar(host, strip);
    HWND tips = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_TRUE(tips);
    std::vector<UINT_PTR> asked;
    // The text is asked for when a tip is needed, with the command id in idFrom. Both answers are
    // short enough for the structure's own buffer, and the ids are kept to check who was asked
    // about and in what order.
    host.on_notify = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code != TTN_NEEDTEXT) return 0;
        asked.push_back(hdr->idFrom);
        std::strcpy(reinterpret_cast<NMTTDISPINFO*>(hdr)->szText, hdr->idFrom == RUN ? "Run" : "Go to START");
        return 0;
    };
    RECT r = item(tb, 0);
    EXPECT_EQ(ui_tooltip_text(tb, (r.left + r.right) / 2, (r.top + r.bottom) / 2), "Run");
    // The toolbar hands its own mouse messages to its tooltip.
    r = item(tb, 2);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Button rectangles are in client coordinates, while the mouse is moved in screen coordinates.
    ClientToScreen(tb, &p);
    ui_move_mouse_to(p);
    // Moves the clock on so that the tip's delay passes without real waiting.
    ui_advance(600);
    EXPECT_EQ(ui_shown_tooltip(), "Go to START");
    EXPECT_EQ(asked, (std::vector<UINT_PTR>{RUN, START}));
    // Separators and hidden buttons have no tip.
    r = item(tb, 1);
    EXPECT_EQ(ui_tooltip_text(tb, r.left + 2, 10), "");
    DestroyWindow(tb);
    // The tooltip window belongs to the toolbar and goes with it.
    EXPECT_FALSE(IsWindow(tips));
    DeleteObject(strip);
}

TEST(StatusBar, PartsTextsAndItsPlaceAtTheBottom) {
    DialogDesktop desk;
    ControlHost host;
    // Made without a size or place: the bar takes the parent's full width and sits on its bottom
    // edge by itself.
    HWND sb =
        CreateWindowEx(0, STATUSCLASSNAME, "Ready", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                       host.hwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(59393)), nullptr, nullptr);
    ASSERT_TRUE(sb);
    RECT hc, wr;
    GetClientRect(host.hwnd(), &hc);
    GetWindowRect(sb, &wr);
    POINT top{wr.left, wr.top};
    // The window rectangle is in screen coordinates and has to be converted before it can be
    // compared with the parent's client area.
    ScreenToClient(host.hwnd(), &top);
    EXPECT_EQ(wr.right - wr.left, hc.right);
    EXPECT_EQ(top.y + (wr.bottom - wr.top), hc.bottom);
    EXPECT_GT(wr.bottom - wr.top, 13);
    EXPECT_EQ(text_of(sb), "Ready");

    // These are right edges, not widths, and -1 lets the last part run to the end of the bar.
    int rights[] = {300, 340, 380, -1};
    ASSERT_TRUE(SendMessage(sb, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(rights)));
    SendMessage(sb, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("For Help, press F1"));
    // The part number shares its parameter with the drawing style, which is combined in above it.
    SendMessage(sb, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("CAP"));
    SendMessage(sb, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("NUM"));
    EXPECT_EQ(text_of(sb), "For Help, press F1"); // the window text is the first part's
    SetWindowText(sb, "Working");
    char buf[32] = {};
    // The answer packs the length in the low word and the drawing style in the high word: 7
    // letters and no style here, 3 letters and SBT_POPOUT for "CAP" below.
    EXPECT_EQ(SendMessage(sb, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf)), MAKELONG(7, 0));
    EXPECT_STREQ(buf, "Working");
    EXPECT_EQ(SendMessage(sb, SB_GETTEXTLENGTH, 1, 0), MAKELONG(3, SBT_POPOUT));
    int got[4] = {};
    EXPECT_EQ(SendMessage(sb, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(got)), 4);
    EXPECT_EQ(got[2], 380);
    RECT last{};
    ASSERT_TRUE(SendMessage(sb, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&last)));
    RECT sc;
    GetClientRect(sb, &sc);
    // Two pixels past the right edge of the part before it, which is 380.
    EXPECT_EQ(last.left, 382);
    EXPECT_EQ(last.right, sc.right - GetSystemMetrics(SM_CXVSCROLL)); // up to the grip
    // Simple mode shows one text over the parts and keeps them.
    SendMessage(sb, SB_SIMPLE, TRUE, 0);
    // The simple text has a part number of its own, so the first part still holds "Working" when
    // simple mode ends.
    SendMessage(sb, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Opens the file"));
    EXPECT_TRUE(SendMessage(sb, SB_ISSIMPLE, 0, 0));
    SendMessage(sb, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(text_of(sb), "Working");
    // When the parent changes size it tells the bar, which moves to the new bottom.
    SetWindowPos(host.hwnd(), nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    // The message carries no size, so the bar has to look up its parent's new client area itself.
    SendMessage(sb, WM_SIZE, 0, 0);
    GetClientRect(host.hwnd(), &hc);
    GetWindowRect(sb, &wr);
    EXPECT_EQ(wr.right - wr.left, hc.right);
    POINT bottom{wr.right, wr.bottom};
    ScreenToClient(host.hwnd(), &bottom);
    EXPECT_EQ(bottom.y, hc.bottom);
}
