// Block transfers between contexts with raster operations, and between monochrome and colour bitmaps.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_impl.h"

using namespace gdi;

namespace {

bool uses_source(BYTE code) { return ((code >> 2) & 0x33) != (code & 0x33); }
bool uses_pattern(BYTE code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// Reads a block of the source context (surface coordinates) converted for the destination: monochrome sources
// take the destination's text colour for black and its background colour for white; a colour source going to a
// monochrome target becomes white where it equals the source's background colour and black elsewhere.
std::vector<uint32_t> read_block(Dc* src, Dc* dst, int x, int y, int w, int h) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0);
    cairo_surface_t* s = dc_surface(src);
    if (!s) return out;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    bool src_mono = dc_mono(src), dst_mono = dc_mono(dst);
    uint32_t fg = to_pixel(dst->s.text), bk = to_pixel(dst->s.bk), src_bk = to_pixel(src->s.bk);
    for (int j = 0; j < h; ++j) {
        int yy = y + j;
        if (yy < 0 || yy >= sh) continue;
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(yy) * stride);
        for (int i = 0; i < w; ++i) {
            int xx = x + i;
            if (xx < 0 || xx >= sw) continue;
            uint32_t v = row[xx] & 0xFFFFFF;
            if (src_mono && !dst_mono) v = v ? bk : fg;
            else if (!src_mono && dst_mono) v = (v == src_bk) ? 0xFFFFFF : 0;
            out[static_cast<size_t>(j) * w + i] = v;
        }
    }
    return out;
}

struct Dest {
    uint32_t* data;
    int stride, width, height;
    bool mono;
};

// Writes w x h pixels at surface position (x, y) of `d`, clipped; `at(i, j)` gives the source pixel.
template <class At> void write_block(Dc* d, int x, int y, int w, int h, BYTE code, const BrushSampler* pattern, At at) {
    cairo_surface_t* s = dc_surface(d);
    if (!s) return;
    cairo_surface_flush(s);
    Dest t{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_stride(s) / 4,
           cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), dc_mono(d)};
    cairo_region_t* clip = dc_effective_clip(d);
    cairo_rectangle_int_t want{x, y, w, h};
    cairo_region_intersect_rectangle(clip, &want);
    for (int k = 0; k < cairo_region_num_rectangles(clip); ++k) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, k, &r);
        int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, t.width);
        int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, t.height);
        for (int yy = y0; yy < y1; ++yy) {
            uint32_t* row = t.data + static_cast<size_t>(yy) * t.stride;
            for (int xx = x0; xx < x1; ++xx) {
                uint32_t p = 0;
                if (pattern && !pattern->sample(xx, yy, &p)) p = row[xx] & 0xFFFFFF;
                uint32_t v = rop3(p, at(xx - x, yy - y), row[xx] & 0xFFFFFF, code);
                row[xx] = t.mono ? mono_pixel(v) : v;
            }
        }
        if (x1 > x0 && y1 > y0) mark_dirty(d, RECT{x0, y0, x1, y1});
    }
    cairo_region_destroy(clip);
    cairo_surface_mark_dirty(s);
}

} // namespace

BOOL BitBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop) {
    return StretchBlt(hdest, x, y, width, height, hsrc, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int swidth, int sheight,
                DWORD rop) {
    Dc* d = gdi::dc(hdest);
    if (!d) return FALSE;
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (!uses_source(code)) return PatBlt(hdest, x, y, width, height, rop);
    Dc* s = gdi::dc(hsrc);
    if (!s) return FALSE;
    if (width == 0 || height == 0 || swidth == 0 || sheight == 0) return TRUE;
    // Negative extents mirror the picture.
    bool flip_x = (width < 0) != (swidth < 0), flip_y = (height < 0) != (sheight < 0);
    if (width < 0) x += width + 1, width = -width;
    if (height < 0) y += height + 1, height = -height;
    if (swidth < 0) sx += swidth + 1, swidth = -swidth;
    if (sheight < 0) sy += sheight + 1, sheight = -sheight;
    POINT so = to_surface(s, sx, sy);
    POINT dp = to_surface(d, x, y);
    std::vector<uint32_t> block = read_block(s, d, so.x, so.y, swidth, sheight);
    BrushSampler pattern;
    bool has_pattern = uses_pattern(code) && make_sampler(d, d->s.brush, &pattern);
    write_block(d, dp.x, dp.y, width, height, code, has_pattern ? &pattern : nullptr, [&](int i, int j) {
        int si = static_cast<int>(static_cast<long long>(i) * swidth / width);
        int sj = static_cast<int>(static_cast<long long>(j) * sheight / height);
        if (flip_x) si = swidth - 1 - si;
        if (flip_y) sj = sheight - 1 - sj;
        return block[static_cast<size_t>(sj) * swidth + si];
    });
    return TRUE;
}
