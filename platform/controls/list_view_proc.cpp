// The list view's window procedure: window messages go to the handlers of the other list view files, the
// list view messages to the item, column, colour and view handlers below.
#include "platform/controls/list_view_impl.h"

namespace {

// Routes a list view window's messages. listview_proc fetches the control's ListViewState and
// hands each message to the item, column or view handler, or to the general window handler for the
// rest. The handlers unpack wParam and lParam, then read the state directly or call the shared lv_
// functions. Changes that affect the layout refresh the scroll bars as well as invalidating the
// window. Code that may run while state is replaced or freed fetches it again through lv_state,
// which can return null.
COLORREF set_colour(HWND h, COLORREF* slot, LPARAM lp) {
    *slot = static_cast<COLORREF>(lp);
    lv_invalidate(h);
    return TRUE;
}

// Messages that name an item carry its index in wParam. It is cast to a signed int so that -1,
// used for "all items" or "start before the first", survives.
LRESULT on_item_message(HWND h, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    LVITEMA* item = reinterpret_cast<LVITEMA*>(lp);
    switch (msg) {
    case LVM_GETITEMCOUNT:
        return lv_count(s);
    case LVM_INSERTITEMA:
        return lv_insert_item(h, item);
    case LVM_DELETEITEM:
        return lv_delete_item(h, i);
    case LVM_DELETEALLITEMS:
        return lv_delete_all(h);
    case LVM_SETITEMA:
        return lv_set_item(h, item);
    case LVM_GETITEMA:
        return lv_get_item(s, item);
    case LVM_GETITEMTEXTA:
        return lv_get_text(s, i, item);
    case LVM_SETITEMTEXTA: {
        if (!item) return FALSE;
        // Works on a copy with the mask cut to the text, so other fields the caller left unset are
        // not applied. The item index comes from wParam, while the subitem and text pointer stay
        // the caller's.
        LVITEMA t = *item;
        t.mask = LVIF_TEXT;
        t.iItem = i;
        return lv_set_item(h, &t);
    }
    case LVM_SETITEMSTATE: {
        if (!item) return FALSE;
        // Index -1 stands for the whole list. The loop below fetches the state again on each pass
        // and stops if it is gone, since setting an item's state may lead to the window being
        // destroyed.
        if (i != -1) return lv_set_state(h, i, item->state, item->stateMask);
        // Every item.
        for (int k = 0; (s = lv_state(h)) && k < lv_count(s); ++k)
            lv_set_state(h, k, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        // Returns just the state bits named by the mask in lParam, and 0 for an index out of
        // range.
        return lv_valid(s, i) ? s->items[static_cast<size_t>(i)].state & static_cast<UINT>(lp) : 0;
    case LVM_GETNEXTITEM:
        return lv_next_item(s, i, static_cast<UINT>(LOWORD(lp)));
    case LVM_FINDITEMA:
        return lv_find_item(s, i, reinterpret_cast<const LVFINDINFOA*>(lp));
    case LVM_GETSELECTEDCOUNT: {
        // Counted afresh from the items on each request, so there is no separate total to keep in
        // step when states change.
        int n = 0;
        for (const LvItem& it : s->items)
            n += (it.state & LVIS_SELECTED) ? 1 : 0;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        return s->mark;
    case LVM_SETSELECTIONMARK: {
        int old = s->mark;
        s->mark = static_cast<int>(lp);
        return old;
    }
    case LVM_SORTITEMS:
        // The comparison function travels in lParam and the caller's own value for it in wParam,
        // so the two are swapped on the way to lv_sort.
        return lv_sort(h, reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp));
    case LVM_SETITEMCOUNT:
        return TRUE; // room is made as items come
    default:
        return 0;
    }
}

LRESULT on_column_message(HWND h, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int c = static_cast<int>(wp);
    LVCOLUMNA* col = reinterpret_cast<LVCOLUMNA*>(lp);
    switch (msg) {
    case LVM_INSERTCOLUMNA:
        return lv_insert_column(h, c, col);
    case LVM_SETCOLUMNA:
        return lv_set_column(h, c, col);
    case LVM_GETCOLUMNA:
        return lv_get_column(s, c, col);
    case LVM_DELETECOLUMN:
        // The range check must come before the erase, because an iterator outside the vector is
        // undefined behaviour.
        if (c < 0 || c >= static_cast<int>(s->columns.size())) return FALSE;
        s->columns.erase(s->columns.begin() + c);
        // Losing a column changes the total width, so the scroll range has to be worked out again
        // before the repaint.
        lv_update_scroll(h, s);
        lv_invalidate(h);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return c >= 0 && c < static_cast<int>(s->columns.size()) ? s->columns[static_cast<size_t>(c)].width
                                                                 : 0;
    case LVM_SETCOLUMNWIDTH:
        // The width is the low word read as signed, which keeps the negative auto-size requests:
        // 0xFFFE becomes -2, not 65534.
        return lv_set_column_width(h, c, static_cast<SHORT>(LOWORD(lp)));
    default:
        return 0;
    }
}

LRESULT on_view_message(HWND h, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    switch (msg) {
    case LVM_GETBKCOLOR:
        return static_cast<LRESULT>(s->back);
    case LVM_SETBKCOLOR:
        return set_colour(h, &s->back, lp);
    case LVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(s->text);
    case LVM_SETTEXTCOLOR:
        return set_colour(h, &s->text, lp);
    case LVM_GETTEXTBKCOLOR:
        return static_cast<LRESULT>(s->text_back);
    case LVM_SETTEXTBKCOLOR:
        return set_colour(h, &s->text_back, lp);
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return lv_rows_per_page(h, s);
    case LVM_ENSUREVISIBLE:
        return lv_ensure_visible(h, s, i, lp != 0);
    case LVM_SCROLL: {
        // Across by pixels; down by whole rows, the nearest number to the pixels asked for.
        int dy = static_cast<int>(lp), half = s->row_h / 2;
        if (wp) lv_scroll_x(h, s, i);
        if (dy) lv_scroll_rows(h, s, (dy + (dy < 0 ? -half : half)) / s->row_h);
        return TRUE;
    }
    case LVM_REDRAWITEMS:
        // Both ends are included. The loop stops at the first invalid index, so a last index
        // beyond the list does no harm, and a negative first index redraws nothing.
        for (int k = i; k <= static_cast<int>(lp) && lv_valid(s, k); ++k)
            lv_invalidate(h, k);
        return TRUE;
    case LVM_UPDATE:
        lv_invalidate(h, i);
        return TRUE;
    case LVM_GETSTRINGWIDTHA:
        return lp ? lv_text_width(h, s, reinterpret_cast<LPCSTR>(lp)) : 0;
    case LVM_GETITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r || !lv_valid(s, i)) return FALSE;
        // On entry the rectangle's left field holds the code of the part wanted. It must be saved
        // before the result overwrites the same structure.
        int part = r->left;
        *r = part == LVIR_BOUNDS ? lv_row_rect(h, s, i)
             : part == LVIR_ICON ? lv_cell_rect(h, s, i, 0)
                                 : lv_label_rect(h, s, i);
        // The icon part is answered as an empty strip at the left edge of the first cell, with its
        // height kept.
        if (part == LVIR_ICON) r->right = r->left;
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        // Here the rectangle's top field carries the column index on entry, so it is checked
        // against the columns before the cell is computed and written over it.
        if (!r || !lv_valid(s, i) || r->top < 0 || r->top >= static_cast<int>(s->columns.size()))
            return FALSE;
        *r = lv_cell_rect(h, s, i, r->top);
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        LVHITTESTINFO* hi = reinterpret_cast<LVHITTESTINFO*>(lp);
        if (!hi) return -1;
        RECT rc;
        GetClientRect(h, &rc);
        int row = lv_row_at(h, s, hi->pt);
        int col = lv_column_at(s, hi->pt.x);
        hi->iItem = -1;
        hi->iSubItem = 0;
        // These are the answers for a miss: above, below, or inside without an item. They stand
        // unless the test below finds a row and an acceptable column.
        hi->flags = hi->pt.y < 0 ? LVHT_ABOVE : hi->pt.y >= rc.bottom ? LVHT_BELOW : LVHT_NOWHERE;
        // The plain hit test accepts the first column alone, the subitem test any column. A point
        // on row 3, column 2 yields -1 from the first and row 3 with subitem 2 from the second.
        if (row >= 0 && col >= 0 && (msg == LVM_SUBITEMHITTEST || col == 0)) {
            hi->iItem = row;
            hi->iSubItem = msg == LVM_SUBITEMHITTEST ? col : 0;
            hi->flags = LVHT_ONITEMLABEL;
        }
        return hi->iItem;
    }
    default:
        return 0;
    }
}

// Must list the same messages as the switch in on_item_message. One added there but not here would
// go to on_view_message or beyond and never reach its case.
bool is_item_message(UINT msg) {
    switch (msg) {
    case LVM_GETITEMCOUNT:
    case LVM_INSERTITEMA:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMA:
    case LVM_GETITEMA:
    case LVM_GETITEMTEXTA:
    case LVM_SETITEMTEXTA:
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_FINDITEMA:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_SETSELECTIONMARK:
    case LVM_SORTITEMS:
    case LVM_SETITEMCOUNT:
        return true;
    default:
        return false;
    }
}

// Kept in step with on_column_message in the same way as the item list above.
bool is_column_message(UINT msg) {
    return msg == LVM_INSERTCOLUMNA || msg == LVM_SETCOLUMNA || msg == LVM_GETCOLUMNA ||
           msg == LVM_DELETECOLUMN || msg == LVM_GETCOLUMNWIDTH || msg == LVM_SETCOLUMNWIDTH;
}

// Vertical positions are counted in rows and horizontal ones in pixels. A line step is therefore 1
// row or one row height in pixels, and a page is the visible rows or the client width.
void on_scroll(HWND h, ListViewState* s, UINT msg, WPARAM wp) {
    bool vert = msg == WM_VSCROLL;
    RECT rc;
    GetClientRect(h, &rc);
    int cur = vert ? s->top : s->x_offset;
    int target = cur;
    if (!scroll_target(wp,
                       {cur, vert ? 1 : s->row_h, vert ? lv_rows_per_page(h, s) : static_cast<int>(rc.right),
                        vert ? lv_count(s) : lv_total_width(s)},
                       &target))
        return;
    // scroll_target yields an absolute position, but the scroll functions take a distance, hence
    // the subtraction.
    if (vert)
        lv_scroll_rows(h, s, target - cur);
    else
        lv_scroll_x(h, s, target - cur);
}

LRESULT on_window_message(HWND h, ListViewState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        s->back = s->text_back = GetSysColor(COLOR_WINDOW);
        s->text = GetSysColor(COLOR_WINDOWTEXT);
        lv_update_metrics(h, s);
        lv_update_scroll(h, s);
        return 0;
    case WM_SIZE:
        lv_update_scroll(h, s);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(msg, wp, lp, s, [&](bool redraw) {
            lv_update_metrics(h, s);
            lv_update_scroll(h, s);
            if (redraw) lv_invalidate(h);
        });
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_STYLECHANGED:
        lv_update_scroll(h, s);
        lv_invalidate(h);
        return 0;
    case WM_ENABLE:
        lv_invalidate(h);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The flag and the repaint come before the notification. The parent's handler may do
        // anything, even destroy the control, so the state is not touched afterwards.
        s->focus = msg == WM_SETFOCUS;
        lv_invalidate(h);
        notify_parent_nm(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        lv_button_down(h, msg, wp, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        lv_button_up(h, msg, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
        lv_mouse_move(h, wp, lp);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the mouse capture abandons a click or column resize in progress; -1 means that no
        // column is being sized.
        s->clicking = false;
        s->sizing_column = -1;
        return 0;
    case WM_SETCURSOR: {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(h, &pt);
        // The resize cursor is set just over a divider in the client area. Otherwise the message
        // goes on to the shared handler, which picks the cursor.
        if (LOWORD(lp) == HTCLIENT && lv_over_divider(h, pt)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        break;
    }
    case WM_KEYDOWN:
        lv_key_down(h, wp, lp);
        return 0;
    case WM_CHAR:
        lv_char(h, wp);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        on_scroll(h, s, msg, wp);
        return 0;
    case WM_MOUSEWHEEL:
        // A wheel turn away from the user is positive and must scroll up, hence the minus sign:
        // one notch of 120 gives -3 rows.
        lv_scroll_rows(h, s, -3 * static_cast<SHORT>(HIWORD(wp)) / WHEEL_DELTA);
        return 0;
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, lv_paint);
}

// The item and column tests must come before the range test, which covers their messages too. List
// view messages in that range that no handler knows return 0 and do not reach DefWindowProc.
LRESULT listview_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListViewState* s = control_state_for<ListViewState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    if (is_item_message(msg)) return on_item_message(h, s, msg, wp, lp);
    if (is_column_message(msg)) return on_column_message(h, s, msg, wp, lp);
    if (msg >= LVM_FIRST && msg < LVM_FIRST + 0x100) return on_view_message(h, s, msg, wp, lp);
    return on_window_message(h, s, msg, wp, lp);
}

} // namespace

ListViewState* lv_state(HWND h) {
    return control_state<ListViewState>(h);
}

// A null state counts as an empty list, so lv_valid and loops over the items can be used after the
// state has gone.
int lv_count(const ListViewState* s) {
    return s ? static_cast<int>(s->items.size()) : 0;
}

bool lv_valid(const ListViewState* s, int i) {
    return s && i >= 0 && i < lv_count(s);
}

// CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK at all.
void register_listview_class() {
    register_control_class(WC_LISTVIEW, listview_proc, CS_DBLCLKS, IDC_ARROW);
}
