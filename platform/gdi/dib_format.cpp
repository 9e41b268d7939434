/*
 * Turns bitmap bytes into 32-bit pixels and writes pixels back as uncompressed rows.
 * dib_read_format comes first: it checks the header and fills a DibFormat whose masks, stride and
 * offsets the later steps rely on. To decode, dib_colour_table reads the palette, then dib_decode
 * sends the bits through decode_rle or, row by row, through decode_row; the packed and file entry
 * points chain these steps. Encoding takes the same DibFormat and finds palette indexes with
 * dib_nearest_index. Nothing is kept between calls; results travel in the DibFormat, the table and
 * the caller's buffers.
 */
#include "platform/gdi/dib_format.h"
#include "platform/base/byte_order.h"

#include <algorithm>

namespace {

constexpr DWORD kCoreHeader = 12, kInfoHeader = 40, kV2Header = 52, kV3Header = 56, kV4Header = 108,
                kV5Header = 124;

// Only these exact sizes pass, so dib_read_format can take any header other than the 12-byte one
// to hold at least the 40 bytes of an info header.
bool known_header(DWORD size) {
    return size == kCoreHeader || size == kInfoHeader || size == kV2Header || size == kV3Header ||
           size == kV4Header || size == kV5Header;
}

// A masked channel spread over 0 to 255.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;
    explicit Channel(DWORD m) : mask(m) {
        // An absent channel keeps max at 0, which get() and put() test for. Without this return
        // the loop below would find no set bit to stop at.
        if (!m) return;
        while (!((m >> shift) & 1))
            ++shift;
        // Holds the largest value of the channel only because the mask is one unbroken run of
        // bits: 0x7C00 gives shift 10 and max 31.
        max = m >> shift;
    }
    uint32_t get(DWORD v) const {
        if (!max) return 0;
        // The product needs 64 bits, since a mask may be wide enough for its value times 255 to
        // overflow 32.
        const uint64_t value = static_cast<uint64_t>((v & mask) >> shift) * 255;
        // A channel of more than 8 bits is rounded, so that what put() writes for its colour reads as that
        // colour again; narrower channels keep the plain quotient, which already does.
        return static_cast<uint32_t>(max > 255 ? (value + max / 2) / max : value / max);
    }
    // Takes c from 0 to 255 and rounds to the nearest step. With max 31, get() turns 16 into 4080
    // / 31 = 131, and put(131) gives (4061 + 127) / 255 = 16 again.
    DWORD put(uint32_t c) const {
        return max ? static_cast<DWORD>(((static_cast<uint64_t>(c) * max + 127) / 255) << shift) & mask : 0;
    }
};

// Each channel's mask is one run of bits within the pixel, and no two channels share a bit; other masks name
// no colours.
bool masks_sound(const DWORD* masks, int bits) {
    for (int i = 0; i < 3; ++i) {
        const DWORD m = masks[i];
        // Adding the lowest set bit to an unbroken run carries right through it and leaves none of
        // its bits set: 0x7C00 + 0x0400 = 0x8000. A gap stops the carry: 5 + 1 = 6 still shares
        // bit 2 with 5, so the mask is refused.
        if (m && ((m + (m & (~m + 1))) & m)) return false;
        // The test on bits comes first because shifting a 32-bit value by 32 is undefined.
        if (bits < 32 && (m >> bits)) return false;
    }
    return !(masks[0] & masks[1]) && !(masks[0] & masks[2]) && !(masks[1] & masks[2]);
}

// Bytes are stored blue, green, red. A fourth byte is never read, so this serves 3-byte and 4-byte
// table entries and 24-bit pixels alike.
uint32_t entry_rgb(const BYTE* e) {
    return (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
}

constexpr uint32_t kSet = 0xFF000000;

// Writes decoded pixels of one stored row.
struct Rows {
    const DibFormat& f;
    std::vector<uint32_t>& out;
    // Maps a row number in storage order to its place in the top-first output: in a bottom-up
    // bitmap of height 10, stored row 0 lands in row 9. The caller must keep stored between 0 and
    // height - 1, as nothing is checked here.
    uint32_t* row(int stored) {
        int y = f.top_down ? stored : f.height - 1 - stored;
        return out.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width);
    }
};

// Gives opaque black for an index past the end of the table, so short tables and stray indexes
// never read out of bounds.
uint32_t from_table(const std::vector<uint32_t>& table, unsigned index) {
    return kSet | (index < table.size() ? table[index] : 0);
}

// The pixel of each index an indexed bitmap's pixels can hold, looked up once for all its rows.
struct IndexedPixels {
    // Has 256 entries whatever the table's size, so any byte of an 8-bit row can index it without
    // a check.
    uint32_t px[256];
    explicit IndexedPixels(const std::vector<uint32_t>& table) {
        for (unsigned i = 0; i < 256; ++i)
            px[i] = from_table(table, i);
    }
};

// Reads one uncompressed row; the caller has made sure that src holds a full stride and dst a full
// width.
void decode_row(const DibFormat& f, const IndexedPixels& indexed, const BYTE* src, uint32_t* dst) {
    switch (f.bits) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. At 4
    // bits the even pixel is likewise the high half of its byte.
    case 1:
        for (int x = 0; x < f.width; ++x)
            dst[x] = indexed.px[(src[x >> 3] >> (7 - (x & 7))) & 1];
        return;
    case 4:
        for (int x = 0; x < f.width; ++x)
            dst[x] = indexed.px[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        return;
    case 8:
        for (int x = 0; x < f.width; ++x)
            dst[x] = indexed.px[src[x]];
        return;
    case 24:
        for (int x = 0; x < f.width; ++x)
            dst[x] = kSet | entry_rgb(src + 3 * x);
        return;
    default: {
        const Channel r(f.masks[0]), g(f.masks[1]), b(f.masks[2]);
        for (int x = 0; x < f.width; ++x) {
            DWORD v = f.bits == 16 ? read_le16(src + 2 * x) : read_le32(src + 4 * x);
            dst[x] = kSet | (r.get(v) << 16) | (g.get(v) << 8) | b.get(v);
        }
        return;
    }
    }
}

// Run-length bitmaps: pairs of a count and a value, or 0 and an escape (end of line, end of bitmap, a jump,
// or a stretch of literal values padded to a 16-bit boundary). Rows run bottom-up.
DibStatus decode_rle(const DibFormat& f, const std::vector<uint32_t>& table, const BYTE* bits, size_t size,
                     std::vector<uint32_t>* out) {
    const bool four = f.compression == BI_RLE4;
    Rows rows{f, *out};
    long x = 0, y = 0;
    size_t p = 0;
    // Every drawn pixel goes through this check, which refuses a run crossing the right edge
    // instead of wrapping it. It also refuses drawing at y == height, a position that line ends
    // and jumps may reach.
    auto put = [&](long count, auto index_at) -> bool {
        if (y >= f.height || x + count > f.width) return false;
        uint32_t* row = rows.row(static_cast<int>(y));
        for (long i = 0; i < count; ++i)
            row[x + i] = from_table(table, index_at(i));
        x += count;
        return true;
    };
    while (true) {
        if (p == size) return DibStatus::Ok; // the end-of-bitmap mark is left out by some writers
        if (size - p < 2) return DibStatus::BadRle;
        BYTE count = bits[p], value = bits[p + 1];
        p += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its value byte, high half first: count 3
            // with value 0x12 draws 1, 2, 1.
            bool ok = put(count, [&](long i) -> unsigned {
                return four ? ((i & 1) ? value & 0xF : value >> 4) : value;
            });
            if (!ok) return DibStatus::BadRle;
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            // y may equal height here, since a line end after the last row is accepted; only a
            // further one fails.
            if (++y > f.height) return DibStatus::BadRle;
            break;
        case 1:
            return DibStatus::Ok;
        case 2: { // jump right and up
            // p never exceeds size, so this subtraction cannot wrap around.
            if (size - p < 2) return DibStatus::BadRle;
            x += bits[p];
            y += bits[p + 1];
            p += 2;
            // Landing exactly on the right edge or just past the last row is allowed, as put()
            // still refuses to draw there. Skipped pixels keep the 0 they were given in
            // dib_decode.
            if (x > f.width || y > f.height) return DibStatus::BadRle;
            break;
        }
        default: { // literal values
            // Value is at least 3 here, the smaller ones being escapes. Five 4-bit pixels take (5
            // + 1) / 2 = 3 bytes, and one padding byte brings that to 4.
            size_t bytes = four ? (value + 1u) / 2 : value;
            if (size - p < bytes) return DibStatus::BadRle;
            const BYTE* lit = bits + p;
            bool ok = put(value, [&](long i) -> unsigned {
                return four ? ((i & 1) ? lit[i / 2] & 0xF : lit[i / 2] >> 4) : lit[i];
            });
            if (!ok) return DibStatus::BadRle;
            // The padding byte may be missing at the very end of the data; the min then stops p at
            // size rather than beyond it.
            p += std::min(size - p, bytes + (bytes & 1));
            break;
        }
        }
    }
}

} // namespace

// Compares by squared distance over red, green and blue, at most 3 * 255 * 255 = 195075. The first
// of equally near entries wins, and an empty table gives 0.
unsigned dib_nearest_index(const std::vector<uint32_t>& table, uint32_t c) {
    unsigned best = 0;
    long best_d = -1;
    for (unsigned i = 0; i < table.size(); ++i) {
        long dr = static_cast<long>((table[i] >> 16) & 0xFF) - static_cast<long>((c >> 16) & 0xFF);
        long dg = static_cast<long>((table[i] >> 8) & 0xFF) - static_cast<long>((c >> 8) & 0xFF);
        long db = static_cast<long>(table[i] & 0xFF) - static_cast<long>(c & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
            if (d == 0) break;
        }
    }
    return best;
}

namespace {

void encode_row(const DibFormat& f, const std::vector<uint32_t>& table, const uint32_t* src, BYTE* dst) {
    const Channel r(f.masks[0]), g(f.masks[1]), b(f.masks[2]);
    // Clears the whole stride, which zeroes the padding bytes and gives the |= of the 1-bit and
    // 4-bit cases a clean start.
    std::fill(dst, dst + f.stride, 0);
    // No colour masked to 24 bits can equal this, so the first pixel always searches the table.
    // After that, a stretch of equal pixels costs a single search.
    uint32_t last = 0xFFFFFFFF;
    unsigned last_index = 0;
    for (int x = 0; x < f.width; ++x) {
        uint32_t c = src[x] & 0xFFFFFF;
        if (f.bits <= 8) {
            if (c != last) last_index = dib_nearest_index(table, c), last = c;
            if (f.bits == 1)
                dst[x >> 3] |= static_cast<BYTE>((last_index & 1) << (7 - (x & 7)));
            else if (f.bits == 4)
                dst[x >> 1] |= static_cast<BYTE>((last_index & 0xF) << ((x & 1) ? 0 : 4));
            else
                dst[x] = static_cast<BYTE>(last_index);
        } else if (f.bits == 24) {
            dst[3 * x] = static_cast<BYTE>(c & 0xFF);
            dst[3 * x + 1] = static_cast<BYTE>((c >> 8) & 0xFF);
            dst[3 * x + 2] = static_cast<BYTE>(c >> 16);
        } else {
            DWORD v = r.put((c >> 16) & 0xFF) | g.put((c >> 8) & 0xFF) | b.put(c & 0xFF);
            if (f.bits == 16)
                write_le16(dst + 2 * x, static_cast<WORD>(v));
            else
                write_le32(dst + 4 * x, v);
        }
    }
}

} // namespace

const char* dib_status_text(DibStatus s) {
    switch (s) {
    case DibStatus::Ok:
        return "ok";
    case DibStatus::Short:
        return "the bitmap is cut short";
    case DibStatus::BadHeader:
        return "the bitmap header is not valid";
    case DibStatus::BadDepth:
        return "the bitmap has an unknown number of bits per pixel";
    case DibStatus::BadCompression:
        return "the bitmap has an unknown compression";
    case DibStatus::BadColours:
        return "the bitmap has a bad colour count";
    case DibStatus::BadOffset:
        return "the bitmap's offset to its bits is not valid";
    case DibStatus::TooLarge:
        return "the bitmap is too large";
    case DibStatus::BadRle:
        return "the bitmap's run-length data leave the bitmap";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Fills *out only on success, so a failed call leaves the caller's format as it was.
DibStatus dib_read_format(const BYTE* info, size_t size, DibFormat* out, DibTable table) {
    if (!info || size < 4) return DibStatus::Short;
    DibFormat f;
    f.header_size = read_le32(info);
    if (!known_header(f.header_size)) return DibStatus::BadHeader;
    if (size < f.header_size) return DibStatus::Short;
    long w, h;
    int planes;
    DWORD used = 0;
    if (f.header_size == kCoreHeader) {
        // Core headers store unsigned 16-bit sides, so such a bitmap is never top-down; its
        // compression keeps the default BI_RGB.
        w = read_le16(info + 4);
        h = read_le16(info + 6);
        planes = read_le16(info + 8);
        f.bits = read_le16(info + 10);
        f.entry_size = 3;
    } else {
        w = static_cast<int32_t>(read_le32(info + 4));
        h = static_cast<int32_t>(read_le32(info + 8));
        planes = read_le16(info + 12);
        f.bits = read_le16(info + 14);
        f.compression = read_le32(info + 16);
        f.size_image = read_le32(info + 20);
        used = read_le32(info + 32);
        f.entry_size = table == DibTable::PaletteIndexes ? 2 : 4;
    }
    // A negative height marks rows stored top first; from here on only top_down carries that, and
    // height is positive.
    f.top_down = h < 0;
    if (f.top_down) h = -h;
    if (w <= 0 || h <= 0) return DibStatus::BadHeader;
    if (w > kDibMaxSide || h > kDibMaxSide || static_cast<size_t>(w) * static_cast<size_t>(h) > kDibMaxPixels)
        return DibStatus::TooLarge;
    f.width = static_cast<int>(w);
    f.height = static_cast<int>(h);
    if (planes != 1) return DibStatus::BadDepth;
    switch (f.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return DibStatus::BadDepth;
    }
    switch (f.compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
        if (f.bits != 8 || f.top_down) return DibStatus::BadCompression;
        break;
    case BI_RLE4:
        if (f.bits != 4 || f.top_down) return DibStatus::BadCompression;
        break;
    case BI_BITFIELDS:
        if (f.bits != 16 && f.bits != 32) return DibStatus::BadCompression;
        break;
    default:
        return DibStatus::BadCompression;
    }

    size_t pos = f.header_size;
    if (f.compression == BI_BITFIELDS) {
        // The masks follow an info header; the larger headers hold them as fields.
        size_t at = f.header_size == kInfoHeader ? pos : kInfoHeader;
        if (size < at + 12) return DibStatus::Short;
        for (int i = 0; i < 3; ++i)
            f.masks[i] = read_le32(info + at + 4 * i);
        if (!masks_sound(f.masks, f.bits)) return DibStatus::BadCompression;
        // The masks lie at offset 40 in either case. Only after a plain info header are they extra
        // bytes that push the colour table on to 52.
        if (f.header_size == kInfoHeader) pos += 12;
    } else if (f.bits == 16) {
        f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
    } else if (f.bits == 32) {
        f.masks[0] = 0xFF0000, f.masks[1] = 0xFF00, f.masks[2] = 0xFF;
    }

    // Up to 8 bits a pixel indexes the table (all 2^bits entries unless a count is given); beyond that a
    // count names an optional table that drawing does not need.
    uint64_t colours = f.bits <= 8 ? (used ? used : (1u << f.bits)) : used;
    // Bounding the count first keeps the size sum below small, even for a header that claims
    // billions of entries.
    if (colours > (f.bits <= 8 ? (1u << f.bits) : 256u)) return DibStatus::BadColours;
    // With SizeOnly this check is skipped, so bits_offset may then lie beyond size.
    if (table != DibTable::SizeOnly && pos + colours * f.entry_size > size) return DibStatus::Short;
    f.colours = static_cast<DWORD>(colours);
    f.table_offset = pos;
    // For an 8-bit bitmap with an info header and no count given, this is 40 + 256 * 4 = 1064. An
    // optional table of a deeper bitmap is stepped over in the same way.
    f.bits_offset = pos + f.colours * f.entry_size;
    // Rounds each row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which become 16
    // bytes.
    f.stride = ((static_cast<size_t>(f.width) * f.bits + 31) / 32) * 4;
    *out = f;
    return DibStatus::Ok;
}

std::vector<uint32_t> dib_colour_table(const DibFormat& f, const BYTE* info) {
    std::vector<uint32_t> t;
    // Two-byte entries are palette indexes, not colours, so they yield an empty table.
    if (f.entry_size < 3) return t;
    t.reserve(f.colours);
    for (DWORD i = 0; i < f.colours; ++i)
        t.push_back(entry_rgb(info + f.table_offset + i * f.entry_size));
    return t;
}

constexpr size_t kRunLengthPixelsPerByte = 255;

DibStatus dib_decode(const DibFormat& f, const std::vector<uint32_t>& table, const BYTE* bits, size_t size,
                     int first_line, int lines, std::vector<uint32_t>* out) {
    if (!bits) return DibStatus::Short;
    if (f.compression == BI_RLE8 || f.compression == BI_RLE4) {
        // The image size, when given, says how many of the bytes are the bitmap's.
        if (f.size_image && f.size_image < size) size = f.size_image;
        // A run of up to 255 pixels takes two bytes; a run-length bitmap claiming more pixels than 255 a byte
        // of its bits is damage, refused before its pixels are set aside (a few bytes could claim the
        // largest bitmap there is, by ending it at once).
        const size_t pixels = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
        // For 1000 x 1000 pixels the quotient is 3921, so fewer bytes than that are refused.
        if (pixels / kRunLengthPixelsPerByte > size) return DibStatus::Short;
        out->assign(pixels, 0);
        return decode_rle(f, table, bits, size, out);
    }
    // first_line equal to height is accepted and decodes no rows, leaving the whole picture at
    // alpha 0.
    if (first_line < 0 || lines < 0 || first_line > f.height) return DibStatus::BadHeader;
    lines = std::min(lines, f.height - first_line);
    if (f.stride * static_cast<size_t>(lines) > size) return DibStatus::Short;
    out->assign(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), 0);
    Rows rows{f, *out};
    const IndexedPixels indexed(table);
    // bits starts at first_line, not at stored row 0, so the source is indexed by i alone while
    // the target row adds first_line.
    for (int i = 0; i < lines; ++i)
        decode_row(f, indexed, bits + f.stride * i, rows.row(first_line + i));
    return DibStatus::Ok;
}

DibStatus dib_decode_packed(const BYTE* dib, size_t size, DibImage* out) {
    DibFormat f;
    DibStatus s = dib_read_format(dib, size, &f);
    if (s != DibStatus::Ok) return s;
    std::vector<uint32_t> table = dib_colour_table(f, dib);
    // dib_read_format has checked that bits_offset is within size, so the remaining length cannot
    // wrap. Pixels may already be changed when a run-length bitmap fails here, so *out counts only
    // after Ok.
    s = dib_decode(f, table, dib + f.bits_offset, size - f.bits_offset, 0, f.height, &out->pixels);
    if (s != DibStatus::Ok) return s;
    out->width = f.width;
    out->height = f.height;
    out->format = f;
    out->table = std::move(table);
    return DibStatus::Ok;
}

DibStatus bmp_split_file(const BYTE* file, size_t size, DibFormat* format, size_t* bits_at) {
    constexpr size_t kFileHeader = 14;
    if (!file || size < kFileHeader) return DibStatus::Short;
    if (file[0] != 'B' || file[1] != 'M') return DibStatus::BadHeader;
    DWORD off_bits = read_le32(file + 10);
    DibStatus s = dib_read_format(file + kFileHeader, size - kFileHeader, format);
    if (s != DibStatus::Ok) return s;
    // The format's offsets count from the info header, hence the 14 added here: 1064 becomes 1078.
    size_t table_end = kFileHeader + format->bits_offset;
    if (off_bits == 0) off_bits = static_cast<DWORD>(table_end);
    // A gap between the table and the bits is allowed, but an overlap with the table is not.
    if (off_bits < table_end || off_bits > size) return DibStatus::BadOffset;
    *bits_at = off_bits;
    return DibStatus::Ok;
}

DibStatus bmp_decode_file(const BYTE* file, size_t size, DibImage* out) {
    DibFormat f;
    size_t bits_at = 0;
    DibStatus s = bmp_split_file(file, size, &f, &bits_at);
    if (s != DibStatus::Ok) return s;
    std::vector<uint32_t> table = dib_colour_table(f, file + 14);
    // Uses bits_at rather than the format's bits_offset, since the file may leave a gap before its
    // bits.
    s = dib_decode(f, table, file + bits_at, size - bits_at, 0, f.height, &out->pixels);
    if (s != DibStatus::Ok) return s;
    out->width = f.width;
    out->height = f.height;
    out->format = f;
    out->table = std::move(table);
    return DibStatus::Ok;
}

void dib_encode_rows(const DibFormat& f, const std::vector<uint32_t>& table, const uint32_t* pixels,
                     int first_row, int rows, BYTE* bits) {
    // Rows outside the bitmap are clipped. Because pixels begins at first_row, a first_row of -2
    // makes row 0 read the third row given.
    for (int y = std::max(first_row, 0); y < std::min(first_row + rows, f.height); ++y) {
        int stored = f.top_down ? y : f.height - 1 - y;
        encode_row(f, table, pixels + static_cast<size_t>(y - first_row) * f.width, bits + f.stride * stored);
    }
}

// Each row is written over its full stride, so bits needs no clearing beforehand.
void dib_encode(const DibFormat& f, const std::vector<uint32_t>& table, const uint32_t* pixels, BYTE* bits) {
    dib_encode_rows(f, table, pixels, 0, f.height, bits);
}
