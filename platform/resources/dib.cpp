/*
 * Turns a packed bitmap in memory into 32-bit pixels. dib_decode works front to back through the
 * buffer: it reads either header form, settles the channel masks and the colour table, then finds
 * the rows behind them, with pos marking how far it has come. The outputs are written only after
 * the last check, so a false return leaves them untouched.
 */
#include "platform/resources/dib.h"

#include <cstdint>

namespace {

DWORD le32(const BYTE* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}
WORD le16(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Spreads a masked value over 0-255.
BYTE scale(DWORD v, DWORD mask) {
    // A zero mask has no set bit, so the loop below would not end.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    DWORD m = mask >> shift;
    // With mask 0x7C00 the shift is 10 and m is 31, so a field of 16 gives 16 * 255 / 31 = 131 and
    // one of 31 gives 255.
    return static_cast<BYTE>(((v & mask) >> shift) * 255 / m);
}

} // namespace

bool dib_decode(const BYTE* dib, size_t size, int* width, int* height, std::vector<DWORD>* pixels) {
    if (!dib || size < 12) return false;
    DWORD hdr = le32(dib);
    long w, h;
    int bits;
    DWORD compression = 0, used = 0;
    size_t entry;
    if (hdr == 12) {
        w = le16(dib + 4);
        h = static_cast<int16_t>(le16(dib + 6));
        bits = le16(dib + 10);
        entry = 3;
    } else {
        if (hdr < 40 || hdr > size) return false;
        w = static_cast<int32_t>(le32(dib + 4));
        h = static_cast<int32_t>(le32(dib + 8));
        bits = le16(dib + 14);
        compression = le32(dib + 16);
        used = le32(dib + 32);
        entry = 4;
    }
    // A negative height marks rows stored from the top down; otherwise the bottom row comes first.
    bool top_down = h < 0;
    if (top_down) h = -h;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;

    size_t pos = hdr;
    DWORD masks[3] = {0, 0, 0};
    if (compression == 3) {
        // The masks follow a 40-byte header, or are its own fields in the larger forms.
        size_t at = hdr == 40 ? pos : 40;
        if (at + 12 > size) return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = le32(dib + at + 4 * i);
        if (hdr == 40) pos += 12;
    } else if (bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (bits == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    }
    size_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    if (colours > 256) return false;
    if (pos + colours * entry > size) return false;
    const BYTE* table = dib + pos;
    pos += colours * entry;

    // Rows are padded to whole 32-bit words: 5 pixels of 4 bits are 20 bits, and (20 + 31) / 32 =
    // 1 word, or 4 bytes.
    size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    // The table check above keeps pos within size, so this subtraction cannot wrap.
    if (stride * static_cast<size_t>(h) > size - pos) return false;
    const BYTE* bits_start = dib + pos;

    pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (long y = 0; y < h; ++y) {
        const BYTE* row = bits_start + stride * static_cast<size_t>(top_down ? y : h - 1 - y);
        DWORD* out = pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (long x = 0; x < w; ++x) {
            DWORD px = 0;
            if (bits <= 8) {
                size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 gives bit 12, so
                // byte 1 is shifted by 8 - 4 - 4 = 0.
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // The table may be shorter than the index range; entry 0 exists because colours is
                // at least 1 here.
                if (index >= colours) index = 0;
                const BYTE* c = table + index * entry;
                px = (static_cast<DWORD>(c[2]) << 16) | (c[1] << 8) | c[0];
            } else if (bits == 24) {
                const BYTE* c = row + x * 3;
                px = (static_cast<DWORD>(c[2]) << 16) | (c[1] << 8) | c[0];
            } else {
                DWORD v = bits == 16 ? le16(row + x * 2) : le32(row + x * 4);
                px = (static_cast<DWORD>(scale(v, masks[0])) << 16) | (scale(v, masks[1]) << 8) |
                     scale(v, masks[2]);
            }
            out[x] = px;
        }
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}
