// Bitmaps: device-dependent colour and monochrome bitmaps held as images, and DIB sections, whose bits the
// program reaches directly and which are kept in step with their image.
#include <algorithm>
#include <cstring>

#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_impl.h"

namespace gdi {

// The bits go with the bitmap, so the bmBits pointer handed out by bitmap_get_object is invalid
// from then on.
DibSection::~DibSection() {
    if (bits) GlobalFree(bits);
}

Bitmap::~Bitmap() {
    if (surface) cairo_surface_destroy(surface);
}

ImagePixels::ImagePixels(cairo_surface_t* s) {
    if (!s) return;
    // cairo must finish pending drawing before the pixels are touched directly. Whoever writes
    // through this view marks the surface dirty afterwards. The stride is counted in pixels, not
    // bytes.
    cairo_surface_flush(s);
    data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    stride = cairo_image_surface_get_stride(s) / 4;
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
}

HBITMAP new_bitmap(int width, int height, bool mono) {
    if (width <= 0 || height <= 0 || width > kDibMaxSide || height > kDibMaxSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kDibMaxPixels) {
        // The sides are checked before the product, which is computed in size_t so that it does
        // not overflow an int.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->mono = mono;
    // Monochrome bitmaps use the same 32-bit pixels as colour ones; only the `mono` flag tells
    // them apart.
    b->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(b->surface) != CAIRO_STATUS_SUCCESS) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // New bitmaps are black, as on the platform: a new image comes with every byte of its pixels cleared
    // (they are allocated cleared), so it is not cleared a second time here.
    return add_object(std::move(b));
}

// Returns the image after bringing in what the program wrote to a DIB section's bits. `synced`
// holds the bits as they were when both sides last agreed, so any difference means a write, and
// the whole image is decoded again. Fetch the surface through here before drawing, not from the
// member.
cairo_surface_t* bitmap_surface(Bitmap* b) {
    DibSection* dib = b->dib.get();
    if (!dib) return b->surface;
    size_t n = dib->format.image_bytes();
    if (std::memcmp(dib->bits, dib->synced.data(), n) == 0) return b->surface;
    std::vector<uint32_t> pixels;
    dib_decode(dib->format, dib->table, dib->bits, n, 0, dib->format.height, &pixels);
    ImagePixels px(b->surface);
    for (int y = 0; y < b->height; ++y)
        for (int x = 0; x < b->width; ++x)
            px.row(y)[x] = pixels[static_cast<size_t>(y) * b->width + x] & 0xFFFFFF;
    cairo_surface_mark_dirty(b->surface);
    // Without this copy the next call would see the same difference and decode again.
    std::memcpy(dib->synced.data(), dib->bits, n);
    return b->surface;
}

// The opposite direction: after drawing on the image, rows top to bottom - 1 are encoded into the
// program's bits. Writes to those rows that bitmap_surface has not yet decoded are lost.
void bitmap_rows_changed(Bitmap* b, int top, int bottom) {
    DibSection* dib = b->dib.get();
    top = std::max(top, 0);
    bottom = std::min(bottom, b->height);
    if (!dib || top >= bottom) return;
    ImagePixels px(b->surface);
    std::vector<uint32_t> rows(static_cast<size_t>(b->width) * (bottom - top));
    for (int y = top; y < bottom; ++y)
        std::memcpy(&rows[static_cast<size_t>(y - top) * b->width], px.row(y),
                    4 * static_cast<size_t>(b->width));
    dib_encode_rows(dib->format, dib->table, rows.data(), top, bottom - top, dib->bits);
    // The stored rows of that range are one block, in either row order.
    int first = dib->format.top_down ? top : b->height - bottom;
    // With height 10 and rows 2 to 4 changed (top 2, bottom 5), a bottom-up section starts at
    // stored row 10 - 5 = 5; a stride of 12 gives offset 60 and length 36.
    size_t at = dib->format.stride * first, n = dib->format.stride * (bottom - top);
    // Only this range is marked as agreed, so program writes to other rows are still noticed by
    // bitmap_surface.
    std::memcpy(dib->synced.data() + at, dib->bits + at, n);
}

// Returns the number of bytes written, or 0 when the buffer is too small. A null `out` asks for
// the size and gets that of BITMAP, even for a DIB section, which fills a DIBSECTION only when the
// buffer has room for it.
int bitmap_get_object(Bitmap* b, int size, void* out) {
    BITMAP bm{};
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = b->mono ? 1 : 32;
    // Monochrome rows are padded to 16 bits: width 17 gives 4 bytes, against 68 for colour.
    bm.bmWidthBytes = b->mono ? ((b->width + 15) / 16) * 2 : b->width * 4;
    if (DibSection* dib = b->dib.get()) {
        bm.bmBitsPixel = static_cast<WORD>(dib->format.bits);
        bm.bmWidthBytes = static_cast<LONG>(dib->format.stride);
        bm.bmBits = dib->bits;
        if (out && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds{};
            ds.dsBm = bm;
            BITMAPINFOHEADER& h = ds.dsBmih;
            h.biSize = sizeof(BITMAPINFOHEADER);
            h.biWidth = b->width;
            // A negative height marks rows stored from the top down.
            h.biHeight = dib->format.top_down ? -b->height : b->height;
            h.biPlanes = 1;
            h.biBitCount = bm.bmBitsPixel;
            h.biCompression = dib->format.compression;
            h.biSizeImage = static_cast<DWORD>(dib->format.image_bytes());
            h.biClrUsed = dib->format.colours;
            for (int i = 0; i < 3; ++i)
                ds.dsBitfields[i] = dib->format.masks[i];
            std::memcpy(out, &ds, sizeof ds);
            return sizeof ds;
        }
    }
    if (!out) return sizeof(BITMAP);
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    std::memcpy(out, &bm, sizeof bm);
    return sizeof bm;
}

} // namespace gdi

using namespace gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    Dc* d = gdi::dc(hdc);
    if (!d) return nullptr;
    // A memory context holding a monochrome bitmap makes monochrome bitmaps.
    bool mono = d->kind == DcKind::Memory && dc_mono(d);
    return new_bitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, LPCVOID bits) {
    if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 24 && bits_per_pixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP h = new_bitmap(width, height, bits_per_pixel == 1);
    // Without initial bits the bitmap stays black.
    if (!h || !bits) return h;
    Bitmap* b = gdi::bitmap(h);
    ImagePixels px(b->surface);
    const unsigned char* src = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = px.row(y);
        if (bits_per_pixel == 1) {
            // The highest bit of a byte is its leftmost pixel: x = 9 is read from byte 1 with mask
            // 0x40.
            const unsigned char* s = src + y * (((width + 15) / 16) * 2);
            for (int x = 0; x < width; ++x)
                row[x] = (s[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
        } else if (bits_per_pixel == 32) {
            const uint32_t* s = reinterpret_cast<const uint32_t*>(src) + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = s[x] & 0xFFFFFF;
        } else {
            const unsigned char* s = src + y * (((width * 3) + 3) / 4 * 4);
            // Bytes come as blue, green, red: 0x10, 0x20, 0x30 make 0x302010.
            for (int x = 0; x < width; ++x)
                row[x] = (uint32_t(s[3 * x + 2]) << 16) | (uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
        }
    }
    // Tells cairo that the pixels were changed behind its back.
    cairo_surface_mark_dirty(b->surface);
    return h;
}

BOOL GetBitmapDimensionEx(HBITMAP hbm, LPSIZE size) {
    if (!gdi::bitmap(hbm) || !size) return FALSE;
    *size = SIZE{0, 0};
    return TRUE;
}
