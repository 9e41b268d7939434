// Block transfers between contexts with raster operations and stretch modes, and between monochrome and
// colour bitmaps.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

bool uses_source(BYTE code) {
    return ((code >> 2) & 0x33) != (code & 0x33);
}
bool uses_pattern(BYTE code) {
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

constexpr uint32_t kSet = 0xFF000000;

// One destination pixel from the source pixels that shrinking folds into it, by the stretch mode: black on
// white keeps black (AND), white on black keeps white (OR), halftone averages, colour on colour takes the
// first.
uint32_t fold(const PixelBlock& src, int x0, int x1, int y0, int y1, int mode) {
    if (mode == COLORONCOLOR || (x1 - x0 == 1 && y1 - y0 == 1)) {
        if (x0 < 0 || y0 < 0 || x0 >= src.width || y0 >= src.height) return 0;
        return src.px[static_cast<size_t>(y0) * src.width + x0];
    }
    uint32_t acc = mode == BLACKONWHITE ? 0xFFFFFF : 0;
    uint64_t sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, src.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, src.width); ++x) {
            uint32_t p = src.px[static_cast<size_t>(y) * src.width + x];
            if (!(p & kSet)) continue;
            ++n;
            if (mode == BLACKONWHITE)
                acc &= p;
            else if (mode == WHITEONBLACK)
                acc |= p;
            else {
                sum[0] += (p >> 16) & 0xFF;
                sum[1] += (p >> 8) & 0xFF;
                sum[2] += p & 0xFF;
            }
        }
    if (n == 0) return 0;
    if (mode == HALFTONE)
        acc = static_cast<uint32_t>(((sum[0] / n) << 16) | ((sum[1] / n) << 8) | (sum[2] / n));
    return kSet | (acc & 0xFFFFFF);
}

// True when the source rectangle is in the block and as large as the destination: each pixel is its own
// source pixel.
bool unscaled(const PixelBlock& src, int sx, int sy, int sw, int sh, int w, int h) {
    return sw == w && sh == h && sx >= 0 && sy >= 0 && sx + w <= src.width && sy + h <= src.height;
}

// The source rectangle scaled to w x h.
std::vector<uint32_t> scale(const PixelBlock& src, int sx, int sy, int sw, int sh, int w, int h, int mode) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    // At the same size each pixel is its own source pixel.
    if (unscaled(src, sx, sy, sw, sh, w, h)) {
        for (int j = 0; j < h; ++j)
            std::copy_n(src.px.begin() + static_cast<size_t>(sy + j) * src.width + sx, w,
                        out.begin() + static_cast<size_t>(j) * w);
        return out;
    }
    // The source columns that fold into each destination column are the same on every row.
    std::vector<int> left(static_cast<size_t>(w)), right(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        left[i] = sx + static_cast<int>(static_cast<long long>(i) * sw / w);
        right[i] = std::max(left[i] + 1, sx + static_cast<int>(static_cast<long long>(i + 1) * sw / w));
    }
    for (int j = 0; j < h; ++j) {
        int y0 = sy + static_cast<int>(static_cast<long long>(j) * sh / h);
        int y1 = std::max(y0 + 1, sy + static_cast<int>(static_cast<long long>(j + 1) * sh / h));
        for (int i = 0; i < w; ++i)
            out[static_cast<size_t>(j) * w + i] = fold(src, left[i], right[i], y0, y1, mode);
    }
    return out;
}

} // namespace

PixelBlock read_block(Dc* src, Dc* dst, int x, int y, int w, int h) {
    PixelBlock out;
    out.width = w;
    out.height = h;
    out.px.assign(static_cast<size_t>(w) * h, kSet);
    ImagePixels s(dc_surface(src));
    if (!s.data) return out;
    bool src_mono = dc_mono(src), dst_mono = dc_mono(dst);
    uint32_t fg = to_pixel(dst->s.text), bk = to_pixel(dst->s.bk), src_bk = to_pixel(src->s.bk);
    // The columns of the block that lie on the source.
    const int i0 = std::max(0, -x), i1 = std::min(w, s.width - x);
    for (int j = 0; j < h; ++j) {
        int yy = y + j;
        if (yy < 0 || yy >= s.height) continue;
        const uint32_t* row = s.row(yy);
        uint32_t* to = out.px.data() + static_cast<size_t>(j) * w;
        // A monochrome source takes the destination's text colour for black and its background colour for
        // white; a colour source going to a monochrome target is white where it has the source's background
        // colour and black elsewhere.
        if (src_mono && !dst_mono) {
            for (int i = i0; i < i1; ++i)
                to[i] = kSet | ((row[x + i] & 0xFFFFFF) ? bk : fg);
        } else if (!src_mono && dst_mono) {
            for (int i = i0; i < i1; ++i)
                to[i] = kSet | ((row[x + i] & 0xFFFFFF) == src_bk ? 0xFFFFFF : 0);
        } else {
            for (int i = i0; i < i1; ++i)
                to[i] = kSet | (row[x + i] & 0xFFFFFF);
        }
    }
    return out;
}

BOOL transfer(Dc* d, int x, int y, int w, int h, const PixelBlock& src, int sx, int sy, int sw, int sh,
              DWORD rop) {
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (w == 0 || h == 0 || sw == 0 || sh == 0) return TRUE;
    // Negative extents mirror the picture.
    bool flip_x = (w < 0) != (sw < 0), flip_y = (h < 0) != (sh < 0);
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    if (sw < 0) sx += sw, sw = -sw;
    if (sh < 0) sy += sh, sh = -sh;
    // A whole block at its own size is read where it is (the usual copy of a bitmap or a part of the screen).
    const bool whole =
        sx == 0 && sy == 0 && sw == src.width && sh == src.height && unscaled(src, 0, 0, sw, sh, w, h);
    std::vector<uint32_t> scaled;
    if (!whole) scaled = scale(src, sx, sy, sw, sh, w, h, d->s.stretch_mode);
    const std::vector<uint32_t>& pixels = whole ? src.px : scaled;
    if (dc_vector(d)) return vector_image(d, RECT{x, y, x + w, y + h}, pixels, w, h, flip_x, flip_y, code);
    ImagePixels t(dc_surface(d));
    if (!t.data) return FALSE;
    bool mono = dc_mono(d);
    BrushSampler pattern;
    bool has_pattern = uses_pattern(code) && make_sampler(d, d->s.brush, &pattern);
    // The source copied as it is, the usual transfer.
    const bool plain_copy = code == (SRCCOPY >> 16) && !has_pattern && !mono;
    cairo_region_t* clip = dc_effective_clip(d);
    cairo_rectangle_int_t want{x, y, w, h};
    cairo_region_intersect_rectangle(clip, &want);
    for (int k = 0; k < cairo_region_num_rectangles(clip); ++k) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(clip, k, &r);
        int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.width, t.width);
        int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.height, t.height);
        for (int yy = y0; yy < y1; ++yy) {
            uint32_t* row = t.row(yy);
            int j = flip_y ? h - 1 - (yy - y) : yy - y;
            if (plain_copy && !flip_x) {
                // Written as a choice rather than a condition, so that the row is copied a vector at a time.
                const uint32_t* from = pixels.data() + static_cast<size_t>(j) * w;
                for (int xx = x0; xx < x1; ++xx)
                    row[xx] = (from[xx - x] & kSet) ? from[xx - x] & 0xFFFFFF : row[xx];
                continue;
            }
            for (int xx = x0; xx < x1; ++xx) {
                int i = flip_x ? w - 1 - (xx - x) : xx - x;
                uint32_t s = pixels[static_cast<size_t>(j) * w + i];
                if (!(s & kSet)) continue;
                uint32_t p = 0;
                if (has_pattern && !pattern.sample(xx, yy, &p)) p = row[xx] & 0xFFFFFF;
                uint32_t v =
                    code == (SRCCOPY >> 16) ? s & 0xFFFFFF : rop3(p, s & 0xFFFFFF, row[xx] & 0xFFFFFF, code);
                row[xx] = mono ? mono_pixel(v) : v;
            }
        }
        if (x1 > x0 && y1 > y0) mark_dirty(d, RECT{x0, y0, x1, y1});
    }
    cairo_region_destroy(clip);
    cairo_surface_mark_dirty(dc_surface(d));
    return TRUE;
}

} // namespace gdi

using namespace gdi;

BOOL BitBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop) {
    return StretchBlt(hdest, x, y, width, height, hsrc, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC hdest, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int swidth,
                int sheight, DWORD rop) {
    Dc* d = gdi::dc(hdest);
    if (!d) return FALSE;
    BYTE code = static_cast<BYTE>((rop >> 16) & 0xFF);
    if (!uses_source(code)) return PatBlt(hdest, x, y, width, height, rop);
    Dc* s = gdi::dc(hsrc);
    // A printed page cannot be read back.
    if (!s || dc_vector(s)) return FALSE;
    RECT dr = to_surface_rect(d, x, y, x + width, y + height);
    RECT sr = to_surface_rect(s, sx, sy, sx + swidth, sy + sheight);
    int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    int bx = std::min(sr.left, sr.right), by = std::min(sr.top, sr.bottom);
    PixelBlock block = read_block(s, d, bx, by, std::abs(sw), std::abs(sh));
    return transfer(d, dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top, block, sr.left - bx,
                    sr.top - by, sw, sh, rop);
}
