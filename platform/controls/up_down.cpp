// The up-down control: two arrow buttons that move a position through a range, with the parent asked before
// each step and told after it; a held button repeats on the clock. A buddy window may sit beside it (the
// control takes its place at the buddy's edge), show the position as its text, and step it with its arrow
// keys.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls/control_base.h"
#include "platform/controls/up_down.h"

namespace {

constexpr UINT_PTR k_repeat_timer = 1;
constexpr UINT k_first_delay = 500; // ms before a held button starts repeating
constexpr UINT k_repeat_delay = 100;

struct UpDownState {
    // The documented default range runs from 100 down to 0: the up arrow moves toward the maximum.
    int minimum = 100, maximum = 0;
    int pos = 0;
    HWND buddy = nullptr;
    int pressed = 0; // +1 the up (right) arrow is held, -1 the down (left) one, 0 none
};

bool horizontal(HWND h) {
    return (window_style(h) & UDS_HORZ) != 0;
}

// The two arrow buttons: the first is the up (or right) arrow.
void halves(HWND h, RECT* up, RECT* down) {
    RECT rc;
    GetClientRect(h, &rc);
    *up = *down = rc;
    if (horizontal(h)) {
        int mid = (rc.left + rc.right) / 2;
        down->right = mid;
        up->left = mid;
    } else {
        int mid = (rc.top + rc.bottom) / 2;
        up->bottom = mid;
        down->top = mid;
    }
}

// ---- The buddy window.

// The buddy's properties while the control hooks its keys: the control, and the buddy's own procedure.
constexpr char k_prop_updown[] = "UpDownOfBuddy";
constexpr char k_prop_proc[] = "UpDownBuddyProc";

// The position as the buddy shows it: decimal, in groups of three digits unless UDS_NOTHOUSANDS.
std::string position_text(HWND h, int pos) {
    std::string digits = std::to_string(pos < 0 ? -static_cast<long long>(pos) : static_cast<long long>(pos));
    if (!(window_style(h) & UDS_NOTHOUSANDS))
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), ",");
    return pos < 0 ? "-" + digits : digits;
}

// The buddy that shows the position (UDS_SETBUDDYINT), or null; a buddy destroyed meanwhile is forgotten.
HWND number_buddy(HWND h, UpDownState* s) {
    if (s->buddy && !IsWindow(s->buddy)) s->buddy = nullptr;
    return (window_style(h) & UDS_SETBUDDYINT) ? s->buddy : nullptr;
}

void show_in_buddy(HWND h, UpDownState* s) {
    if (HWND buddy = number_buddy(h, s)) SetWindowText(buddy, position_text(h, s->pos).c_str());
}

// The number the buddy's text holds (group separators allowed); false when it holds none.
bool read_buddy(HWND buddy, int* pos) {
    std::string text;
    for (char c : window_text(buddy))
        if (c != ',' && c != ' ') text += c;
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end) return false;
    *pos = static_cast<int>(std::clamp(v, -2147483647L - 1, 2147483647L));
    return true;
}

void step(HWND h, UpDownState* s, int dir);

// The buddy's procedure while UDS_ARROWKEYS hooks it: the up and down keys step the control.
LRESULT buddy_proc(HWND b, UINT msg, WPARAM wp, LPARAM lp) {
    HWND updown = static_cast<HWND>(GetProp(b, k_prop_updown));
    WNDPROC own = reinterpret_cast<WNDPROC>(GetProp(b, k_prop_proc));
    if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && updown && IsWindowEnabled(updown))
        if (UpDownState* s = control_state<UpDownState>(updown)) {
            step(updown, s, wp == VK_UP ? 1 : -1);
            return 0;
        }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtr(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemoveProp(b, k_prop_updown);
        RemoveProp(b, k_prop_proc);
        if (UpDownState* s = updown ? control_state<UpDownState>(updown) : nullptr; s && s->buddy == b)
            s->buddy = nullptr;
    }
    return own ? CallWindowProc(own, b, msg, wp, lp) : DefWindowProc(b, msg, wp, lp);
}

// Lets go of the buddy's keys: its own procedure comes back unless another one was put over ours since.
void release_buddy(HWND buddy) {
    if (!buddy || !IsWindow(buddy) || !GetProp(buddy, k_prop_proc)) return;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(buddy, GWLP_WNDPROC)) == buddy_proc) {
        SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetProp(buddy, k_prop_proc)));
        RemoveProp(buddy, k_prop_proc);
    }
    RemoveProp(buddy, k_prop_updown);
}

// Places the control at the buddy's right or left edge, the buddy narrowed by the control's width.
void align_with_buddy(HWND h, HWND buddy) {
    DWORD style = window_style(h);
    if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    HWND parent = GetParent(buddy);
    RECT b, u;
    GetWindowRect(buddy, &b);
    GetWindowRect(h, &u);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
    int width = u.right - u.left, height = b.bottom - b.top;
    int buddy_width = std::max(0, static_cast<int>(b.right - b.left) - width);
    bool right = (style & UDS_ALIGNRIGHT) != 0;
    MoveWindow(buddy, right ? b.left : b.left + width, b.top, buddy_width, height, TRUE);
    MoveWindow(h, right ? b.left + buddy_width : b.left, b.top, width, height, TRUE);
}

void set_buddy(HWND h, UpDownState* s, HWND buddy) {
    release_buddy(s->buddy);
    s->buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    if (!s->buddy) return;
    align_with_buddy(h, s->buddy);
    if ((window_style(h) & UDS_ARROWKEYS) && !GetProp(s->buddy, k_prop_proc)) {
        SetProp(s->buddy, k_prop_updown, h);
        LONG_PTR own = SetWindowLongPtr(s->buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddy_proc));
        SetProp(s->buddy, k_prop_proc, reinterpret_cast<HANDLE>(own));
    }
}

// ---- Steps.

void report(HWND h, WORD code, int pos) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(h));
}

// One step in direction `dir` (+1 toward the maximum). The parent may refuse it or change its size.
void step(HWND h, UpDownState* s, int dir) {
    // The buddy's text is the position the user may have typed.
    if (HWND buddy = number_buddy(h, s)) read_buddy(buddy, &s->pos);
    int toward_max = s->maximum >= s->minimum ? 1 : -1;
    NMUPDOWN nm{};
    nm.iPos = s->pos;
    nm.iDelta = dir * toward_max;
    if (notify_parent_nm(h, UDN_DELTAPOS, &nm.hdr)) return;
    s = control_state<UpDownState>(h);
    if (!s) return;
    int lo = std::min(s->minimum, s->maximum), hi = std::max(s->minimum, s->maximum);
    int next = s->pos + nm.iDelta;
    if (next < lo || next > hi) {
        if (window_style(h) & UDS_WRAP)
            next = next < lo ? hi : lo;
        else
            next = std::clamp(next, lo, hi);
    }
    s->pos = next;
    show_in_buddy(h, s);
    report(h, SB_THUMBPOSITION, next);
}

void release(HWND h, UpDownState* s) {
    if (!s->pressed) return;
    s->pressed = 0;
    KillTimer(h, k_repeat_timer);
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, TRUE);
    report(h, SB_ENDSCROLL, s->pos);
}

void paint(HWND h, UpDownState* s, HDC dc) {
    RECT up, down;
    halves(h, &up, &down);
    UINT inactive = IsWindowEnabled(h) ? 0 : DFCS_INACTIVE;
    bool horz = horizontal(h);
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | inactive |
                         (s->pressed > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | inactive |
                         (s->pressed < 0 ? DFCS_PUSHED : 0));
}

LRESULT updown_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    UpDownState* s = control_state_for<UpDownState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        // The auto buddy is the window made just before the control.
        if (window_style(h) & UDS_AUTOBUDDY) set_buddy(h, s, GetWindow(h, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        release_buddy(s->buddy);
        s->buddy = nullptr;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT up, down;
        halves(h, &up, &down);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        s->pressed = PtInRect(&up, pt) ? 1 : PtInRect(&down, pt) ? -1 : 0;
        if (!s->pressed) return 0;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
        SetTimer(h, k_repeat_timer, k_first_delay, nullptr);
        step(h, s, s->pressed);
        return 0;
    }
    case WM_TIMER:
        if (wp == k_repeat_timer && s->pressed) {
            SetTimer(h, k_repeat_timer, k_repeat_delay, nullptr);
            step(h, s, s->pressed);
        }
        return 0;
    case WM_LBUTTONUP:
        release(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lp) != h) release(h, s);
        return 0;
    case UDM_SETRANGE:
        s->maximum = static_cast<SHORT>(LOWORD(lp));
        s->minimum = static_cast<SHORT>(HIWORD(lp));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(s->maximum), static_cast<WORD>(s->minimum));
    case UDM_SETRANGE32:
        s->minimum = static_cast<int>(wp);
        s->maximum = static_cast<int>(lp);
        return 0;
    case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = s->minimum;
        if (lp) *reinterpret_cast<int*>(lp) = s->maximum;
        return 0;
    case UDM_SETPOS: {
        int old = s->pos;
        int lo = std::min(s->minimum, s->maximum), hi = std::max(s->minimum, s->maximum);
        s->pos = std::clamp(static_cast<int>(static_cast<SHORT>(LOWORD(lp))), lo, hi);
        show_in_buddy(h, s);
        return old;
    }
    case UDM_GETPOS:
        // With a number buddy its text is the position; a text that holds none is an error (high word set).
        if (HWND buddy = number_buddy(h, s); buddy && !read_buddy(buddy, &s->pos))
            return MAKELONG(static_cast<WORD>(s->pos), 1);
        return MAKELONG(static_cast<WORD>(s->pos), 0);
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        set_buddy(h, s, reinterpret_cast<HWND>(wp));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

void register_updown_class() {
    register_control_class(UPDOWN_CLASS, updown_proc, CS_DBLCLKS, IDC_ARROW);
}
