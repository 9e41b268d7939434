// Activation of top-level windows, the keyboard focus (WM_KILLFOCUS to the old window before WM_SETFOCUS to
// the new), enabling and disabling, and mouse capture.
#include "platform/window/window_impl.h"

namespace win {

// Accepts any window and activates its top-level window, unless that one is hidden, disabled or
// already active. Each message sent here may run a handler that destroys a window or activates
// another, so after such a step the code checks again that h exists and is still active, and stops
// if not.
void activate(HWND h, WORD how) {
    State& s = st();
    h = top_level_of(h);
    Window* w = wnd(h);
    if (!w || !shown(h) || (w->style & WS_DISABLED)) return;
    if (s.active == h) return;
    HWND old = s.active;
    // Raises the window before it becomes active; SWP_NOACTIVATE keeps this move from activating
    // it by itself.
    set_window_pos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!wnd(h)) return;
    // Set before the messages, so that handlers see the new active window and the tests below can
    // tell when one of them activated yet another.
    s.active = h;
    if (wnd(old)) {
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(old))),
             reinterpret_cast<LPARAM>(h));
    }
    if (s.active != h || !wnd(h)) return;
    // The root owner remembers its most recently active popup.
    HWND root = GetAncestor(h, GA_ROOTOWNER);
    if (Window* r = wnd(root); r && root != h) r->last_active_popup = h;
    send(h, WM_NCACTIVATE, TRUE, 0);
    if (s.active != h || !wnd(h)) return;
    send(h, WM_ACTIVATE, MAKEWPARAM(how, static_cast<WORD>(IsIconic(h))), reinterpret_cast<LPARAM>(old));
    // Keyboard input does not stay with a window of another top-level window.
    if (s.active == h && s.focus && top_level_of(s.focus) != h) SetFocus(nullptr);
}

// Prefers the owner, so that closing a dialog returns to the window it belongs to. Failing that,
// it takes the first shown and enabled window in the desktop's child order, or null when there is
// none.
HWND next_active_candidate(HWND leaving) {
    Window* lw = wnd(leaving);
    if (lw && lw->owner && shown(lw->owner) && !(wnd(lw->owner)->style & WS_DISABLED)) return lw->owner;
    Window* d = desktop_window();
    if (!d) return nullptr;
    for (HWND h : d->children) {
        Window* w = wnd(h);
        if (h == leaving || !w || !shown(h) || (w->style & WS_DISABLED) || w->destroying) continue;
        // Windows owned by the leaving one are passed over, as they go away with it.
        if (w->owner == leaving) continue;
        return h;
    }
    return nullptr;
}

// A child that goes away hands the focus to its parent if that is shown, else to nobody. A
// top-level window that was active hands activation to the next candidate.
void window_hidden_or_destroyed(HWND h) {
    State& s = st();
    Window* w = wnd(h);
    if (!w) return;
    if (s.focus && (s.focus == h || IsChild(h, s.focus)) && !is_top_level(w)) {
        HWND parent = w->parent;
        SetFocus((parent && parent != s.desktop && shown(parent)) ? parent : nullptr);
    }
    // Looked up again because the focus handlers above may have destroyed the window; is_top_level
    // accepts null.
    if (is_top_level(wnd(h)) && s.active == h) {
        HWND next = next_active_candidate(h);
        if (next) {
            activate(next, WA_ACTIVE);
        }
        // Still active means that there was no candidate or that activating it did not take
        // effect. The window is then deactivated directly, leaving no active window.
        if (s.active == h) {
            s.active = nullptr;
            if (s.focus && top_level_of(s.focus) == h) SetFocus(nullptr);
            send(h, WM_NCACTIVATE, FALSE, 0);
            send(h, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        }
    }
}

} // namespace win

using namespace win;

// The focus moves first; the window that had it hears WM_KILLFOCUS, then the new one WM_SETFOCUS, unless a
// handler moved the focus again meanwhile. Only a window that was told it has the focus is told it lost it,
// so focus changes made inside a WM_KILLFOCUS handler (a message box, say) notify each window once.
HWND SetFocus(HWND hwnd) {
    State& s = st();
    HWND old = s.focus;
    if (hwnd) {
        Window* w = wnd(hwnd);
        if (!w || hwnd == s.desktop) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // Having the focus is not enough to return early: if the window has not yet been told, the
        // call goes on to deliver WM_SETFOCUS.
        if (hwnd == old && s.focus_told == hwnd) return old;
        HWND top = top_level_of(hwnd);
        // Activation comes first, and its handlers may themselves destroy hwnd or give it the
        // focus; both cases end the call here. If activate declines, the focus is still set below.
        if (top && top != s.active) {
            activate(top, WA_ACTIVE);
            if (!wnd(hwnd)) return nullptr;
            if (s.focus == hwnd && s.focus_told == hwnd) return old;
        }
    }
    s.focus = hwnd;
    HWND told = s.focus_told;
    if (told && told != hwnd) {
        // Cleared before sending, so that a SetFocus made inside the WM_KILLFOCUS handler does not
        // tell the same window again.
        s.focus_told = nullptr;
        if (wnd(told)) {
            send(told, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
            if (s.focus_observer && wnd(told)) s.focus_observer(told, false, hwnd);
        }
    }
    // The handlers above may have moved the focus, destroyed the window or already completed this
    // very change in a nested call. In each case nothing is left to announce.
    if (!hwnd || s.focus != hwnd || !wnd(hwnd) || s.focus_told == hwnd) return old;
    s.focus_told = hwnd;
    send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(told), 0);
    if (s.focus_observer && wnd(hwnd)) s.focus_observer(hwnd, true, told);
    return old;
}

HWND GetFocus() {
    return st().focus;
}

// Returns the window that was active before, even when activate leaves things as they are because
// the new one is hidden or disabled. Null also stands for a bad handle.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = st().active;
    if (!wnd(hwnd)) return nullptr;
    activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return st().active;
}

// TRUE means only that the handle exists; a hidden or disabled window is not activated.
BOOL SetForegroundWindow(HWND hwnd) {
    if (!wnd(hwnd)) return FALSE;
    activate(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return st().active;
}

// Returns whether the window was disabled before the call, not whether the call succeeded. Asking
// for the state it already has sends nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    State& s = st();
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        send(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        // Sent while the window is still enabled, so that it can end a drag or a menu. The handler
        // may destroy the window, hence the new lookup.
        send(hwnd, WM_CANCELMODE, 0, 0);
        w = wnd(hwnd);
        if (!w) return FALSE;
        w->style |= WS_DISABLED;
        // A disabled window must hold neither focus nor capture, and the same goes for its
        // children.
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) SetFocus(nullptr);
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture))) ReleaseCapture();
        send(hwnd, WM_ENABLE, FALSE, 0);
    }
    return was_disabled;
}

HWND SetCapture(HWND hwnd) {
    State& s = st();
    HWND old = s.capture;
    if (hwnd && !wnd(hwnd)) return old;
    if (old == hwnd) return old;
    // Changed before the message, so that the handler of the old window finds the new capture in
    // place. A null hwnd is allowed and ends the capture.
    s.capture = hwnd;
    if (old && wnd(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    State& s = st();
    HWND old = s.capture;
    // Cleared first, so that a handler of WM_CAPTURECHANGED that calls ReleaseCapture again finds
    // nothing to release and the message is not repeated.
    s.capture = nullptr;
    if (old && wnd(old)) send(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return st().capture;
}
