// Pixel work shared by the drawing operations: raster operations, brush sampling, clipped fills and masks.
#include <algorithm>
#include <cwchar>

#include "platform/gdi/gdi_impl.h"

namespace gdi {

uint32_t rop3(uint32_t p, uint32_t s, uint32_t d, BYTE code) {
    switch (code) {
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0xAA:
        return d;
    case 0x55:
        return ~d & 0xFFFFFF;
    case 0x66:
        return s ^ d;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x5A:
        return p ^ d;
    case 0x33:
        return ~s & 0xFFFFFF;
    default:
        break;
    }
    // Bit i of the code is the result for pattern bit (i >> 2), source bit (i >> 1) and destination bit (i).
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= t;
    }
    return r & 0xFFFFFF;
}

uint32_t rop2(uint32_t p, uint32_t d, int code) {
    if (code == R2_COPYPEN) return p;
    // Bit i of (code - 1) is the result for pen bit (i >> 1) and destination bit (i).
    int table = code - 1;
    uint32_t r = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(table & (1 << i))) continue;
        r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
    }
    return r & 0xFFFFFF;
}

namespace {

// 8 x 8 hatch patterns, one byte per row, most significant bit leftmost.
constexpr BYTE kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

int wrap(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}

struct Target {
    uint32_t* data = nullptr;
    int stride = 0; // in pixels
    int width = 0, height = 0;
    bool mono = false;
};

bool target_of(Dc* d, Target* t) {
    cairo_surface_t* s = dc_surface(d);
    if (!s) return false;
    cairo_surface_flush(s);
    t->data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    t->stride = cairo_image_surface_get_stride(s) / 4;
    t->width = cairo_image_surface_get_width(s);
    t->height = cairo_image_surface_get_height(s);
    t->mono = dc_mono(d);
    return t->data != nullptr;
}

void done(Dc* d) {
    cairo_surface_mark_dirty(dc_surface(d));
}

// Sets `n` pixels to `value`; none when `n` is not positive (a run clipped away past the right edge). The C
// library's wide-character fill stores whole vector registers of pixels (a wide character is 32 bits here, as
// a pixel is), which makes the large fills of windows' backgrounds about twice as fast as a loop of narrower
// stores.
void fill_pixels(uint32_t* row, int n, uint32_t value) {
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "a pixel is one wide character");
    if (n <= 0) return;
    wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(value), static_cast<size_t>(n));
}

// Calls fn(x0, x1, y) for each clipped run of `rect`.
template <class Fn> void for_each_span(Dc* d, const RECT& rect, const Target& t, Fn fn) {
    for_each_clipped_span(d, rect, t.width, t.height, fn);
}

} // namespace

bool BrushSampler::sample(int x, int y, uint32_t* out) const {
    if (!b || b->style == BS_SOLID) {
        *out = solid;
        return true;
    }
    if (b->style == BS_HATCHED) {
        BYTE row = kHatch[b->hatch][wrap(y - org_y, 8)];
        if (row & (0x80 >> wrap(x - org_x, 8))) {
            *out = solid;
            return true;
        }
        if (!opaque) return false;
        *out = bk;
        return true;
    }
    // Pattern: monochrome patterns take the context's text colour for black and background colour for white.
    uint32_t p = b->pattern[wrap(y - org_y, b->pattern_h) * b->pattern_w + wrap(x - org_x, b->pattern_w)];
    if (b->pattern_mono) p = p ? bk : fg;
    *out = p;
    return true;
}

bool make_sampler(Dc* d, HBRUSH h, BrushSampler* out) {
    Brush* b = brush(h);
    if (!b || b->style == BS_NULL) return false;
    out->b = b;
    COLORREF c = b->dc_brush ? d->s.dc_brush : b->sys_color >= 0 ? GetSysColor(b->sys_color) : b->color;
    out->solid = to_pixel(c);
    out->fg = to_pixel(d->s.text);
    out->bk = to_pixel(d->s.bk);
    out->opaque = d->s.bk_mode == OPAQUE;
    // Brush patterns are aligned to the context's device origin, not to its logical origin.
    out->org_x = d->origin.x + d->s.brush_org.x;
    out->org_y = d->origin.y + d->s.brush_org.y;
    return true;
}

void fill_rect(Dc* d, const RECT& rect, const BrushSampler& sampler, BYTE code) {
    if (dc_vector(d)) {
        vector_fill_rect(d, rect, sampler, code);
        return;
    }
    Target t;
    if (!target_of(d, &t)) return;
    bool solid_copy = (!sampler.b || sampler.b->style == BS_SOLID) && code == 0xF0;
    for_each_span(d, rect, t, [&](int x0, int x1, int y) {
        uint32_t* row = t.data + static_cast<size_t>(y) * t.stride;
        if (solid_copy) {
            uint32_t v = t.mono ? mono_pixel(sampler.solid) : sampler.solid;
            fill_pixels(row + x0, x1 - x0, v);
            return;
        }
        for (int x = x0; x < x1; ++x) {
            uint32_t p;
            if (!sampler.sample(x, y, &p)) continue;
            uint32_t v = rop3(p, 0, row[x] & 0xFFFFFF, code);
            row[x] = t.mono ? mono_pixel(v) : v;
        }
    });
    done(d);
}

namespace {

template <class ColorAt>
void apply_mask_impl(Dc* d, cairo_surface_t* mask, int mx, int my, int r2, ColorAt color_at) {
    Target t;
    if (!target_of(d, &t)) return;
    cairo_surface_flush(mask);
    const unsigned char* m = cairo_image_surface_get_data(mask);
    int mstride = cairo_image_surface_get_stride(mask);
    int mw = cairo_image_surface_get_width(mask), mh = cairo_image_surface_get_height(mask);
    RECT area{mx, my, mx + mw, my + mh};
    for_each_span(d, area, t, [&](int x0, int x1, int y) {
        uint32_t* row = t.data + static_cast<size_t>(y) * t.stride;
        const unsigned char* mrow = m + static_cast<size_t>(y - my) * mstride;
        for (int x = x0; x < x1; ++x) {
            if (mrow[x - mx] < 128) continue;
            uint32_t p;
            if (!color_at(x, y, &p)) continue;
            uint32_t v = rop2(p, row[x] & 0xFFFFFF, r2);
            row[x] = t.mono ? mono_pixel(v) : v;
        }
    });
    done(d);
}

} // namespace

void apply_mask(Dc* d, cairo_surface_t* mask, int mx, int my, uint32_t color, int r2) {
    if (dc_vector(d)) {
        BrushSampler solid;
        solid.solid = color;
        vector_mask(d, mask, mx, my, solid);
        return;
    }
    apply_mask_impl(d, mask, mx, my, r2, [color](int, int, uint32_t* out) {
        *out = color;
        return true;
    });
}

void apply_mask_brush(Dc* d, cairo_surface_t* mask, int mx, int my, const BrushSampler& sampler, int r2) {
    if (dc_vector(d)) {
        vector_mask(d, mask, mx, my, sampler);
        return;
    }
    apply_mask_impl(d, mask, mx, my, r2,
                    [&sampler](int x, int y, uint32_t* out) { return sampler.sample(x, y, out); });
}

} // namespace gdi
