// The combo box control: a selection field (an edit, or for a drop-down list a field showing the selected
// item) with a list that is always shown (simple) or drops down as a popup window. The list is a list box of
// class "ComboLBox" that reports to the combo box.
#include <algorithm>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"
#include "platform/controls/list_items.h"
#include "platform/controls/listbox_impl.h"

namespace {

constexpr int k_list_id = 1000;
constexpr int k_edit_id = 1001;

// The state of one combo box. `edit` stays null for a drop-down list, and much of the code tells
// the kinds apart by that; `list` becomes null once the combo box is being destroyed.
struct ComboState {
    HWND edit = nullptr;
    HWND list = nullptr;
    DWORD kind = CBS_DROPDOWN;
    bool dropped = false;
    // Together with notified_sel this lets close_up tell two things apart: whether the selection
    // differs from the one at the drop, and whether the parent still has to hear of it.
    int saved_sel = -1;       // the selection when the list dropped, for a cancel
    int notified_sel = -1;    // the selection the parent last heard of (CBN_SELCHANGE) while dropped
    int dropped_height = 100; // the height given at creation: field and dropped list together
    int field_height = 21;
    int item_height = 13;
    // A minimum only: drop makes the list at least as wide as the combo box, so 0 means the same
    // width as the field.
    int dropped_width = 0;
    bool extended_ui = false;
    // True while the focus is anywhere in the combo box, its edit included, so moves between its
    // own windows are not reported to the parent.
    bool focus = false;
    bool button_down = false;
    HWND focus_to = nullptr; // where the focus is going, while the edit loses it
    HFONT font = nullptr;
};

ComboState* state(HWND h) {
    return control_state<ComboState>(h);
}
HWND combo_of_child(HWND child) {
    return GetParent(child);
}

int button_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

// A dropped list is owned by the combo box's top-level window, which destroys it before its own WM_DESTROY
// reaches the combo box: from then on the combo box has no items to answer with.
LRESULT to_list(ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    // CB_ERR is -1, the same as LB_ERR, so callers read a list that is gone as "no selection" or
    // "not found".
    return s->list && IsWindow(s->list) ? SendMessage(s->list, msg, wp, lp) : CB_ERR;
}

int cur_sel(ComboState* s) {
    return static_cast<int>(to_list(s, LB_GETCURSEL, 0, 0));
}

std::string item_text(ComboState* s, int i) {
    // The length leaves out the terminating zero that LB_GETTEXT also writes, hence the extra
    // byte, which is cut off again at the end. An index without an item gives a negative length
    // and so an empty text.
    LRESULT n = to_list(s, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0) return "";
    std::string t(static_cast<size_t>(n) + 1, '\0');
    to_list(s, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
    t.resize(static_cast<size_t>(n));
    return t;
}

// The text of the selection field.
std::string field_text(ComboState* s) {
    if (s->edit) return window_text(s->edit);
    int i = cur_sel(s);
    return i >= 0 ? item_text(s, i) : "";
}

RECT button_rect(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    // Set in by 2 on each side to stay clear of the sunken edge. With a client area of 100 by 21
    // and a scroll bar width of 17, the button spans 81 to 98 and field_rect spans 3 to 80.
    return RECT{rc.right - 2 - button_width(), rc.top + 2, rc.right - 2, rc.bottom - 2};
}

// The room between the field's left side and its text, in the drawn field of a drop-down list and in the edit
// of the other kinds alike.
constexpr int kFieldTextMargin = 2;

RECT field_rect(HWND h, ComboState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    if (s->kind == CBS_SIMPLE) return RECT{rc.left, rc.top, rc.right, rc.top + s->field_height};
    return RECT{rc.left + 3, rc.top + 3, rc.right - 3 - button_width(), rc.bottom - 3};
}

// Shows the selected item in the field (the edit's text, or the drawn field of a drop-down list).
void show_selection(HWND h, ComboState* s) {
    int i = cur_sel(s);
    std::string t = i >= 0 ? item_text(s, i) : "";
    if (s->edit) {
        SetWindowText(s->edit, t.c_str());
        if (s->focus) SendMessage(s->edit, EM_SETSEL, 0, -1);
    }
    // Goes straight to DefWindowProc to store the text. Sending WM_SETTEXT to the combo box would
    // reach on_set_text, which for a drop-down list searches for the item and calls back into this
    // function.
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    InvalidateRect(h, nullptr, TRUE);
}

// Selects item `i` (-1 none) in the list, without a notification, and shows it in the field.
void select_item(HWND h, ComboState* s, int i) {
    SendMessage(s->list, CBLM_SETCUR, static_cast<WPARAM>(i), 0);
    show_selection(h, s);
}

// Places the child windows only. A dropped list is a popup that gets its position in drop, and a
// drop-down list has no edit to move.
void layout(HWND h, ComboState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    if (s->kind == CBS_SIMPLE) {
        if (s->edit) MoveWindow(s->edit, rc.left, rc.top, rc.right - rc.left, s->field_height, TRUE);
        if (s->list)
            MoveWindow(s->list, rc.left, rc.top + s->field_height, rc.right - rc.left,
                       std::max(0, static_cast<int>(rc.bottom - rc.top - s->field_height)), TRUE);
        return;
    }
    if (s->edit) {
        RECT f = field_rect(h, s);
        MoveWindow(s->edit, f.left, f.top, f.right - f.left, f.bottom - f.top, TRUE);
    }
}

// The field is 8 taller than a line of text: a font height of 13 gives 21. Run it again after each
// change of font, before layout and before the window is resized, as they use field_height.
void update_metrics(HWND h, ComboState* s) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The old font goes back before the device context is released, so the control's font is not
    // left selected in it.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s->item_height = tm.tmHeight > 0 ? tm.tmHeight : 13;
    s->field_height = s->item_height + 8;
}

// Opens the list. The parent is told first, so items it adds in its CBN_DROPDOWN handler are
// counted when the list is sized.
void drop(HWND h, ComboState* s) {
    if (s->dropped || s->kind == CBS_SIMPLE || !s->list) return;
    if (!notify_parent(h, CBN_DROPDOWN)) return;
    // The parent's handler may have destroyed the combo box, so the state is looked up again
    // before it is used.
    s = state(h);
    if (!s) return;
    // Both start from the selection at the drop: nothing to undo yet and nothing unreported.
    s->saved_sel = s->notified_sel = cur_sel(s);
    RECT wr;
    GetWindowRect(h, &wr);
    int n = static_cast<int>(to_list(s, LB_GETCOUNT, 0, 0));
    // The height given at creation covers field and list, so the field's part comes off: 100 - 21
    // leaves 79 for the list.
    int room = s->dropped_height - (wr.bottom - wr.top);
    int want = std::max(1, n) * s->item_height + 2;
    // Fits the list to its items but not beyond the room, and never below one line. With lines of
    // 13 and room for 79, three items give 41, ten items want 132 and get 79, and an empty list
    // gets 15.
    int lh = std::max(s->item_height + 2, std::min(want, std::max(room, s->item_height + 2)));
    int lw = std::max(static_cast<int>(wr.right - wr.left), s->dropped_width);
    int y = wr.bottom;
    // Opens upwards if the list would pass the bottom of the screen and fits above the field; if
    // it fits neither way, it stays below.
    if (y + lh > GetSystemMetrics(SM_CYSCREEN) && wr.top - lh >= 0) y = wr.top - lh;
    // Shown without being activated, so the focus stays with the combo box or its edit and typing
    // still goes there.
    SetWindowPos(s->list, HWND_TOPMOST, wr.left, y, lw, lh, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SendMessage(s->list, CBLM_SETCUR, static_cast<WPARAM>(s->saved_sel), 0);
    s->dropped = true;
    // With the capture the list also gets mouse messages from outside its own window while it is
    // open; close_up gives the capture back.
    SetCapture(s->list);
    InvalidateRect(h, nullptr, TRUE);
}

// Closes the dropped list; `ok` keeps the selection made in it, otherwise the earlier one comes back.
void close_up(HWND h, ComboState* s, bool ok) {
    if (!s->dropped) return;
    // Cleared before the capture and the window go, so a nested call made meanwhile finds the list
    // already closed and returns at once.
    s->dropped = false;
    if (GetCapture() == s->list) ReleaseCapture();
    ShowWindow(s->list, SW_HIDE);
    InvalidateRect(h, nullptr, TRUE);
    // Must come before the selection is read below, so that a cancel compares the restored item.
    // Open on item 2, move by arrow to 5 and press Escape: the selection is 2 again but the parent
    // last heard 5, so CBN_SELCHANGE goes out once more.
    if (!ok) SendMessage(s->list, CBLM_SETCUR, static_cast<WPARAM>(s->saved_sel), 0);
    int now = cur_sel(s);
    bool news = now != s->notified_sel; // a selection the parent has not heard of yet
    // An item reached by arrow key has been reported but still differs from the saved one, so the
    // field is refreshed even when there is no news.
    if (now != s->saved_sel || news) show_selection(h, s);
    // The parent hears of the end of the selection, then of the closing, then of the change. A
    // false result from notify_parent ends the sequence.
    if (!notify_parent(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL)) return;
    if (!notify_parent(h, CBN_CLOSEUP)) return;
    if (news) notify_parent(h, CBN_SELCHANGE);
}

// Moves the selection by the keyboard: `to` is the new index.
void key_select(HWND h, ComboState* s, int to) {
    int n = static_cast<int>(to_list(s, LB_GETCOUNT, 0, 0));
    if (n == 0) return;
    // Steps beyond either end stop at the first or last item; if that is the current one, the
    // parent is not told.
    to = std::clamp(to, 0, n - 1);
    if (to == cur_sel(s)) return;
    select_item(h, s, to);
    // While the list is open the new index is recorded as reported, so close_up does not announce
    // it twice. With the list closed the choice is final at once, so CBN_SELENDOK goes before
    // CBN_SELCHANGE.
    if (s->dropped)
        s->notified_sel = to;
    else if (!notify_parent(h, CBN_SELENDOK))
        return;
    notify_parent(h, CBN_SELCHANGE);
}

// Keys the combo box acts on (from itself or its edit). True when it used the key.
bool combo_key(HWND h, WPARAM vk) {
    ComboState* s = state(h);
    bool alt = GetKeyState(VK_MENU) < 0;
    int cur = cur_sel(s);
    // One line less than the dropped list holds, so a page step keeps a line in view: (100 - 21) /
    // 13 - 1 = 5 items. It is at least 1, so the keys still move in a tiny list.
    int page = std::max(1, (s->dropped_height - s->field_height) / std::max(1, s->item_height) - 1);
    switch (vk) {
    case VK_F4:
        if (s->kind == CBS_SIMPLE) return false;
        if (s->dropped)
            close_up(h, s, true);
        else
            drop(h, s);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (alt && s->kind != CBS_SIMPLE) {
            if (s->dropped)
                close_up(h, s, true);
            else
                drop(h, s);
            return true;
        }
        // With nothing selected, either arrow selects the first item.
        key_select(h, s, cur < 0 ? 0 : cur + (vk == VK_UP ? -1 : 1));
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        // With the list closed, the page keys are left to the edit.
        if (s->edit && !s->dropped) return false;
        key_select(h, s, (cur < 0 ? 0 : cur) + (vk == VK_PRIOR ? -page : page));
        return true;
    case VK_HOME:
    case VK_END:
        // Home and End move the caret in an edit, even while the list is open; only a drop-down
        // list uses them to select.
        if (s->edit) return false;
        key_select(h, s, vk == VK_HOME ? 0 : static_cast<int>(to_list(s, LB_GETCOUNT, 0, 0)) - 1);
        return true;
    case VK_RETURN:
        // With the list closed, Enter and Escape are not used here, and in the edit they go on to
        // the edit's own procedure.
        if (!s->dropped) return false;
        close_up(h, s, true);
        return true;
    case VK_ESCAPE:
        if (!s->dropped) return false;
        close_up(h, s, false);
        return true;
    default:
        return false;
    }
}

// Alt+Up and Alt+Down come as system keys; they drop the list or close it, as F4 does.
bool alt_arrow(WPARAM vk) {
    return vk == VK_UP || vk == VK_DOWN;
}

// The combo box's edit: the combo box takes the keys that move the selection or the list.
LRESULT combo_edit_proc(HWND e, UINT msg, WPARAM wp, LPARAM lp) {
    HWND combo = combo_of_child(e);
    ComboState* s = combo ? state(combo) : nullptr;
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProc(edit_control_proc(), e, msg, wp, lp);
        // While the list is open a dialog must not take Enter or Escape for its default or cancel
        // button; the edit asks for all keys so that combo_key can close the list.
        if (s && s->dropped) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KEYDOWN:
        if (s && combo_key(combo, wp)) return 0;
        break;
    case WM_SYSKEYDOWN:
        // alt_arrow is tested first because combo_key also acts on F4: Alt+F4 must go on and close
        // the window instead of dropping the list.
        if (s && alt_arrow(wp) && combo_key(combo, wp)) return 0;
        break;
    case WM_CHAR:
        if (s && s->dropped && (wp == '\r' || wp == 0x1B)) return 0;
        break;
    case WM_KILLFOCUS:
        // Noted before the edit handles the message, because its EN_KILLFOCUS notification does
        // not say which window gets the focus, and on_command needs that for lost_focus.
        if (s) s->focus_to = reinterpret_cast<HWND>(wp);
        break;
    default:
        break;
    }
    return CallWindowProc(edit_control_proc(), e, msg, wp, lp);
}

bool inside_combo(HWND h, ComboState* s, HWND w) {
    return w && (w == h || w == s->edit || w == s->list);
}

// A move to the combo box's own edit or list is no loss. Otherwise the list closes and keeps its
// selection, as if accepted.
void lost_focus(HWND h, ComboState* s, HWND to) {
    if (inside_combo(h, s, to)) return;
    // Cleared before the list closes, so that show_selection does not select all of the edit's
    // text in a control that has lost the focus.
    s->focus = false;
    close_up(h, s, true);
    // close_up notifies the parent, which may destroy the combo box, so the state is read again.
    s = state(h);
    if (!s) return;
    InvalidateRect(h, nullptr, TRUE);
    notify_parent(h, CBN_KILLFOCUS);
}

void got_focus(HWND h, ComboState* s) {
    // Clicks and internal moves can bring the focus here repeatedly; the parent hears only of the
    // first arrival.
    if (s->focus) return;
    s->focus = true;
    InvalidateRect(h, nullptr, TRUE);
    if (s->edit) SendMessage(s->edit, EM_SETSEL, 0, -1);
    notify_parent(h, CBN_SETFOCUS);
}

void paint(HWND h, ComboState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    bool enabled = IsWindowEnabled(h) != FALSE;
    // The edit and the list cover a simple combo box, so only the background around them is
    // painted.
    if (s->kind == CBS_SIMPLE) {
        FillRect(dc, &rc, control_color(h, dc, WM_CTLCOLORSTATIC));
        return;
    }
    HBRUSH bg = control_color(h, dc, WM_CTLCOLOREDIT);
    FillRect(dc, &rc, bg);
    RECT edge = rc;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    RECT b = button_rect(h);
    DrawFrameControl(dc, &b, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (s->button_down ? DFCS_PUSHED : 0) |
                         (enabled ? 0 : DFCS_INACTIVE));
    // The edit draws its own text; what follows is the field of a drop-down list.
    if (s->edit) return;
    RECT f = field_rect(h, s);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    std::string t = field_text(s);
    // While the list is open it shows the selection itself, so the field is highlighted only when
    // closed.
    if (s->focus && !s->dropped) {
        FillRect(dc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // Keeps the text from painting its own background over the highlight or the field colour.
    int mode = SetBkMode(dc, TRANSPARENT);
    RECT tr{f.left + kFieldTextMargin, f.top, f.right, f.bottom};
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &tr,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SetBkMode(dc, mode);
    if (s->focus && !s->dropped) DrawFocusRect(dc, &f);
    SelectObject(dc, old);
}

std::string converted(HWND h, const char* text) {
    std::string t = text ? text : "";
    DWORD st = window_style(h);
    // Uppercase wins if both styles are set.
    if (st & CBS_UPPERCASE) return ansi_upper(t);
    if (st & CBS_LOWERCASE) return ansi_lower(t);
    return t;
}

bool create_children(HWND h, ComboState* s, const CREATESTRUCT* cs) {
    DWORD st = static_cast<DWORD>(cs->style);
    // The kind is the low two bits of the style: 1 simple, 2 drop-down, 3 drop-down list; 0 counts
    // as drop-down. It is set first because the steps below depend on it.
    s->kind = (st & 3) ? (st & 3) : CBS_DROPDOWN;
    s->dropped_height = cs->cy;
    update_metrics(h, s);
    HINSTANCE inst = cs->hInstance;
    if (s->kind != CBS_DROPDOWNLIST) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                   ((st & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((st & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        // Only a simple combo box gives the edit a border of its own; for the other kinds paint
        // draws the edge around field and button.
        s->edit = CreateWindowEx(s->kind == CBS_SIMPLE ? WS_EX_CLIENTEDGE : 0, WC_EDIT, "", es, 0, 0, 10, 10,
                                 h, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(k_edit_id)), inst, nullptr);
        if (!s->edit) return false;
        // The same margin as the drawn field, so text starts at the same place in each kind.
        SendMessage(s->edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(kFieldTextMargin, 0));
        // Puts combo_edit_proc in front of the edit's own procedure, to which it passes on what it
        // does not use.
        SetWindowLongPtr(s->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(combo_edit_proc));
    }
    DWORD ls = LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | ((st & CBS_SORT) ? LBS_SORT : 0) |
               ((st & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0) | (st & WS_VSCROLL) | LBS_COMBOBOX;
    if (s->kind == CBS_SIMPLE) {
        s->list = CreateWindowEx(WS_EX_CLIENTEDGE, WC_COMBOLBOX, "", WS_CHILD | WS_VISIBLE | ls, 0, 0, 10, 10,
                                 h, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(k_list_id)), inst, h);
    } else {
        // A popup is owned by a top-level window, not by a child control, so the combo box hands
        // itself over as the creation parameter instead.
        HWND owner = GetAncestor(h, GA_ROOT);
        s->list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOX, "",
                                 WS_POPUP | WS_BORDER | ls, 0, 0, 10, 10, owner, nullptr, inst, h);
    }
    if (!s->list) return false;
    if (s->kind != CBS_SIMPLE) {
        RECT wr;
        GetWindowRect(h, &wr);
        // The height given at creation included the list; from here on the window is only as high
        // as the field, for example 21 instead of 100. The full height lives on in dropped_height.
        SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, s->field_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout(h, s);
    return true;
}

LRESULT on_nccreate(HWND h, WPARAM wp, LPARAM lp) {
    // The scroll bar styles are meant for the list; the combo box itself has none.
    DWORD st = window_style(h);
    // create_children takes its styles from the CREATESTRUCT, so the list can still get WS_VSCROLL
    // after it is removed here.
    if (st & (WS_VSCROLL | WS_HSCROLL))
        SetWindowLong(h, GWL_STYLE, static_cast<LONG>(st & ~(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProc(h, WM_NCCREATE, wp, lp);
}

LRESULT on_create(HWND h, ComboState* s, LPARAM lp) {
    // SWP_FRAMECHANGED has the frame worked out again after the style change in on_nccreate.
    // Returning -1 below makes the creation of the window fail.
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return create_children(h, s, reinterpret_cast<const CREATESTRUCT*>(lp)) ? 0 : -1;
}

// A dropped list is a popup of its own, which goes with the combo box.
LRESULT on_destroy(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    // The list of a simple combo box is a child and is destroyed along with its parent. Once the
    // pointer is null, to_list answers later messages with CB_ERR.
    if (s->list && !(window_style(s->list) & WS_CHILD)) DestroyWindow(s->list);
    s->list = nullptr;
    return DefWindowProc(h, WM_DESTROY, wp, lp);
}

LRESULT on_mouse_wheel(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    // The wheel scrolls the list while it shows.
    if (s->list && (s->dropped || s->kind == CBS_SIMPLE)) return SendMessage(s->list, WM_MOUSEWHEEL, wp, lp);
    return DefWindowProc(h, WM_MOUSEWHEEL, wp, lp);
}

LRESULT on_enable(HWND h, ComboState* s, WPARAM wp) {
    if (s->edit) EnableWindow(s->edit, static_cast<BOOL>(wp));
    // A popup list needs no change: it is hidden except while dropped.
    if (s->list && s->kind == CBS_SIMPLE) EnableWindow(s->list, static_cast<BOOL>(wp));
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT on_set_focus(HWND h, ComboState* s) {
    // An edit takes the focus over, and its EN_SETFOCUS then leads to got_focus through
    // on_command.
    if (s->edit) {
        SetFocus(s->edit);
        return 0;
    }
    got_focus(h, s);
    return 0;
}

LRESULT on_kill_focus(HWND h, ComboState* s, WPARAM wp) {
    // With an edit, the combo box loses the focus merely by passing it on; the real loss arrives
    // as EN_KILLFOCUS.
    if (!s->edit) lost_focus(h, s, reinterpret_cast<HWND>(wp));
    return 0;
}

// The edit's text changed: the combo box's own text follows, and a dropped list shows the first item that
// starts with it.
void edit_changed(HWND h, ComboState* s) {
    std::string t = window_text(s->edit);
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    if (s->dropped) {
        int i = static_cast<int>(
            to_list(s, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.c_str())));
        // Marks the match in the list only. select_item would also rewrite the edit and destroy
        // what the user is typing; the item's text goes in when the list closes with a changed
        // selection.
        if (i >= 0) SendMessage(s->list, CBLM_SETCUR, static_cast<WPARAM>(i), 0);
    }
    notify_parent(h, CBN_EDITCHANGE);
}

// The notifications of the combo box's edit.
LRESULT on_command(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    HWND from = reinterpret_cast<HWND>(lp);
    // The null test matters for a drop-down list: its `edit` is null, so a command without a
    // window would otherwise match it.
    if (!from || from != s->edit) return 0;
    switch (HIWORD(wp)) {
    case EN_SETFOCUS:
        got_focus(h, s);
        break;
    case EN_KILLFOCUS:
        lost_focus(h, s, s->focus_to);
        break;
    case EN_UPDATE:
        notify_parent(h, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        edit_changed(h, s);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT on_list_notify(HWND h, ComboState* s, WPARAM wp) {
    if (wp == LBN_DBLCLK && s->kind == CBS_SIMPLE) notify_parent(h, CBN_DBLCLK);
    return 0;
}

// The user chose item wp in the list with the mouse.
LRESULT on_list_chosen(HWND h, ComboState* s, WPARAM wp) {
    // Read before the list is changed, as the comparison below needs the old selection.
    int before = s->dropped ? s->saved_sel : cur_sel(s);
    SendMessage(s->list, CBLM_SETCUR, wp, 0);
    if (s->dropped) {
        // close_up sees an index the parent has not heard of and sends CBN_SELCHANGE itself.
        close_up(h, s, true);
    } else if (static_cast<int>(wp) != before) {
        show_selection(h, s);
        if (s->edit && GetFocus() != s->edit) SetFocus(s->edit);
        notify_parent(h, CBN_SELCHANGE);
    } else if (s->edit && GetFocus() != s->edit) {
        SetFocus(s->edit);
    }
    return 0;
}

LRESULT on_button_down(HWND h, ComboState* s, LPARAM lp) {
    if (s->kind == CBS_SIMPLE) return 0;
    HWND target = s->edit ? s->edit : h;
    // Moving the focus runs handlers of other windows, which may destroy the combo box, hence the
    // new look at the state.
    if (GetFocus() != target) SetFocus(target);
    s = state(h);
    if (!s) return 0;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT b = button_rect(h);
    // With an edit only the button opens and closes the list; a drop-down list reacts to a click
    // anywhere in it.
    if (s->edit && !PtInRect(&b, pt)) return 0;
    if (s->dropped)
        close_up(h, s, true);
    else
        drop(h, s);
    return 0;
}

// A drop-down list selects the next item starting with the character typed.
LRESULT on_char(HWND h, ComboState* s, WPARAM wp) {
    // Characters below 0x20 are control codes such as Enter and Escape, which are handled as keys.
    if (s->edit || wp < 0x20) return 0;
    char one = static_cast<char>(wp);
    std::string t(1, one);
    int i = static_cast<int>(
        to_list(s, LB_FINDSTRING, static_cast<WPARAM>(cur_sel(s)), reinterpret_cast<LPARAM>(t.c_str())));
    if (i >= 0) key_select(h, s, i);
    return 0;
}

LRESULT on_set_text(HWND h, ComboState* s, LPARAM lp) {
    const char* text = reinterpret_cast<LPCSTR>(lp);
    if (s->edit) {
        SetWindowText(s->edit, text ? text : "");
        // Read back from the edit, which may have changed the text, for example to upper case, so
        // that both windows store the same.
        std::string t = window_text(s->edit);
        DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
        return TRUE;
    }
    int i = static_cast<int>(to_list(s, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp));
    // A drop-down list can only show one of its items, so an unknown text leaves the selection as
    // it is.
    if (i < 0) return CB_ERR;
    select_item(h, s, i);
    return TRUE;
}

// CB_ADDSTRING and CB_INSERTSTRING: the text in the case the styles ask for, passed to the list as `msg`.
LRESULT on_add_string(HWND h, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    std::string t = converted(h, reinterpret_cast<LPCSTR>(lp));
    return to_list(s, msg, wp, reinterpret_cast<LPARAM>(t.c_str()));
}

LRESULT on_delete_string(HWND h, ComboState* s, WPARAM wp) {
    LRESULT r = to_list(s, LB_DELETESTRING, wp, 0);
    // The deleted item may be the one shown in the drawn field.
    InvalidateRect(h, nullptr, TRUE);
    return r;
}

LRESULT on_reset_content(HWND h, ComboState* s) {
    to_list(s, LB_RESETCONTENT, 0, 0);
    // With no items left this empties the field as well.
    show_selection(h, s);
    return CB_OKAY;
}

LRESULT on_set_cur_sel(HWND h, ComboState* s, WPARAM wp) {
    int i = static_cast<int>(wp);
    LRESULT count = to_list(s, LB_GETCOUNT, 0, 0);
    // An index out of range clears the selection as -1 does, and both return CB_ERR. The parent
    // gets no notification for a selection set by message.
    if (i < -1 || i >= count) i = -1;
    select_item(h, s, i);
    return i < 0 ? CB_ERR : i;
}

LRESULT on_select_string(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    // `wp` is the index before the first item searched, -1 for the whole list. Without a match the
    // selection stays.
    int i = static_cast<int>(to_list(s, LB_FINDSTRING, wp, lp));
    if (i < 0) return CB_ERR;
    select_item(h, s, i);
    return i;
}

LRESULT on_set_item_height(HWND h, ComboState* s, WPARAM wp, LPARAM lp) {
    // -1 addresses the selection field. In a simple combo box the new layout then moves the line
    // between edit and list.
    if (static_cast<int>(wp) == -1) {
        s->field_height = static_cast<int>(lp);
        layout(h, s);
        return CB_OKAY;
    }
    // Kept here as well as in the list, because drop sizes the list by it and combo_key works out
    // the page step from it.
    s->item_height = static_cast<int>(lp);
    return to_list(s, LB_SETITEMHEIGHT, 0, lp);
}

LRESULT on_limit_text(ComboState* s, WPARAM wp) {
    if (!s->edit) return CB_ERR;
    SendMessage(s->edit, EM_LIMITTEXT, wp, 0);
    return TRUE;
}

LRESULT on_get_edit_sel(ComboState* s, WPARAM wp, LPARAM lp) {
    if (!s->edit) return CB_ERR;
    return SendMessage(s->edit, EM_GETSEL, wp, lp);
}

LRESULT on_set_edit_sel(ComboState* s, LPARAM lp) {
    if (!s->edit) return CB_ERR;
    // The two ends come as 16-bit halves. Widening them through SHORT keeps the sign, so 0xFFFF
    // becomes -1, and 0 with -1 selects the whole text.
    SendMessage(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lp))),
                static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lp))));
    return TRUE;
}

LRESULT on_show_drop_down(HWND h, ComboState* s, WPARAM wp) {
    // Both calls do nothing when the list is already in the state asked for; hiding it keeps its
    // selection.
    if (wp)
        drop(h, s);
    else
        close_up(h, s, true);
    return TRUE;
}

LRESULT on_get_dropped_control_rect(HWND h, ComboState* s, LPARAM lp) {
    RECT* r = reinterpret_cast<RECT*>(lp);
    if (!r) return CB_ERR;
    GetWindowRect(h, r);
    // Uses the full height given at creation, whatever size the list takes for its items.
    r->bottom = r->top + s->dropped_height;
    return CB_OKAY;
}

LRESULT on_set_extended_ui(ComboState* s, WPARAM wp) {
    s->extended_ui = wp != 0;
    return CB_OKAY;
}

LRESULT on_get_dropped_width(HWND h, ComboState* s) {
    RECT wr;
    GetWindowRect(h, &wr);
    // The same rule as in drop, so the answer is the width the list will really have.
    return std::max(static_cast<int>(wr.right - wr.left), s->dropped_width);
}

LRESULT on_set_dropped_width(ComboState* s, WPARAM wp) {
    // Takes effect the next time the list drops.
    s->dropped_width = static_cast<int>(wp);
    return s->dropped_width;
}

// The dropped list's frame and its items' margins, left and right.
constexpr int kDroppedListMargins = 2 * 1 + 2 * 3;

} // namespace

// Sets the list width to suit the longest item, so call it again after items or font change. The
// width of a scroll bar is included: a widest text of 120 with a scroll bar of 17 gives 120 + 8 +
// 17 = 145. drop still widens the list to the combo box if that is larger.
void combo_fit_dropped_width(HWND combo) {
    ComboState* s = state(combo);
    if (!s) return;
    HDC dc = GetDC(combo);
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    int widest = 0;
    const int n = static_cast<int>(to_list(s, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        const std::string text = item_text(s, i);
        RECT calc{0, 0, 0, 0};
        // DT_CALCRECT measures the text without drawing it.
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc,
                 DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        widest = std::max(widest, static_cast<int>(calc.right));
    }
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    s->dropped_width = widest + kDroppedListMargins + button_width();
}

namespace {

// The CB_ messages, most of them passed on to the list; anything else goes to DefWindowProc.
LRESULT on_combo_message(HWND h, ComboState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case CB_ADDSTRING:
        return on_add_string(h, s, LB_ADDSTRING, 0, lp);
    case CB_INSERTSTRING:
        return on_add_string(h, s, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING:
        return on_delete_string(h, s, wp);
    case CB_RESETCONTENT:
        return on_reset_content(h, s);
    case CB_GETCOUNT:
        return to_list(s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return cur_sel(s);
    case CB_SETCURSEL:
        return on_set_cur_sel(h, s, wp);
    case CB_GETLBTEXT:
        return to_list(s, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
        return to_list(s, LB_GETTEXTLEN, wp, lp);
    case CB_GETITEMDATA:
        return to_list(s, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA:
        return to_list(s, LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING:
        return to_list(s, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
        return to_list(s, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING:
        return on_select_string(h, s, wp, lp);
    case CB_DIR:
        return to_list(s, LB_DIR, wp, lp);
    case CB_GETTOPINDEX:
        return to_list(s, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return to_list(s, LB_SETTOPINDEX, wp, 0);
    case CB_GETITEMHEIGHT:
        // -1 asks for the selection field, as in CB_SETITEMHEIGHT; another index gets the height
        // that all items share.
        return static_cast<int>(wp) == -1 ? s->field_height : to_list(s, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
        return on_set_item_height(h, s, wp, lp);
    case CB_LIMITTEXT:
        return on_limit_text(s, wp);
    case CB_GETEDITSEL:
        return on_get_edit_sel(s, wp, lp);
    case CB_SETEDITSEL:
        return on_set_edit_sel(s, lp);
    case CB_SHOWDROPDOWN:
        return on_show_drop_down(h, s, wp);
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        return on_get_dropped_control_rect(h, s, lp);
    case CB_SETEXTENDEDUI:
        return on_set_extended_ui(s, wp);
    case CB_GETEXTENDEDUI:
        return s->extended_ui ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH:
        return on_get_dropped_width(h, s);
    case CB_SETDROPPEDWIDTH:
        return on_set_dropped_width(s, wp);
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

LRESULT combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ComboState* s = control_state_for<ComboState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        return on_nccreate(h, wp, lp);
    case WM_CREATE:
        return on_create(h, s, lp);
    case WM_DESTROY:
        return on_destroy(h, s, wp, lp);
    case WM_MOUSEWHEEL:
        return on_mouse_wheel(h, s, wp, lp);
    case WM_GETDLGCODE:
        // Arrows and characters are wanted at any time, Enter and Escape only while the list is
        // open, so that they otherwise work the dialog's buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(msg, wp, lp, s, [&](bool) {
            // The order matters: the new metrics give the field height, the window is resized to
            // it, and layout then places the children. A simple combo box keeps its size and only
            // divides it anew.
            update_metrics(h, s);
            if (s->edit) SendMessage(s->edit, WM_SETFONT, wp, lp);
            if (s->list) SendMessage(s->list, WM_SETFONT, wp, lp);
            if (s->kind != CBS_SIMPLE) {
                RECT wr;
                GetWindowRect(h, &wr);
                SetWindowPos(h, nullptr, 0, 0, wr.right - wr.left, s->field_height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            layout(h, s);
        });
    case WM_SIZE:
        layout(h, s);
        return 0;
    case WM_ENABLE:
        return on_enable(h, s, wp);
    case WM_ERASEBKGND:
        // paint fills the whole client area, so erasing it first would only flicker.
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_SETFOCUS:
        return on_set_focus(h, s);
    case WM_KILLFOCUS:
        return on_kill_focus(h, s, wp);
    case WM_COMMAND:
        return on_command(h, s, wp, lp);
    case CBLM_NOTIFY:
        return on_list_notify(h, s, wp);
    case CBLM_CHOSEN:
        return on_list_chosen(h, s, wp);
    case CBLM_CANCEL:
        close_up(h, s, false);
        return 0;
    case WM_LBUTTONDOWN:
        return on_button_down(h, s, lp);
    case WM_KEYDOWN:
        combo_key(h, wp);
        return 0;
    case WM_SYSKEYDOWN:
        // Other system keys must reach DefWindowProc, or Alt+F4 and the menu keys would stop
        // working.
        if (alt_arrow(wp) && combo_key(h, wp)) return 0;
        return DefWindowProc(h, msg, wp, lp);
    case WM_CHAR:
        return on_char(h, s, wp);
    case WM_SETTEXT:
        return on_set_text(h, s, lp);
    case WM_GETTEXT:
        // Answered from the edit or the selected item, not from the text stored by DefWindowProc,
        // so it is right even where the stored copy lags behind.
        return answer_get_text(field_text(s), wp, lp);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(field_text(s).size());
    default:
        return on_combo_message(h, s, msg, wp, lp);
    }
}

} // namespace

// Run this before the first combo box is created, since a window can only be made from a
// registered class.
void register_combo_class() {
    register_control_class(WC_COMBOBOX, combo_proc, CS_DBLCLKS, IDC_ARROW);
}
