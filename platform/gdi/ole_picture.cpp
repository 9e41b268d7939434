// The picture loader: a stream over a global block, the loader that recognises a picture's format by its
// first bytes and screens what its header claims before a decoder sets memory aside for it, the decoding
// (bitmaps here, the other formats through the picture decoders' library, metafiles in metafile_picture.cpp)
// and the picture object that draws the decoded image.
#include "platform/gdi/ole_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/byte_order.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_impl.h"
#include "platform/gdi/picture_decoders.h"
#include "platform/gdi/pixbuf_library.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

namespace {

class HGlobalStream : public IStream {
public:
    HGlobalStream(HGLOBAL mem, bool owns) : mem_(mem), owns_(owns) {}
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
        if (read) *read = 0;
        if (!buffer && count) return E_POINTER;
        size_t size = GlobalSize(mem_);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(mem_));
        if (!p) return E_FAIL;
        size_t n = pos_ < size ? std::min<size_t>(count, size - pos_) : 0;
        std::memcpy(buffer, p + pos_, n);
        GlobalUnlock(mem_);
        pos_ += n;
        if (read) *read = static_cast<ULONG>(n);
        return S_OK;
    }

private:
    ~HGlobalStream() override {
        if (owns_) GlobalFree(mem_);
    }
    HGLOBAL mem_;
    bool owns_;
    size_t pos_ = 0;
    ULONG refs_ = 1;
};

constexpr LONG kHimetricPerInch = 2540, kPixelsPerInch = 96;

class Picture : public IPicture {
public:
    explicit Picture(cairo_surface_t* image) : image_(image) {
        width_ = cairo_image_surface_get_width(image);
        height_ = cairo_image_surface_get_height(image);
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT get_Width(OLE_XSIZE_HIMETRIC* w) override {
        if (!w) return E_POINTER;
        *w = MulDiv(width_, kHimetricPerInch, kPixelsPerInch);
        return S_OK;
    }
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* h) override {
        if (!h) return E_POINTER;
        *h = MulDiv(height_, kHimetricPerInch, kPixelsPerInch);
        return S_OK;
    }
    HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC x_src,
                   OLE_YPOS_HIMETRIC y_src, OLE_XSIZE_HIMETRIC cx_src, OLE_YSIZE_HIMETRIC cy_src,
                   LPCRECT) override {
        gdi::Dc* d = gdi::dc(hdc);
        if (!d) return E_INVALIDARG;
        double hw = MulDiv(width_, kHimetricPerInch, kPixelsPerInch);
        double hh = MulDiv(height_, kHimetricPerInch, kPixelsPerInch);
        if (hw <= 0 || hh <= 0) return E_FAIL;
        // HIMETRIC y runs upward from the bottom of the picture; pixel rows run downward from its top.
        const double px_w = width_, px_h = height_;
        double sx = x_src * px_w / hw, sw = cx_src * px_w / hw;
        double sy = (hh - y_src) * px_h / hh, sh = -double(cy_src) * px_h / hh;
        RECT dest = gdi::to_surface_rect(d, x, y, x + cx, y + cy);
        return gdi::draw_image(d, dest, image_, sx, sy, sw, sh) ? S_OK : E_FAIL;
    }

private:
    ~Picture() override { cairo_surface_destroy(image_); }
    cairo_surface_t* image_;
    int width_ = 0, height_ = 0;
    ULONG refs_ = 1;
};

} // namespace

cairo_surface_t* new_image(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

bool size_allowed(long w, long h) {
    return w > 0 && h > 0 && w <= kDibMaxSide && h <= kDibMaxSide &&
           static_cast<size_t>(w) * static_cast<size_t>(h) <= kDibMaxPixels;
}

namespace {

cairo_surface_t* image_of_bmp(const BYTE* bytes, size_t size) {
    DibImage dib;
    if (bmp_decode_file(bytes, size, &dib) != DibStatus::Ok) return nullptr;
    cairo_surface_t* s = new_image(dib.width, dib.height);
    if (!s) return nullptr;
    gdi::ImagePixels px(s);
    // Bitmaps are opaque; pixels a run-length bitmap skips are black.
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            px.row(y)[x] = 0xFF000000u | (dib.pixels[static_cast<size_t>(y) * dib.width + x] & 0xFFFFFF);
    cairo_surface_mark_dirty(s);
    return s;
}

// The gdk-pixbuf loader that reads these bytes, by their first bytes; null for formats this loader does not
// read.
const char* pixbuf_type(const BYTE* b, size_t n) {
    auto starts = [&](const char* magic, size_t len) { return n >= len && std::memcmp(b, magic, len) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) return "jpeg";
    if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "gif";
    if (starts("\x89PNG\r\n\x1A\n", 8)) return "png";
    if (starts("\0\0\1\0", 4)) return "ico";
    // A Windows metafile, placeable (with its bounding box) or plain, read where the system has the loader.
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\1\0\x09\0", 4) || starts("\2\0\x09\0", 4)) return "wmf";
    return nullptr;
}

long be16(const BYTE* p) {
    return read_be16(p);
}
long be32(const BYTE* p) {
    return static_cast<long>(read_be32(p));
}

// An icon file's directory gives where each image lies; the image is a PNG or a bitmap whose header doubles
// the height (colour rows, then mask rows). An entry reaching past the end of the bytes is damage (the
// decoder would set memory aside for all it claims), and so is an image claiming more pixels than a bitmap
// may have.
bool icon_sizes_allowed(const BYTE* b, size_t n) {
    if (n < 6) return true; // too short to be read at all
    const size_t count = static_cast<size_t>(read_le16(b + 4));
    if (6 + 16 * count > n) return false;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* entry = b + 6 + 16 * i;
        const size_t size = read_le32(entry + 8), at = read_le32(entry + 12);
        if (at > n || size > n - at) return false;
        const BYTE* image = b + at;
        if (size >= 24 && std::memcmp(image, "\x89PNG\r\n\x1A\n", 8) == 0) {
            if (!size_allowed(be32(image + 16), be32(image + 20))) return false;
        } else if (size >= 12) {
            const long width = static_cast<int32_t>(read_le32(image + 4));
            const long height = static_cast<int32_t>(read_le32(image + 8));
            if (!size_allowed(std::labs(width), std::max(1L, std::labs(height) / 2))) return false;
            // A colour table must lie within the image's own bytes.
            if (size >= 36) {
                const size_t header = std::min<size_t>(read_le32(image), size);
                if (read_le32(image + 32) > (size - header) / 4) return false;
            }
        }
    }
    return true;
}

// The most pixels a losslessly compressed picture of n bytes can hold, by the most each byte of its coding
// can stand for: a GIF's codes are at least 2 bits and each gives at most 4,096 pixels (the longest string of
// its 12-bit table); a PNG's deflate gives at most 1,032 bytes a byte of input, 8 pixels a byte at one bit a
// pixel. A header claiming more than its bytes can fill is refused before a decoder sets aside the picture's
// buffers for it. (A JPEG has no such bound: arithmetic coding spends less than a bit on an empty block.)
constexpr size_t kGifPixelsPerByte = 4 * 4096, kPngPixelsPerByte = 8 * 1032;

bool pixels_fit_bytes(long w, long h, size_t n, size_t pixels_per_byte) {
    return size_allowed(w, h) && static_cast<size_t>(w) * static_cast<size_t>(h) / pixels_per_byte <= n;
}

// The size a picture's header claims, read before the picture is handed to its decoder, so that a few bytes
// claiming an enormous picture are refused before memory is set aside for it. True when no claim is too
// large.
bool claimed_size_allowed(const char* type, const BYTE* b, size_t n) {
    if (std::strcmp(type, "png") == 0)
        return n >= 24 && pixels_fit_bytes(be32(b + 16), be32(b + 20), n, kPngPixelsPerByte);
    if (std::strcmp(type, "gif") == 0)
        return n >= 10 && pixels_fit_bytes(read_le16(b + 6), read_le16(b + 8), n, kGifPixelsPerByte);
    if (std::strcmp(type, "jpeg") == 0) {
        // The frame header (a start-of-frame marker other than C4, C8 and CC) holds the height and width.
        size_t pos = 2;
        while (pos + 4 <= n && b[pos] == 0xFF) {
            BYTE m = b[pos + 1];
            if (m == 0xFF) {
                ++pos;
                continue;
            }
            if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
                pos += 2;
                continue;
            }
            bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (frame) return pos + 9 <= n && size_allowed(be16(b + pos + 7), be16(b + pos + 5));
            pos += 2 + static_cast<size_t>(be16(b + pos + 2));
        }
    }
    if (std::strcmp(type, "ico") == 0) return icon_sizes_allowed(b, n);
    if (std::strcmp(type, "wmf") == 0) return metafile_header_allowed(b, n);
    return true;
}

// What a decoder is held to as it says the size it decodes to: a picture with more pixels than a bitmap may
// have is refused, and a picture of no size of its own (a metafile, which the decoder asks about with -1) is
// drawn at the size its header gives.
struct DecodeLimits {
    bool tooLarge = false;
    int width = 0;
    int height = 0;
};

void limit_size(GdkPixbufLoader* loader, int w, int h, gpointer data) {
    auto* limits = static_cast<DecodeLimits*>(data);
    if (w <= 0 && h <= 0 && limits->width > 0 && limits->height > 0) {
        pixbuf_library()->gdk_pixbuf_loader_set_size(loader, limits->width, limits->height);
    } else if ((w > 0 || h > 0) && !size_allowed(w, h)) {
        limits->tooLarge = true;
        pixbuf_library()->gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

} // namespace

cairo_surface_t* decode_with_pixbuf(const char* type, const BYTE* bytes, size_t size) {
    const PixbufLibrary* lib = pixbuf_library();
    if (!lib) return nullptr;
    GError* err = nullptr;
    GdkPixbufLoader* loader = lib->gdk_pixbuf_loader_new_with_type(type, &err);
    if (!loader) {
        if (err) lib->g_error_free(err);
        return nullptr;
    }
    DecodeLimits limits;
    metafile_size(bytes, size, &limits.width, &limits.height);
    lib->g_signal_connect_data(loader, "size-prepared", G_CALLBACK(limit_size), &limits, nullptr,
                               GConnectFlags(0));
    bool ok = lib->gdk_pixbuf_loader_write(loader, bytes, size, &err);
    if (err) lib->g_clear_error(&err);
    ok = lib->gdk_pixbuf_loader_close(loader, &err) && ok;
    if (err) lib->g_clear_error(&err);
    // An animation gives its first frame.
    GdkPixbuf* pb = ok && !limits.tooLarge ? lib->gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    cairo_surface_t* s = nullptr;
    if (pb && lib->gdk_pixbuf_get_bits_per_sample(pb) == 8 &&
        lib->gdk_pixbuf_get_colorspace(pb) == GDK_COLORSPACE_RGB) {
        int w = lib->gdk_pixbuf_get_width(pb), h = lib->gdk_pixbuf_get_height(pb),
            n = lib->gdk_pixbuf_get_n_channels(pb);
        int stride = lib->gdk_pixbuf_get_rowstride(pb);
        bool alpha = lib->gdk_pixbuf_get_has_alpha(pb);
        const guchar* data = lib->gdk_pixbuf_read_pixels(pb);
        s = (n >= 3 && n <= 4) ? new_image(w, h) : nullptr;
        if (s) {
            gdi::ImagePixels px(s);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const guchar* p = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * n;
                    uint32_t a = alpha ? p[3] : 255;
                    px.row(y)[x] =
                        (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
                }
            cairo_surface_mark_dirty(s);
        }
    }
    lib->g_object_unref(loader);
    return s;
}

bool metafile_loader_present() {
    static GdkPixbufLoader* const kept = [] {
        const PixbufLibrary* lib = pixbuf_library();
        if (!lib) return static_cast<GdkPixbufLoader*>(nullptr);
        GError* err = nullptr;
        GdkPixbufLoader* loader = lib->gdk_pixbuf_loader_new_with_type("wmf", &err);
        if (err) lib->g_error_free(err);
        return loader;
    }();
    return kept != nullptr;
}

namespace {

cairo_surface_t* image_of_pixbuf(const char* type, const BYTE* bytes, size_t size) {
    if (!claimed_size_allowed(type, bytes, size)) return nullptr;
    if (std::strcmp(type, "wmf") == 0) return image_of_metafile(bytes, size);
    return decode_with_pixbuf(type, bytes, size);
}

} // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL mem, BOOL delete_on_release, IStream** stream) {
    if (!stream) return E_POINTER;
    *stream = nullptr;
    if (!mem || !GlobalLock(mem)) return E_INVALIDARG;
    GlobalUnlock(mem);
    *stream = new HGlobalStream(mem, delete_on_release != FALSE);
    return S_OK;
}

HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL, REFIID riid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(riid == IID_IPicture) && !(riid == IID_IUnknown)) return E_NOINTERFACE;
    if (!stream) return E_POINTER;
    std::string bytes;
    char chunk[65536];
    size_t want = size > 0 ? static_cast<size_t>(size) : SIZE_MAX;
    while (bytes.size() < want) {
        ULONG got = 0;
        ULONG ask = static_cast<ULONG>(std::min<size_t>(sizeof chunk, want - bytes.size()));
        if (FAILED(stream->Read(chunk, ask, &got)) || got == 0) break;
        bytes.append(chunk, got);
    }
    const BYTE* b = reinterpret_cast<const BYTE*>(bytes.data());
    cairo_surface_t* image = nullptr;
    if (bytes.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        image = image_of_bmp(b, bytes.size());
    else if (const char* type = pixbuf_type(b, bytes.size()))
        image = image_of_pixbuf(type, b, bytes.size());
    if (!image) return CTL_E_INVALIDPICTURE;
    *out = static_cast<IPicture*>(new Picture(image));
    return S_OK;
}
