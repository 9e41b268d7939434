// The list box control: a list of texts with item data, kept sorted when asked; single, multiple or extended
// selection; one column or several; tab stops; prefix and exact searches; file listings; notifications. The
// same window procedure serves the drop-down list of combo boxes ("ComboLBox"), which reports to its combo
// box.
#include <algorithm>
#include <cstring>

#include "platform/base/paths.h"
#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"
#include "platform/controls/list_items.h"
#include "platform/controls/listbox_impl.h"

namespace {

// Holds and runs a list box: items, selection, scrolling, drawing and input. list_proc looks up
// the window's ListState and passes window messages to their on_ functions and the rest to
// on_list_message. User input goes through user_select, which applies the selection style and
// reports a change so that the caller can notify; programmatic selection changes the state without
// notifying. Single selection lives in cur, multiple and extended selection in each item's
// selected flag. When combo is set, clicks and notifications go to that combo box instead.
// Handlers must fetch the state again after calls that can run other windows' code.
struct ListState {
    std::vector<ListItem> items;
    int cur = -1;       // the selected item of a single-selection list
    int caret = 0;      // the item with the focus rectangle
    int anchor = 0;     // where an extended selection started
    int top = 0;        // the first visible item
    int wheel_rest = 0; // the mouse wheel's turn short of a notch
    int item_height = 13;
    int avg_width = 6;
    int column_width = 0;
    int horizontal_extent = 0;
    std::vector<int> tab_units; // quarters of the average character width
    HFONT font = nullptr;
    bool focus = false;
    bool tracking = false;
    HWND combo = nullptr; // the combo box this list belongs to
    // The scroll bars the list was made with (WS_VSCROLL, WS_HSCROLL): a bar hidden while the items fit
    // drops its style bit, and comes back when they pass the rows again.
    DWORD scrollBars = 0;
};

ListState* state(HWND h) {
    return control_state<ListState>(h);
}
DWORD style(HWND h) {
    return window_style(h);
}
bool multi(HWND h) {
    return (style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}
bool columns(HWND h) {
    return (style(h) & LBS_MULTICOLUMN) != 0;
}
int count(ListState* s) {
    return static_cast<int>(s->items.size());
}
bool valid(ListState* s, int i) {
    return i >= 0 && i < count(s);
}

// Notifies whoever listens: the combo box for a combo's list, else the parent.
void notify(HWND h, WORD code) {
    // The state is looked up from the window rather than passed in, so a list whose state is gone
    // falls through to the plain parent notification.
    ListState* s = state(h);
    if (s && s->combo) {
        SendMessage(s->combo, CBLM_NOTIFY, code, reinterpret_cast<LPARAM>(h));
        return;
    }
    notify_parent(h, code);
}

// A combo box hears about changes whatever the list's style; a parent does so when the list has
// LBS_NOTIFY.
void notify_if_asked(HWND h, WORD code) {
    ListState* s = state(h);
    if (s && (s->combo || (style(h) & LBS_NOTIFY))) notify(h, code);
}

// Measures the font to get the row height and average character width, with fallbacks of 13 and 6
// if the measurement yields nothing usable.
void update_metrics(HWND h, ListState* s) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    LONG ch = 0;
    LONG avg = GdiGetCharDimensions(dc, &tm, &ch);
    // The previous font goes back into the device context before release, since a font must not
    // stay selected in a context that is given back.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s->item_height = tm.tmHeight > 0 ? tm.tmHeight : 13;
    s->avg_width = avg > 0 ? static_cast<int>(avg) : 6;
    // Fills in a default width when none is set, so a width given by the program survives. The
    // font handler sets the width to 0 first to force a new default; 6 pixel characters give 90.
    if (s->column_width <= 0) s->column_width = 15 * s->avg_width;
}

// Counts whole rows but at least 1, even in a window lower than one item. Callers divide by this
// number, so it must not be 0.
int rows_visible(HWND h, ListState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    int n = (rc.bottom - rc.top) / std::max(1, s->item_height);
    return n < 1 ? 1 : n;
}

int columns_visible(HWND h, ListState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    int n = (rc.right - rc.left) / std::max(1, s->column_width);
    return n < 1 ? 1 : n;
}

// How many items one screen shows.
int page_size(HWND h, ListState* s) {
    return columns(h) ? rows_visible(h, s) * columns_visible(h, s) : rows_visible(h, s);
}

// Gives the item's rectangle in client coordinates relative to the top item. The result may lie
// outside the window; callers decide whether the item is visible.
RECT item_rect(HWND h, ListState* s, int i) {
    RECT rc;
    GetClientRect(h, &rc);
    if (columns(h)) {
        int rows = rows_visible(h, s);
        int col = (i - s->top) / rows, row = (i - s->top) % rows;
        // Items before the top need their own arithmetic, because division rounds towards zero and
        // would put them in column 0. With 5 rows and top 10, item 9 lands in column -1, row 4,
        // and item 5 in column -1, row 0.
        if (i < s->top) {
            col = -1 - (s->top - i - 1) / rows;
            row = rows - 1 - (s->top - i - 1) % rows;
        }
        int x = col * s->column_width;
        return RECT{x, row * s->item_height, x + s->column_width, (row + 1) * s->item_height};
    }
    int y = (i - s->top) * s->item_height;
    return RECT{rc.left, y, rc.right, y + s->item_height};
}

void update_scroll(HWND h, ListState* s) {
    DWORD st = style(h);
    UINT disable = (st & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (columns(h)) {
        // Tests the bars recorded at creation, not the current style, because a bar that is hidden
        // at the moment has lost its style bit.
        if (!(s->scrollBars & WS_HSCROLL)) return;
        int rows = rows_visible(h, s);
        // Rounds up so that a partly filled last column counts: 23 items in 5 rows give 27 / 5 = 5
        // columns. Range, page and position of this bar are all in columns, so top is divided by
        // the rows.
        int cols = (count(s) + rows - 1) / rows;
        SCROLLINFO si{sizeof si,
                      SIF_ALL | disable,
                      0,
                      std::max(0, cols - 1),
                      static_cast<UINT>(columns_visible(h, s)),
                      s->top / rows,
                      0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
        return;
    }
    if (s->scrollBars & WS_VSCROLL) {
        // The maximum is the last index and the page the visible rows, which lets the bar stop
        // where set_top does: 20 items with 8 rows stop at 19 - 8 + 1 = 12.
        SCROLLINFO si{sizeof si,
                      SIF_ALL | disable,
                      0,
                      std::max(0, count(s) - 1),
                      static_cast<UINT>(rows_visible(h, s)),
                      s->top,
                      0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
}

// Scrolls to a new top item, limited so that the last page stays full where possible. Scrolling
// goes through here so that the limit, repaint and scroll bar stay in step.
void set_top(HWND h, ListState* s, int top) {
    int page = page_size(h, s);
    int max_top = std::max(0, count(s) - page);
    if (columns(h)) {
        int rows = rows_visible(h, s);
        // With several columns the top item must be the first of a column, as item_rect and the
        // scroll bar count whole columns from it.
        top = top / rows * rows;
        // The last column should end up at the right edge. With 23 items, 5 rows and 3 visible
        // columns, the last column is 4, so the top may reach (4 - 3 + 1) * 5 = 10.
        max_top = ((std::max(0, count(s) - 1)) / rows - columns_visible(h, s) + 1) * rows;
        if (max_top < 0) max_top = 0;
    }
    top = std::clamp(top, 0, max_top);
    if (top != s->top) {
        s->top = top;
        InvalidateRect(h, nullptr, TRUE);
    }
    // Updated even when the top stays put, because the item count or window size may have changed
    // the range.
    update_scroll(h, s);
}

// Scrolls as little as needed: an item before the page becomes the first shown, one after it the
// last. An item already on the page causes no scrolling.
void ensure_visible(HWND h, ListState* s, int i) {
    if (!valid(s, i)) return;
    int page = page_size(h, s);
    if (columns(h)) {
        int rows = rows_visible(h, s);
        if (i < s->top)
            set_top(h, s, i / rows * rows);
        else if (i >= s->top + page)
            set_top(h, s, (i / rows - columns_visible(h, s) + 1) * rows);
        return;
    }
    if (i < s->top)
        set_top(h, s, i);
    else if (i >= s->top + page)
        set_top(h, s, i - page + 1);
}

void redraw(HWND h) {
    InvalidateRect(h, nullptr, TRUE);
}

// Moves the focus rectangle, scrolls to it and repaints. The selection is left alone, so
// multiple-selection lists can move the caret freely.
void set_caret(HWND h, ListState* s, int i) {
    if (!valid(s, i)) return;
    s->caret = i;
    ensure_visible(h, s, i);
    redraw(h);
}

// Single selection: selects `i` (-1 none). Returns whether it changed.
bool select_single(HWND h, ListState* s, int i) {
    if (i != -1 && !valid(s, i)) return false;
    // Compared before the assignment, since the return value decides whether the user's action is
    // notified. Selecting the current item again still moves the caret and repaints.
    bool changed = s->cur != i;
    s->cur = i;
    if (i >= 0)
        set_caret(h, s, i);
    else
        redraw(h);
    return changed;
}

// Accepts the ends in either order and clips them to the list. In a list of 6, the range 7 to 3
// touches items 3 to 5, and an empty list is left untouched. Repainting is up to the caller.
void select_range(ListState* s, int a, int b, bool on) {
    if (a > b) std::swap(a, b);
    for (int i = std::max(a, 0); i <= b && i < count(s); ++i)
        s->items[i].selected = on;
}

// Inserts an item and returns its index. Sorting overrides the given index, and a negative index
// appends; an index past the end is refused with LB_ERR.
int add_item(HWND h, ListState* s, int index, const char* text, bool sort) {
    ListItem it;
    it.text = text ? text : "";
    if (sort)
        index = list_sorted_position(s->items, it.text);
    else if (index < 0)
        index = count(s);
    if (index > count(s)) return LB_ERR;
    s->items.insert(s->items.begin() + index, std::move(it));
    // Selection, caret and anchor follow the items they stood on when something is inserted before
    // or at them. With item 2 selected, an insertion at 1 makes it 3.
    if (s->cur >= index) ++s->cur;
    // The count already includes the new item, so the test means that the list was not empty
    // before. The first item therefore leaves the caret and anchor at 0 instead of pushing them
    // past the end.
    if (count(s) > 1 && s->caret >= index) ++s->caret;
    if (s->anchor >= index && count(s) > 1) ++s->anchor;
    update_scroll(h, s);
    redraw(h);
    return index;
}

LRESULT delete_item(HWND h, ListState* s, int index) {
    if (!valid(s, index)) return LB_ERR;
    s->items.erase(s->items.begin() + index);
    // Deleting the selected item leaves nothing selected; its neighbour does not take over. A
    // selection further down moves up by one with its item.
    if (s->cur == index)
        s->cur = -1;
    else if (s->cur > index)
        --s->cur;
    // A caret on the deleted item stays at that index and so lands on the next item, unless the
    // last was deleted: of 5 items, caret 4 becomes 3. The floor of 0 keeps it usable in an empty
    // list.
    if (s->caret > index || s->caret >= count(s)) s->caret = std::max(0, s->caret - 1);
    if (s->anchor > index || s->anchor >= count(s)) s->anchor = std::max(0, s->anchor - 1);
    if (s->top >= count(s)) s->top = std::max(0, count(s) - 1);
    update_scroll(h, s);
    redraw(h);
    return count(s);
}

// LB_DIR: the names matching `pattern` with the attributes asked for, then drives.
LRESULT list_dir(HWND h, ListState* s, UINT attrs, const char* pattern) {
    bool sort = (style(h) & LBS_SORT) != 0;
    // Keeps the index of the item added last, and stays LB_ERR if nothing matched.
    LRESULT last = LB_ERR;
    if (pattern) {
        WIN32_FIND_DATAA fd;
        HANDLE f = FindFirstFileA(pattern, &fd);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                DWORD a = fd.dwFileAttributes;
                bool dir = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
                std::string text;
                if (dir) {
                    // In a do-while loop, continue jumps to the condition, so a skipped entry
                    // still moves on to the next file and the loop cannot hang on it.
                    if (!(attrs & DDL_DIRECTORY) || name == ".") continue;
                    text = "[" + name + "]";
                } else {
                    const DWORD special = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | 0x04 /* system */;
                    // The DDL_ bits for read-only, hidden and system have the same values as the
                    // file attributes, which lets the two be compared directly.
                    DWORD asked = attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM);
                    if ((a & special) & ~asked) continue; // a special attribute not asked for
                    // With the exclusive flag, plain files are left out: the file must have at
                    // least one of the attributes asked for.
                    if ((attrs & DDL_EXCLUSIVE) && !(a & asked)) continue;
                    text = name;
                }
                last = add_item(h, s, -1, text.c_str(), sort);
            } while (FindNextFileA(f, &fd));
            FindClose(f);
        }
    }
    if (attrs & DDL_DRIVES) {
        // Drive C and every drive the drive table gives a folder.
        for (char d = 'a'; d <= 'z'; ++d) {
            if (d != 'c' && drive_root(d) == "/") continue;
            // Dashes inside the brackets tell a drive such as [-c-] from a folder such as [c].
            std::string text = std::string("[-") + d + "-]";
            last = add_item(h, s, -1, text.c_str(), sort);
        }
    }
    return last;
}

// Always yields an index from 0 upwards, the nearest item where the point misses, and tells of the
// miss through outside. For an empty list that is 0 with outside set, so callers must check before
// using the index.
int item_from_point(HWND h, ListState* s, POINT pt, bool* outside) {
    RECT rc;
    GetClientRect(h, &rc);
    *outside = !PtInRect(&rc, pt);
    int i;
    if (columns(h)) {
        int rows = rows_visible(h, s);
        int col = pt.x >= 0 ? pt.x / std::max(1, s->column_width) : -1;
        // The row is limited to the column's rows. Without this, a point in the strip below the
        // last whole row would be counted as an item of the next column.
        int row = std::clamp(pt.y / std::max(1, s->item_height), 0, rows - 1);
        i = s->top + col * rows + row;
    } else {
        // A point above the window gives the item before the top, which lets a drag past the upper
        // edge scroll the list upwards.
        i = s->top + (pt.y >= 0 ? pt.y / std::max(1, s->item_height) : -1);
    }
    if (i >= count(s)) {
        i = count(s) - 1;
        *outside = true;
    }
    if (i < 0) {
        i = 0;
        *outside = true;
    }
    return i;
}

// A click or keyboard move to item `i` as the user makes it. Returns whether the selection changed.
bool user_select(HWND h, ListState* s, int i, bool shift, bool ctrl, bool toggle) {
    if (!valid(s, i) || (style(h) & LBS_NOSEL)) return false;
    DWORD st = style(h);
    // In a multiple-selection list a move just carries the caret; the item flips when toggle is
    // set, which clicks and the space bar do.
    if (st & LBS_MULTIPLESEL) {
        set_caret(h, s, i);
        if (toggle) {
            s->items[i].selected = !s->items[i].selected;
            return true;
        }
        return false;
    }
    if (st & LBS_EXTENDEDSEL) {
        // Remembers all flags first, because a range selection can clear and set the same items.
        // The comparison at the end then reports real changes only.
        std::vector<bool> before;
        for (auto& it : s->items)
            before.push_back(it.selected);
        if (shift) {
            // Shift selects from the anchor to the item and leaves the anchor where it is, so the
            // range can grow and shrink around it. With Ctrl as well, the earlier selection is
            // kept.
            if (!ctrl) select_range(s, 0, count(s) - 1, false);
            select_range(s, s->anchor, i, true);
        } else if (ctrl) {
            // Ctrl flips one item and leaves the others as they are. The anchor moves there, ready
            // for a later shift selection.
            if (toggle) s->items[i].selected = !s->items[i].selected;
            s->anchor = i;
        } else {
            select_range(s, 0, count(s) - 1, false);
            s->items[i].selected = true;
            s->anchor = i;
        }
        set_caret(h, s, i);
        for (int k = 0; k < count(s); ++k)
            if (before[k] != s->items[k].selected) return true;
        return false;
    }
    return select_single(h, s, i);
}

// Draws the whole client area, background included, which is why WM_ERASEBKGND can claim to be
// done already.
void paint(HWND h, ListState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH bg = control_color(h, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &rc, bg);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    bool enabled = IsWindowEnabled(h) != FALSE;
    // The text colour is read from the device context after control_color, so a colour set there
    // while the brush was obtained is used. Disabled lists are drawn in the system's grey.
    COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    std::vector<int> tabs;
    for (int u : s->tab_units)
        tabs.push_back(u * s->avg_width / 4);
    bool use_tabs = (style(h) & LBS_USETABSTOPS) != 0;
    // One row more than fits, or one column more, so that an item cut off by the window edge is
    // drawn too.
    int page = page_size(h, s) + (columns(h) ? rows_visible(h, s) : 1);
    // Transparent text keeps the highlight or background brush visible behind the letters. The old
    // mode is restored at the end.
    int mode = SetBkMode(dc, TRANSPARENT);
    for (int i = s->top; i < count(s) && i < s->top + page; ++i) {
        RECT r = item_rect(h, s, i);
        bool sel = multi(h) ? s->items[i].selected : i == s->cur;
        if (sel) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, text);
        }
        const std::string& t = s->items[i].text;
        int x = r.left + 2;
        if (use_tabs) {
            // The last argument makes tab stops count from the start of the text instead of from
            // the window's edge.
            TabbedTextOut(dc, x, r.top, t.c_str(), static_cast<int>(t.size()), static_cast<int>(tabs.size()),
                          tabs.empty() ? nullptr : tabs.data(), x);
        } else {
            RECT tr{x, r.top, r.right, r.bottom};
            DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr,
                     DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
        }
        // A combo box's list gets no focus rectangle.
        if (s->focus && i == s->caret && !s->combo) DrawFocusRect(dc, &r);
    }
    // An empty list still shows that it has the focus, by a rectangle where the first item would
    // be.
    if (s->focus && count(s) == 0 && !s->combo) {
        RECT r{rc.left, rc.top, rc.right, rc.top + s->item_height};
        DrawFocusRect(dc, &r);
    }
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void key_down(HWND h, ListState* s, WPARAM vk) {
    if (count(s) == 0) return;
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    // Lists with several selections move from the caret. Single ones move from the selected item,
    // or from the caret if none is selected.
    int from = multi(h) ? s->caret : (s->cur >= 0 ? s->cur : s->caret);
    // In a list of several columns, left and right jump a whole column, which is as many items as
    // there are rows.
    int rows = columns(h) ? rows_visible(h, s) : 1;
    int target = from;
    switch (vk) {
    case VK_UP:
        target = from - 1;
        break;
    case VK_DOWN:
        target = from + 1;
        break;
    case VK_LEFT:
        target = columns(h) ? from - rows : from - 1;
        break;
    case VK_RIGHT:
        target = columns(h) ? from + rows : from + 1;
        break;
    case VK_PRIOR:
        // Paging moves one item less than a page, so one item of the old page remains as a
        // landmark: with a page of 8, page down from 10 goes to 17.
        target = from - page_size(h, s) + 1;
        break;
    case VK_NEXT:
        target = from + page_size(h, s) - 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count(s) - 1;
        break;
    case VK_SPACE:
        if (style(h) & LBS_MULTIPLESEL) {
            if (user_select(h, s, s->caret, false, false, true)) notify_if_asked(h, LBN_SELCHANGE);
        } else if (style(h) & LBS_EXTENDEDSEL) {
            if (user_select(h, s, s->caret, shift, ctrl, true)) notify_if_asked(h, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    // Steps past either end stop at the first or last item. The early return for an empty list
    // keeps the upper limit from falling below 0.
    target = std::clamp(target, 0, count(s) - 1);
    if (style(h) & LBS_MULTIPLESEL) {
        set_caret(h, s, target);
        return;
    }
    // Ctrl with a movement key moves the caret without touching the selection or the anchor; the
    // space bar can then act on the item reached.
    if ((style(h) & LBS_EXTENDEDSEL) && ctrl && !shift) {
        set_caret(h, s, target);
        return;
    }
    if (user_select(h, s, target, shift, false, false) || (!multi(h) && s->cur == target && from != target))
        notify_if_asked(h, LBN_SELCHANGE);
}

void char_typed(HWND h, ListState* s, BYTE c) {
    // Control characters such as Enter, Tab and Escape are no search text.
    if (c < 0x20 || count(s) == 0) return;
    char one = static_cast<char>(c);
    int start = multi(h) ? s->caret : (s->cur >= 0 ? s->cur : -1);
    // Looks for an item starting with the typed character, with the current item as the starting
    // point; -1 is passed when a single-selection list has none.
    int i = list_find(s->items, start, std::string_view(&one, 1), false);
    if (i < 0) return;
    // With several selections, typing moves the caret only and sends no notification.
    if (multi(h)) {
        set_caret(h, s, i);
        return;
    }
    if (user_select(h, s, i, false, false, false)) notify_if_asked(h, LBN_SELCHANGE);
}

LRESULT on_nccreate(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    char cls[16] = {};
    GetClassName(h, cls, sizeof cls);
    // Both window classes share this procedure, so the class name decides whether the creation
    // parameter is the owning combo box. For a plain list box the parameter is not read.
    if (std::strcmp(cls, WC_COMBOLBOX) == 0) s->combo = static_cast<HWND>(cs->lpCreateParams);
    // Recorded from the creation data before update_scroll first runs, since that may hide a bar
    // and so change the window's style.
    s->scrollBars = static_cast<DWORD>(cs->style) & (WS_VSCROLL | WS_HSCROLL);
    return DefWindowProc(h, WM_NCCREATE, wp, lp);
}

LRESULT on_create(HWND h, ListState* s) {
    update_metrics(h, s);
    // Without LBS_NOINTEGRALHEIGHT the list shows only whole items.
    if (!(style(h) & LBS_NOINTEGRALHEIGHT) && !s->combo) {
        RECT wr, cr;
        GetWindowRect(h, &wr);
        GetClientRect(h, &cr);
        // The height that would show a cut-off item: a 100 pixel client area with 13 pixel items
        // leaves 9, so the window shrinks by 9 to show 7 items. A list no taller than one item
        // keeps its size.
        int extra = (cr.bottom - cr.top) % std::max(1, s->item_height);
        if (extra && (cr.bottom - cr.top) > s->item_height)
            SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    update_scroll(h, s);
    return 0;
}

LRESULT on_focus_changed(HWND h, ListState* s, bool focus) {
    s->focus = focus;
    redraw(h);
    // Sent last, because the receiver may destroy the list; the state is not used after it.
    notify(h, focus ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

LRESULT on_button_down(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    if (!s->combo && GetFocus() != h) SetFocus(h);
    // Taking the focus sends notifications to other windows, whose code may destroy this list, so
    // the state is fetched again before use.
    s = state(h);
    if (!s) return 0;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool outside;
    int i = item_from_point(h, s, pt, &outside);
    if (s->combo) {
        // The combo box acts when the button comes up; a click outside a dropped list closes it.
        if (outside && !(style(h) & WS_CHILD)) SendMessage(s->combo, CBLM_CANCEL, 0, 0);
        return 0;
    }
    if (outside || count(s) == 0) return 0;
    // The capture keeps mouse moves coming when the pointer leaves the window, and tracking tells
    // on_mouse_move that the button went down in the list.
    s->tracking = true;
    SetCapture(h);
    bool changed = user_select(h, s, i, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, true);
    if (changed) notify_if_asked(h, LBN_SELCHANGE);
    return 0;
}

LRESULT on_mouse_move(HWND h, ListState* s, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool outside;
    if (s->combo) {
        // A dropped list follows the mouse.
        int i = item_from_point(h, s, pt, &outside);
        if (!outside && !(style(h) & WS_CHILD)) select_single(h, s, i);
        return 0;
    }
    // Dragging changes the selection in single-selection lists alone; lists with several
    // selections ignore it.
    if (!s->tracking || multi(h)) return 0;
    int i = item_from_point(h, s, pt, &outside);
    // The outside flag is ignored on purpose here: an item beyond the edge is selected and
    // scrolled into view, so dragging past the edge moves the list.
    if (user_select(h, s, i, false, false, false)) notify_if_asked(h, LBN_SELCHANGE);
    return 0;
}

LRESULT on_button_up(HWND h, ListState* s, LPARAM lp) {
    if (s->combo) {
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool outside;
        int i = item_from_point(h, s, pt, &outside);
        // The choice is made on release. Releasing outside the items sends nothing to the combo
        // box.
        if (!outside) SendMessage(s->combo, CBLM_CHOSEN, static_cast<WPARAM>(i), 0);
        return 0;
    }
    if (s->tracking) {
        // Cleared before the release, as ReleaseCapture itself sends WM_CAPTURECHANGED to this
        // window. That message also ends the tracking if another window takes the capture.
        s->tracking = false;
        ReleaseCapture();
    }
    return 0;
}

LRESULT on_capture_changed(ListState* s) {
    s->tracking = false;
    return 0;
}

LRESULT on_double_click(HWND h, ListState* s) {
    if (s->combo) return 0;
    notify_if_asked(h, LBN_DBLCLK);
    return 0;
}

// With LBS_WANTKEYBOARDINPUT the parent sees the key first and may act on it or choose the item.
LRESULT on_key_down(HWND h, ListState* s, WPARAM wp) {
    if (style(h) & LBS_WANTKEYBOARDINPUT) {
        LRESULT r = SendMessage(GetParent(h), WM_VKEYTOITEM,
                                MAKEWPARAM(static_cast<WORD>(wp), static_cast<WORD>(s->caret)),
                                reinterpret_cast<LPARAM>(h));
        // The parent's answer has three meanings: -2 means it dealt with the key, 0 or more names
        // an item to select, and -1 leaves the key to the normal handling below.
        if (r == -2) return 0;
        // The parent may have destroyed the list while answering, so the state is fetched again.
        if (!(s = state(h))) return 0;
        if (r >= 0) {
            user_select(h, s, static_cast<int>(r), false, false, false);
            return 0;
        }
    }
    key_down(h, s, wp);
    return 0;
}

LRESULT on_mouse_wheel(HWND h, ListState* s, WPARAM wp) {
    // Lists with several columns scroll by whole columns, one per wheel line. The part of a turn
    // too small for a step is carried over in wheel_rest.
    set_top(h, s, s->top + wheel_lines(wp, &s->wheel_rest) * (columns(h) ? rows_visible(h, s) : 1));
    return 0;
}

LRESULT on_scroll(HWND h, ListState* s, WPARAM wp) {
    int unit = columns(h) ? rows_visible(h, s) : 1;
    int page = columns(h) ? page_size(h, s) : rows_visible(h, s);
    int top = s->top;
    // The unit is one item, or a column's worth of items, so that each line step lands on the
    // start of a column.
    if (!scroll_target(wp, {s->top, unit, page, count(s), unit}, &top)) return 0;
    set_top(h, s, top);
    return 0;
}

LRESULT on_reset_content(HWND h, ListState* s) {
    // Empties the items and resets the indexes that refer to them. Font, column width and tab
    // stops stay as they were.
    s->items.clear();
    s->cur = -1;
    s->caret = s->anchor = s->top = 0;
    update_scroll(h, s);
    redraw(h);
    return 0;
}

LRESULT on_get_text(ListState* s, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    if (!valid(s, i)) return LB_ERR;
    char* buf = reinterpret_cast<char*>(lp);
    // Copies the terminating zero as well, so the caller's buffer needs room for one character
    // more than the length returned. A null buffer just asks for the length.
    if (buf) std::memcpy(buf, s->items[i].text.c_str(), s->items[i].text.size() + 1);
    return static_cast<LRESULT>(s->items[i].text.size());
}

LRESULT on_set_item_data(ListState* s, WPARAM wp, LPARAM lp) {
    if (!valid(s, static_cast<int>(wp))) return LB_ERR;
    s->items[wp].data = static_cast<UINT_PTR>(lp);
    return TRUE;
}

LRESULT on_set_cur_sel(HWND h, ListState* s, WPARAM wp) {
    if (multi(h)) return LB_ERR;
    // Clearing the selection returns LB_ERR even though it succeeds, which is how Windows defines
    // this message.
    if (static_cast<int>(wp) == -1) {
        select_single(h, s, -1);
        return LB_ERR;
    }
    if (!valid(s, static_cast<int>(wp))) return LB_ERR;
    select_single(h, s, static_cast<int>(wp));
    return static_cast<LRESULT>(wp);
}

LRESULT on_get_cur_sel(HWND h, ListState* s) {
    // A list with several selections has no current item, so it answers with the caret, or LB_ERR
    // when empty.
    if (multi(h)) return count(s) ? s->caret : LB_ERR;
    return s->cur;
}

LRESULT on_set_sel(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    if (!multi(h)) return LB_ERR;
    int i = static_cast<int>(lp);
    // Index -1 applies the change to the whole list and leaves the caret alone; selecting one item
    // moves the caret there without scrolling.
    if (i == -1)
        select_range(s, 0, count(s) - 1, wp != 0);
    else if (valid(s, i))
        s->items[i].selected = wp != 0;
    else
        return LB_ERR;
    if (i >= 0 && wp) s->caret = i;
    redraw(h);
    return 0;
}

LRESULT on_get_sel(HWND h, ListState* s, WPARAM wp) {
    int i = static_cast<int>(wp);
    if (!valid(s, i)) return LB_ERR;
    return multi(h) ? (s->items[i].selected ? 1 : 0) : (i == s->cur ? 1 : 0);
}

LRESULT on_get_sel_count(HWND h, ListState* s) {
    if (!multi(h)) return LB_ERR;
    return std::count_if(s->items.begin(), s->items.end(), [](const ListItem& it) { return it.selected; });
}

LRESULT on_get_sel_items(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    if (!multi(h)) return LB_ERR;
    int* out = reinterpret_cast<int*>(lp);
    int n = 0;
    // Stops at the number of entries the caller's array holds, so the result can be less than the
    // number of selected items.
    for (int i = 0; i < count(s) && n < static_cast<int>(wp); ++i)
        if (s->items[i].selected) out[n++] = i;
    return n;
}

LRESULT on_sel_item_range(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    if (!multi(h)) return LB_ERR;
    // Both ends are packed into lParam as 16 bit halves, which limits this message to index 65535;
    // LB_SELITEMRANGEEX takes full integers.
    select_range(s, LOWORD(lp), HIWORD(lp), wp != 0);
    redraw(h);
    return 0;
}

LRESULT on_sel_item_range_ex(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    if (!multi(h)) return LB_ERR;
    int a = static_cast<int>(wp), b = static_cast<int>(lp);
    // The order of the ends carries the request: 2 to 5 selects items 2 to 5, while 5 to 2
    // deselects them. Equal ends select the one item.
    if (a <= b)
        select_range(s, a, b, true);
    else
        select_range(s, b, a, false);
    redraw(h);
    return 0;
}

LRESULT on_find_string(ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int i = list_find(s->items, static_cast<int>(wp), lp ? reinterpret_cast<LPCSTR>(lp) : "",
                      msg == LB_FINDSTRINGEXACT);
    return i < 0 ? LB_ERR : i;
}

LRESULT on_select_string(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    int i = list_find(s->items, static_cast<int>(wp), lp ? reinterpret_cast<LPCSTR>(lp) : "", false);
    if (i < 0) return LB_ERR;
    // With several selections the found item is added to those already selected; otherwise it
    // replaces the current one.
    if (multi(h)) {
        s->items[i].selected = true;
        set_caret(h, s, i);
    } else {
        select_single(h, s, i);
    }
    return i;
}

LRESULT on_set_top_index(HWND h, ListState* s, WPARAM wp) {
    // Index 0 is accepted for an empty list, which has no valid index. set_top then applies its
    // limit, so the top may end up lower than asked: 15 becomes 12 with 20 items and 8 rows.
    if (!valid(s, static_cast<int>(wp)) && !(wp == 0 && count(s) == 0)) return LB_ERR;
    set_top(h, s, static_cast<int>(wp));
    return 0;
}

LRESULT on_set_caret_index(HWND h, ListState* s, WPARAM wp) {
    if (!valid(s, static_cast<int>(wp))) return LB_ERR;
    set_caret(h, s, static_cast<int>(wp));
    return 0;
}

LRESULT on_set_anchor_index(ListState* s, WPARAM wp) {
    if (!valid(s, static_cast<int>(wp))) return LB_ERR;
    s->anchor = static_cast<int>(wp);
    return 0;
}

LRESULT on_set_tab_stops(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    s->tab_units.clear();
    const int* stops = reinterpret_cast<const int*>(lp);
    for (WPARAM i = 0; stops && i < wp; ++i)
        s->tab_units.push_back(stops[i]);
    // A single value means evenly spaced stops. A step of 32 gives 32, 64, 96 and so on, 63 stops
    // in all, since the bound itself is left out.
    if (wp == 1 && stops && stops[0] > 0) {
        // One value: a stop every that many units, as far as a list item can reach.
        int step = stops[0];
        s->tab_units.clear();
        for (int u = step; u < step * 64; u += step)
            s->tab_units.push_back(u);
    }
    redraw(h);
    return TRUE;
}

LRESULT on_set_column_width(HWND h, ListState* s, WPARAM wp) {
    // Zero or a negative width brings back the default of 15 average characters.
    s->column_width = static_cast<int>(wp) > 0 ? static_cast<int>(wp) : 15 * s->avg_width;
    update_scroll(h, s);
    redraw(h);
    return 0;
}

LRESULT on_set_item_height(HWND h, ListState* s, LPARAM lp) {
    // The height must be 1 to 255; other values are refused and the old height stays.
    if (LOWORD(lp) == 0 || LOWORD(lp) > 255) return LB_ERR;
    s->item_height = LOWORD(lp);
    update_scroll(h, s);
    redraw(h);
    return 0;
}

LRESULT on_get_item_rect(HWND h, ListState* s, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    // An empty list still answers for item 0, giving the place where the first item would go.
    if (!valid(s, i) && !(i == 0 && count(s) == 0)) return LB_ERR;
    if (lp) *reinterpret_cast<RECT*>(lp) = item_rect(h, s, i);
    return 1;
}

LRESULT on_item_from_point(HWND h, ListState* s, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool outside;
    int i = item_from_point(h, s, pt, &outside);
    // The low word holds the nearest item and the high word is 1 when the point hit none.
    return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
}

LRESULT on_set_horizontal_extent(ListState* s, WPARAM wp) {
    s->horizontal_extent = static_cast<int>(wp);
    return 0;
}

// From the combo box: select without notifying and bring into view.
LRESULT on_combo_set_cur(HWND h, ListState* s, WPARAM wp) {
    select_single(h, s, static_cast<int>(wp));
    if (static_cast<int>(wp) >= 0) ensure_visible(h, s, static_cast<int>(wp));
    return 0;
}

// The LB_ messages and the combo box's private one; anything else goes to DefWindowProc.
LRESULT on_list_message(HWND h, ListState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case LB_ADDSTRING:
        return add_item(h, s, -1, reinterpret_cast<LPCSTR>(lp), (style(h) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return add_item(h, s, static_cast<int>(wp), reinterpret_cast<LPCSTR>(lp), false);
    case LB_DELETESTRING:
        return delete_item(h, s, static_cast<int>(wp));
    case LB_RESETCONTENT:
        return on_reset_content(h, s);
    case LB_GETCOUNT:
        return count(s);
    case LB_GETTEXT:
        return on_get_text(s, wp, lp);
    case LB_GETTEXTLEN:
        return valid(s, static_cast<int>(wp)) ? static_cast<LRESULT>(s->items[wp].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid(s, static_cast<int>(wp)) ? static_cast<LRESULT>(s->items[wp].data) : LB_ERR;
    case LB_SETITEMDATA:
        return on_set_item_data(s, wp, lp);
    case LB_SETCURSEL:
        return on_set_cur_sel(h, s, wp);
    case LB_GETCURSEL:
        return on_get_cur_sel(h, s);
    case LB_SETSEL:
        return on_set_sel(h, s, wp, lp);
    case LB_GETSEL:
        return on_get_sel(h, s, wp);
    case LB_GETSELCOUNT:
        return on_get_sel_count(h, s);
    case LB_GETSELITEMS:
        return on_get_sel_items(h, s, wp, lp);
    case LB_SELITEMRANGE:
        return on_sel_item_range(h, s, wp, lp);
    case LB_SELITEMRANGEEX:
        return on_sel_item_range_ex(h, s, wp, lp);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return on_find_string(s, msg, wp, lp);
    case LB_SELECTSTRING:
        return on_select_string(h, s, wp, lp);
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        return on_set_top_index(h, s, wp);
    case LB_GETCARETINDEX:
        return s->caret;
    case LB_SETCARETINDEX:
        return on_set_caret_index(h, s, wp);
    case LB_GETANCHORINDEX:
        return s->anchor;
    case LB_SETANCHORINDEX:
        return on_set_anchor_index(s, wp);
    case LB_SETTABSTOPS:
        return on_set_tab_stops(h, s, wp, lp);
    case LB_SETCOLUMNWIDTH:
        return on_set_column_width(h, s, wp);
    case LB_GETITEMHEIGHT:
        return s->item_height;
    case LB_SETITEMHEIGHT:
        return on_set_item_height(h, s, lp);
    case LB_GETITEMRECT:
        return on_get_item_rect(h, s, wp, lp);
    case LB_ITEMFROMPOINT:
        return on_item_from_point(h, s, lp);
    case LB_GETHORIZONTALEXTENT:
        return s->horizontal_extent;
    case LB_SETHORIZONTALEXTENT:
        return on_set_horizontal_extent(s, wp);
    case LB_DIR:
        return list_dir(h, s, static_cast<UINT>(wp), reinterpret_cast<LPCSTR>(lp));
    case CBLM_SETCUR:
        return on_combo_set_cur(h, s, wp);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

LRESULT list_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListState* s = control_state_for<ListState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        return on_nccreate(h, s, wp, lp);
    case WM_CREATE:
        return on_create(h, s);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
    case WM_GETFONT:
        // The width is zeroed so that update_metrics derives it from the new font. Metrics must
        // come before the scroll bar, whose page depends on the item height.
        return answer_font_message(msg, wp, lp, s, [&](bool redraw_now) {
            s->column_width = 0;
            update_metrics(h, s);
            update_scroll(h, s);
            if (redraw_now) redraw(h);
        });
    case WM_SIZE:
        // Setting the same top again applies the limit for the new size: in a taller window the
        // last page starts earlier, so the list may have to move back.
        set_top(h, s, s->top);
        return 0;
    case WM_ENABLE:
        redraw(h);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_SETFOCUS:
        return on_focus_changed(h, s, true);
    case WM_KILLFOCUS:
        return on_focus_changed(h, s, false);
    case WM_LBUTTONDOWN:
        return on_button_down(h, s, wp, lp);
    case WM_MOUSEMOVE:
        return on_mouse_move(h, s, lp);
    case WM_LBUTTONUP:
        return on_button_up(h, s, lp);
    case WM_CAPTURECHANGED:
        return on_capture_changed(s);
    case WM_LBUTTONDBLCLK:
        return on_double_click(h, s);
    case WM_KEYDOWN:
        return on_key_down(h, s, wp);
    case WM_CHAR:
        char_typed(h, s, static_cast<BYTE>(wp));
        return 0;
    case WM_MOUSEWHEEL:
        return on_mouse_wheel(h, s, wp);
    case WM_VSCROLL:
    case WM_HSCROLL:
        return on_scroll(h, s, wp);
    default:
        return on_list_message(h, s, msg, wp, lp);
    }
}

} // namespace

// Both classes ask for double clicks, so the second press arrives as WM_LBUTTONDBLCLK and not as
// another button down. The drop-down class also asks Windows to save the screen beneath it, as it
// is shown briefly over other windows.
void register_listbox_classes() {
    register_control_class(WC_LISTBOX, list_proc, CS_DBLCLKS, IDC_ARROW);
    register_control_class(WC_COMBOLBOX, list_proc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
}
