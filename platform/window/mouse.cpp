// Mouse input: finding the window under the pointer (WM_NCHITTEST; transparent windows pass the point on, a
// disabled child passes it to its parent, a disabled top-level window takes no input), capture, activation by
// a click (WM_MOUSEACTIVATE), WM_SETCURSOR, and double clicks for classes with CS_DBLCLKS.
#include <cstdlib>

#include "platform/window/input.h"
#include "platform/window/input_impl.h"

namespace win {

namespace {

struct Hit {
    HWND hwnd = nullptr;
    LRESULT code = HTNOWHERE;
    bool transparent = false;
};

LPARAM point_lparam(POINT p) {
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

Hit descend(HWND h, POINT pt) {
    Window* w = wnd(h);
    Hit result;
    if (!w) return result;
    if (w->style & WS_DISABLED) {
        result.hwnd = h;
        result.code = HTERROR;
        return result;
    }
    RECT cr = client_rect_screen(h);
    if (PtInRect(&cr, pt)) {
        for (HWND c : std::vector<HWND>(w->children)) {
            Window* cw = wnd(c);
            if (!cw || !shown(c)) continue;
            RECT r = window_rect_screen(c);
            if (!PtInRect(&r, pt)) continue;
            if (cw->style & WS_DISABLED) break; // the parent takes input over a disabled child
            Hit sub = descend(c, pt);
            if (sub.transparent) continue;
            if (sub.hwnd) return sub;
        }
    }
    if (!wnd(h)) return result;
    LRESULT code = send(h, WM_NCHITTEST, 0, point_lparam(pt));
    if (code == HTTRANSPARENT) {
        result.transparent = true;
        return result;
    }
    result.hwnd = h;
    result.code = code;
    return result;
}

UINT button_message(MouseButton b, bool down, bool client) {
    UINT base = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
    int index = b == MouseButton::Left ? 0 : b == MouseButton::Right ? 1 : 2;
    return base + index * 3 + (down ? 0 : 1);
}

UINT button_vk(MouseButton b) {
    return b == MouseButton::Left ? VK_LBUTTON : b == MouseButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

void queue(HWND h, UINT msg, WPARAM wp, LPARAM lp, const RawInput& r) {
    st().cooked.push_back(MSG{h, msg, wp, lp, r.time, POINT{r.x, r.y}});
}

} // namespace

HWND hit_window(POINT pt, LRESULT* hit) {
    State& s = st();
    *hit = HTNOWHERE;
    Window* d = desktop_window();
    if (!d) return nullptr;
    for (HWND top : std::vector<HWND>(d->children)) {
        if (!shown(top)) continue;
        RECT r = window_rect_screen(top);
        if (!PtInRect(&r, pt)) continue;
        Hit h = descend(top, pt);
        if (h.transparent || !h.hwnd) continue;
        *hit = h.code;
        return h.hwnd;
    }
    *hit = HTCLIENT;
    return s.desktop;
}

WPARAM mouse_key_state() {
    State& s = st();
    WPARAM k = 0;
    if (s.async_keys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.async_keys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.async_keys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.async_keys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.async_keys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

void cook_mouse(const RawInput& r) {
    State& s = st();
    if (r.reset_click) {
        s.last_click.valid = false;
        return;
    }
    POINT pt{r.x, r.y};
    s.cursor = pt;
    if (r.kind == RawKind::MouseButton) {
        if (r.down) s.menu_key_alone = false;
        UINT vk = button_vk(r.button);
        if (r.down)
            s.async_keys[vk] |= 0x80;
        else
            s.async_keys[vk] &= ~0x80;
        s.keys[vk] = s.async_keys[vk];
    }
    if (r.kind == RawKind::Wheel) {
        // The wheel turns what lies under the pointer, as the scroll bar there shows; where that is no
        // window that takes input (the desktop, a window a modal one disables), the focus takes it.
        LRESULT hit = HTCLIENT;
        HWND target = (s.capture && wnd(s.capture)) ? s.capture : hit_window(pt, &hit);
        if (!target || target == s.desktop || hit == HTERROR || hit == HTNOWHERE)
            target = s.focus ? s.focus : s.active;
        if (!target) return;
        queue(target, WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<WORD>(mouse_key_state()), static_cast<WORD>(r.delta)), point_lparam(pt),
              r);
        return;
    }
    HWND target;
    LRESULT hit;
    if (s.capture && wnd(s.capture)) {
        target = s.capture;
        hit = HTCLIENT;
    } else {
        target = hit_window(pt, &hit);
        if (!target) return;
        if (hit == HTERROR) {
            // A window disabled (by a modal window it owns) takes no input; a click on it beeps.
            if (r.kind == RawKind::MouseButton && r.down) ++s.beeps;
            return;
        }
    }
    bool client = hit == HTCLIENT;
    UINT msg = r.kind == RawKind::MouseMove ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                                            : button_message(r.button, r.down, client);
    bool eat = false;
    // A press on a window that is not the active one (any child window included) asks it first.
    if (r.kind == RawKind::MouseButton && r.down && !s.capture) {
        HWND top = top_level_of(target);
        if (top && (top != s.active || target != top)) {
            LRESULT ma = send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                              MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
            if (top != s.active && (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT))
                activate(top, WA_CLICKACTIVE);
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
            if (!wnd(target)) return;
        }
    }
    if (!s.capture) {
        send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
             MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)));
        if (!wnd(target)) return;
    }
    if (eat) return;
    if (r.kind == RawKind::MouseButton && r.down) {
        ClickRecord& last = s.last_click;
        bool near = std::abs(pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool dbl_ok = !client || (wnd(target)->cls->style & CS_DBLCLKS);
        if (last.valid && last.hwnd == target && last.msg == msg &&
            r.time - last.time <= GetDoubleClickTime() && near && dbl_ok) {
            msg += 2; // the double-click message follows the button-up one
            last.valid = false;
        } else {
            last = ClickRecord{target, msg, r.time, pt, true};
        }
    }
    if (client) {
        POINT o = client_origin(target);
        queue(target, msg, mouse_key_state(), point_lparam(POINT{pt.x - o.x, pt.y - o.y}), r);
    } else {
        queue(target, msg, static_cast<WPARAM>(hit), point_lparam(pt), r);
    }
}

} // namespace win

using namespace win;

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = st().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    input_mouse_move(x, y);
    st().cursor = POINT{x, y};
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}
