// Scrolling a window's client area: the pixels that stay visible move, and what the move uncovers (or what
// came from a covered part of the window) is returned and, when asked, made invalid.
#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/window/window_impl.h"

namespace win {

namespace {

cairo_region_t* rect_region(const RECT& r) {
    cairo_rectangle_int_t c{r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                            std::max(0, static_cast<int>(r.bottom - r.top))};
    return cairo_region_create_rectangle(&c);
}

RECT clipped(const RECT* want, const RECT& client) {
    RECT r = client;
    if (want && !IntersectRect(&r, want, &client)) r = RECT{0, 0, 0, 0};
    return r;
}

// Moves the window's pending update region along with the pixels: the part inside the scrolled rectangle
// moves and is clipped to the clip rectangle.
void move_pending_update(Window* w, const RECT& scroll, const RECT& clip, int dx, int dy) {
    if (!w->update) return;
    cairo_region_t* inside = rect_region(scroll);
    cairo_region_intersect(inside, w->update);
    cairo_region_t* box = rect_region(scroll);
    cairo_region_subtract(w->update, box);
    cairo_region_destroy(box);
    cairo_region_translate(inside, dx, dy);
    cairo_region_t* c = rect_region(clip);
    cairo_region_intersect(inside, c);
    cairo_region_destroy(c);
    cairo_region_union(w->update, inside);
    cairo_region_destroy(inside);
}

} // namespace

} // namespace win

using namespace win;

int ScrollWindowEx(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip, HRGN update_rgn,
                   LPRECT update_rect, UINT flags) {
    Window* w = wnd(hwnd);
    if (!w) return ERROR;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT sc = clipped(scroll, client), cl = clipped(clip, client);
    cairo_region_t* uncovered = cairo_region_create();
    if (shown(hwnd) && (dx || dy)) {
        // What of the window shows, in client coordinates.
        POINT o = client_origin(hwnd);
        cairo_region_t* vis = visible_region(hwnd, true, (w->style & WS_CLIPCHILDREN) != 0);
        cairo_region_translate(vis, -o.x, -o.y);
        // Pixels that get their picture from a visible pixel of the scrolled rectangle.
        cairo_region_t* moved = rect_region(sc);
        cairo_region_intersect(moved, vis);
        cairo_region_translate(moved, dx, dy);
        cairo_region_intersect(moved, vis);
        cairo_region_t* c = rect_region(cl);
        cairo_region_intersect(moved, c);
        cairo_region_destroy(c);
        // What the scroll leaves behind in the clip rectangle needs painting.
        RECT left_behind;
        if (IntersectRect(&left_behind, &sc, &cl)) {
            cairo_region_t* area = rect_region(left_behind);
            cairo_region_intersect(area, vis);
            cairo_region_subtract(area, moved);
            cairo_region_union(uncovered, area);
            cairo_region_destroy(area);
        }
        // Copy through a context limited to the pixels that receive a moved picture.
        cairo_region_translate(moved, o.x, o.y);
        HDC dc = screen_create_dc(hwnd, o, moved, true);
        BitBlt(dc, sc.left + dx, sc.top + dy, sc.right - sc.left, sc.bottom - sc.top, dc, sc.left, sc.top,
               SRCCOPY);
        screen_free_dc(dc);
        cairo_region_destroy(vis);
    }
    move_pending_update(w, sc, cl, dx, dy);
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child : std::vector<HWND>(w->children)) {
            Window* cw = wnd(child);
            if (!cw) continue;
            RECT r = cw->wnd, hit;
            if (scroll && !IntersectRect(&hit, &r, &sc)) continue;
            set_window_pos(child, nullptr, r.left + dx, r.top + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        w = wnd(hwnd);
        if (!w) {
            cairo_region_destroy(uncovered);
            return ERROR;
        }
    }
    if (flags & SW_INVALIDATE) invalidate_client(hwnd, uncovered, (flags & SW_ERASE) != 0, true);
    if (update_rgn) region_set(update_rgn, uncovered);
    if (update_rect) {
        cairo_rectangle_int_t e;
        cairo_region_get_extents(uncovered, &e);
        *update_rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    }
    int n = cairo_region_num_rectangles(uncovered);
    cairo_region_destroy(uncovered);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
