// The tab control: text tabs in one row (scrolled by a pair of arrows when they do not fit) or in several
// rows (the row of the selected tab always next to the body), each as wide as its text or all equally wide.
// A click or an arrow key asks the parent before it changes the selection and tells it afterwards.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/control_base.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/up_down.h"

namespace {

// Keeps the tabs in a TabState and works out their rectangles in layout, which runs again after a
// change to items, sizes, font, scroll position or selection; painting and hit testing only read
// the result. Programs select through set_selection, which is silent, while mouse and keys go
// through select_by_user, which notifies the parent around that same call. The parent may destroy
// the control or change its tabs while it handles a notification, so a TabState pointer must be
// fetched again before it is used after one.
constexpr int k_arrows_id = 1; // the up-down that scrolls a single row

struct TabItem {
    std::string text;
    LPARAM param = 0;
    int image = -1;
    DWORD state = 0;
};

struct TabState {
    std::vector<TabItem> items;
    // An index into items, or -1 for no selection. Inserting and deleting tabs shift it, so that
    // it stays on the same tab.
    int cur = -1;
    HFONT font = nullptr;
    int fixed_w = 0, fixed_h = 0; // TCM_SETITEMSIZE; 0 = from the texts and the font
    int pad_x = 6, pad_y = 3;     // TCM_SETPADDING
    int first = 0;                // the first tab shown of a single row that does not fit
    HWND arrows = nullptr;
    bool focus = false;
    bool clicking = false; // the left button went down on the control
    // The layout: each tab's rectangle as drawn when not selected (empty when scrolled out of view).
    int item_h = 18;
    int rows = 1;
    // Has one entry for each item once layout has run. Code that changes items must call layout
    // before anything reads this.
    std::vector<RECT> rects;
};

TabState* state(HWND h) {
    return control_state<TabState>(h);
}
int count(TabState* s) {
    return static_cast<int>(s->items.size());
}
bool valid(TabState* s, int i) {
    return i >= 0 && i < count(s);
}

// The 2 pixels above the rows are the room into which a selected tab in the top row grows. Two
// rows of 18 put the body at 38.
int body_top(TabState* s) {
    return 2 + s->rows * s->item_h;
}

// Widths of the tabs as they would be drawn, before any stretching.
std::vector<int> natural_widths(HWND h, TabState* s) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    std::vector<int> w;
    for (const TabItem& it : s->items)
        w.push_back(text_width(dc, it.text) + 2 * s->pad_x);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    if (window_style(h) & TCS_FIXEDWIDTH) {
        // A width set by TCM_SETITEMSIZE wins; otherwise the widest text decides for all, so
        // widths of 40, 65 and 50 all become 65.
        int fixed = s->fixed_w;
        for (int x : w)
            if (s->fixed_w <= 0) fixed = std::max(fixed, x);
        std::fill(w.begin(), w.end(), fixed);
    }
    return w;
}

// The up-down is created the first time a row does not fit and afterwards only hidden, so arrows
// may be set but invisible. Code that reserves room for it has to check both.
void show_arrows(HWND h, TabState* s, bool show, int right) {
    if (!show) {
        if (s->arrows) ShowWindow(s->arrows, SW_HIDE);
        return;
    }
    int side = s->item_h - 2;
    if (!s->arrows)
        s->arrows =
            CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | UDS_HORZ, 0, 0, 0, 0, h,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(k_arrows_id)), nullptr, nullptr);
    SendMessage(s->arrows, UDM_SETRANGE32, 0, count(s) - 1);
    // Writes back the position layout has settled on, so that the up-down does not keep a value
    // beyond the last useful one.
    SendMessage(s->arrows, UDM_SETPOS, 0, MAKELONG(static_cast<WORD>(s->first), 0));
    SetWindowPos(s->arrows, HWND_TOP, right - 2 * side, 2, 2 * side, side, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void layout_single(HWND h, TabState* s, const std::vector<int>& w, int avail) {
    int total = 0;
    for (int x : w)
        total += x;
    // A single tab that is too wide gets no arrows, since there would be nothing to scroll to.
    bool scroll = total > avail && count(s) > 1;
    int room = scroll ? avail - 2 * (s->item_h - 2) : avail;
    // The first tab shown: never so far on that room is left empty behind the last tab.
    int last_first = count(s) - 1;
    // Walks back from the last tab for as long as one more fits. With widths 50, 60, 40, 70 and a
    // room of 118, tabs 2 and 3 take 110 and tab 1 no longer fits, so last_first ends at 2.
    for (int tail = 0; last_first > 0 && tail + w[last_first - 1] + w[last_first] <= room; --last_first)
        tail += w[last_first];
    // Corrects a position that went stale through deleted tabs or a wider window, and returns to 0
    // once everything fits.
    s->first = scroll ? std::clamp(s->first, 0, std::max(0, last_first)) : 0;
    int x = 2;
    for (int i = 0; i < count(s); ++i) {
        if (i < s->first) {
            // An empty rectangle is never hit and never drawn, which is how tabs scrolled off to
            // the left disappear. Those off to the right keep theirs and are clipped in paint.
            s->rects[i] = RECT{0, 0, 0, 0};
            continue;
        }
        s->rects[i] = RECT{x, 2, x + w[i], 2 + s->item_h};
        x += w[i];
    }
    RECT rc;
    GetClientRect(h, &rc);
    show_arrows(h, s, scroll, rc.right);
}

// Takes the widths by value, because justifying changes them.
void layout_multi(HWND h, TabState* s, std::vector<int> w, int avail) {
    // Break into rows in item order.
    std::vector<std::vector<int>> rows(1);
    int used = 0;
    for (int i = 0; i < count(s); ++i) {
        // The check for an empty row lets a tab wider than the whole line have a row to itself and
        // never leaves an empty one before it.
        if (!rows.back().empty() && used + w[i] > avail) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(i);
        used += w[i];
    }
    s->rows = static_cast<int>(rows.size());
    // Justify every row to the full width unless the rows stay ragged.
    if (s->rows > 1 && !(window_style(h) & TCS_RAGGEDRIGHT)) {
        for (auto& row : rows) {
            int sum = 0;
            for (int i : row)
                sum += w[i];
            // With avail 200 and three tabs that sum to 190, 10 pixels are left over: each tab
            // gets 3 and the first one more, so the row ends exactly at the edge. For a lone tab
            // that is too wide, extra is negative and shrinks it to the line.
            int extra = avail - sum, n = static_cast<int>(row.size());
            for (int k = 0; k < n; ++k)
                w[row[k]] += extra / n + (k < extra % n ? 1 : 0);
        }
    }
    // The row holding the selection is drawn last, next to the body; the others keep their cyclic order.
    int sel_row = 0;
    // Without a selection no row matches and the first one counts as selected.
    for (int r = 0; r < s->rows; ++r)
        if (std::find(rows[r].begin(), rows[r].end(), s->cur) != rows[r].end()) sel_row = r;
    for (int r = 0; r < s->rows; ++r) {
        // With three rows and the selection in row 0, rows 0, 1 and 2 are shown at 2, 0 and 1.
        // Adding twice the row count keeps the left side of % from going negative.
        int shown_at = (r - sel_row - 1 + 2 * s->rows) % s->rows;
        int x = 2, y = 2 + shown_at * s->item_h;
        for (int i : rows[r]) {
            s->rects[i] = RECT{x, y, x + w[i], y + s->item_h};
            x += w[i];
        }
    }
    show_arrows(h, s, false, 0);
}

// Only computes and leaves repainting to the caller. The order matters: item_h and the emptied
// rects have to be ready before either of the two row layouts runs.
void layout(HWND h, TabState* s) {
    TEXTMETRIC tm = font_metrics(h, s->font);
    // A font 13 high with the default padding of 3 gives 13 + 6 - 1 = 18.
    s->item_h = s->fixed_h > 0 ? s->fixed_h : tm.tmHeight + 2 * s->pad_y - 1;
    s->rows = 1;
    s->rects.assign(s->items.size(), RECT{0, 0, 0, 0});
    RECT rc;
    GetClientRect(h, &rc);
    // Leaves 2 pixels on each side for the selected tab to grow into; at least 1, so that a window
    // without width still gives a usable number.
    int avail = std::max(1, static_cast<int>(rc.right - rc.left) - 4);
    std::vector<int> w = natural_widths(h, s);
    if (window_style(h) & TCS_MULTILINE)
        layout_multi(h, s, w, avail);
    else
        layout_single(h, s, w, avail);
}

void relayout(HWND h, TabState* s) {
    layout(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

// The rectangle a tab takes on the screen: the selected one stands out by two pixels.
RECT drawn_rect(TabState* s, int i) {
    RECT r = s->rects[i];
    // A scrolled-out tab must stay empty here, as growing its rectangle would make it appear in
    // the corner.
    if (i == s->cur && !IsRectEmpty(&r)) r = RECT{r.left - 2, r.top - 2, r.right + 2, r.bottom + 1};
    return r;
}

int hit_test(TabState* s, POINT pt) {
    // The selected tab is tried first, because it covers 2 pixels of its neighbours and a click
    // there belongs to what the user sees on top.
    if (valid(s, s->cur)) {
        RECT r = drawn_rect(s, s->cur);
        if (PtInRect(&r, pt)) return s->cur;
    }
    for (int i = 0; i < count(s); ++i) {
        RECT r = s->rects[i];
        if (PtInRect(&r, pt)) return i;
    }
    return -1;
}

// Brings a tab of a scrolled single row into view.
void scroll_into_view(HWND h, TabState* s, int i) {
    if ((window_style(h) & TCS_MULTILINE) || !valid(s, i)) return;
    RECT rc;
    GetClientRect(h, &rc);
    int limit = (s->arrows && IsWindowVisible(s->arrows)) ? rc.right - 2 * (s->item_h - 2) : rc.right;
    // Moves one tab at a time and lays out anew, since the rectangles change with first. A tab
    // wider than the room stops as soon as it is the first one shown.
    while (i < s->first || (i > s->first && s->rects[i].right > limit)) {
        int before = s->first;
        s->first += i < s->first ? -1 : 1;
        layout(h, s);
        // layout clamps first, so an unchanged value means the row cannot scroll further; without
        // this the loop would not end.
        if (s->first == before) break; // as far as it goes
    }
}

// Sets the selection without asking anyone; returns the previous one.
int set_selection(HWND h, TabState* s, int i) {
    int old = s->cur;
    // The same tab again costs no layout and no repaint.
    if (old == i) return old;
    // Has to be set before layout, which looks for the row that holds cur.
    s->cur = i;
    layout(h, s); // the selected row moves next to the body
    scroll_into_view(h, s, i);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// A selection the user makes: the parent may refuse it before, and hears of it after. False when the control
// is gone.
bool select_by_user(HWND h, int i) {
    TabState* s = state(h);
    // Also covers a click beside the tabs, where hit_test gives -1: the parent is not troubled and
    // nothing changes.
    if (!valid(s, i) || i == s->cur) return true;
    // A nonzero answer from the parent refuses the change.
    if (notify_parent_nm(h, TCN_SELCHANGING)) return IsWindow(h) != FALSE;
    // The handler may have destroyed the control or removed tabs, so both the state and the index
    // are checked again.
    s = state(h);
    if (!s || !valid(s, i)) return s != nullptr;
    set_selection(h, s, i);
    notify_parent_nm(h, TCN_SELCHANGE);
    return IsWindow(h) != FALSE;
}

void draw_tab(HDC dc, RECT r, bool selected) {
    fill_solid(dc, RECT{r.left + 1, r.top + 2, r.right - 2, r.bottom}, GetSysColor(COLOR_3DFACE));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    // Left edge, the cut corner and the top.
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top + 2);
    LineTo(dc, r.left + 2, r.top);
    LineTo(dc, r.right - 2, r.top);
    // Right edge: shadow inside, dark shadow outside, with its own cut corner.
    SelectObject(dc, shadow);
    MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
    LineTo(dc, r.right - 2, r.bottom);
    SelectObject(dc, dark);
    MoveToEx(dc, r.right - 1, r.top + 2, nullptr);
    LineTo(dc, r.right - 1, r.bottom);
    // The pens must be out of the DC before they are deleted.
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
    // The selected tab opens into the body: the body's top edge is covered under it.
    if (selected)
        fill_solid(dc, RECT{r.left + 1, r.bottom - 2, r.right - 2, r.bottom}, GetSysColor(COLOR_3DFACE));
}

void paint(HWND h, TabState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
    RECT body{rc.left, body_top(s), rc.right, rc.bottom};
    // Drawn before the clipping below, which would cut the body off, and before the tabs, so that
    // the selected one can cover the edge.
    DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    HGDIOBJ old_font = SelectObject(dc, control_font(s->font));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    bool enabled = IsWindowEnabled(h) != FALSE;
    // Reaches 2 pixels into the body, so that the foot of the selected tab is not clipped, and
    // ends where the arrows begin, so that no tab is painted beneath them.
    RECT strip{rc.left, rc.top, rc.right, body.top + 2};
    if (s->arrows && IsWindowVisible(s->arrows)) strip.right -= 2 * (s->item_h - 2);
    IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    auto draw = [&](int i) {
        RECT r = drawn_rect(s, i);
        if (IsRectEmpty(&r)) return;
        bool sel = i == s->cur;
        draw_tab(dc, r, sel);
        // The label of the selected tab sits slightly higher: for a tab from 2 to 20 it spans 1 to
        // 20, against 4 to 20 when not selected.
        RECT label{r.left + 1, r.top + (sel ? 1 : 2), r.right - 2, r.bottom - (sel ? 1 : 0)};
        const std::string& t = s->items[i].text;
        UINT fmt = DT_SINGLELINE | DT_CENTER | DT_VCENTER;
        if (enabled) {
            int mode = SetBkMode(dc, TRANSPARENT);
            DrawText(dc, t.c_str(), static_cast<int>(t.size()), &label, fmt);
            SetBkMode(dc, mode);
        } else {
            draw_disabled_text(dc, t, label, fmt);
        }
        if (sel && s->focus) {
            RECT f{r.left + 3, r.top + 3, r.right - 4, r.bottom - 2};
            DrawFocusRect(dc, &f);
        }
    };
    for (int i = 0; i < count(s); ++i)
        if (i != s->cur) draw(i);
    // Drawn last, because it overlaps the tabs on both sides.
    if (valid(s, s->cur)) draw(s->cur);
    SelectObject(dc, old_font);
}

// Cuts the text to the buffer, with room counting the terminating zero: "Search" with a room of 4
// gives "Sea".
void copy_text(const std::string& text, LPSTR out, int room) {
    if (!out || room <= 0) return;
    size_t n = std::min(text.size(), static_cast<size_t>(room - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// Changes only what the mask names, so one field can be set without disturbing the others. A null
// text pointer leaves the text as it was.
void set_fields(TabItem* it, const TCITEMA* ti) {
    if ((ti->mask & TCIF_TEXT) && ti->pszText) it->text = ti->pszText;
    if (ti->mask & TCIF_IMAGE) it->image = ti->iImage;
    if (ti->mask & TCIF_PARAM) it->param = ti->lParam;
    // Bits outside dwStateMask survive: state 3 with mask 1 and new value 0 becomes 2.
    if (ti->mask & TCIF_STATE) it->state = (it->state & ~ti->dwStateMask) | (ti->dwState & ti->dwStateMask);
}

LRESULT on_item_message(HWND h, TabState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int i = static_cast<int>(wp);
    switch (msg) {
    case TCM_INSERTITEMA: {
        const TCITEMA* ti = reinterpret_cast<const TCITEMA*>(lp);
        if (!ti || i < 0) return -1;
        // An index past the end appends.
        i = std::min(i, count(s));
        TabItem it;
        set_fields(&it, ti);
        s->items.insert(s->items.begin() + i, it);
        // With nothing selected, tab 0 becomes the selection, without a notification. Otherwise a
        // tab put at or before the selected one pushes it on: cur 2 becomes 3 after an insertion
        // at 1.
        if (s->cur < 0)
            s->cur = 0;
        else if (i <= s->cur)
            ++s->cur;
        relayout(h, s);
        return i;
    }
    case TCM_SETITEMA:
        if (!valid(s, i) || !lp) return FALSE;
        set_fields(&s->items[i], reinterpret_cast<const TCITEMA*>(lp));
        relayout(h, s);
        return TRUE;
    case TCM_GETITEMA: {
        TCITEMA* ti = reinterpret_cast<TCITEMA*>(lp);
        if (!valid(s, i) || !ti) return FALSE;
        const TabItem& it = s->items[i];
        if (ti->mask & TCIF_TEXT) copy_text(it.text, ti->pszText, ti->cchTextMax);
        if (ti->mask & TCIF_IMAGE) ti->iImage = it.image;
        if (ti->mask & TCIF_PARAM) ti->lParam = it.param;
        if (ti->mask & TCIF_STATE) ti->dwState = it.state & ti->dwStateMask;
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (!valid(s, i)) return FALSE;
        s->items.erase(s->items.begin() + i);
        // Deleting the selected tab leaves none selected and does not tell the parent; choosing
        // another is left to the program.
        if (i == s->cur)
            s->cur = -1;
        else if (i < s->cur)
            --s->cur;
        relayout(h, s);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->items.clear();
        s->cur = -1;
        s->first = 0;
        relayout(h, s);
        return TRUE;
    case TCM_GETITEMRECT:
        if (!valid(s, i) || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = s->rects[i];
        return TRUE;
    default:
        return 0;
    }
}

LRESULT on_layout_message(HWND h, TabState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case TCM_ADJUSTRECT: {
        RECT* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        // Tab rows plus the 2 pixel edge of the body. With one row of 18 this is 22, so a window
        // of 0, 0, 300, 200 has a display area of 2, 22, 298, 198; the other direction reverses
        // exactly that.
        int top = body_top(s) + 2;
        if (wp) { // from a display rectangle to the window rectangle
            *r = RECT{r->left - 2, r->top - top, r->right + 2, r->bottom + 2};
        } else {
            *r = RECT{r->left + 2, r->top + top, r->right - 2, r->bottom - 2};
        }
        return 0;
    }
    case TCM_SETITEMSIZE: {
        // Reports the height in use, even if it came from the font, but the width as it was set,
        // so 0 stands for widths taken from the texts.
        LRESULT old = MAKELONG(static_cast<WORD>(s->fixed_w), static_cast<WORD>(s->item_h));
        s->fixed_w = static_cast<SHORT>(LOWORD(lp));
        s->fixed_h = static_cast<SHORT>(HIWORD(lp));
        relayout(h, s);
        return old;
    }
    case TCM_SETPADDING:
        s->pad_x = static_cast<SHORT>(LOWORD(lp));
        s->pad_y = static_cast<SHORT>(HIWORD(lp));
        relayout(h, s);
        return 0;
    case TCM_GETROWCOUNT:
        return s->rows;
    case TCM_HITTEST: {
        TCHITTESTINFO* hi = reinterpret_cast<TCHITTESTINFO*>(lp);
        if (!hi) return -1;
        int i = hit_test(s, hi->pt);
        hi->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return i;
    }
    default:
        return 0;
    }
}

void on_button_down(HWND h, TabState* s, LPARAM lp) {
    if (!(window_style(h) & TCS_FOCUSNEVER) && GetFocus() != h) {
        SetFocus(h);
        // SetFocus sends messages that can run the program's own code, after which the control may
        // no longer exist.
        s = state(h);
        if (!s) return;
    }
    s->clicking = true;
    SetCapture(h);
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // Stands last because the parent may destroy the control in it; s must not be touched
    // afterwards.
    select_by_user(h, hit_test(s, pt));
}

void on_button_up(HWND h, TabState* s) {
    if (!s->clicking) return;
    // Cleared before the capture is released, since that sends WM_CAPTURECHANGED straight back to
    // this control. A press that lost its capture on the way finds clicking false and gives no
    // NM_CLICK.
    s->clicking = false;
    if (GetCapture() == h) ReleaseCapture();
    notify_parent_nm(h, NM_CLICK);
}

void on_key(HWND h, TabState* s, WPARAM vk, LPARAM lp) {
    NMTCKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(vk);
    kd.flags = static_cast<UINT>(lp);
    // The parent hears of every key before it acts, including keys that do not move the selection.
    notify_parent_nm(h, TCN_KEYDOWN, &kd.hdr);
    s = state(h);
    if (!s || count(s) == 0) return;
    // Without a selection the keys count from tab 0, so right goes to tab 1 if there is one and
    // left selects tab 0.
    int cur = s->cur < 0 ? 0 : s->cur;
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        // At either end the clamped index equals cur, and select_by_user then returns without any
        // notification.
        select_by_user(h, std::max(0, cur - 1));
        break;
    case VK_RIGHT:
    case VK_DOWN:
        select_by_user(h, std::min(count(s) - 1, cur + 1));
        break;
    case VK_HOME:
        select_by_user(h, 0);
        break;
    case VK_END:
        select_by_user(h, count(s) - 1);
        break;
    default:
        break;
    }
}

LRESULT tab_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    TabState* s = control_state_for<TabState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    // Depends on the item messages being numbered in one run directly after TCM_GETITEMCOUNT; a
    // number in the range without a case gets 0.
    if (msg >= TCM_GETITEMCOUNT + 1 && msg <= TCM_GETITEMRECT) return on_item_message(h, s, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        layout(h, s);
        return 0;
    case WM_SIZE:
        relayout(h, s);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        // Tab widths and height follow from the font, so the layout is redone even when no repaint
        // was asked for.
        return answer_font_message(msg, wp, lp, s, [&](bool redraw) {
            layout(h, s);
            if (redraw) InvalidateRect(h, nullptr, TRUE);
        });
    case WM_GETDLGCODE:
        // Inside a dialog the arrow keys would otherwise move the focus to another control and
        // never reach on_key.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as this message;
    // treating it as a press keeps fast clicking on different tabs working.
    case WM_LBUTTONDBLCLK:
        on_button_down(h, s, lp);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        // Whoever takes the capture away ends the click, so a later button release is ignored.
        s->clicking = false;
        return 0;
    case WM_RBUTTONUP:
        notify_parent_nm(h, NM_RCLICK);
        return 0;
    case WM_KEYDOWN:
        on_key(h, s, wp, lp);
        return 0;
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lp) == s->arrows && LOWORD(wp) == SB_THUMBPOSITION) {
            // The up-down's range runs to the last tab, which can be further than is useful;
            // layout_single clamps the value and show_arrows writes the result back.
            s->first = static_cast<SHORT>(HIWORD(wp));
            relayout(h, s);
        }
        return 0;
    case TCM_GETITEMCOUNT:
        return count(s);
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
        return s->cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
        // An index out of range, -1 included, changes nothing. A valid one returns the previous
        // selection, which is also -1 if there was none.
        if (!valid(s, static_cast<int>(wp))) return -1;
        return set_selection(h, s, static_cast<int>(wp));
    case TCM_ADJUSTRECT:
    case TCM_SETITEMSIZE:
    case TCM_SETPADDING:
    case TCM_GETROWCOUNT:
    case TCM_HITTEST:
        return on_layout_message(h, s, msg, wp, lp);
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

void register_tab_class() {
    register_control_class(WC_TABCONTROL, tab_proc, CS_DBLCLKS, IDC_ARROW);
}
