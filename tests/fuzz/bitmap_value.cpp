// Binary values as pictures: the input as a binary value made into a bitmap, as a pushbutton's or a grid
// cell's picture property and the print verbs make one, and as the DIB a picture window or a painted picture
// shows, measured and painted unscaled and stretched. A bitmap that is made has the size the header gives.
#include <cstdint>
#include <cstring>

#include "core/values/value_cell.h"
#include "platform/base/global_memory.h"
#include "platform/framework/gdi_wrappers.h"
#include "platform/gdi/dib.h"
#include "runtime/pictures/bitmap_values.h"
#include "runtime/pictures/dib_helpers.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kSide = 16;

void paint(HGLOBAL dib) {
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    const LONG width = DibWidth(bytes), height = DibHeight(bytes);
    if (width < 1 || height < 1 || !DibBitsPointer(bytes))
        fuzz_fail("a DIB made of a value does not measure");
    GlobalUnlock(dib);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    CPalette palette;
    const bool coloured = MakeDibPalette(dib, palette);
    const RECT small{0, 0, kSide, kSide};
    DrawDib(dc, small, dib, RECT{0, 0, width, height}, coloured ? &palette : nullptr);
    DrawDib(dc, small, dib, RECT{width / 2, height / 2, width / 2 + kSide, height / 2 + kSide}, nullptr);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_quiet_boxes();
    CellPtr value(value_new());
    value_set_bytes(value.get(), VALUE_BINARY, data, DWORD(size));
    HDC dc = CreateCompatibleDC(nullptr);
    if (HBITMAP bitmap = CreateBitmapFromValue(dc, *value)) {
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        if (bm.bmWidth < 1 || bm.bmHeight < 1) fuzz_fail("a bitmap made of a value has no size");
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    if (HGLOBAL dib = DibFromBmpImage(data, size)) {
        paint(dib);
        GlobalFree(dib);
    }
    return 0;
}
