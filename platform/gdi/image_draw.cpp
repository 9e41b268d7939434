// Pictures with transparency drawn stretched onto a context: the source is scaled into a picture of the
// destination's size (pixels replicated, or smoothed when the context's stretch mode is halftone), which is
// then blended onto the context's pixels through its clip.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

// Whether the destination runs the other way from the source along an axis.
bool mirrored(LONG from, LONG to, double extent) {
    return (to < from) != (extent < 0);
}

} // namespace

bool draw_image(Dc* d, const RECT& dest, cairo_surface_t* image, double sx, double sy, double sw, double sh) {
    if (!image || sw == 0 || sh == 0) return false;
    if (dc_vector(d)) return vector_draw_image(d, dest, image, sx, sy, sw, sh);
    int x = std::min(dest.left, dest.right), y = std::min(dest.top, dest.bottom);
    int w = std::abs(dest.right - dest.left), h = std::abs(dest.bottom - dest.top);
    if (w == 0 || h == 0) return true;
    if (static_cast<size_t>(w) * static_cast<size_t>(h) > kDibMaxPixels) return false;
    bool fx = mirrored(dest.left, dest.right, sw), fy = mirrored(dest.top, dest.bottom, sh);
    double x0 = std::min(sx, sx + sw), y0 = std::min(sy, sy + sh);
    sw = std::fabs(sw), sh = std::fabs(sh);
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(scaled);
        return false;
    }
    cairo_t* cr = cairo_create(scaled);
    cairo_translate(cr, fx ? w : 0, fy ? h : 0);
    cairo_scale(cr, (fx ? -1.0 : 1.0) * w / sw, (fy ? -1.0 : 1.0) * h / sh);
    cairo_translate(cr, -x0, -y0);
    cairo_rectangle(cr, x0, y0, sw, sh);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), stretch_filter(d));
    cairo_paint(cr);
    cairo_destroy(cr);

    ImagePixels src(scaled), t(dc_surface(d));
    if (!t.data) {
        cairo_surface_destroy(scaled);
        return false;
    }
    bool mono = dc_mono(d);
    for_each_clipped_span(d, RECT{x, y, x + w, y + h}, t.width, t.height, [&](int x0, int x1, int yy) {
        uint32_t* row = t.row(yy);
        const uint32_t* from = src.row(yy - y);
        for (int xx = x0; xx < x1; ++xx) {
            uint32_t p = from[xx - x], a = p >> 24;
            if (a == 0) continue;
            uint32_t q = row[xx], v = 0;
            // Premultiplied: result = source + destination x (1 - alpha).
            for (int shift = 0; shift <= 16; shift += 8) {
                uint32_t c = ((p >> shift) & 0xFF) + ((q >> shift) & 0xFF) * (255 - a) / 255;
                v |= std::min<uint32_t>(c, 255) << shift;
            }
            row[xx] = mono ? mono_pixel(v) : v;
        }
    });
    cairo_surface_mark_dirty(dc_surface(d));
    cairo_surface_destroy(scaled);
    return true;
}

} // namespace gdi
