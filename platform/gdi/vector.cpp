// Drawing on printer pages: the shapes, lines, fills, pictures and bitmaps of a printer context become vector
// drawing on the page's recording, through the context's clip. Pens, hatches and pattern brushes keep the
// look they have on the screen: one screen pixel is drawn as dpi / 96 printer pixels, and hairlines are one
// printer pixel.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/printer_impl.h"

namespace gdi {

namespace {

// Printer pixels of one screen pixel.
double screen_pixel(Dc* d) {
    return d->printer ? d->printer->dpi / 96.0 : 1.0;
}

// A drawing context on the page, clipped as the printer context is; null outside a page.
cairo_t* begin(Dc* d) {
    cairo_surface_t* page = dc_surface(d);
    if (!page) return nullptr;
    cairo_t* cr = cairo_create(page);
    cairo_region_t* clip = dc_effective_clip(d);
    int n = cairo_region_num_rectangles(clip);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    if (n == 0) cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    cairo_region_destroy(clip);
    return cr;
}

void set_rgb(cairo_t* cr, uint32_t px) {
    cairo_set_source_rgb(cr, ((px >> 16) & 0xFF) / 255.0, ((px >> 8) & 0xFF) / 255.0, (px & 0xFF) / 255.0);
}

// The brush as the source: a colour, or a tile of its hatch or pattern repeated, each tile pixel a screen
// pixel.
void set_brush(cairo_t* cr, Dc* d, const BrushSampler& s) {
    if (!s.b || s.b->style == BS_SOLID) {
        set_rgb(cr, s.solid);
        return;
    }
    int tw = s.b->style == BS_PATTERN ? s.b->pattern_w : 8,
        th = s.b->style == BS_PATTERN ? s.b->pattern_h : 8;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    ImagePixels px(tile);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint32_t c;
            px.row(y)[x] = s.sample(s.org_x + x, s.org_y + y, &c) ? 0xFF000000u | c : 0;
        }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    double k = screen_pixel(d);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1 / k, 1 / k);
    cairo_matrix_translate(&m, -s.org_x, -s.org_y);
    cairo_pattern_set_matrix(pat, &m);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
}

struct PenLook {
    bool null = true;
    double width = 1;
    uint32_t colour = 0;
    std::vector<double> dashes;
};

PenLook pen_look(Dc* d) {
    PenLook look;
    Pen* p = pen(d->s.pen);
    if (!p || p->style == PS_NULL) return look;
    look.null = false;
    look.colour = to_pixel(p->dc_pen ? d->s.dc_pen : p->color);
    look.width = std::max<LONG>(1, length_to_device(d->s, p->width, false));
    double k = screen_pixel(d);
    switch (p->style) {
    case PS_DASH:
        look.dashes = {18 * k, 6 * k};
        break;
    case PS_DOT:
        look.dashes = {3 * k, 3 * k};
        break;
    case PS_DASHDOT:
        look.dashes = {9 * k, 6 * k, 3 * k, 6 * k};
        break;
    case PS_DASHDOTDOT:
        look.dashes = {9 * k, 3 * k, 3 * k, 3 * k, 3 * k, 3 * k};
        break;
    default:
        break;
    }
    return look;
}

// Strokes the path in `cr` with the pen; gaps between dashes take the background colour when it is opaque.
void stroke(cairo_t* cr, Dc* d, const PenLook& pen) {
    cairo_set_line_width(cr, pen.width);
    if (!pen.dashes.empty() && d->s.bk_mode == OPAQUE) {
        set_rgb(cr, to_pixel(d->s.bk));
        cairo_stroke_preserve(cr);
        cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
    } else if (!pen.dashes.empty()) {
        cairo_set_dash(cr, pen.dashes.data(), static_cast<int>(pen.dashes.size()), 0);
    }
    set_rgb(cr, pen.colour);
    cairo_stroke(cr);
}

cairo_surface_t* image_of(const std::vector<uint32_t>& pixels, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    ImagePixels px(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * w + x];
            px.row(y)[x] = (p >> 24) ? 0xFF000000u | (p & 0xFFFFFF) : 0;
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// Paints the source rectangle of an image into a page rectangle, mirrored as the signs say.
void paint_image(cairo_t* cr, const RECT& dest, cairo_surface_t* image, double sx, double sy, double sw,
                 double sh, cairo_filter_t filter) {
    double dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    cairo_translate(cr, dest.left, dest.top);
    cairo_scale(cr, dw / sw, dh / sh);
    cairo_translate(cr, -sx, -sy);
    cairo_rectangle(cr, std::min(sx, sx + sw), std::min(sy, sy + sh), std::fabs(sw), std::fabs(sh));
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    cairo_paint(cr);
}

} // namespace

void vector_shape(Dc* d, const RECT& box, const ShapePath& path, bool fill) {
    cairo_t* cr = begin(d);
    if (!cr) return;
    BrushSampler sampler;
    if (fill && make_sampler(d, d->s.brush, &sampler)) {
        path(cr, box.left, box.top, box.right, box.bottom);
        cairo_set_fill_rule(cr,
                            d->s.fill_mode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        set_brush(cr, d, sampler);
        cairo_fill(cr);
    }
    PenLook pen = pen_look(d);
    if (!pen.null) {
        double half = pen.width / 2;
        cairo_new_path(cr);
        path(cr, box.left + half, box.top + half, box.right - half, box.bottom - half);
        stroke(cr, d, pen);
    }
    cairo_destroy(cr);
}

void vector_line(Dc* d, POINT a, POINT b) {
    PenLook pen = pen_look(d);
    cairo_t* cr = pen.null ? nullptr : begin(d);
    if (!cr) return;
    cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
    cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    stroke(cr, d, pen);
    cairo_destroy(cr);
}

void vector_fill_rect(Dc* d, const RECT& r, const BrushSampler& sampler, BYTE code) {
    // Only copying combines on paper: the pattern, black or white.
    if (code != 0xF0 && code != 0x00 && code != 0xFF) return;
    cairo_t* cr = begin(d);
    if (!cr) return;
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (code == 0xF0)
        set_brush(cr, d, sampler);
    else
        set_rgb(cr, code ? 0xFFFFFF : 0);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void vector_mask(Dc* d, cairo_surface_t* mask, int x, int y, const BrushSampler& sampler) {
    cairo_t* cr = begin(d);
    if (!cr) return;
    set_brush(cr, d, sampler);
    cairo_mask_surface(cr, mask, x, y);
    cairo_destroy(cr);
}

BOOL vector_image(Dc* d, const RECT& r, const std::vector<uint32_t>& pixels, int w, int h, bool flip_x,
                  bool flip_y, BYTE code) {
    // A printed bitmap is copied (or copied inverted); other combinations need the paper's pixels.
    if (code != 0xCC && code != 0x33) return FALSE;
    std::vector<uint32_t> px = pixels;
    if (code == 0x33)
        for (uint32_t& p : px)
            p = (p & 0xFF000000u) | (~p & 0xFFFFFF);
    cairo_surface_t* image = image_of(px, w, h);
    cairo_t* cr = image ? begin(d) : nullptr;
    if (cr) {
        RECT dest = r;
        if (flip_x) std::swap(dest.left, dest.right);
        if (flip_y) std::swap(dest.top, dest.bottom);
        paint_image(cr, dest, image, 0, 0, w, h, CAIRO_FILTER_NEAREST);
        cairo_destroy(cr);
    }
    if (image) cairo_surface_destroy(image);
    return cr != nullptr;
}

bool vector_draw_image(Dc* d, const RECT& dest, cairo_surface_t* image, double sx, double sy, double sw,
                       double sh) {
    cairo_t* cr = begin(d);
    if (!cr) return false;
    paint_image(cr, dest, image, sx, sy, sw, sh, stretch_filter(d));
    cairo_destroy(cr);
    return true;
}

cairo_t* vector_begin(Dc* d) {
    return begin(d);
}

} // namespace gdi
