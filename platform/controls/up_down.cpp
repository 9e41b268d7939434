// The up-down control: two arrow buttons that move a position through a range, with the parent asked before
// each step and told after it; a held button repeats on the clock.
#include <algorithm>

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

void report(HWND h, WORD code, int pos) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(h));
}

// One step in direction `dir` (+1 toward the maximum). The parent may refuse it or change its size.
void step(HWND h, UpDownState* s, int dir) {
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
                     (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | inactive | (s->pressed > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | inactive | (s->pressed < 0 ? DFCS_PUSHED : 0));
}

LRESULT CALLBACK_updown_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    UpDownState* s = control_state_for<UpDownState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return paint_control(h, s, paint);
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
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
        return old;
    }
    case UDM_GETPOS:
        return MAKELONG(static_cast<WORD>(s->pos), 0);
    case UDM_SETBUDDY: {
        HWND old = s->buddy;
        s->buddy = reinterpret_cast<HWND>(wp);
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(s->buddy);
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void register_updown_class() {
    register_control_class(UPDOWN_CLASS, CALLBACK_updown_proc, CS_DBLCLKS, IDC_ARROW);
}
