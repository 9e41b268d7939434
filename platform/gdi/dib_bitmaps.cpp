// The drawing functions that take a DIB's header and bits: bitmaps made from them, DIB sections, bitmaps read
// back as bits, and bits copied or stretched onto a context.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/base/byte_order.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_impl.h"

using namespace gdi;

namespace {

constexpr uint32_t kSet = 0xFF000000;

BOOL fail() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// The header and colour table at `info`; colour tables of palette indexes are looked up in the context's
// palette.
bool read_info(Dc* d, const void* info, UINT usage, DibFormat* f, std::vector<uint32_t>* table) {
    if (!info || usage > DIB_PAL_COLORS) return false;
    const BYTE* p = static_cast<const BYTE*>(info);
    DibTable kind = usage == DIB_PAL_COLORS ? DibTable::PaletteIndexes : DibTable::Rgb;
    if (dib_read_format(p, global_bytes_after(p), f, kind) != DibStatus::Ok) return false;
    if (kind == DibTable::Rgb) {
        *table = dib_colour_table(*f, p);
    } else {
        table->clear();
        for (DWORD i = 0; i < f->colours; ++i) {
            const BYTE* e = p + f->table_offset + 2 * i;
            table->push_back(to_pixel(palette_colour(d, read_le16(e))));
        }
    }
    return true;
}

// How many bytes of bits may be read: up to the end of the global block they lie in, or, outside any block,
// what the header says they hold.
size_t bits_bound(const void* bits, const DibFormat& f, int lines) {
    size_t known = global_bytes_after(bits);
    if (known != SIZE_MAX) return known;
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) return f.size_image ? f.size_image : SIZE_MAX;
    return f.stride * static_cast<size_t>(std::min(lines, f.height));
}

// Decodes the bits into a block as big as the whole DIB, top row first.
bool decode(Dc* d, const void* bits, const BITMAPINFO* info, UINT usage, int first, int lines,
            PixelBlock* out, DibFormat* format = nullptr) {
    DibFormat f;
    std::vector<uint32_t> table;
    if (!read_info(d, info, usage, &f, &table) || !bits) return false;
    if (dib_decode(f, table, static_cast<const BYTE*>(bits), bits_bound(bits, f, lines), first, lines,
                   &out->px) != DibStatus::Ok)
        return false;
    out->width = f.width;
    out->height = f.height;
    if (format) *format = f;
    return true;
}

// Writes the set pixels of `pixels` (rows of `pixels_width`, top row first) into a bitmap.
void put_pixels(Bitmap* b, const std::vector<uint32_t>& pixels, int pixels_width, int pixels_height) {
    ImagePixels px(bitmap_surface(b));
    const int width = std::min(b->width, pixels_width);
    for (int y = 0; y < std::min(b->height, pixels_height); ++y) {
        uint32_t* to = px.row(y);
        const uint32_t* from = pixels.data() + static_cast<size_t>(y) * pixels_width;
        if (b->mono) {
            for (int x = 0; x < width; ++x)
                if (from[x] & kSet) to[x] = mono_pixel(from[x] & 0xFFFFFF);
            continue;
        }
        // Written as a choice rather than a condition, so that the row is copied a vector at a time.
        for (int x = 0; x < width; ++x)
            to[x] = (from[x] & kSet) ? from[x] & 0xFFFFFF : to[x];
    }
    cairo_surface_mark_dirty(b->surface);
    bitmap_rows_changed(b, 0, b->height);
}

void put_pixels(Bitmap* b, const PixelBlock& block) {
    put_pixels(b, block.px, block.width, block.height);
}

// The colours a bitmap without a table of its own is read back with: black and white, the 16 colours of the
// standard palette, or for 8 bits those 16 followed by a 6 x 6 x 6 colour cube and greys.
std::vector<uint32_t> standard_table(int bits) {
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<uint32_t> t;
    if (bits == 1) return {0x000000, 0xFFFFFF};
    t.assign(vga, vga + 16);
    if (bits == 4) return t;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                t.push_back(static_cast<uint32_t>((r * 51) << 16 | (g * 51) << 8 | b * 51));
    for (int i = 0; t.size() < 256; ++i)
        t.push_back(static_cast<uint32_t>(0x0A0A0A * (i + 1)) & 0xFFFFFF);
    return t;
}

std::vector<uint32_t> readback_table(Bitmap* b, int bits) {
    if (b->dib && b->dib->format.bits == bits && !b->dib->table.empty()) return b->dib->table;
    return standard_table(b->mono && bits == 1 ? 1 : bits);
}

} // namespace

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits,
                       const BITMAPINFO* info, UINT usage) {
    Dc* d = gdi::dc(hdc);
    if (hdc && !d) return nullptr;
    DibFormat size;
    if (!header || dib_read_format(reinterpret_cast<const BYTE*>(header), global_bytes_after(header), &size,
                                   DibTable::SizeOnly) != DibStatus::Ok) {
        fail();
        return nullptr;
    }
    PixelBlock block;
    if ((init & CBM_INIT) && !decode(d, bits, info, usage, 0, size.height, &block)) {
        fail();
        return nullptr;
    }
    bool mono = d && d->kind == DcKind::Memory && dc_mono(d);
    HBITMAP h = new_bitmap(size.width, size.height, mono);
    if (h && (init & CBM_INIT)) put_pixels(gdi::bitmap(h), block);
    return h;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    Dc* d = gdi::dc(hdc);
    if (bits) *bits = nullptr;
    DibFormat f;
    std::vector<uint32_t> table;
    if ((hdc && !d) || section || !read_info(d, info, usage, &f, &table) ||
        (f.compression != BI_RGB && f.compression != BI_BITFIELDS)) {
        fail();
        return nullptr;
    }
    HBITMAP h = new_bitmap(f.width, f.height, false);
    if (!h) return nullptr;
    Bitmap* b = gdi::bitmap(h);
    auto dib = std::make_unique<DibSection>();
    dib->bits = static_cast<BYTE*>(GlobalAlloc(GPTR, f.image_bytes()));
    if (!dib->bits) {
        DeleteObject(h);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    dib->format = f;
    dib->table = std::move(table);
    // Differing from the zeroed bits, so that the image is made from them (colour 0 of a table need not be
    // black).
    dib->synced.assign(f.image_bytes(), 0xFF);
    b->dib = std::move(dib);
    bitmap_surface(b);
    if (bits) *bits = b->dib->bits;
    return h;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    Dc* d = gdi::dc(hdc);
    Bitmap* b = gdi::bitmap(hbm);
    if (!d || !b || !info || usage > DIB_PAL_COLORS) return fail();
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return fail();
    if (!bits && h.biBitCount == 0) {
        // The bitmap's own size and depth.
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->dib ? b->dib->format.bits : b->mono ? 1 : 32);
        h.biCompression = b->dib ? b->dib->format.compression : BI_RGB;
        h.biSizeImage =
            static_cast<DWORD>(((static_cast<size_t>(b->width) * h.biBitCount + 31) / 32) * 4 * b->height);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return b->height;
    }
    // The caller's header gives the format; the bitmap gives the size (the sign of the height gives the row
    // order).
    h.biWidth = b->width;
    h.biHeight = h.biHeight < 0 ? -b->height : b->height;
    h.biPlanes = 1;
    DibFormat f;
    if (dib_read_format(reinterpret_cast<const BYTE*>(&h), SIZE_MAX, &f) != DibStatus::Ok ||
        (f.compression != BI_RGB && f.compression != BI_BITFIELDS))
        return fail();
    h.biSizeImage = static_cast<DWORD>(f.image_bytes());
    std::vector<uint32_t> table;
    if (f.bits <= 8) {
        table = readback_table(b, f.bits);
        table.resize(std::min<size_t>(table.size(), size_t{1} << f.bits));
        if (usage == DIB_RGB_COLORS && global_bytes_after(info) >= f.table_offset + 4 * table.size()) {
            RGBQUAD* q = info->bmiColors;
            for (size_t i = 0; i < table.size(); ++i)
                q[i] = RGBQUAD{static_cast<BYTE>(table[i] & 0xFF), static_cast<BYTE>((table[i] >> 8) & 0xFF),
                               static_cast<BYTE>(table[i] >> 16), 0};
        }
        h.biClrUsed = 0;
    }
    if (!bits) return b->height;
    if (start >= static_cast<UINT>(b->height)) return 0;
    int n = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(b->height) - start));
    if (global_bytes_after(bits) < f.stride * static_cast<size_t>(n)) return fail();
    // Scan lines are counted in the order they are stored; they are rows counted from the top or the bottom.
    int top = f.top_down ? static_cast<int>(start) : b->height - static_cast<int>(start) - n;
    ImagePixels px(bitmap_surface(b));
    std::vector<uint32_t> rows(static_cast<size_t>(b->width) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < b->width; ++x)
            rows[static_cast<size_t>(y) * b->width + x] = px.row(top + y)[x] & 0xFFFFFF;
    // Encode into a whole-image format of exactly these rows.
    DibFormat part = f;
    part.height = n;
    dib_encode(part, table, rows.data(), static_cast<BYTE*>(bits));
    return n;
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPCVOID bits, const BITMAPINFO* info,
              UINT usage) {
    Dc* d = gdi::dc(hdc);
    Bitmap* b = gdi::bitmap(hbm);
    if ((hdc && !d) || !b) return fail();
    PixelBlock block;
    if (!decode(d, bits, info, usage, static_cast<int>(start), static_cast<int>(lines), &block))
        return fail();
    put_pixels(b, block);
    return static_cast<int>(lines);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int x_src, int y_src, UINT start,
                      UINT lines, LPCVOID bits, const BITMAPINFO* info, UINT usage) {
    Dc* d = gdi::dc(hdc);
    if (!d) return fail();
    PixelBlock block;
    DibFormat f;
    if (!decode(d, bits, info, usage, static_cast<int>(start), static_cast<int>(lines), &block, &f))
        return fail();
    if (width > static_cast<DWORD>(kDibMaxSide) || height > static_cast<DWORD>(kDibMaxSide)) return fail();
    int w = static_cast<int>(width), h = static_cast<int>(height);
    // The source rectangle's top row in the block (rows of the block run top to bottom).
    int top = f.top_down ? y_src : f.height - y_src - h;
    POINT p = to_surface(d, x, y);
    transfer(d, p.x, p.y, w, h, block, x_src, top, w, h, SRCCOPY);
    return static_cast<int>(lines);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int x_src, int y_src, int src_width,
                  int src_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    Dc* d = gdi::dc(hdc);
    if (!d) return fail();
    PixelBlock block;
    DibFormat f;
    if (!decode(d, bits, info, usage, 0, kDibMaxSide, &block, &f)) return fail();
    int top = f.top_down ? y_src : f.height - y_src - src_height;
    RECT r = to_surface_rect(d, x, y, x + width, y + height);
    if (!transfer(d, r.left, r.top, r.right - r.left, r.bottom - r.top, block, x_src, top, src_width,
                  src_height, rop))
        return 0;
    return std::abs(src_height);
}

BOOL GdiFlush() {
    return TRUE;
}

HBITMAP bitmap_from_dib_image(const DibImage& image, bool dib_section, bool mono) {
    if (!dib_section) {
        HBITMAP h = new_bitmap(image.width, image.height, mono);
        if (h) put_pixels(gdi::bitmap(h), image.pixels, image.width, image.height);
        return h;
    }
    // The same depth, masks and colours, uncompressed.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 12 + 4 * image.table.size());
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = image.width;
    h.biHeight = image.format.top_down ? -image.height : image.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(image.format.bits);
    h.biCompression = image.format.compression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
    h.biClrUsed = static_cast<DWORD>(image.table.size());
    std::memcpy(info.data(), &h, sizeof h);
    size_t at = sizeof h;
    if (h.biCompression == BI_BITFIELDS) {
        std::memcpy(info.data() + at, image.format.masks, 12);
        at += 12;
    }
    for (uint32_t c : image.table) {
        RGBQUAD q{static_cast<BYTE>(c & 0xFF), static_cast<BYTE>((c >> 8) & 0xFF), static_cast<BYTE>(c >> 16),
                  0};
        std::memcpy(info.data() + at, &q, 4);
        at += 4;
    }
    HBITMAP bm = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                                  nullptr, nullptr, 0);
    if (bm) put_pixels(gdi::bitmap(bm), image.pixels, image.width, image.height);
    return bm;
}
