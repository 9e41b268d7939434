// Packed device-independent bitmaps as bytes: the header forms (core, info, V2 to V5), colour tables, bit
// fields and run-length encodings, read with every size, offset and count checked against the bytes given
// before it is used, and written back in the uncompressed forms. Decoded pixels are 0xAARRGGBB, top row
// first; the alpha byte is 0xFF for every pixel the bits set and 0 for one they leave alone (a run-length
// delta, a scan line not given).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

// Compression codes.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

// Why a bitmap cannot be read.
enum class DibStatus {
    Ok,
    Short,          // the bytes end before the header, colour table or bits do
    BadHeader,      // unknown header size, no "BM", a width or height of 0
    BadDepth,       // bits per pixel other than 1, 4, 8, 16, 24, 32, or planes other than 1
    BadCompression, // a compression this depth cannot have (RLE upside down, bit fields at 8 bits, JPEG, ...)
    BadColours,     // a colour count beyond what the bytes can hold
    BadOffset,      // the file header's offset to the bits points into the header or past the end
    TooLarge,       // more pixels than a bitmap may have
    BadRle,         // a run or jump that leaves the bitmap or the bytes
};
const char* dib_status_text(DibStatus status);

// Largest decoded bitmap: each side and the pixel count.
constexpr int kDibMaxSide = 32767;
constexpr size_t kDibMaxPixels = size_t{1} << 25;

// Colour table entries in DIB_PAL_COLORS form are 16-bit indexes into a palette; `SizeOnly` reads a header
// without its colour table.
enum class DibTable { Rgb, PaletteIndexes, SizeOnly };

// What a header says, with the offsets measured from the header's first byte.
struct DibFormat {
    DWORD header_size = 0;
    int width = 0;
    int height = 0; // always positive; top_down says which way the rows run
    bool top_down = false;
    int bits = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {};   // red, green, blue of 16- and 32-bit pixels
    size_t entry_size = 4; // colour table entry: 4 (info), 3 (core) or 2 (palette indexes)
    DWORD colours = 0;     // entries in the colour table
    size_t table_offset = 0;
    size_t bits_offset = 0; // end of the header, masks and colour table
    size_t stride = 0;      // bytes of one uncompressed row (a multiple of 4)
    DWORD size_image = 0;   // the header's image size (0 in a core header)
    // Bytes the pixels take uncompressed: stride x height.
    size_t image_bytes() const { return stride * static_cast<size_t>(height); }
};

// Reads the header, masks and colour table from the first `size` bytes of `info`.
DibStatus dib_read_format(const BYTE* info, size_t size, DibFormat* out, DibTable table = DibTable::Rgb);
// The colour table (entry_size 3 or 4) as 0x00RRGGBB values; `info` holds at least format.bits_offset bytes.
std::vector<uint32_t> dib_colour_table(const DibFormat& format, const BYTE* info);

// Decodes `lines` scan lines from `first_line` (counted in the order the rows are stored) out of `bits`
// (`size` bytes) into `out`, width x height pixels; rows not given get alpha 0. Run-length bitmaps always
// decode whole. `table` holds format.colours entries; indexes beyond it give black.
DibStatus dib_decode(const DibFormat& format, const std::vector<uint32_t>& table, const BYTE* bits,
                     size_t size, int first_line, int lines, std::vector<uint32_t>* out);

struct DibImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // top row first
    DibFormat format;
    std::vector<uint32_t> table;
};
// A packed DIB: header, colour table and bits one after another (a bitmap resource; a BMP file without its
// file header).
DibStatus dib_decode_packed(const BYTE* dib, size_t size, DibImage* out);
// A whole BMP file: the 14-byte file header ("BM", file size, offset to the bits), then a packed DIB whose
// bits start at the offset (0 there means right after the colour table).
DibStatus bmp_decode_file(const BYTE* file, size_t size, DibImage* out);
// The parts of a BMP file a packed DIB is made of: the header and colour table (`info_size` bytes after the
// file header) and the bits at `bits_at`.
DibStatus bmp_split_file(const BYTE* file, size_t size, DibFormat* format, size_t* bits_at);

// The entry of `table` (0x00RRGGBB values) nearest to `rgb`.
unsigned dib_nearest_index(const std::vector<uint32_t>& table, uint32_t rgb);
// Writes `pixels` (top row first, 0x00RRGGBB) as the uncompressed bits of `format` into `bits`
// (format.image_bytes() bytes); colours of 1-, 4- and 8-bit rows become the nearest entry of `table`.
void dib_encode(const DibFormat& format, const std::vector<uint32_t>& table, const uint32_t* pixels,
                BYTE* bits);
// The same for rows first_row to first_row + rows - 1 (counted from the top) only, given in `pixels`; the
// other rows of `bits` stay.
void dib_encode_rows(const DibFormat& format, const std::vector<uint32_t>& table, const uint32_t* pixels,
                     int first_row, int rows, BYTE* bits);
