// Painting by invalidation: update regions, WM_NCPAINT, WM_ERASEBKGND and WM_PAINT, and the contexts windows
// draw through. A window's drawing is limited to the part of it that nothing covers.
#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/window/window_impl.h"

namespace win {

namespace {

// Negative sizes become an empty region. The caller owns the result and destroys it.
cairo_region_t* rect_region(const RECT& r) {
    cairo_rectangle_int_t c{r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                            std::max(0, static_cast<int>(r.bottom - r.top))};
    return cairo_region_create_rectangle(&c);
}

// The client area with its own top left at 0, 0, the coordinates in which update regions are kept.
RECT client_size_rect(Window* w) {
    return RECT{0, 0, std::max<LONG>(0, w->client.right - w->client.left),
                std::max<LONG>(0, w->client.bottom - w->client.top)};
}

// When both rectangles are equal there is nothing outside the client area, and the window gets no
// WM_NCPAINT.
bool has_frame(Window* w) {
    return !EqualRect(&w->wnd, &w->client);
}

// The part is merged into the window's own region, so the caller keeps `part`. The erase mark is
// set but not cleared here: one request with erasing makes the whole pending update erase.
void add_update(Window* w, const cairo_region_t* part, bool erase) {
    if (cairo_region_is_empty(part)) return;
    if (!w->update) w->update = cairo_region_create();
    cairo_region_union(w->update, part);
    if (erase) w->erase = true;
}

// The explicit flags win over the style. Without them, children are included when the parent lacks
// WS_CLIPCHILDREN, since its drawing goes over them.
bool includes_children(Window* w, UINT flags) {
    if (flags & RDW_ALLCHILDREN) return true;
    if (flags & RDW_NOCHILDREN) return false;
    return !(w->style & WS_CLIPCHILDREN);
}

// A region handle wins over a rectangle, and with neither the whole client area is meant. The
// caller destroys the result in each case, and must have checked the window, which the last case
// reads.
cairo_region_t* region_from_args(HWND h, LPCRECT rect, HRGN rgn) {
    Window* w = wnd(h);
    if (rgn) {
        cairo_region_t* r = region_of(rgn);
        return r ? r : cairo_region_create();
    }
    if (rect) return rect_region(*rect);
    return rect_region(client_size_rect(w));
}

// A window without WS_CLIPCHILDREN erases over its children: those under the erased part (`screen`, screen
// coordinates) are drawn again after it, whatever order their updates came in.
void redraw_children_under(HWND h, const cairo_region_t* screen);

// Erases the visible part of the pending update but leaves the update itself in place, so WM_PAINT
// still follows. The mark is cleared before the message is sent, so a nested call does not erase
// again.
void erase_now(HWND h) {
    Window* w = wnd(h);
    if (!w || !w->erase || !w->update) return;
    w->erase = false;
    cairo_region_t* clip = visible_region(h, true, (w->style & WS_CLIPCHILDREN) != 0);
    cairo_region_t* upd = cairo_region_copy(w->update);
    // The visible region is in screen coordinates and the update in client ones, so the copy is
    // moved by the client origin before the two are intersected.
    POINT o = client_origin(h);
    cairo_region_translate(upd, o.x, o.y);
    cairo_region_intersect(clip, upd);
    cairo_region_destroy(upd);
    // The clip goes to the context, so a copy is kept for redrawing the children afterwards.
    cairo_region_t* erased = cairo_region_copy(clip);
    HDC hdc = screen_create_dc(h, o, clip, true);
    send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    screen_free_dc(hdc);
    redraw_children_under(h, erased);
    cairo_region_destroy(erased);
}

void nc_paint_now(HWND h) {
    Window* w = wnd(h);
    if (!w || !w->nc_dirty) return;
    // Cleared before sending, so a frame marked dirty again during WM_NCPAINT stays marked. The
    // WPARAM of 1 asks for the whole frame.
    w->nc_dirty = false;
    if (has_frame(w)) send(h, WM_NCPAINT, 1, 0);
}

} // namespace

namespace {

// Invalidates what of `part` (the parent's client coordinates) falls on each shown child of `w`: its frame
// and, with the child's own children, its client area.
void invalidate_children_in(Window* w, const cairo_region_t* part, bool erase) {
    for (HWND c : std::vector<HWND>(w->children)) {
        Window* cw = wnd(c);
        if (!cw || !shown(c)) continue;
        cairo_region_t* under = cairo_region_copy(part);
        cairo_region_t* box = rect_region(cw->wnd);
        cairo_region_intersect(under, box);
        cairo_region_destroy(box);
        if (!cairo_region_is_empty(under)) {
            // The overlap is split in two: whatever lies outside the child's client area marks its
            // frame, which is repainted as a whole, and the rest joins its update region.
            cairo_region_t* inner = rect_region(cw->client);
            cairo_region_t* frame = cairo_region_copy(under);
            cairo_region_subtract(frame, inner);
            if (!cairo_region_is_empty(frame)) cw->nc_dirty = true;
            cairo_region_destroy(frame);
            cairo_region_intersect(under, inner);
            cairo_region_destroy(inner);
            // Moves the part into the child's own coordinates. For a child client area at (10,
            // 20), a part reaching to (50, 50) becomes (0, 0) to (40, 30).
            cairo_region_translate(under, -cw->client.left, -cw->client.top);
            invalidate_client(c, under, erase, true);
        }
        cairo_region_destroy(under);
    }
}

} // namespace

// A null region means the whole client area; a given one stays the caller's. Hidden windows
// collect nothing, as set_window_pos invalidates them in full once they are shown. With `children`
// set, this and invalidate_children_in call each other down the tree.
void invalidate_client(HWND h, const cairo_region_t* region, bool erase, bool children) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return;
    cairo_region_t* r = region ? cairo_region_copy(region) : rect_region(client_size_rect(w));
    cairo_rectangle_int_t cr{0, 0, static_cast<int>(w->client.right - w->client.left),
                             static_cast<int>(w->client.bottom - w->client.top)};
    // Parts outside the client area are dropped before the region is stored or passed down to the
    // children.
    cairo_region_intersect_rectangle(r, &cr);
    add_update(w, r, erase);
    if (children) invalidate_children_in(w, r, erase);
    cairo_region_destroy(r);
}

namespace {

// With WS_CLIPCHILDREN the erasing did not touch the children, so nothing is done. Otherwise the
// region goes from screen to client coordinates and the children are invalidated with erasing.
void redraw_children_under(HWND h, const cairo_region_t* screen) {
    Window* w = wnd(h);
    if (!w || (w->style & WS_CLIPCHILDREN) || cairo_region_is_empty(screen)) return;
    POINT o = client_origin(h);
    cairo_region_t* part = cairo_region_copy(screen);
    cairo_region_translate(part, -o.x, -o.y);
    invalidate_children_in(w, part, true);
    cairo_region_destroy(part);
}

} // namespace

void invalidate_window_whole(HWND h) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return;
    if (has_frame(w)) w->nc_dirty = true;
    invalidate_client(h, nullptr, true, true);
}

namespace {

// Goes down the tree with the region kept in screen coordinates. A window whose rectangle the
// region misses ends the search for its whole subtree before a visible region has to be worked
// out.
void invalidate_area_in(HWND h, const cairo_region_t* screen_region) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return;
    RECT wr = window_rect_screen(h);
    cairo_region_t* box = rect_region(wr);
    cairo_region_intersect(box, screen_region);
    bool touches = !cairo_region_is_empty(box);
    cairo_region_destroy(box);
    if (!touches) return;
    // Counts just what shows of the window, so a covered window gets no update. Children are cut
    // out too if the style clips them.
    cairo_region_t* vis = visible_region(h, false, (w->style & WS_CLIPCHILDREN) != 0);
    cairo_region_intersect(vis, screen_region);
    if (!cairo_region_is_empty(vis)) {
        RECT cr = client_rect_screen(h);
        cairo_region_t* inner = rect_region(cr);
        cairo_region_t* frame = cairo_region_copy(vis);
        cairo_region_subtract(frame, inner);
        if (!cairo_region_is_empty(frame)) w->nc_dirty = true;
        cairo_region_destroy(frame);
        cairo_region_intersect(vis, inner);
        cairo_region_destroy(inner);
        cairo_region_translate(vis, -cr.left, -cr.top);
        // The exposed pixels still hold another window's picture, so the background is erased as
        // well.
        add_update(w, vis, true);
    }
    cairo_region_destroy(vis);
    // Children are visited even if nothing of the parent itself was hit, since they may cover it
    // completely.
    for (HWND c : std::vector<HWND>(w->children))
        invalidate_area_in(c, screen_region);
}

} // namespace

void invalidate_screen_area(const cairo_region_t* screen_region) {
    invalidate_area_in(st().desktop, screen_region);
}

bool needs_paint(HWND h) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return false;
    return (w->update && !cairo_region_is_empty(w->update)) || w->nc_dirty || w->internal_paint;
}

namespace {

// Searches depth first, a parent before its children, and skips hidden windows with all below
// them. Once the filter window is met, everything under it counts too; a null filter matches from
// the start.
HWND search_paint(HWND h, HWND filter, bool in_filter) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return nullptr;
    in_filter = in_filter || !filter || h == filter;
    if (in_filter && needs_paint(h)) return h;
    for (HWND c : std::vector<HWND>(w->children)) {
        HWND found = search_paint(c, filter, in_filter);
        if (found) return found;
    }
    return nullptr;
}

} // namespace

HWND find_window_to_paint(HWND filter) {
    // Frames are painted as they are found; a window whose frame alone needed painting is then done.
    for (int guard = 0; guard < 100000; ++guard) {
        HWND h = search_paint(st().desktop, filter, false);
        if (!h) return nullptr;
        Window* w = wnd(h);
        if (w->nc_dirty) {
            nc_paint_now(h);
            w = wnd(h);
            if (!w) continue;
        }
        // The update is left as it is: the window will be found again until BeginPaint or a
        // validation takes the update away.
        if ((w->update && !cairo_region_is_empty(w->update)) || w->internal_paint) return h;
    }
    return nullptr;
}

// Paints frame, client area and then children straight away. Each message may destroy the window,
// so it is looked up again after every step.
void update_now(HWND h, bool children) {
    Window* w = wnd(h);
    if (!w || !shown(h)) return;
    nc_paint_now(h);
    w = wnd(h);
    if (!w) return;
    if ((w->update && !cairo_region_is_empty(w->update)) || w->internal_paint) {
        send(h, WM_PAINT, 0, 0);
        w = wnd(h);
        if (!w) return;
    }
    // The child list is copied because paint handlers may change it; handles that have died
    // meanwhile are turned away by the check at the top of the call.
    if (children)
        for (HWND c : std::vector<HWND>(w->children))
            update_now(c, true);
}

} // namespace win

using namespace win;

// Invalidating comes before validating, and painting last, so one call can mark an area and have
// it painted at once. A null window means the desktop.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN rgn, UINT flags) {
    if (!hwnd) hwnd = st().desktop;
    Window* w = wnd(hwnd);
    if (!w) return FALSE;
    bool children = includes_children(w, flags);
    if (flags & RDW_INVALIDATE) {
        cairo_region_t* r = region_from_args(hwnd, rect, rgn);
        invalidate_client(hwnd, r, (flags & RDW_ERASE) != 0, children);
        cairo_region_destroy(r);
        if ((flags & RDW_FRAME) && has_frame(w)) w->nc_dirty = shown(hwnd);
        if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
    }
    // Validation touches this window alone; `children` plays no part in it.
    if (flags & RDW_VALIDATE) {
        if (w->update) {
            if (!rect && !rgn) {
                cairo_region_destroy(w->update);
                w->update = nullptr;
            } else {
                cairo_region_t* r = region_from_args(hwnd, rect, rgn);
                cairo_region_subtract(w->update, r);
                cairo_region_destroy(r);
            }
        }
        if (flags & RDW_NOERASE) w->erase = false;
        if (flags & RDW_NOFRAME) w->nc_dirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
        // With nothing left to paint a leftover erase mark would make the next BeginPaint erase
        // for no reason.
        if (!w->update || cairo_region_is_empty(w->update)) w->erase = false;
    }
    // RDW_UPDATENOW wins if both are given. RDW_ERASENOW paints the frame and background of this
    // window and leaves WM_PAINT for later.
    if (flags & RDW_UPDATENOW) {
        update_now(hwnd, children);
    } else if (flags & RDW_ERASENOW) {
        nc_paint_now(hwnd);
        erase_now(hwnd);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (hwnd && !wnd(hwnd)) return FALSE;
    if (!hwnd) {
        // A null window redraws the desktop and all shown windows below it, whatever rectangle was
        // passed.
        invalidate_window_whole(st().desktop);
        return TRUE;
    }
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (!wnd(hwnd)) return FALSE;
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    // As in Win32, a null window does the opposite of validating: everything is invalidated and
    // erased.
    if (!hwnd) return InvalidateRect(nullptr, nullptr, TRUE);
    if (!wnd(hwnd)) return FALSE;
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    if (!wnd(hwnd)) return FALSE;
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd) {
    if (!wnd(hwnd)) return FALSE;
    update_now(hwnd, true);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = wnd(hwnd);
    if (!w || !ps) return nullptr;
    // The frame goes first, and its handler may destroy the window, hence the second lookup.
    nc_paint_now(hwnd);
    w = wnd(hwnd);
    if (!w) return nullptr;
    // The update region moves from the window to this function. Whatever is invalidated from here
    // on, even during WM_ERASEBKGND, starts a new update and leads to another WM_PAINT.
    cairo_region_t* upd = w->update ? w->update : cairo_region_create();
    w->update = nullptr;
    bool erase = w->erase;
    w->erase = false;
    w->internal_paint = false;
    RECT cs = client_size_rect(w);
    cairo_rectangle_int_t bounds{0, 0, static_cast<int>(cs.right), static_cast<int>(cs.bottom)};
    cairo_region_intersect_rectangle(upd, &bounds);
    cairo_rectangle_int_t ext;
    // The bounds are taken while the region is still in client coordinates, as rcPaint needs; the
    // translation below makes them screen ones.
    cairo_region_get_extents(upd, &ext);
    POINT o = client_origin(hwnd);
    cairo_region_t* clip = visible_region(hwnd, true, (w->style & WS_CLIPCHILDREN) != 0);
    cairo_region_translate(upd, o.x, o.y);
    cairo_region_intersect(clip, upd);
    cairo_region_destroy(upd);
    cairo_region_t* erased = erase ? cairo_region_copy(clip) : nullptr;
    HDC hdc = screen_create_dc(hwnd, o, clip, true);
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = RECT{ext.x, ext.y, ext.x + ext.width, ext.y + ext.height};
    ps->fErase = FALSE;
    if (erase) {
        LRESULT done = send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        // Set when the handler returned 0, which tells the program that the background is still
        // its to erase.
        ps->fErase = done == 0;
        redraw_children_under(hwnd, erased);
        cairo_region_destroy(erased);
    }
    return hdc;
}

// The update was already taken by BeginPaint, so just the context is left to free.
BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    screen_free_dc(ps->hdc);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = wnd(hwnd);
    if (!w) return FALSE;
    bool any = w->update && !cairo_region_is_empty(w->update);
    if (rect) {
        if (any) {
            cairo_rectangle_int_t e;
            // Gives the bounding box, which can be larger than the update when that consists of
            // separate pieces.
            cairo_region_get_extents(w->update, &e);
            *rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
        } else {
            *rect = RECT{0, 0, 0, 0};
        }
    }
    return any;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    Window* w = wnd(hwnd);
    if (!w) return ERROR;
    cairo_region_t* none = cairo_region_create();
    // A window without an update region gives an empty one, so `rgn` is set either way.
    int type = region_set(rgn, w->update ? w->update : none);
    cairo_region_destroy(none);
    return type;
}

// A null window gives the whole screen with no clip region. Otherwise the origin is the client
// area's and drawing is limited to its visible part. Each call makes a new context, which
// ReleaseDC frees.
HDC GetDC(HWND hwnd) {
    if (!st().open) return nullptr;
    if (!hwnd) return screen_create_dc(nullptr, POINT{0, 0}, nullptr, false);
    Window* w = wnd(hwnd);
    if (!w) return nullptr;
    cairo_region_t* clip = visible_region(hwnd, true, (w->style & WS_CLIPCHILDREN) != 0);
    return screen_create_dc(hwnd, client_origin(hwnd), clip, true);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = wnd(hwnd);
    if (!w) return nullptr;
    // Here the region takes in the frame, and the origin is the window's top left instead of the
    // client area's.
    cairo_region_t* clip = visible_region(hwnd, false, (w->style & WS_CLIPCHILDREN) != 0);
    RECT r = window_rect_screen(hwnd);
    return screen_create_dc(hwnd, POINT{r.left, r.top}, clip, true);
}

int ReleaseDC(HWND, HDC hdc) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(hdc)) != OBJ_DC) return 0;
    screen_free_dc(hdc);
    return 1;
}

BOOL LockWindowUpdate(HWND) {
    return TRUE;
}
