#include "runtime/pictures/dib_helpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/messages/message_file.h"
#include "platform/base/byte_order.h"
#include "platform/base/global_memory.h"
#include "platform/framework/cfile.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/dib.h"

namespace {

constexpr size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);
// The largest DIB read: the largest bitmap at 32 bits a pixel, with room for its headers.
constexpr size_t kMaxDibBytes = kDibMaxPixels * 4 + 4096;

void report(const char* text) {
    CMessageFile().ShowRuntimeError(0, text);
}

// The format of a DIB's bytes when its header and colour table lie within them and, for uncompressed
// bits, the bits too (run-length bits are checked run by run as they are drawn).
bool sound_format(const BYTE* dib, size_t size, DibFormat* format) {
    if (dib_read_format(dib, size, format) != DibStatus::Ok) return false;
    if (format->compression == BI_RLE4 || format->compression == BI_RLE8) return format->bits_offset <= size;
    return format->bits_offset <= size && format->image_bytes() <= size - format->bits_offset;
}

// The format of a locked DIB, bounded by the global block that holds it.
bool locked_format(const BYTE* dib, DibFormat* format) {
    if (!dib) return false;
    const size_t size = global_bytes_after(dib);
    return size != SIZE_MAX && sound_format(dib, size, format);
}

// A zero-filled movable block holding the bytes; null when it cannot be had.
HGLOBAL block_of(const BYTE* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

// Locks a DIB for one use and unlocks it at the end.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL dib)
        : dib_(dib), bytes_(dib ? static_cast<const BYTE*>(GlobalLock(dib)) : nullptr) {}
    ~LockedDib() {
        if (bytes_) GlobalUnlock(dib_);
    }
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;
    const BYTE* Bytes() const { return bytes_; }

private:
    HGLOBAL dib_;
    const BYTE* bytes_;
};

// Copies the source rectangle unscaled, handing over only the scan lines it shows as a DIB of their own, so
// that the cost of a step through a large picture does not grow with the picture's height.
void DrawBand(HDC dc, const RECT& destination, const BYTE* dib, const DibFormat& format, const RECT& source) {
    // Scan lines are stored from the bottom row up, or from the top row down in a top-down DIB.
    const int wanted = format.top_down ? source.top : format.height - source.bottom;
    const int first = std::clamp(wanted, 0, format.height);
    const int last = std::clamp(wanted + int(source.bottom - source.top), first, format.height);
    const int lines = last - first;
    if (lines <= 0) return;
    std::vector<BYTE> band(dib, dib + format.bits_offset);
    if (format.header_size == sizeof(BITMAPCOREHEADER))
        write_le16(band.data() + 6, WORD(lines));
    else
        write_le32(band.data() + 8, DWORD(format.top_down ? -lines : lines));
    SetDIBitsToDevice(dc, destination.left, destination.top,
                      static_cast<DWORD>(std::max<LONG>(0, destination.right - destination.left)),
                      static_cast<DWORD>(std::max<LONG>(0, destination.bottom - destination.top)),
                      source.left, wanted - first, 0, static_cast<UINT>(lines),
                      dib + format.bits_offset + size_t(first) * format.stride,
                      reinterpret_cast<const BITMAPINFO*>(band.data()), DIB_RGB_COLORS);
}

} // namespace

HGLOBAL ReadDibFile(CFile& file) {
    const size_t length = file.GetLength();
    BYTE header[kFileHeaderBytes] = {};
    if (file.Read(header, kFileHeaderBytes) != kFileHeaderBytes || header[0] != 'B' || header[1] != 'M') {
        report("The BMP file does not have a valid header.  Cannot continue.");
        return nullptr;
    }
    const size_t size = length > kFileHeaderBytes ? length - kFileHeaderBytes : 0;
    if (size == 0 || size > kMaxDibBytes) {
        report(size == 0 ? "The BMP file does not have a valid header.  Cannot continue."
                         : "Unable to allocate memory for the bitmap file.  Cannot continue.");
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (!block) {
        report("Unable to allocate memory for the bitmap file.  Cannot continue.");
        return nullptr;
    }
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    const UINT got = file.Read(bytes, static_cast<UINT>(size));
    DibFormat format;
    const bool whole = got == size;
    const bool sound = whole && sound_format(bytes, size, &format);
    GlobalUnlock(block);
    if (!sound) {
        report(whole ? "The BMP file does not have a valid header.  Cannot continue."
                     : "Error in reading the bits of the bitmap file.  Cannot continue.");
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

HGLOBAL DibFromBmpImage(const BYTE* bytes, size_t size) {
    if (!bytes || size <= kFileHeaderBytes || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    DibFormat format;
    const BYTE* dib = bytes + kFileHeaderBytes;
    const size_t dibSize = size - kFileHeaderBytes;
    if (dibSize > kMaxDibBytes || !sound_format(dib, dibSize, &format)) return nullptr;
    return block_of(dib, dibSize);
}

LONG DibWidth(const BYTE* dib) {
    DibFormat format;
    return locked_format(dib, &format) ? format.width : 0;
}

LONG DibHeight(const BYTE* dib) {
    DibFormat format;
    return locked_format(dib, &format) ? format.height : 0;
}

WORD DibColorCount(const BYTE* dib) {
    DibFormat format;
    return locked_format(dib, &format) ? static_cast<WORD>(format.colours) : 0;
}

WORD DibPaletteBytes(const BYTE* dib) {
    DibFormat format;
    return locked_format(dib, &format) ? static_cast<WORD>(format.colours * format.entry_size) : 0;
}

const BYTE* DibBitsPointer(const BYTE* dib) {
    DibFormat format;
    return locked_format(dib, &format) ? dib + format.bits_offset : nullptr;
}

BOOL MakeDibPalette(HGLOBAL dib, CPalette& palette) {
    LockedDib locked(dib);
    DibFormat format;
    if (!locked_format(locked.Bytes(), &format) || format.colours == 0) return FALSE;
    const std::vector<uint32_t> table = dib_colour_table(format, locked.Bytes());
    std::vector<BYTE> logical(sizeof(LOGPALETTE) + table.size() * sizeof(PALETTEENTRY));
    auto* entries = reinterpret_cast<LOGPALETTE*>(logical.data());
    entries->palVersion = 0x300;
    entries->palNumEntries = static_cast<WORD>(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        entries->palPalEntry[i] =
            PALETTEENTRY{static_cast<BYTE>(table[i] >> 16), static_cast<BYTE>(table[i] >> 8),
                         static_cast<BYTE>(table[i]), 0};
    return palette.CreatePalette(entries);
}

void DrawDib(HDC dc, const RECT& destination, HGLOBAL dib, const RECT& source, CPalette* palette) {
    if (!dib) return;
    LockedDib locked(dib);
    DibFormat format;
    if (!locked_format(locked.Bytes(), &format)) return;
    HPALETTE previous = nullptr;
    if (palette && palette->GetSafeHandle()) {
        previous = SelectPalette(dc, *palette, FALSE);
        RealizePalette(dc);
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(locked.Bytes());
    const BYTE* bits = locked.Bytes() + format.bits_offset;
    const LONG width = destination.right - destination.left, height = destination.bottom - destination.top;
    const LONG sourceWidth = source.right - source.left, sourceHeight = source.bottom - source.top;
    if (width == sourceWidth && height == sourceHeight) {
        const bool runLength = format.compression == BI_RLE4 || format.compression == BI_RLE8;
        if (runLength) {
            // Run-length bits are read from their start: all scan lines, rows counted from the bottom.
            SetDIBitsToDevice(
                dc, destination.left, destination.top, static_cast<DWORD>(std::max<LONG>(0, width)),
                static_cast<DWORD>(std::max<LONG>(0, height)), source.left, format.height - source.bottom, 0,
                static_cast<UINT>(format.height), bits, info, DIB_RGB_COLORS);
        } else {
            DrawBand(dc, destination, locked.Bytes(), format, source);
        }
    } else {
        StretchDIBits(dc, destination.left, destination.top, width, height, source.left, source.top,
                      sourceWidth, sourceHeight, bits, info, DIB_RGB_COLORS, SRCCOPY);
    }
    if (previous) SelectPalette(dc, previous, FALSE);
}
