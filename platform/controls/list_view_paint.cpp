// The list view's layout, scrolling and drawing: rows of one height under a heading row, columns side by
// side, scrolled by whole rows down and by pixels across.
#include <algorithm>

#include "platform/controls/list_view_impl.h"

namespace {

// Turns the row height, heading height, `top` and `x_offset` into rectangles, and uses the same
// geometry for hit testing, repainting and drawing, so a click lands on what is seen.
// `lv_update_scroll` is the central step: it decides which scroll bars are needed, pulls both
// scroll positions back into range and sets the bars to match. The scrolling functions change a
// position and pass through it before asking for a repaint. `lv_paint` then draws the background,
// the visible rows and finally the heading.
constexpr int k_first_margin = 2; // text of the first column from its cell's left edge
constexpr int k_margin = 6;       // text of the other columns from their cells' edges

void draw_header(HWND h, ListViewState* s, HDC dc, const RECT& client) {
    int hh = lv_header_height(h, s);
    if (hh == 0) return;
    // Headings start at the same scrolled edge as the cells, so both move sideways together.
    int x = -s->x_offset;
    for (const LvColumn& c : s->columns) {
        RECT r{x, 0, x + c.width, hh};
        x += c.width;
        // The edge has already been advanced, so a hidden column is skipped without shifting the
        // ones after it.
        if (c.width <= 0) continue;
        fill_solid(dc, r, GetSysColor(COLOR_3DFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT);
        RECT t{r.left + k_margin, r.top, r.right - k_margin, r.bottom};
        UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawText(dc, c.text.c_str(), static_cast<int>(c.text.size()), &t,
                 align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Fills the heading row to the right of the last column, which no column would otherwise
    // paint.
    if (x < client.right) {
        RECT rest{x, 0, client.right, hh};
        fill_solid(dc, rest, GetSysColor(COLOR_3DFACE));
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
}

void draw_row(HWND h, ListViewState* s, HDC dc, int i, bool enabled) {
    const LvItem& it = s->items[static_cast<size_t>(i)];
    // Without the focus a selection is drawn only under LVS_SHOWSELALWAYS; the item's state itself
    // is untouched.
    bool selected = (it.state & LVIS_SELECTED) && (s->focus || (window_style(h) & LVS_SHOWSELALWAYS));
    for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
        const LvColumn& col = s->columns[static_cast<size_t>(c)];
        if (col.width <= 0) continue;
        RECT cell = lv_cell_rect(h, s, i, c);
        const std::string& text = it.text(col.sub);
        COLORREF colour = enabled ? s->text : GetSysColor(COLOR_GRAYTEXT);
        // The highlight covers the first column's label, not the whole row, and goes grey when the
        // list lacks the focus.
        if (c == 0 && selected) {
            RECT label = lv_label_rect(h, s, i);
            fill_solid(dc, label, GetSysColor(s->focus ? COLOR_HIGHLIGHT : COLOR_3DFACE));
            if (s->focus) colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (s->text_back != CLR_NONE && s->text_back != s->back) {
            fill_solid(dc, cell, s->text_back);
        }
        // The first column is always left-aligned.
        int fmt = c == 0 ? LVCFMT_LEFT : col.fmt;
        RECT t = c == 0 ? RECT{cell.left + k_first_margin, cell.top, cell.right - k_first_margin, cell.bottom}
                        : RECT{cell.left + k_margin, cell.top, cell.right - k_margin, cell.bottom};
        UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        SetTextColor(dc, colour);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t,
                 align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Drawn after the cells, because their fills would cover the rectangle.
    if (s->focus && (it.state & LVIS_FOCUSED) && !s->columns.empty()) {
        RECT label = lv_label_rect(h, s, i);
        DrawFocusRect(dc, &label);
    }
}

} // namespace

// Has to run again after a font change, since the layout reads the stored heights; a font 13
// pixels high gives rows of 16 and a heading of 19.
void lv_update_metrics(HWND h, ListViewState* s) {
    TEXTMETRIC tm = font_metrics(h, s->font);
    s->row_h = tm.tmHeight + 3;
    s->header_h = tm.tmHeight + 6;
}

bool lv_has_header(HWND h) {
    return !(window_style(h) & LVS_NOCOLUMNHEADER);
}

int lv_header_height(HWND h, const ListViewState* s) {
    return lv_has_header(h) ? s->header_h : 0;
}

// Counts whole rows: a client height of 200 less a heading of 19 holds 11 rows of 16. The minimum
// of 1 keeps paging and clamping meaningful in a window too small for a row.
int lv_rows_per_page(HWND h, const ListViewState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    return std::max(1, (static_cast<int>(rc.bottom) - lv_header_height(h, s)) / std::max(1, s->row_h));
}

int lv_total_width(const ListViewState* s) {
    int w = 0;
    for (const LvColumn& c : s->columns)
        w += c.width;
    return w;
}

// Measured from the start of the content, before scrolling. Passing the column count gives the
// right edge of the last column, which the divider search uses.
int lv_column_left(const ListViewState* s, int c) {
    int x = 0;
    for (int k = 0; k < c && k < static_cast<int>(s->columns.size()); ++k)
        x += s->columns[static_cast<size_t>(k)].width;
    return x;
}

int lv_column_at(const ListViewState* s, int x, int* left) {
    int edge = -s->x_offset;
    for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
        int w = s->columns[static_cast<size_t>(c)].width;
        // The right edge belongs to the next column, and a column of width 0 cannot be hit. `left`
        // is written only on a hit.
        if (x >= edge && x < edge + w) {
            if (left) *left = edge;
            return c;
        }
        edge += w;
    }
    return -1;
}

int lv_row_at(HWND h, const ListViewState* s, POINT pt) {
    int hh = lv_header_height(h, s);
    if (pt.y < hh) return -1;
    // With `top` 10, a heading of 19 and rows of 16, y 60 gives 10 + 41 / 16 = 12.
    int row = s->top + (pt.y - hh) / std::max(1, s->row_h);
    return lv_valid(s, row) ? row : -1;
}

// Does not check visibility: a row above `top` gets a position under or above the heading, so
// callers rely on clipping.
RECT lv_row_rect(HWND h, const ListViewState* s, int i) {
    int y = lv_header_height(h, s) + (i - s->top) * s->row_h;
    return RECT{-s->x_offset, y, lv_total_width(s) - s->x_offset, y + s->row_h};
}

RECT lv_cell_rect(HWND h, const ListViewState* s, int i, int c) {
    RECT row = lv_row_rect(h, s, i);
    int left = lv_column_left(s, c) - s->x_offset;
    int w = c >= 0 && c < static_cast<int>(s->columns.size()) ? s->columns[static_cast<size_t>(c)].width : 0;
    return RECT{left, row.top, left + w, row.bottom};
}

RECT lv_label_rect(HWND h, ListViewState* s, int i) {
    RECT cell = lv_cell_rect(h, s, i, 0);
    int w = lv_text_width(h, s, s->items[static_cast<size_t>(i)].text(0)) + 2 * k_first_margin;
    // A text longer than the column is cut at the column's edge, so the highlight does not spill
    // into the next cell.
    cell.right = std::min(cell.right, cell.left + w);
    return cell;
}

int lv_text_width(HWND h, const ListViewState* s, const std::string& text) {
    HDC dc = GetDC(h);
    // The list's font must be selected before measuring, or widths would not match what `lv_paint`
    // draws; the old one goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    int w = text_width(dc, text);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return w;
}

void lv_update_scroll(HWND h, ListViewState* s) {
    // `ShowScrollBar` below can resize the client area and lead back here, so the nested call
    // returns and the outer one finishes the work.
    if (s->updating_scroll) return;
    s->updating_scroll = true;
    DWORD style = window_style(h);
    int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    RECT rc;
    GetClientRect(h, &rc);
    // The room there would be without either bar.
    int room_w = rc.right + ((style & WS_VSCROLL) ? cx : 0);
    int room_h = rc.bottom + ((style & WS_HSCROLL) ? cy : 0) - lv_header_height(h, s);
    int total = lv_total_width(s), tall = lv_count(s) * s->row_h;
    bool need_h = false, need_v = false;
    if (!(style & LVS_NOSCROLL)) {
        need_h = total > room_w;
        need_v = tall > room_h - (need_h ? cy : 0);
        // The vertical bar takes width away: with room 200 by 160, content 190 by 176 and bars of
        // 17, the rows need a vertical bar, and 190 no longer fits in 183, so both appear.
        if (need_v && !need_h) need_h = total > room_w - cx;
    }
    ShowScrollBar(h, SB_VERT, need_v);
    ShowScrollBar(h, SB_HORZ, need_h);
    s = lv_state(h);
    if (!s) return;
    GetClientRect(h, &rc);
    int per = lv_rows_per_page(h, s);
    // Keeps the last page full: 20 rows at 11 per page allow `top` up to 9. After deletions this
    // pulls the view back up.
    s->top = std::clamp(s->top, 0, std::max(0, lv_count(s) - per));
    s->x_offset = std::clamp(s->x_offset, 0, std::max(0, total - static_cast<int>(rc.right)));
    if (need_v) {
        // Windows limits the thumb to the maximum less the page plus one, here 19 - 11 + 1 = 9 for
        // the same list, which agrees with the clamp above.
        SCROLLINFO si{sizeof si, SIF_ALL, 0, lv_count(s) - 1, static_cast<UINT>(per), s->top, 0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    if (need_h) {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, total - 1, static_cast<UINT>(rc.right), s->x_offset, 0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
    }
    s->updating_scroll = false;
}

void lv_scroll_rows(HWND h, ListViewState* s, int rows) {
    int before = s->top;
    s->top = std::clamp(s->top + rows, 0, std::max(0, lv_count(s) - lv_rows_per_page(h, s)));
    if (s->top == before) return;
    lv_update_scroll(h, s);
    lv_invalidate(h);
}

void lv_scroll_x(HWND h, ListViewState* s, int pixels) {
    int before = s->x_offset;
    s->x_offset += pixels;
    // The offset may be out of range until this call clamps it; scrolling left from 0 comes back
    // to 0 and repaints nothing.
    lv_update_scroll(h, s);
    if (s->x_offset != before) lv_invalidate(h);
}

bool lv_ensure_visible(HWND h, ListViewState* s, int i, bool partial_ok) {
    if (!lv_valid(s, i)) return false;
    int per = lv_rows_per_page(h, s);
    RECT rc;
    GetClientRect(h, &rc);
    // A row cut off at the bottom is enough when a partly visible one will do.
    bool partly = i == s->top + per && lv_header_height(h, s) + per * s->row_h < rc.bottom;
    if (i < s->top)
        lv_scroll_rows(h, s, i - s->top);
    else if (i >= s->top + per && !(partial_ok && partly))
        lv_scroll_rows(h, s, i - per + 1 - s->top);
    return true;
}

void lv_invalidate(HWND h, int i) {
    ListViewState* s = lv_state(h);
    if (!s) return;
    RECT rc, r;
    GetClientRect(h, &rc);
    r = rc;
    if (i >= 0) {
        RECT row = lv_row_rect(h, s, i);
        // The strip spans the client width, not just the columns.
        r = RECT{rc.left, row.top, rc.right, row.bottom};
    }
    HWND parent = GetParent(h);
    if (s->back == CLR_NONE && parent) {
        // Nothing of its own under the rows: the parent paints what shows through first.
        MapWindowPoints(h, parent, reinterpret_cast<POINT*>(&r), 2);
        RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    }
    // No erase is requested because `lv_paint` fills the background itself.
    InvalidateRect(h, &r, FALSE);
}

void lv_paint(HWND h, ListViewState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    HGDIOBJ old_font = SelectObject(dc, control_font(s->font));
    int hh = lv_header_height(h, s);
    if (s->back != CLR_NONE) fill_solid(dc, RECT{rc.left, hh, rc.right, rc.bottom}, s->back);
    int mode = SetBkMode(dc, TRANSPARENT);
    bool enabled = IsWindowEnabled(h) != FALSE;
    // One row beyond the full page is drawn for the part that shows at the bottom edge.
    int last = std::min(lv_count(s), s->top + lv_rows_per_page(h, s) + 1);
    int saved = SaveDC(dc);
    // Confines the rows to the area below the heading; restoring the DC lifts the clip so that the
    // heading can be drawn.
    IntersectClipRect(dc, rc.left, hh, rc.right, rc.bottom);
    for (int i = s->top; i < last; ++i)
        draw_row(h, s, dc, i, enabled);
    RestoreDC(dc, saved);
    draw_header(h, s, dc, rc);
    SetBkMode(dc, mode);
    SelectObject(dc, old_font);
}
