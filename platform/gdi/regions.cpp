// Regions and the clipping of contexts.
#include <algorithm>

#include "platform/gdi/gdi_impl.h"

using namespace gdi;

namespace {

// Classifies by the number of rectangles cairo holds: none, one, or several.
int region_type(const cairo_region_t* r) {
    int n = cairo_region_num_rectangles(r);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

cairo_rectangle_int_t to_cairo(int left, int top, int right, int bottom) {
    // Cairo wants an origin and a size, so reversed corners are swapped to keep the size from
    // going negative: left 10, right 4 becomes x 4, width 6.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return cairo_rectangle_int_t{left, top, right - left, bottom - top};
}

// The application clip of a context in device coordinates, created as "everything" when it has none.
cairo_region_t* own_clip(Dc* d) {
    if (!d->s.clip) {
        // Spans -2^28 to 2^28 on both axes, which keeps every edge within an int. Combining needs
        // a real region to start from: with no clip yet, RGN_AND then yields the source, and
        // RGN_DIFF everything but the source.
        cairo_rectangle_int_t all{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
        d->s.clip = cairo_region_create_rectangle(&all);
    }
    return d->s.clip;
}

int clip_type(Dc* d) {
    // The clip functions report the type of the effective clip, not of the application's clip
    // alone, so the result can be COMPLEXREGION even just after that clip was removed. The
    // effective clip is handed over to the caller, who must destroy it.
    cairo_region_t* r = dc_effective_clip(d);
    int t = region_type(r);
    cairo_region_destroy(r);
    return t;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<Region>();
    cairo_rectangle_int_t rc = to_cairo(left, top, right, bottom);
    // A rectangle of zero width or height adds nothing, leaving a valid but empty region.
    cairo_region_union_rectangle(r->rgn, &rc);
    return add_object(std::move(r));
}

HRGN CreateRectRgnIndirect(LPCRECT rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN h, int left, int top, int right, int bottom) {
    Region* r = gdi::region(h);
    if (!r) return FALSE;
    cairo_region_destroy(r->rgn);
    cairo_rectangle_int_t rc = to_cairo(left, top, right, bottom);
    r->rgn = cairo_region_create_rectangle(&rc);
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = gdi::region(dest);
    Region* a = gdi::region(src1);
    Region* b = gdi::region(src2);
    // The second source is needed, and checked, for every mode but RGN_COPY.
    if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
    // Combining happens in a copy, so dest may be the same region as either source, and an unknown
    // mode leaves dest as it was.
    cairo_region_t* r = cairo_region_copy(a->rgn);
    switch (mode) {
    case RGN_AND:
        cairo_region_intersect(r, b->rgn);
        break;
    case RGN_OR:
        cairo_region_union(r, b->rgn);
        break;
    case RGN_XOR:
        cairo_region_xor(r, b->rgn);
        break;
    case RGN_DIFF:
        cairo_region_subtract(r, b->rgn);
        break;
    case RGN_COPY:
        break;
    default:
        cairo_region_destroy(r);
        return ERROR;
    }
    cairo_region_destroy(d->rgn);
    // The destination takes ownership of the result; its handle stays the same while the cairo
    // region behind it is replaced.
    d->rgn = r;
    return region_type(r);
}

int OffsetRgn(HRGN h, int dx, int dy) {
    Region* r = gdi::region(h);
    if (!r) return ERROR;
    cairo_region_translate(r->rgn, dx, dy);
    return region_type(r->rgn);
}

int GetRgnBox(HRGN h, LPRECT rect) {
    Region* r = gdi::region(h);
    if (!r || !rect) return ERROR;
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r->rgn, &e);
    *rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    return region_type(r->rgn);
}

BOOL PtInRegion(HRGN h, int x, int y) {
    Region* r = gdi::region(h);
    return r && cairo_region_contains_point(r->rgn, x, y);
}

BOOL RectInRegion(HRGN h, LPCRECT rect) {
    Region* r = gdi::region(h);
    if (!r || !rect) return FALSE;
    cairo_rectangle_int_t rc = to_cairo(rect->left, rect->top, rect->right, rect->bottom);
    // A partial overlap is enough; the rectangle need not lie wholly inside.
    return cairo_region_contains_rectangle(r->rgn, &rc) != CAIRO_REGION_OVERLAP_OUT;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = gdi::region(a);
    Region* rb = gdi::region(b);
    return ra && rb && cairo_region_equal(ra->rgn, rb->rgn);
}

BOOL FillRgn(HDC hdc, HRGN h, HBRUSH hbr) {
    Dc* d = gdi::dc(hdc);
    Region* r = gdi::region(h);
    if (!d || !r) return FALSE;
    BrushSampler sampler;
    // A null brush paints nothing, and that counts as success.
    if (!make_sampler(d, hbr, &sampler)) return TRUE;
    // The region is in logical units.
    for (int i = 0; i < cairo_region_num_rectangles(r->rgn); ++i) {
        cairo_rectangle_int_t rc;
        cairo_region_get_rectangle(r->rgn, i, &rc);
        RECT s = to_surface_rect(d, rc.x, rc.y, rc.x + rc.width, rc.y + rc.height);
        // The mapping can flip an axis and so reverse the edges; they are sorted because a
        // reversed rectangle would cover no pixels. Code 0xF0 copies the brush without mixing in
        // the destination.
        fill_rect(d,
                  RECT{std::min(s.left, s.right), std::min(s.top, s.bottom), std::max(s.left, s.right),
                       std::max(s.top, s.bottom)},
                  sampler, 0xF0);
    }
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN h) {
    return ExtSelectClipRgn(hdc, h, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN h, int mode) {
    Dc* d = gdi::dc(hdc);
    if (!d) return ERROR;
    Region* r = gdi::region(h);
    if (!r) {
        // A handle that yields no region can only reset the clip; there is nothing to combine in
        // the other modes.
        if (mode != RGN_COPY) return ERROR;
        // A null region removes the application's clipping.
        if (d->s.clip) cairo_region_destroy(d->s.clip);
        d->s.clip = nullptr;
        return clip_type(d);
    }
    // Regions are in device units; so is the stored clip.
    cairo_region_t* src = r->rgn;
    switch (mode) {
    case RGN_COPY:
        if (d->s.clip) cairo_region_destroy(d->s.clip);
        // The context keeps its own copy, so the caller may change or delete its region afterwards
        // without affecting the clip.
        d->s.clip = cairo_region_copy(src);
        break;
    case RGN_AND:
        cairo_region_intersect(own_clip(d), src);
        break;
    case RGN_OR:
        cairo_region_union(own_clip(d), src);
        break;
    case RGN_XOR:
        cairo_region_xor(own_clip(d), src);
        break;
    case RGN_DIFF:
        cairo_region_subtract(own_clip(d), src);
        break;
    default:
        // Reached before own_clip is called, so an unknown mode leaves the clip untouched.
        return ERROR;
    }
    return clip_type(d);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = gdi::dc(hdc);
    if (!d) return ERROR;
    POINT a = to_surface(d, left, top), b = to_surface(d, right, bottom);
    // The corners are mapped from logical to surface coordinates, but the stored clip is relative
    // to the context's origin, so the origin is taken off again. With an origin x of 100, a corner
    // at surface x 110 is stored as 10.
    cairo_rectangle_int_t rc =
        to_cairo(a.x - d->origin.x, a.y - d->origin.y, b.x - d->origin.x, b.y - d->origin.y);
    cairo_region_intersect_rectangle(own_clip(d), &rc);
    return clip_type(d);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = gdi::dc(hdc);
    if (!d) return ERROR;
    POINT a = to_surface(d, left, top), b = to_surface(d, right, bottom);
    cairo_rectangle_int_t rc =
        to_cairo(a.x - d->origin.x, a.y - d->origin.y, b.x - d->origin.x, b.y - d->origin.y);
    // Without a clip, own_clip first supplies the huge rectangle, so the excluded area becomes a
    // hole in it.
    cairo_region_subtract_rectangle(own_clip(d), &rc);
    return clip_type(d);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    Dc* d = gdi::dc(hdc);
    if (!d) return ERROR;
    // With no application clip there is nothing to move, and none is created.
    if (d->s.clip) cairo_region_translate(d->s.clip, dx, dy);
    return clip_type(d);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return ERROR;
    cairo_region_t* r = dc_effective_clip(d);
    cairo_rectangle_int_t e;
    cairo_region_get_extents(r, &e);
    int t = region_type(r);
    cairo_region_destroy(r);
    // An empty clip is reported as a zero rectangle directly, since mapping it back could give a
    // nonzero position.
    if (t == NULLREGION) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Back to logical coordinates.
    POINT a = to_logical(d->s, e.x - d->origin.x, e.y - d->origin.y);
    // The effective clip is in surface coordinates, so the origin comes off before the mapping
    // back to logical units.
    POINT b = to_logical(d->s, e.x + e.width - d->origin.x, e.y + e.height - d->origin.y);
    *rect = RECT{a.x, a.y, b.x, b.y};
    return t;
}

int GetClipRgn(HDC hdc, HRGN h) {
    Dc* d = gdi::dc(hdc);
    Region* r = gdi::region(h);
    if (!d || !r) return -1;
    // Three outcomes: -1 for a bad handle, 0 for no application clip, with the caller's region
    // left unchanged, and 1 when that region now holds a copy of the clip in device units.
    if (!d->s.clip) return 0;
    cairo_region_destroy(r->rgn);
    r->rgn = cairo_region_copy(d->s.clip);
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    // The effective clip is in surface coordinates, so here the origin stays in, unlike in
    // IntersectClipRect.
    POINT p = to_surface(d, x, y);
    cairo_region_t* r = dc_effective_clip(d);
    BOOL in = cairo_region_contains_point(r, p.x, p.y);
    cairo_region_destroy(r);
    return in;
}

BOOL RectVisible(HDC hdc, LPCRECT rect) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return FALSE;
    POINT a = to_surface(d, rect->left, rect->top), b = to_surface(d, rect->right, rect->bottom);
    cairo_rectangle_int_t rc = to_cairo(a.x, a.y, b.x, b.y);
    cairo_region_t* r = dc_effective_clip(d);
    // One visible part is enough to make the rectangle count as visible.
    BOOL in = cairo_region_contains_rectangle(r, &rc) != CAIRO_REGION_OVERLAP_OUT;
    cairo_region_destroy(r);
    return in;
}
