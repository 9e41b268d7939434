// Logical palettes over a true-colour display: created, selected and realised with the platform's results and
// failures, and lending their colours to DIBs whose colour tables index them.
#include <algorithm>
#include <cstring>

#include "platform/base/global_memory.h"
#include "platform/gdi/gdi_impl.h"

namespace gdi {

namespace {

// The 20 static colours of the default palette.
constexpr PALETTEENTRY kDefault[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

constexpr UINT kMaxEntries = 1024;

} // namespace

// The stock mark is what makes SetPaletteEntries refuse changes to this palette and RealizePalette
// report 0 for it.
HGDIOBJ make_default_palette() {
    auto p = std::make_unique<Palette>();
    p->entries.assign(kDefault, kDefault + 20);
    p->stock = true;
    return add_object(std::move(p));
}

// Resolves an index through the palette selected into the context; a null context, or one with
// none selected, falls back to the default palette. An index past the end gives 0, which is black.
COLORREF palette_colour(Dc* d, UINT index) {
    Palette* p = palette(d && d->s.palette ? d->s.palette : GetStockObject(DEFAULT_PALETTE));
    if (!p || index >= p->entries.size()) return 0;
    const PALETTEENTRY& e = p->entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue);
}

} // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    // A palette in a global block must fit in it.
    size_t room = lp ? global_bytes_after(lp) : 0;
    // The order of these tests matters: a null pointer leaves room at 0, so the first test stops
    // before lp is read, and the count is read only once the 4 header bytes are known to be there.
    // With 256 entries the block must hold 4 + 4 * 256 = 1028 bytes.
    if (room < 4 || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > kMaxEntries ||
        room < 4 + 4 * size_t{lp->palNumEntries}) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto p = std::make_unique<Palette>();
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return add_object(std::move(p));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    Dc* d = gdi::dc(hdc);
    Palette* p = gdi::palette(hpal);
    if (!d || !p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HPALETTE old = d->s.palette ? d->s.palette : GetStockObject(DEFAULT_PALETTE);
    if (old == hpal) return old;
    // Selecting the palette already in place returned above, so no count moves then; otherwise the
    // new one is counted before the old one is released.
    ++p->selected;
    d->s.palette = hpal;
    release_selected(old);
    return old;
}

UINT RealizePalette(HDC hdc) {
    Dc* d = gdi::dc(hdc);
    if (!d) return GDI_ERROR;
    Palette* p = gdi::palette(d->s.palette);
    return p && !p->stock ? static_cast<UINT>(p->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, PALETTEENTRY* entries) {
    Palette* p = gdi::palette(hpal);
    if (!p) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    // Without a buffer the answer is the whole entry count, whatever start and count say.
    if (!entries) return size;
    if (start >= size) return 0;
    // start is below size here, so the subtraction cannot wrap: with 20 entries, start 16 and
    // count 10, n is 4.
    UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = gdi::palette(hpal);
    if (!p || p->stock || !entries) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

// Converts the palette to pixel values in entry order, so that a position in the table is also the
// palette index.
UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF c) {
    Palette* p = gdi::palette(hpal);
    if (!p) return CLR_INVALID;
    std::vector<uint32_t> table;
    for (const PALETTEENTRY& e : p->entries)
        table.push_back(to_pixel(RGB(e.peRed, e.peGreen, e.peBlue)));
    return dib_nearest_index(table, to_pixel(c));
}
