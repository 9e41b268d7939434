// Lines, rectangles, ellipses, polygons, pixels and pattern fills. Shapes are drawn without antialiasing: a
// line leaves out its last point, and a rectangle covers its left and top edges but not its right and bottom
// ones.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi_impl.h"

using namespace gdi;

namespace {

// The defaults describe a pen that draws nothing. pen_of returns them untouched for a missing or
// PS_NULL pen, so callers test `null` before using the other fields. `color` is a surface pixel
// value and `width` is in device pixels, at least 1.
struct PenInfo {
    bool null = true;
    uint32_t color = 0;
    int width = 1;
    UINT style = PS_SOLID;
};

PenInfo pen_of(Dc* d) {
    PenInfo pi;
    Pen* p = gdi::pen(d->s.pen);
    if (!p || p->style == PS_NULL) return pi;
    pi.null = false;
    // A pen flagged `dc_pen` has no fixed colour: the context's current pen colour is read each
    // time the pen is resolved.
    pi.color = to_pixel(p->dc_pen ? d->s.dc_pen : p->color);
    // Widths are logical units; 0 is always one device pixel.
    int w = length_to_device(d->s, p->width, false);
    pi.width = w < 1 ? 1 : w;
    pi.style = p->style;
    return pi;
}

// A binary raster operation, less one, is a four-bit truth table indexed by pen and destination.
// Its ternary code has eight bits indexed by pattern, source and destination, so the pen takes the
// pattern's place and each result is stored for both source values. R2_COPYPEN is 13: 12 is binary
// 1100, set where the pen bit is 1, giving 0xF0. R2_XORPEN is 7: 6 is binary 0110, giving 0x5A.
BYTE rop2_as_rop3(int r2) {
    BYTE code = 0;
    for (int i = 0; i < 8; ++i) {
        int pbit = (i >> 2) & 1, dbit = i & 1;
        int idx = (pbit << 1) | dbit;
        if (((r2 - 1) >> idx) & 1) code |= static_cast<BYTE>(1 << i);
    }
    return code;
}

// A logical rectangle on the surface; empty where its logical extent is empty in the mapping's own
// directions.
RECT device_extent(Dc* d, const RECT& r) {
    RECT s = to_surface_rect(d, r.left, r.top, r.right, r.bottom);
    // A reversed rectangle collapses to zero size at its corner, so the callers' emptiness test
    // catches it. surface_rect swaps the edges instead and would still draw it.
    if (s.right < s.left || s.bottom < s.top) return RECT{s.left, s.top, s.left, s.top};
    return s;
}

// Accepts the corners in either order: edges 10 and 2 come back as left 2, right 10. The right and
// bottom edges stay exclusive after the swap.
RECT surface_rect(Dc* d, int l, int t, int r, int b) {
    // Ordered on the device: under a y-up mapping a rectangle's top has the larger logical y.
    RECT s = to_surface_rect(d, l, t, r, b);
    if (s.right < s.left) std::swap(s.left, s.right);
    if (s.bottom < s.top) std::swap(s.top, s.bottom);
    return s;
}

// The pen colour goes in as a solid pattern, so straight pen edges use the same rectangle fill as
// brushes and still obey the binary raster operation.
void fill_solid(Dc* d, const RECT& r, uint32_t color, int r2) {
    BrushSampler s;
    s.solid = color;
    fill_rect(d, r, s, rop2_as_rop3(r2));
}

// An A8 mask over a surface rectangle.
struct Mask {
    // The Mask owns this surface. Pass a Mask by reference, as stroke_mask takes it, because a
    // copy would destroy the surface a second time.
    cairo_surface_t* surf = nullptr;
    // x and y are the surface position of the mask's top left pixel; w and h are at least 1, even
    // when a smaller size is asked for.
    int x = 0, y = 0, w = 0, h = 0;
    Mask(int x0, int y0, int width, int height)
        : x(x0), y(y0), w(std::max(width, 1)), h(std::max(height, 1)) {
        surf = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    }
    ~Mask() { cairo_surface_destroy(surf); }
    // Takes surface coordinates and ignores points outside the mask. It writes the bytes directly,
    // behind cairo's back, so the caller flushes the surface before a series of calls and marks it
    // dirty afterwards.
    void set(int px, int py) {
        px -= x;
        py -= y;
        if (px < 0 || py < 0 || px >= w || py >= h) return;
        cairo_image_surface_get_data(surf)[py * cairo_image_surface_get_stride(surf) + px] = 255;
    }
    cairo_t* begin() {
        cairo_t* cr = cairo_create(surf);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Lets callers draw in surface coordinates: with x = 100, surface column 100 lands in mask
        // column 0. The caller destroys the returned context before applying the mask.
        cairo_translate(cr, -x, -y);
        return cr;
    }
};

// Dash patterns of styled one-pixel pens: lengths of drawn and skipped runs.
const std::vector<int>& dash_pattern(UINT style) {
    // Even entries are drawn and odd ones skipped. Each list has an even length, so that
    // alternation survives the wrap from the last entry to the first.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashdot{9, 6, 3, 6}, dashdotdot{9, 3, 3, 3, 3, 3};
    static const std::vector<int> none;
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashdot;
    case PS_DASHDOTDOT:
        return dashdotdot;
    default:
        // An empty pattern stands for a continuous line, and callers test for it with empty().
        return none;
    }
}

// Draws one line in surface coordinates from a to b, leaving out b.
void draw_line(Dc* d, const PenInfo& pen, POINT a, POINT b) {
    if (pen.null) return;
    // A vector context is handed the bare end points, before any mask is made.
    if (dc_vector(d)) {
        vector_line(d, a, b);
        return;
    }
    int minx = std::min(a.x, b.x), miny = std::min(a.y, b.y);
    int maxx = std::max(a.x, b.x), maxy = std::max(a.y, b.y);
    if (pen.width > 1) {
        // The stroke and its round caps reach half a pen width beyond the end points, so a full
        // width of padding is enough. For width 5 from (10, 10) to (20, 10) the mask starts at (5,
        // 5) and measures 21 by 11.
        int pad = pen.width;
        Mask m(minx - pad, miny - pad, maxx - minx + 2 * pad + 1, maxy - miny + 2 * pad + 1);
        cairo_t* cr = m.begin();
        cairo_set_line_width(cr, pen.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Adding a half moves each end from the pixel's corner to its centre, which keeps the
        // stroke centred on the pixels named by a and b.
        cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
        cairo_stroke(cr);
        cairo_destroy(cr);
        apply_mask(d, m.surf, m.x, m.y, pen.color, d->s.rop2);
        return;
    }
    const std::vector<int>& dash = dash_pattern(pen.style);
    // Drawn and skipped pixels are collected in separate masks of the same box, because they are
    // painted in different colours.
    Mask on(minx, miny, maxx - minx + 1, maxy - miny + 1);
    Mask off(minx, miny, maxx - minx + 1, maxy - miny + 1);
    cairo_surface_flush(on.surf);
    cairo_surface_flush(off.surf);
    // Integer line stepping: dx is kept positive and dy negative, and err holds the balance
    // between them. From (0, 0) to (4, 2), err starts at 2 and the marked pixels are (0, 0), (1,
    // 1), (2, 1) and (3, 2).
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    int x = a.x, y = a.y;
    size_t seg = 0;
    // Pixels left in the current run. Both counters start afresh with each call, so every side of
    // a polyline or polygon begins with a new dash.
    int left = dash.empty() ? 0 : dash[0];
    // The end is tested before the pixel is marked, which is what leaves out b; a line whose two
    // ends coincide marks nothing.
    while (!(x == b.x && y == b.y)) {
        if (dash.empty() || seg % 2 == 0)
            on.set(x, y);
        else
            off.set(x, y);
        // Moves to the next run once this one is used up, wrapping after the last. A PS_DOT line
        // of eight pixels marks three, skips three and marks two.
        if (!dash.empty() && --left == 0) {
            seg = (seg + 1) % dash.size();
            left = dash[seg];
        }
        // Doubled once, before either step changes err, so that both tests judge the same position
        // and a diagonal step can move x and y together.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    cairo_surface_mark_dirty(on.surf);
    cairo_surface_mark_dirty(off.surf);
    apply_mask(d, on.surf, on.x, on.y, pen.color, d->s.rop2);
    // Gaps are painted only in the opaque background mode; otherwise the picture shows through
    // them.
    if (!dash.empty() && d->s.bk_mode == OPAQUE)
        apply_mask(d, off.surf, off.x, off.y, to_pixel(d->s.bk), d->s.rop2);
}

// Strokes the path in `cr` with the pen: styled pens draw their dashes, with the background colour between
// them when the background mode is opaque.
void stroke_mask(Dc* d, const PenInfo& pen, Mask& m, cairo_t* cr) {
    // Takes over `cr`, which must come from `m.begin()`: both ways out destroy it before the mask
    // is applied.
    cairo_set_line_width(cr, pen.width);
    const std::vector<int>& dash = dash_pattern(pen.style);
    if (dash.empty()) {
        cairo_stroke(cr);
        cairo_destroy(cr);
        apply_mask(d, m.surf, m.x, m.y, pen.color, d->s.rop2);
        return;
    }
    std::vector<double> lengths(dash.begin(), dash.end());
    // The gaps are stroked through a second context, which needs the same path. Both contexts have
    // the same translation, so the copied coordinates fall on the same pixels.
    cairo_path_t* path = cairo_copy_path(cr);
    if (d->s.bk_mode == OPAQUE) {
        Mask gaps(m.x, m.y, m.w, m.h);
        cairo_t* g = gaps.begin();
        cairo_append_path(g, path);
        cairo_set_line_width(g, pen.width);
        cairo_set_dash(g, lengths.data(), static_cast<int>(lengths.size()), lengths[0]);
        cairo_stroke(g);
        cairo_destroy(g);
        apply_mask(d, gaps.surf, gaps.x, gaps.y, to_pixel(d->s.bk), d->s.rop2);
    }
    cairo_path_destroy(path);
    cairo_set_dash(cr, lengths.data(), static_cast<int>(lengths.size()), 0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    apply_mask(d, m.surf, m.x, m.y, pen.color, d->s.rop2);
}

// Fills (when `fill`) then outlines a path built by `path` (in surface coordinates) inside the box [l, t, r,
// b).
void fill_and_outline(Dc* d, RECT box, const ShapePath& path, bool fill = true) {
    int w = box.right - box.left, h = box.bottom - box.top;
    // An empty box draws nothing, on vector contexts too.
    if (w <= 0 || h <= 0) return;
    if (dc_vector(d)) {
        vector_shape(d, box, path, fill);
        return;
    }
    PenInfo pen = pen_of(d);
    BrushSampler sampler;
    // Either an open shape or a brush that yields no sampler skips the fill; the outline is still
    // drawn.
    bool has_brush = fill && make_sampler(d, d->s.brush, &sampler);
    if (has_brush) {
        Mask m(box.left, box.top, w, h);
        cairo_t* cr = m.begin();
        // Pixels are filled where their centres lie inside; with no pen the shape is one pixel smaller to the
        // right and at the bottom.
        int shrink = pen.null ? 1 : 0;
        path(cr, box.left, box.top, box.right - shrink, box.bottom - shrink);
        cairo_set_fill_rule(cr,
                            d->s.fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_destroy(cr);
        apply_mask_brush(d, m.surf, m.x, m.y, sampler, d->s.rop2);
    }
    if (!pen.null) {
        Mask m(box.left, box.top, w, h);
        cairo_t* cr = m.begin();
        // A stroke spreads half its width to each side of the path, so the path is inset by that
        // much to keep the outline within the box. For a box from 10 to 20 and a pen of 4, the
        // path runs from 12 to 18 and the ink covers 10 to 20.
        double half = pen.width / 2.0;
        path(cr, box.left + half, box.top + half, box.right - half, box.bottom - half);
        stroke_mask(d, pen, m, cr);
    }
}

// Draws a unit circle under a translated and scaled matrix. The matrix is restored before the
// caller strokes, since otherwise the pen's width would be stretched along with the circle.
void ellipse_path(cairo_t* cr, double l, double t, double r, double b) {
    double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
    // A zero radius would make the matrix singular and put the cairo context into an error state;
    // the path is left empty instead.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    if (old) *old = d->s.pos;
    // The position is kept in logical units and mapped only when a line is drawn from it.
    d->s.pos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos) {
    Dc* d = gdi::dc(hdc);
    if (!d || !pos) return FALSE;
    *pos = d->s.pos;
    return TRUE;
}

// Draws from the current position and then moves it to (x, y), even with a null pen. With a
// one-pixel pen the end is left out, and a following LineTo starts on that very pixel, so joined
// lines paint it once. That matters for raster operations such as R2_XORPEN.
BOOL LineTo(HDC hdc, int x, int y) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    draw_line(d, pen_of(d), to_surface(d, d->s.pos.x, d->s.pos.y), to_surface(d, x, y));
    d->s.pos = POINT{x, y};
    return TRUE;
}

// Neither reads nor moves the current position. The pen is resolved once for all segments.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Dc* d = gdi::dc(hdc);
    if (!d || !points || count < 2) return FALSE;
    PenInfo pen = pen_of(d);
    for (int i = 1; i < count; ++i)
        draw_line(d, pen, to_surface(d, points[i - 1].x, points[i - 1].y),
                  to_surface(d, points[i].x, points[i].y));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Dc* d = gdi::dc(hdc);
    if (!d || !points || count < 2) return FALSE;
    std::vector<POINT> s(count);
    // Starts inside out, so that the first vertex sets all four edges. This relies on surface
    // coordinates staying within 2^30 of zero.
    RECT box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int i = 0; i < count; ++i) {
        s[i] = to_surface(d, points[i].x, points[i].y);
        box.left = std::min(box.left, s[i].x);
        box.top = std::min(box.top, s[i].y);
        // The box's right and bottom edges are exclusive: a vertex in column 7 needs a right edge
        // of 8.
        box.right = std::max(box.right, s[i].x + 1);
        box.bottom = std::max(box.bottom, s[i].y + 1);
    }
    if (dc_vector(d)) {
        // The vertices are already in surface coordinates, so the callback ignores the box it is
        // given. It captures `s` by reference and therefore must not be kept beyond this call.
        vector_shape(
            d, box,
            [&s](cairo_t* cr, double, double, double, double) {
                for (const POINT& p : s)
                    cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
                cairo_close_path(cr);
            },
            true);
        return TRUE;
    }
    BrushSampler sampler;
    if (make_sampler(d, d->s.brush, &sampler)) {
        Mask m(box.left, box.top, box.right - box.left, box.bottom - box.top);
        cairo_t* cr = m.begin();
        // The first cairo_line_to finds no current point and acts as a move, so no separate start
        // is needed.
        for (int i = 0; i < count; ++i)
            cairo_line_to(cr, s[i].x + 0.5, s[i].y + 0.5);
        cairo_close_path(cr);
        // The two modes differ where the outline crosses itself: the middle of a five-pointed star
        // drawn in one stroke is filled under WINDING and left open otherwise.
        cairo_set_fill_rule(cr,
                            d->s.fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_destroy(cr);
        apply_mask_brush(d, m.surf, m.x, m.y, sampler, d->s.rop2);
    }
    PenInfo pen = pen_of(d);
    // The modulo joins the last vertex to the first. Each side leaves out its end, which the next
    // side starts with, so a one-pixel solid pen marks each vertex of a simple polygon as the
    // start of one side.
    for (int i = 0; i < count; ++i)
        draw_line(d, pen, s[i], s[(i + 1) % count]);
    return TRUE;
}

// On raster contexts the shape is made of rectangle fills instead of a path, with separate cases
// for styled, null and solid pens. Vector contexts go through fill_and_outline.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    RECT r = surface_rect(d, left, top, right, bottom);
    if (dc_vector(d)) {
        fill_and_outline(d, r, [](cairo_t* cr, double l, double t, double rt, double b) {
            cairo_rectangle(cr, l, t, rt - l, b - t);
        });
        return TRUE;
    }
    PenInfo pen = pen_of(d);
    BrushSampler sampler;
    bool has_brush = make_sampler(d, d->s.brush, &sampler);
    if (!pen.null && !dash_pattern(pen.style).empty()) {
        // Styled pens are one pixel wide: the fill, then the four sides as lines.
        if (has_brush)
            fill_rect(d, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, sampler,
                      rop2_as_rop3(d->s.rop2));
        // The corners are the outermost pixels inside the exclusive edges: a 10 by 5 rectangle at
        // (0, 0) has them at (0, 0), (9, 0), (9, 4) and (0, 4).
        POINT c[4] = {
            {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        for (int i = 0; i < 4; ++i)
            draw_line(d, pen, c[i], c[(i + 1) % 4]);
        return TRUE;
    }
    if (pen.null) {
        // Without a pen the filled area is one pixel smaller on the right and at the bottom.
        if (has_brush)
            fill_rect(d, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, sampler, rop2_as_rop3(d->s.rop2));
        return TRUE;
    }
    // The border is held to half the shorter side, but at least one pixel, so that a thick pen
    // does not spill outside. A pen of 8 on a 10 by 6 rectangle gives a border of 3.
    int w = std::min<int>(pen.width, std::max<int>(1, std::min(r.right - r.left, r.bottom - r.top) / 2));
    if (has_brush)
        fill_rect(d, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w}, sampler,
                  rop2_as_rop3(d->s.rop2));
    int r2 = d->s.rop2;
    // The left and right strips run only between the top and bottom ones, so the corners are not
    // painted twice, which would undo them under R2_XORPEN.
    fill_solid(d, RECT{r.left, r.top, r.right, r.top + w}, pen.color, r2);
    fill_solid(d, RECT{r.left, r.bottom - w, r.right, r.bottom}, pen.color, r2);
    fill_solid(d, RECT{r.left, r.top + w, r.left + w, r.bottom - w}, pen.color, r2);
    fill_solid(d, RECT{r.right - w, r.top + w, r.right, r.bottom - w}, pen.color, r2);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    RECT box = surface_rect(d, left, top, right, bottom);
    // `width` and `height` are the full axes of the corner ellipse, hence the halving. Mapped
    // lengths turn negative on a mirrored axis, hence the absolute value.
    double rx = std::abs(length_to_device(d->s, width, false)) / 2.0;
    double ry = std::abs(length_to_device(d->s, height, true)) / 2.0;
    fill_and_outline(d, box, [rx, ry](cairo_t* cr, double l, double t, double r, double b) {
        // Radii are held to half the path's size so that opposite corners cannot overlap: a radius
        // of 8 on a path 10 high becomes 5.
        double ex = std::min(rx, (r - l) / 2), ey = std::min(ry, (b - t) / 2);
        if (ex <= 0 || ey <= 0) {
            cairo_rectangle(cr, l, t, r - l, b - t);
            return;
        }
        auto corner = [cr, ex, ey](double cx, double cy, double a0, double a1) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, ex, ey);
            cairo_arc(cr, 0, 0, 1, a0, a1);
            cairo_restore(cr);
        };
        // Keeps cairo from joining an earlier point to the first arc. The corners then follow
        // clockwise from the top right, as y grows downward; cairo_arc adds the sides between them
        // and closing the path adds the top edge.
        cairo_new_sub_path(cr);
        corner(r - ex, t + ey, -M_PI / 2, 0);
        corner(r - ex, b - ey, 0, M_PI / 2);
        corner(l + ex, b - ey, M_PI / 2, M_PI);
        corner(l + ex, t + ey, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    });
    return TRUE;
}

namespace {

// The angle on an ellipse centred in `box` of the ray towards surface point p, in the ellipse's unit circle.
double ray_angle(const RECT& box, POINT p) {
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    // Dividing by the radii turns the ellipse into a unit circle, so the angle fits the scaled
    // arc. In a box 20 wide and 10 high at (0, 0), the point (19, 9) gives about 43 degrees, where
    // the unscaled ray lies at about 25. The lower limit of 1 avoids dividing by zero.
    double rx = std::max(1.0, (box.right - box.left) / 2.0), ry = std::max(1.0, (box.bottom - box.top) / 2.0);
    return std::atan2((p.y + 0.5 - cy) / ry, (p.x + 0.5 - cx) / rx);
}

// An Arc is outline only, a Chord is closed by a straight line between its ends, and a Pie is
// closed through the centre.
enum class ArcShape { Arc, Chord, Pie };

// Arcs run counterclockwise as seen on the device from the first ray to the second; equal rays give the whole
// ellipse.
BOOL arc_shape(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2,
               ArcShape kind) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    RECT box = surface_rect(d, left, top, right, bottom);
    double a1 = ray_angle(box, to_surface(d, x1, y1)), a2 = ray_angle(box, to_surface(d, x2, y2));
    // cairo_arc_negative runs towards smaller angles, which is counterclockwise with y pointing
    // down, so a2 must lie below a1. A start of 0 and an end of pi/2 become 0 and -3pi/2, three
    // quarters of a turn.
    if (a2 >= a1) a2 -= 2 * M_PI;
    // Rays that are equal but for rounding would otherwise leave an almost empty arc instead of
    // the whole ellipse.
    if (std::fabs(a1 - a2) < 1e-9) a2 = a1 - 2 * M_PI;
    ShapePath path = [a1, a2, kind](cairo_t* cr, double l, double t, double r, double b) {
        double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        if (rx <= 0 || ry <= 0) return;
        cairo_new_path(cr);
        // Starting at the centre makes cairo draw the first radius up to the arc; closing the path
        // draws the second.
        if (kind == ArcShape::Pie) cairo_move_to(cr, cx, cy);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc_negative(cr, 0, 0, 1, a1, a2);
        cairo_restore(cr);
        if (kind != ArcShape::Arc) cairo_close_path(cr);
    };
    fill_and_outline(d, box, path, kind != ArcShape::Arc);
    return TRUE;
}

} // namespace

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return arc_shape(hdc, left, top, right, bottom, x1, y1, x2, y2, ArcShape::Arc);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return arc_shape(hdc, left, top, right, bottom, x1, y1, x2, y2, ArcShape::Chord);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) {
    return arc_shape(hdc, left, top, right, bottom, x1, y1, x2, y2, ArcShape::Pie);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    fill_and_outline(d, surface_rect(d, left, top, right, bottom), ellipse_path);
    return TRUE;
}

// Fills with the brush passed in, not the context's own, and 0xF0 copies it whatever the context's
// raster operation is. A brush without a sampler and an empty rectangle still count as success; 0
// means a bad context or no rectangle.
int FillRect(HDC hdc, LPCRECT rect, HBRUSH hbr) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return 0;
    BrushSampler sampler;
    if (!make_sampler(d, hbr, &sampler)) return 1;
    // Emptiness is judged on the device, where a y-up mapping's rectangles run downward too.
    RECT r = device_extent(d, *rect);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    fill_rect(d, r, sampler, 0xF0);
    return 1;
}

// The frame lies inside the rectangle and is one device pixel thick under any mapping. It is
// painted with the given brush; the pen plays no part.
int FrameRect(HDC hdc, LPCRECT rect, HBRUSH hbr) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return 0;
    BrushSampler s;
    if (!make_sampler(d, hbr, &s)) return 1;
    RECT r = device_extent(d, *rect);
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    fill_rect(d, RECT{r.left, r.top, r.right, r.top + 1}, s, 0xF0);
    fill_rect(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, s, 0xF0);
    fill_rect(d, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, s, 0xF0);
    fill_rect(d, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, s, 0xF0);
    return 1;
}

BOOL InvertRect(HDC hdc, LPCRECT rect) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect) return FALSE;
    BrushSampler s;
    // 0x55 inverts the destination and does not depend on the pattern, so an unset sampler will
    // do. Inverting the same area twice restores it.
    fill_rect(d, surface_rect(d, rect->left, rect->top, rect->right, rect->bottom), s, 0x55);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Dc* d = gdi::dc(hdc);
    if (!d) return FALSE;
    // The ternary code sits in bits 16 to 23: PATCOPY, 0x00F00021, gives 0xF0.
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    BrushSampler s;
    // The high four bits hold the results for a pattern bit of 1, the low four those for 0. Where
    // they are equal the pattern has no effect, as in 0x55, 0x00 or 0xFF, and the operation goes
    // ahead even without a brush.
    bool uses_pattern = ((code >> 4) & 0x0F) != (code & 0x0F);
    if (!make_sampler(d, d->s.brush, &s)) {
        if (uses_pattern) return TRUE; // a null brush paints nothing
    }
    fill_rect(d, surface_rect(d, x, y, x + width, y + height), s, code);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* d = gdi::dc(hdc);
    if (!d) return CLR_INVALID;
    POINT p = to_surface(d, x, y);
    // R2_COPYPEN makes the pixel take the colour whatever raster operation the context has
    // selected.
    fill_solid(d, RECT{p.x, p.y, p.x + 1, p.y + 1}, to_pixel(color), R2_COPYPEN);
    return dc_mono(d) ? to_colorref(mono_pixel(to_pixel(color))) : (color & 0xFFFFFF);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* d = gdi::dc(hdc);
    // A printed page cannot be read back.
    if (!d || dc_vector(d)) return CLR_INVALID;
    POINT p = to_surface(d, x, y);
    cairo_region_t* clip = dc_effective_clip(d);
    // The clip is tested before the read, because p.x and p.y then index the pixel memory
    // directly.
    bool inside = cairo_region_contains_point(clip, p.x, p.y);
    cairo_region_destroy(clip);
    if (!inside) return CLR_INVALID;
    cairo_surface_t* s = dc_surface(d);
    // Direct reads of the pixels must wait until cairo has finished any pending drawing.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // The stride counts bytes, so the row is found on the byte pointer before the cast lets p.x
    // count whole pixels.
    uint32_t v = reinterpret_cast<const uint32_t*>(data + p.y * cairo_image_surface_get_stride(s))[p.x];
    return to_colorref(v & 0xFFFFFF);
}
