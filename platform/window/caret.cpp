// The caret: one per desktop, owned by a window, hidden by a count, blinking on the current clock. It is not
// drawn into the desktop image: a display lays it over the picture when it shows it.
#include "platform/base/clock.h"
#include "platform/window/window_impl.h"

using namespace win;

namespace win {

// Resets the caret only when the destroyed window owned it, so closing another window leaves it
// alone. The blink time is carried over because it outlives each caret; DestroyCaret relies on
// this too.
void caret_window_destroyed(HWND h) {
    if (st().caret.hwnd == h)
        st().caret = CaretState{nullptr, 0, 0, false, POINT{0, 0}, 1, st().caret.blink, 0};
}

} // namespace win

// Replaces whatever caret exists, whichever window owned it, keeping only the blink time.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!wnd(hwnd)) return FALSE;
    CaretState& c = st().caret;
    UINT blink = c.blink;
    c = CaretState{};
    c.blink = blink;
    c.hwnd = hwnd;
    // In Win32 the handle value 1 asks for a grey caret and is no real bitmap, so the size lookup
    // below must skip it.
    c.gray = bitmap == reinterpret_cast<HBITMAP>(1);
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    if (bitmap && !c.gray) {
        BITMAP bm;
        if (GetObject(bitmap, sizeof bm, &bm)) {
            c.width = bm.bmWidth;
            c.height = bm.bmHeight;
        }
    }
    // A new caret starts hidden once, so one ShowCaret reveals it; after two more HideCaret calls
    // it takes three.
    c.hide_count = 1;
    c.shown_at = GetTickCount();
    return TRUE;
}

BOOL DestroyCaret() {
    CaretState& c = st().caret;
    if (!c.hwnd) return FALSE;
    caret_window_destroyed(c.hwnd);
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    CaretState& c = st().caret;
    // A null window means whichever window owns the caret. Refusing at zero keeps the count from
    // dropping below it, so surplus ShowCaret calls cannot cancel a later HideCaret.
    if (!c.hwnd || (hwnd && hwnd != c.hwnd) || c.hide_count == 0) return FALSE;
    if (--c.hide_count == 0) c.shown_at = GetTickCount();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    CaretState& c = st().caret;
    if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
    ++c.hide_count;
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    CaretState& c = st().caret;
    if (!c.hwnd) return FALSE;
    c.pos = POINT{x, y};
    c.shown_at = GetTickCount(); // moving starts a new "on" phase
    return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = st().caret.pos;
    return TRUE;
}

BOOL SetCaretBlinkTime(UINT ms) {
    // Zero selects the default, which also keeps the divisor in desktop_caret from being zero.
    st().caret.blink = ms ? ms : 530;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return st().caret.blink;
}

bool desktop_caret(RECT* rect) {
    const CaretState& c = st().caret;
    if (!c.hwnd || c.hide_count > 0 || !shown(c.hwnd)) return false;
    // Even phases are on, odd ones off: with a blink time of 530 the caret shows for 0 to 529 ms,
    // is gone for 530 to 1059 and returns at 1060.
    if (((GetTickCount() - c.shown_at) / c.blink) % 2 != 0) return false;
    POINT o = client_origin(c.hwnd);
    RECT r{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.width, o.y + c.pos.y + c.height};
    RECT cr = client_rect_screen(c.hwnd);
    // Clips to the client area; a caret wholly outside it counts as not visible.
    if (!IntersectRect(&r, &r, &cr)) return false;
    *rect = r;
    return true;
}
