/*
 * Composes what a display or a screenshot shows. The wanted part of the desktop is copied into a
 * fresh image and the caret is inverted on that copy, so the shared desktop surface is left
 * unchanged.
 */
#include "platform/display/compose.h"

#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/window/desktop.h"

void overlay_caret(cairo_surface_t* image, int x0, int y0) {
    RECT c;
    if (!desktop_caret(&c)) return;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    // Caret edges are shifted into image coordinates and clamped: a caret from x 98 to 100 in an
    // image starting at 99 touches column 0 only.
    for (int y = std::max<int>(c.top - y0, 0); y < std::min<int>(c.bottom - y0, h); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = std::max<int>(c.left - x0, 0); x < std::min<int>(c.right - x0, w); ++x)
            row[x] = ~row[x] & 0xFFFFFF;
    }
    cairo_surface_mark_dirty(image);
}

cairo_surface_t* compose_desktop(const RECT& area) {
    RECT r = area;
    RECT all{0, 0, screen_width(), screen_height()};
    // An area wholly off the desktop still gives a valid 1x1 image.
    if (!IntersectRect(&r, &r, &all)) r = RECT{0, 0, 1, 1};
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.right - r.left, r.bottom - r.top);
    if (cairo_surface_t* screen = screen_surface()) {
        cairo_t* cr = cairo_create(out);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, screen, -r.left, -r.top);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    overlay_caret(out, r.left, r.top);
    return out;
}
