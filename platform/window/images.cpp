/*
 * Provides the icons and bitmaps that windows draw with. A system icon is nothing but its number:
 * LoadIcon checks the range and returns the number as the handle, and DrawIcon paints the picture
 * with GDI calls each time, so nothing is stored or freed. Bitmaps take a longer path: the bytes
 * of a resource or a BMP file are decoded into a DibImage, which LoadImage may stretch, and that
 * image becomes a GDI bitmap. Bytes that cannot be decoded give null with ERROR_INVALID_DATA as
 * the last error.
 */
#include "platform/window/images.h"

#include <cstdlib>
#include <vector>

#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/gdi/dib.h"
#include "platform/resources/resources.h"
#include "platform/window/desktop.h"

#include <sys/stat.h>

namespace {

// The system icons are the numbers 32512 to 32517; their handles are those numbers, which no heap pointer is.
constexpr UINT_PTR kFirstIcon = 32512, k_last_icon = 32517;

// Turns a resource name into its number, or -1 when it has none. MAKEINTRESOURCE(32513) and
// "#32513" both give 32513; "#", "#12x" and "ERROR" give -1. The IS_INTRESOURCE test must come
// before name[0] is read, because such a name is a number and not an address.
long number_of(LPCSTR name) {
    if (!name) return -1;
    if (IS_INTRESOURCE(name)) return static_cast<long>(reinterpret_cast<UINT_PTR>(name));
    if (name[0] != '#') return -1;
    char* end = nullptr;
    long v = std::strtol(name + 1, &end, 10);
    return (*end == 0 && end != name + 1) ? v : -1;
}

// Hands the caller four objects to deal with: the old pen and brush must be selected back before
// the new ones are deleted, as GDI does not delete an object properly while a DC holds it.
// DrawIcon does this at its end.
void shape_pen_brush(HDC dc, COLORREF edge, COLORREF fill, HGDIOBJ* old_pen, HGDIOBJ* old_brush, HPEN* pen,
                     HBRUSH* brush) {
    *pen = CreatePen(PS_SOLID, 1, edge);
    *brush = CreateSolidBrush(fill);
    *old_pen = SelectObject(dc, *pen);
    *old_brush = SelectObject(dc, *brush);
}

// Centres the text in the 32 x 32 square at (x, y) and leaves the DC as it was. The negative
// height asks for the size of the characters themselves, without the internal leading.
void symbol(HDC dc, int x, int y, const char* text, COLORREF colour, int height) {
    HFONT f = CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc, f);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(dc, colour);
    RECT r{x, y, x + 32, y + 32};
    DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
    DeleteObject(f);
}

} // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (instance) return nullptr;
    long n = number_of(name);
    // Compared as signed numbers, so that the -1 of number_of falls below the range.
    if (n < static_cast<long>(kFirstIcon) || n > static_cast<long>(k_last_icon)) return nullptr;
    return reinterpret_cast<HICON>(static_cast<UINT_PTR>(n));
}

BOOL DestroyIcon(HICON) {
    return TRUE;
}

// Tries the handle as a stock cursor first and then as a system icon number. Any other handle, or
// a null DC, draws nothing and returns FALSE.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    std::vector<uint32_t> cursor;
    if (dc && cursor_image(icon, &cursor, nullptr)) {
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i) {
                uint32_t p = cursor[j * 32 + i];
                // Alpha works as a switch, not a blend: a pixel is set if its alpha is not 0. The
                // channels are repacked because COLORREF keeps red in the low byte: 0xFFFF8000
                // becomes RGB(255, 128, 0).
                if (p >> 24) SetPixelV(dc, x + i, y + j, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
            }
        return TRUE;
    }
    UINT_PTR n = reinterpret_cast<UINT_PTR>(icon);
    if (n < kFirstIcon || n > k_last_icon || !dc) return FALSE;
    HGDIOBJ old_pen, old_brush;
    HPEN pen;
    HBRUSH brush;
    switch (n) {
    case 32513: // error: a red disc with a white cross
        shape_pen_brush(dc, RGB(128, 0, 0), RGB(255, 0, 0), &old_pen, &old_brush, &pen, &brush);
        Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
        symbol(dc, x, y, "X", RGB(255, 255, 255), 20);
        break;
    case 32514: // question: a white disc with a blue question mark
        shape_pen_brush(dc, RGB(0, 0, 0), RGB(255, 255, 255), &old_pen, &old_brush, &pen, &brush);
        Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
        symbol(dc, x, y, "?", RGB(0, 0, 255), 22);
        break;
    case 32515: { // warning: a yellow triangle with a black exclamation mark
        shape_pen_brush(dc, RGB(0, 0, 0), RGB(255, 255, 0), &old_pen, &old_brush, &pen, &brush);
        POINT tri[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
        Polygon(dc, tri, 3);
        // Set 3 pixels lower than the centre of the square, where the triangle is wide enough to
        // hold the mark.
        symbol(dc, x, y + 3, "!", RGB(0, 0, 0), 20);
        break;
    }
    case 32516: // information: a white disc with a blue letter i
        shape_pen_brush(dc, RGB(0, 0, 0), RGB(255, 255, 255), &old_pen, &old_brush, &pen, &brush);
        Ellipse(dc, x + 1, y + 1, x + 31, y + 31);
        symbol(dc, x, y, "i", RGB(0, 0, 255), 22);
        break;
    // The range test above leaves 32512 and 32517 for this case, so both show the same picture.
    default: // application: a window with a blue title bar
        shape_pen_brush(dc, RGB(0, 0, 0), RGB(255, 255, 255), &old_pen, &old_brush, &pen, &brush);
        Rectangle(dc, x + 2, y + 4, x + 30, y + 28);
        {
            // Lies just inside the outline. Right and bottom edges are exclusive, so the bar fills
            // columns x + 3 to x + 28, between the border lines at x + 2 and x + 29.
            RECT bar{x + 3, y + 5, x + 29, y + 10};
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
            FillRect(dc, &bar, blue);
            DeleteObject(blue);
        }
        break;
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    return TRUE;
}

HBITMAP bitmap_from_dib(const BYTE* dib, size_t size) {
    DibImage image;
    if (dib_decode_packed(dib, size, &image) != DibStatus::Ok) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // The two flags ask for neither a DIB section nor a monochrome bitmap, which leaves a colour
    // bitmap.
    return bitmap_from_dib_image(image, false, false);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    HMODULE m = static_cast<HMODULE>(instance);
    HRSRC r = FindResource(m, name, RT_BITMAP);
    if (!r) return nullptr;
    // The bytes belong to the loaded module and are decoded in place, so there is nothing to free.
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
    return bitmap_from_dib(p, SizeofResource(m, r));
}

namespace {

// The largest BMP file read: the largest bitmap at 32 bits a pixel, with room for its headers.
constexpr off_t kMaxBmpFile = static_cast<off_t>(kDibMaxPixels) * 4 + 4096;

// On failure the last error is set and the result is false. A null name is treated as an empty
// one, and anything but a regular file, such as a directory, counts as not found.
bool read_bmp_file(LPCSTR name, DibImage* image) {
    std::string path = map_path(name ? name : "");
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    std::string bytes;
    // Checked before reading, so that an oversized file is turned away without being loaded into
    // memory.
    if (st.st_size > kMaxBmpFile) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (int err = read_whole_file(path, &bytes)) {
        SetLastError(error_from_errno(err));
        return false;
    }
    if (bmp_decode_file(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), image) != DibStatus::Ok) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

// The picture stretched to w x h, one source pixel for each.
void resize(DibImage* image, int w, int h) {
    if ((w == image->width && h == image->height) || w <= 0 || h <= 0) return;
    // Each target pixel takes the source pixel at x * old width / new width, rounded down. From 4
    // columns to 2 it picks 0 and 2; from 2 to 4 it picks 0, 0, 1, 1. The products are computed in
    // long long so that they do not overflow an int.
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * w + x] =
                image->pixels[static_cast<size_t>(y * static_cast<long long>(image->height) / h) *
                                  image->width +
                              static_cast<size_t>(x * static_cast<long long>(image->width) / w)];
    // The pixels, the image size and the size in its format have to change together, since the
    // pixel index is worked out from the width.
    image->pixels = std::move(out);
    image->width = w;
    image->height = h;
    image->format.width = w;
    image->format.height = h;
}

} // namespace

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
    if (type == IMAGE_ICON) return LoadIcon(instance, name);
    if (type == IMAGE_CURSOR) return LoadCursor(instance, name);
    // Negative sizes are refused before the casts to size_t, which would turn them into huge
    // numbers. Zero passes, as it means that the side keeps the picture's own size.
    if (type != IMAGE_BITMAP || width < 0 || height < 0 || width > kDibMaxSide || height > kDibMaxSide ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kDibMaxPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibImage image;
    if (flags & LR_LOADFROMFILE) {
        if (!read_bmp_file(name, &image)) return nullptr;
    } else {
        HMODULE m = static_cast<HMODULE>(instance);
        HRSRC r = FindResource(m, name, RT_BITMAP);
        if (!r) return nullptr;
        const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(m, r)));
        // Decoded here and not through bitmap_from_dib, because the stretching has to happen
        // between decoding and making the bitmap.
        if (dib_decode_packed(p, SizeofResource(m, r), &image) != DibStatus::Ok) {
            SetLastError(ERROR_INVALID_DATA);
            return nullptr;
        }
    }
    // Each side is settled on its own, without keeping the proportions: a 64 x 32 picture asked
    // for at width 128 and height 0 becomes 128 x 32.
    resize(&image, width ? width : image.width, height ? height : image.height);
    return bitmap_from_dib_image(image, (flags & LR_CREATEDIBSECTION) != 0, (flags & LR_MONOCHROME) != 0);
}
