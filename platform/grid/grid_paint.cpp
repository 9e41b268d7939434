// The grid's layout, scrolling and drawing: only the rows and columns in view are visited, so a grid of any
// length paints in the time of one screen.
#include <algorithm>

#include "platform/controls/control_base.h"
#include "platform/grid/grid_parts.h"

namespace {

constexpr COLORREF kStandardLine = RGB(192, 192, 192);
constexpr int kTextMargin = 2;

// Right wins when both the right and centre bits are set. DT_NOPREFIX keeps an ampersand as a
// plain character. Vertical alignment is absent because DrawCellText works it out by measuring.
UINT text_format(const GridCell& cell) {
    UINT format = DT_NOPREFIX;
    if (cell.alignment & GRID_ALIGN_RIGHT)
        format |= DT_RIGHT;
    else if (cell.alignment & GRID_ALIGN_CENTER)
        format |= DT_CENTER;
    if (cell.style == GRID_STYLE_WRAP)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE | (cell.style == GRID_STYLE_ELLIPSIS ? DT_END_ELLIPSIS : 0);
    return format;
}

void draw_line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The border lines of a cell's own style: thin, medium and thick lines inside the cell on each side.
void draw_border(HDC dc, const RECT& r, int border, COLORREF colour) {
    if (border & (GRID_BORDER_RECESSED | GRID_BORDER_RAISED)) {
        RECT edge = r;
        DrawEdge(dc, &edge, (border & GRID_BORDER_RECESSED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int side = 0; side < 4; ++side) {
        const int bit = 1 << side;
        // Bits 0 to 3 stand for left, top, right and bottom; moved up by 4 they ask for a medium
        // line, by 8 for a thick one, and the thickest wins. With border 0x21, side 0 finds 0x01
        // and draws one pixel on the left, side 1 finds 0x20 and draws two at the top.
        const int width = (border & (bit << 8)) ? 3 : (border & (bit << 4)) ? 2 : (border & bit) ? 1 : 0;
        for (int i = 0; i < width; ++i) {
            switch (side) {
            case 0:
                draw_line(dc, r.left + i, r.top, r.left + i, r.bottom);
                break;
            case 1:
                draw_line(dc, r.left, r.top + i, r.right, r.top + i);
                break;
            case 2:
                draw_line(dc, r.right - 1 - i, r.top, r.right - 1 - i, r.bottom);
                break;
            default:
                draw_line(dc, r.left, r.bottom - 1 - i, r.right, r.bottom - 1 - i);
                break;
            }
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

// The headings are cut to the client area, so a window smaller than them gives an empty data area,
// not a negative size: a client 50 wide with an 80-pixel side heading gives left = right = 50.
RECT GridPainter::DataArea(const GridControl& grid) {
    RECT client;
    GetClientRect(grid.hwnd_, &client);
    client.left = std::min<LONG>(client.right, grid.model_.SideHeadingWidth());
    client.top = std::min<LONG>(client.bottom, grid.model_.TopHeadingHeight());
    return client;
}

// Index -1 means a heading, and a cell inside a join gives the whole join's rectangle. False means
// an invalid cell or one with nothing inside the client area. The rectangle can reach under the
// headings when a join starts before the scrolled position, which is why Paint clips each area.
bool GridControl::CellRect(int col, int row, RECT* rect) const {
    if (!model_.Valid(col, row)) return false;
    GridRange range{col, row, col, row};
    if (const GridRange* join = model_.JoinAt(col, row)) range = *join;
    const RECT data = GridPainter::DataArea(*this);
    // With a 40-pixel side heading, 100-pixel columns and leftCol_ 2, column 3 starts at 40 + 300
    // - 200 = 140. A column scrolled off gets an x below data.left.
    auto x_of = [&](int c) {
        return c < 0 ? 0 : data.left + int(model_.ColumnOffset(c) - model_.ColumnOffset(leftCol_));
    };
    auto y_of = [&](int r) {
        return r < 0 ? 0 : data.top + int(model_.RowOffset(r) - model_.RowOffset(topRow_));
    };
    rect->left = x_of(range.startCol);
    rect->right = range.endCol < 0 ? model_.SideHeadingWidth() : x_of(range.endCol + 1);
    rect->top = y_of(range.startRow);
    rect->bottom = range.endRow < 0 ? model_.TopHeadingHeight() : y_of(range.endRow + 1);
    RECT client;
    GetClientRect(hwnd_, &client);
    return rect->right > 0 && rect->bottom > 0 && rect->left < client.right && rect->top < client.bottom &&
           rect->right > rect->left && rect->bottom > rect->top;
}

// The reverse of CellRect: a point over a heading gives -1 on that axis, and a point in a join
// gives the join's first cell. For a point past the last column or row the outputs are written
// before false is returned, so callers must look at the result first.
bool GridControl::CellAt(POINT point, int* col, int* row) const {
    const RECT data = GridPainter::DataArea(*this);
    RECT client;
    GetClientRect(hwnd_, &client);
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom) return false;
    *col =
        point.x < data.left ? -1 : model_.ColumnAtOffset(point.x - data.left + model_.ColumnOffset(leftCol_));
    *row = point.y < data.top ? -1 : model_.RowAtOffset(point.y - data.top + model_.RowOffset(topRow_));
    if (*col >= model_.Columns() || *row >= model_.Rows()) return false;
    if (const GridRange* join = model_.JoinAt(*col, *row)) {
        *col = join->startCol;
        *row = join->startRow;
    }
    return true;
}

// Counts the rows that fit whole from topRow_ down, and gives at least 1. With 20-pixel rows,
// topRow_ 3 and 110 pixels of room, the bottom offset 60 + 110 = 170 falls in row 8, so the answer
// is 5.
int GridControl::VisibleRows() const {
    const RECT data = GridPainter::DataArea(*this);
    const int64_t bottom = model_.RowOffset(topRow_) + (data.bottom - data.top);
    return std::max(1, model_.RowAtOffset(bottom) - topRow_);
}

int GridControl::VisibleColumns() const {
    const RECT data = GridPainter::DataArea(*this);
    const int64_t right = model_.ColumnOffset(leftCol_) + (data.right - data.left);
    return std::max(1, model_.ColumnAtOffset(right) - leftCol_);
}

// The largest top row is the first one from which the rest of the grid fits the room. For 100 rows
// of 20 pixels and 110 pixels of room, offset 1890 lies in row 94, which starts at 1880, so last
// becomes 95.
void GridControl::SetTopRow(int row) {
    const RECT data = GridPainter::DataArea(*this);
    const int64_t total = model_.RowOffset(model_.Rows()), room = data.bottom - data.top;
    int last = 0;
    if (total > room) {
        last = model_.RowAtOffset(total - room);
        if (model_.RowOffset(last) < total - room) ++last;
    }
    row = std::clamp(row, 0, std::max(0, last));
    // An unchanged top row leaves at once, without a redraw or a scroll bar update, so callers
    // that changed the row count do those themselves.
    if (row == topRow_) return;
    topRow_ = row;
    if (editor_) EndEdit();
    UpdateScrollBars();
    RedrawAll();
}

void GridControl::ScrollToShow(int col, int row) {
    const RECT data = GridPainter::DataArea(*this);
    if (row >= 0 && row < model_.Rows()) {
        if (row < topRow_) {
            SetTopRow(row);
        } else {
            const int64_t room = data.bottom - data.top, bottom = model_.RowOffset(row + 1);
            if (bottom - model_.RowOffset(topRow_) > room) {
                // The first top row that brings the wanted row's bottom edge into the room: row 12
                // of 20-pixel rows ends at 260, and with 110 pixels of room offset 150 falls
                // inside row 7, so top becomes 8. The min below lets a row taller than the room
                // show its start.
                int top = model_.RowAtOffset(bottom - room);
                if (model_.RowOffset(top) < bottom - room) ++top;
                SetTopRow(std::min(top, row));
            }
        }
    }
    if (col >= 0 && col < model_.Columns()) {
        int left = leftCol_;
        if (col < leftCol_) {
            left = col;
        } else {
            const int64_t room = data.right - data.left, right = model_.ColumnOffset(col + 1);
            if (right - model_.ColumnOffset(leftCol_) > room) {
                left = model_.ColumnAtOffset(right - room);
                if (model_.ColumnOffset(left) < right - room) ++left;
                left = std::min(left, col);
            }
        }
        if (left != leftCol_) {
            leftCol_ = left;
            if (editor_) EndEdit();
            UpdateScrollBars();
            RedrawAll();
        }
    }
}

// The bars the cells need in the room the window has without them: both are taken away first, then each
// is shown when the rows or columns pass the room the other one leaves (twice over, as the second bar may
// take the room the first one needs).
void GridControl::UpdateScrollBars() {
    // Showing or hiding a bar changes the client size and sends WM_SIZE, whose handler calls this
    // method again; updatingBars_ stops that recursion.
    if (!hwnd_ || updatingBars_) return;
    updatingBars_ = true;
    ShowScrollBar(hwnd_, SB_BOTH, FALSE);
    for (int pass = 0; pass < 2; ++pass) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = std::max(0, model_.Rows() - 1);
        si.nPage = UINT(VisibleRows());
        si.nPos = topRow_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
        si.nMax = std::max(0, model_.Columns() - 1);
        si.nPage = UINT(VisibleColumns());
        si.nPos = leftCol_;
        SetScrollInfo(hwnd_, SB_HORZ, &si, TRUE);
    }
    updatingBars_ = false;
}

namespace {

struct CellPainter {
    GridControl& grid;
    HDC dc;
    HFONT font;
    bool focused;

    // Later steps draw over earlier ones: background, border, bitmap, text, then the focus
    // rectangle. Headings are never shown as selected or focused.
    void Draw(int col, int row, const RECT& r) {
        const GridCell cell = grid.Effective(col, row);
        const bool heading = col < 0 || row < 0;
        const bool selected = !heading && grid.IsSelected(col, row);
        fill_solid(dc, r, selected ? GetSysColor(COLOR_HIGHLIGHT) : cell.backColour);
        // A heading has its raised edge as long as no border was set on it; a border set to 0
        // takes the edge away.
        if (heading && !cell.IsSet(GRID_PROP_BORDER)) {
            RECT edge = r;
            DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
        } else if (cell.border != 0) {
            draw_border(dc, r, cell.border, cell.borderColour);
        } else if (grid.StandardLines()) {
            HPEN pen = CreatePen(PS_SOLID, 1, kStandardLine);
            HGDIOBJ old = SelectObject(dc, pen);
            // Just the bottom and right sides are drawn; the neighbours above and to the left
            // supply the others, so the lines between cells stay one pixel wide.
            draw_line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
            draw_line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        RECT text = r;
        InflateRect(&text, -kTextMargin, -kTextMargin);
        if (cell.bitmap) {
            BITMAP info{};
            GetObject(cell.bitmap, sizeof info, &info);
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, cell.bitmap);
            const int w = std::min<int>(info.bmWidth, text.right - text.left);
            const int h = std::min<int>(info.bmHeight, text.bottom - text.top);
            BitBlt(dc, text.left, text.top + std::max(0, (int(text.bottom - text.top) - h) / 2), w, h, memory,
                   0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
            text.left += w + kTextMargin;
        }
        if (!cell.text.empty() && text.right > text.left) DrawCellText(cell, text, r, selected);
        if (!heading && col == grid.CurrentColumn() && row == grid.CurrentRow() && focused) {
            RECT inner = r;
            InflateRect(&inner, -1, -1);
            DrawFocusRect(dc, &inner);
        }
    }

    // The text in `box`, the cell's rectangle less its margins; a line of text taller or wider than that box
    // takes the margins above and below or at its sides (as far as the cell `whole` reaches), so that a row
    // or heading as tall as its font, and a column as wide as its text, show their characters whole.
    void DrawCellText(const GridCell& cell, RECT box, const RECT& whole, bool selected) {
        HGDIOBJ oldFont = SelectObject(dc, cell.font ? cell.font : font);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : cell.textColour);
        SetBkMode(dc, TRANSPARENT);
        const UINT format = text_format(cell);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        if (box.bottom - box.top < tm.tmHeight) {
            const LONG room = whole.bottom - whole.top;
            // A 13-pixel font in a 15-pixel cell has a box of 11, which is too low; the box then
            // runs from 1 to 14 within the cell.
            box.top = whole.top + std::max<LONG>(0, (room - tm.tmHeight) / 2);
            box.bottom = std::min<LONG>(whole.bottom, box.top + tm.tmHeight);
        }
        // Wrapped and shortened text copes with a narrow box by itself, and beside a bitmap a
        // wider box would run over the picture, so those cases keep the side margins.
        if (!cell.bitmap && !(format & (DT_WORDBREAK | DT_END_ELLIPSIS))) {
            RECT line{0, 0, 0, 0};
            DrawText(dc, cell.text.c_str(), int(cell.text.size()), &line,
                     DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            if (line.right > box.right - box.left) {
                box.left = whole.left;
                box.right = whole.right;
            }
        }
        // DrawText aligns single lines alone vertically, so the text is measured and the box moved
        // down. In a 40-pixel box, text 16 high leaves 24 spare: bottom moves it by 24, centre by
        // 12. Text higher than the box starts at its top.
        if (cell.alignment & (GRID_ALIGN_VCENTER | GRID_ALIGN_BOTTOM)) {
            RECT measure = box;
            DrawText(dc, cell.text.c_str(), int(cell.text.size()), &measure, format | DT_CALCRECT);
            const int spare = std::max<int>(0, (box.bottom - box.top) - (measure.bottom - measure.top));
            box.top += (cell.alignment & GRID_ALIGN_BOTTOM) ? spare : spare / 2;
        }
        SaveDC(dc);
        IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        DrawText(dc, cell.text.c_str(), int(cell.text.size()), &box, format);
        RestoreDC(dc, -1);
        SelectObject(dc, oldFont);
    }
};

} // namespace

void GridControl::Paint(HDC dc, const RECT& clip) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const RECT data = GridPainter::DataArea(*this);
    // Dispatch answers WM_ERASEBKGND without erasing, so the whole background has to be filled
    // here, beyond the last cell too.
    fill_solid(dc, client, GetSysColor(COLOR_APPWORKSPACE));
    CellPainter painter{*this, dc, control_font(font_), GetFocus() == hwnd_};
    // Adding data.bottom, not the height of the data area, can go a little past the last visible
    // row; CellRect and the clip drop the surplus. A grid without rows gives -1, so its data loop
    // does not run.
    const int lastRow =
        std::min(model_.Rows() - 1, model_.RowAtOffset(model_.RowOffset(topRow_) + data.bottom));
    const int lastCol =
        std::min(model_.Columns() - 1, model_.ColumnAtOffset(model_.ColumnOffset(leftCol_) + data.right));
    std::vector<bool> joinDrawn(model_.Joins().size(), false);
    auto paint_cell = [&](int col, int row) {
        // A join covers several positions but is painted once, from its first cell, even when that
        // one is scrolled away. The index needs JoinAt to return a pointer into the vector Joins()
        // gives.
        if (const GridRange* join = model_.JoinAt(col, row)) {
            const size_t index = size_t(join - model_.Joins().data());
            if (joinDrawn[index]) return;
            joinDrawn[index] = true;
            col = join->startCol;
            row = join->startRow;
        }
        RECT r, shown;
        if (CellRect(col, row, &r) && IntersectRect(&shown, &r, &clip)) painter.Draw(col, row, r);
    };
    // Each area clipped to itself: the data cells, the top heading, the side heading, the corner.
    const RECT areas[4] = {data,
                           {data.left, 0, data.right, data.top},
                           {0, data.top, data.left, data.bottom},
                           {0, 0, data.left, data.top}};
    const int rowsFrom[4] = {topRow_, -1, topRow_, -1}, rowsTo[4] = {lastRow, -1, lastRow, -1};
    const int colsFrom[4] = {leftCol_, leftCol_, -1, -1}, colsTo[4] = {lastCol, lastCol, -1, -1};
    for (int a = 0; a < 4; ++a) {
        // Without this clip, a join that begins before the scrolled position would paint over the
        // headings.
        SaveDC(dc);
        IntersectClipRect(dc, areas[a].left, areas[a].top, areas[a].right, areas[a].bottom);
        for (int row = rowsFrom[a]; row <= rowsTo[a]; ++row)
            for (int col = colsFrom[a]; col <= colsTo[a]; ++col)
                paint_cell(col, row);
        RestoreDC(dc, -1);
    }
    if (!hint_.empty()) {
        // The font has to be selected before the hint is measured. Text of 50 by 16 pixels in a
        // 300-pixel client with data.top 20 gives a box from 242 to 298 across and 22 to 42 down.
        SelectObject(dc, painter.font);
        SIZE size{};
        GetTextExtentPoint32(dc, hint_.c_str(), int(hint_.size()), &size);
        RECT box{client.right - size.cx - 8, data.top + 2, client.right - 2, data.top + size.cy + 6};
        fill_solid(dc, box, GetSysColor(COLOR_INFOBK));
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, hint_.c_str(), int(hint_.size()), &box,
                 DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}
