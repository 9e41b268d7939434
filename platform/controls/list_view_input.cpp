// The list view's mouse and keys: selecting by clicks (with Ctrl and Shift in a multiple-selection list),
// clicks and double clicks reported to the parent, column headings clicked or their dividers dragged, moving
// through the items with the keys, and finding an item by typing the start of its text.
#include <algorithm>

#include "platform/controls/list_items.h"
#include "platform/controls/list_view_impl.h"

namespace {

constexpr int k_divider_grip = 3;      // pixels either side of a column's right edge that grab it
constexpr DWORD k_typing_pause = 1000; // ms after which typed characters start a new search

UINT key_flags() {
    return (GetKeyState(VK_MENU) < 0 ? LVKF_ALT : 0) | (GetKeyState(VK_CONTROL) < 0 ? LVKF_CONTROL : 0) |
           (GetKeyState(VK_SHIFT) < 0 ? LVKF_SHIFT : 0);
}

bool multiple(HWND h) {
    return !(window_style(h) & LVS_SINGLESEL);
}

// The column whose right edge is under x in the heading row, or -1.
int divider_at(HWND h, ListViewState* s, POINT pt) {
    if (pt.y >= lv_header_height(h, s)) return -1;
    int found = -1;
    for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
        int right = lv_column_left(s, c + 1) - s->x_offset;
        if (pt.x >= right - k_divider_grip && pt.x <= right + k_divider_grip) found = c;
    }
    return found;
}

// The item a click selects: only a click on the first column's cell of a row takes it.
int item_for_click(HWND h, ListViewState* s, POINT pt) {
    int left = 0;
    if (lv_column_at(s, pt.x, &left) != 0) return -1;
    return lv_row_at(h, s, pt);
}

NMITEMACTIVATE click_note(HWND h, ListViewState* s, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.iItem = -1;
    nm.ptAction = pt;
    nm.uKeyFlags = key_flags();
    int row = lv_row_at(h, s, pt);
    int col = lv_column_at(s, pt.x);
    if (row >= 0 && col >= 0) {
        nm.iItem = row;
        nm.iSubItem = col;
        nm.lParam = s->items[static_cast<size_t>(row)].param;
    }
    return nm;
}

void header_click(HWND h, ListViewState* s, POINT pt) {
    if (window_style(h) & LVS_NOSORTHEADER) return;
    int c = lv_column_at(s, pt.x);
    if (c < 0) return;
    NMLISTVIEW nm{};
    nm.iItem = -1;
    nm.iSubItem = c;
    nm.ptAction = pt;
    notify_parent_nm(h, LVN_COLUMNCLICK, &nm.hdr);
}

// Selects by a click on item `row` (-1: on no item) with the modifier keys of `wp`.
void select_by_click(HWND h, ListViewState* s, int row, WPARAM wp, bool right) {
    bool ctrl = (wp & MK_CONTROL) && multiple(h), shift = (wp & MK_SHIFT) && multiple(h);
    if (row < 0) {
        if (!ctrl && !shift) lv_select_only(h, -1, -1, lv_focused(s));
        return;
    }
    bool was_selected = (s->items[static_cast<size_t>(row)].state & LVIS_SELECTED) != 0;
    if (shift) {
        lv_select_only(h, s->mark < 0 ? row : s->mark, row, row);
    } else if (ctrl) {
        s->mark = row;
        lv_set_state(h, row, (was_selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if (right && was_selected) {
        // A right click on the selection keeps it, for a menu about all of it.
        s->mark = row;
        lv_set_state(h, row, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        s->mark = row;
        lv_select_only(h, row, row, row);
    }
}

// Moves the focus (and the selection with it) to `target` by a key.
void move_by_key(HWND h, ListViewState* s, int target) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0 && multiple(h), shift = GetKeyState(VK_SHIFT) < 0 && multiple(h);
    target = std::clamp(target, 0, lv_count(s) - 1);
    if (ctrl) {
        lv_set_state(h, target, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (shift) {
        lv_select_only(h, s->mark < 0 ? target : s->mark, target, target);
    } else {
        s->mark = target;
        lv_select_only(h, target, target, target);
    }
    if ((s = lv_state(h))) lv_ensure_visible(h, s, target, false);
}

} // namespace

void lv_button_down(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListViewState* s = lv_state(h);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool right = msg == WM_RBUTTONDOWN;
    if (pt.y < lv_header_height(h, s)) {
        int c = right ? -1 : divider_at(h, s, pt);
        if (c >= 0) {
            s->sizing_column = c;
            s->sizing_from_x = pt.x;
            s->sizing_from_width = s->columns[static_cast<size_t>(c)].width;
            SetCapture(h);
        } else if (!right) {
            header_click(h, s, pt);
        }
        return;
    }
    if (GetFocus() != h) {
        SetFocus(h);
        if (!(s = lv_state(h))) return;
    }
    select_by_click(h, s, item_for_click(h, s, pt), wp, right);
    if (!(s = lv_state(h))) return;
    if (msg == WM_LBUTTONDBLCLK) {
        NMITEMACTIVATE nm = click_note(h, s, pt);
        notify_parent_nm(h, NM_DBLCLK, &nm.hdr);
        return;
    }
    s->clicking = true;
    SetCapture(h);
}

void lv_button_up(HWND h, UINT msg, WPARAM, LPARAM lp) {
    ListViewState* s = lv_state(h);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (s->sizing_column >= 0) {
        s->sizing_column = -1;
        if (GetCapture() == h) ReleaseCapture();
        return;
    }
    if (!s->clicking) return;
    s->clicking = false;
    if (GetCapture() == h) ReleaseCapture();
    if (!(s = lv_state(h))) return;
    NMITEMACTIVATE nm = click_note(h, s, pt);
    notify_parent_nm(h, msg == WM_RBUTTONUP ? NM_RCLICK : NM_CLICK, &nm.hdr);
}

void lv_mouse_move(HWND h, WPARAM, LPARAM lp) {
    ListViewState* s = lv_state(h);
    if (s->sizing_column < 0) return;
    int x = GET_X_LPARAM(lp);
    lv_set_column_width(h, s->sizing_column, std::max(0, s->sizing_from_width + x - s->sizing_from_x));
}

bool lv_over_divider(HWND h, POINT client_pt) {
    ListViewState* s = lv_state(h);
    return s && divider_at(h, s, client_pt) >= 0;
}

void lv_key_down(HWND h, WPARAM vk, LPARAM lp) {
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(vk);
    kd.flags = static_cast<UINT>(lp);
    notify_parent_nm(h, LVN_KEYDOWN, &kd.hdr);
    ListViewState* s = lv_state(h);
    if (!s) return;
    if (vk == VK_RETURN) {
        notify_parent_nm(h, NM_RETURN);
        return;
    }
    if (vk == VK_LEFT || vk == VK_RIGHT) {
        lv_scroll_x(h, s, vk == VK_LEFT ? -s->row_h : s->row_h);
        return;
    }
    int n = lv_count(s);
    if (n == 0) return;
    int f = lv_focused(s);
    int per = lv_rows_per_page(h, s);
    switch (vk) {
    case VK_UP:
        move_by_key(h, s, f < 0 ? 0 : f - 1);
        break;
    case VK_DOWN:
        move_by_key(h, s, f < 0 ? 0 : f + 1);
        break;
    case VK_PRIOR:
        move_by_key(h, s, f <= s->top ? f - (per - 1) : s->top);
        break;
    case VK_NEXT: {
        int bottom = s->top + per - 1;
        move_by_key(h, s, f >= bottom ? f + (per - 1) : bottom);
        break;
    }
    case VK_HOME:
        move_by_key(h, s, 0);
        break;
    case VK_END:
        move_by_key(h, s, n - 1);
        break;
    case VK_SPACE:
        if (f < 0) break;
        if (GetKeyState(VK_CONTROL) < 0 && multiple(h)) {
            bool sel = (s->items[static_cast<size_t>(f)].state & LVIS_SELECTED) != 0;
            lv_set_state(h, f, sel ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        } else {
            lv_set_state(h, f, LVIS_SELECTED, LVIS_SELECTED);
        }
        break;
    default:
        break;
    }
}

void lv_char(HWND h, WPARAM ch) {
    ListViewState* s = lv_state(h);
    if (static_cast<BYTE>(ch) < 0x20 || lv_count(s) == 0) return;
    DWORD now = GetMessageTime();
    if (now - s->typed_at > k_typing_pause) s->typed.clear();
    s->typed_at = now;
    s->typed.push_back(static_cast<char>(ch));
    // The same letter typed again steps through the items that begin with it; a longer text narrows the
    // search from the item already found.
    bool repeat = std::all_of(s->typed.begin(), s->typed.end(), [&](char c) { return c == s->typed[0]; });
    std::string key = repeat ? s->typed.substr(0, 1) : s->typed;
    int n = lv_count(s), f = lv_focused(s);
    int from = f < 0 ? 0 : (repeat ? f + 1 : f);
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (list_text_matches(s->items[static_cast<size_t>(i)].text(0), key, false)) {
            move_by_key(h, s, i);
            return;
        }
    }
}
