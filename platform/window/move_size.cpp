// Moving and sizing a window with the mouse (the caption and the sizing border), and pressing caption
// buttons: each runs its own message loop with the mouse captured until the button is released.
#include <algorithm>

#include "platform/window/window_impl.h"

namespace win {

namespace {

// Runs a captured loop until the left button is released; `on_move` gets screen points, `on_escape` Esc.
template <class Move, class Escape> void captured_loop(HWND h, Move on_move, Escape on_escape) {
    SetCapture(h);
    // Checked again each round, because a dispatched message may destroy the window or move the
    // capture elsewhere.
    while (wnd(h) && GetCapture() == h) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // GetMessage has taken WM_QUIT off the queue; it is posted again so that the outer
            // message loop ends too.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.hwnd == h && m.message == WM_LBUTTONUP) break;
        if (m.hwnd == h && m.message == WM_MOUSEMOVE) {
            // The coordinates are relative to the client area, which itself moves during a drag,
            // so they are turned into screen points; left of or above the client area they are
            // negative.
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(h, &p);
            on_move(p);
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
            on_escape();
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (wnd(h) && GetCapture() == h) ReleaseCapture();
}

} // namespace

void move_size_loop(HWND h, WPARAM cmd, POINT start) {
    Window* w = wnd(h);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    // A cmd of 0xF008 gives 0xF000 here, which is SC_SIZE, and its low four bits give edge 8,
    // bottom right.
    WPARAM sc = cmd & 0xFFF0;
    int edge = static_cast<int>(cmd & 0x0F); // 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, ...
    if (sc == SC_SIZE && !(w->style & WS_THICKFRAME)) return;
    // Each move is worked out from this starting rectangle rather than the last one, so stopping
    // at the minimum size causes no drift, and Esc can put the window back.
    RECT origin = w->wnd;
    int min_w = GetSystemMetrics(SM_CXMINTRACK), min_h = GetSystemMetrics(SM_CYMINTRACK);
    if (w->style & WS_CHILD) min_w = min_h = 0;
    send(h, WM_ENTERSIZEMOVE, 0, 0);
    auto place = [&](const RECT& r) {
        set_window_pos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    };
    captured_loop(
        h,
        [&](POINT p) {
            int dx = p.x - start.x, dy = p.y - start.y;
            RECT r = origin;
            if (sc == SC_MOVE) {
                OffsetRect(&r, dx, dy);
            } else {
                bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
                bool top = edge == 3 || edge == 4 || edge == 5, bottom = edge == 6 || edge == 7 || edge == 8;
                // With left 100, right 300 and min_w 120, a dx of 150 gives min(250, 180) = 180:
                // the dragged edge stops and the opposite one stays put.
                if (left) r.left = std::min<LONG>(r.left + dx, r.right - min_w);
                if (right) r.right = std::max<LONG>(r.right + dx, r.left + min_w);
                if (top) r.top = std::min<LONG>(r.top + dy, r.bottom - min_h);
                if (bottom) r.bottom = std::max<LONG>(r.bottom + dy, r.top + min_h);
            }
            place(r);
        },
        [&] { place(origin); });
    // Sent after a release and after Esc alike, unless the window was destroyed during the loop.
    if (wnd(h)) send(h, WM_EXITSIZEMOVE, 0, 0);
}

void track_caption_button(HWND h, LRESULT hit) {
    Window* w = wnd(h);
    if (!w) return;
    if (hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)) return;
    if (hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX)) return;
    if (hit == HTCLOSE && (w->cls->style & CS_NOCLOSE)) return;
    bool inside = true;
    paint_caption_button(h, hit, true);
    captured_loop(
        h,
        [&](POINT p) {
            RECT r = caption_button_rect(h, hit);
            bool now = PtInRect(&r, p) != FALSE;
            // Repaints only when the pointer enters or leaves the button, not on each move.
            if (now != inside) {
                inside = now;
                paint_caption_button(h, hit, inside);
            }
        },
        [&] { inside = false; });
    if (!wnd(h)) return;
    paint_caption_button(h, hit, false);
    // False after Esc or after a release outside the button; both cancel the press without a
    // command.
    if (!inside) return;
    WPARAM cmd = hit == HTCLOSE       ? SC_CLOSE
                 : hit == HTMAXBUTTON ? (IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE)
                                      : (IsIconic(h) ? SC_RESTORE : SC_MINIMIZE);
    send(h, WM_SYSCOMMAND, cmd, 0);
}

} // namespace win
