// Pictures as bytes: the input in a global block, a stream over it and the picture loader, as the program
// loads a picture file. A picture that loads has a size in HIMETRIC that a picture may have, and draws
// itself into a small bitmap upright, mirrored and from part of itself without failing.
#include <cstdint>
#include <cstring>

#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ole_picture.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kSide = 24;

IPicture* load(const uint8_t* data, size_t size) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!mem) return nullptr;
    if (size) std::memcpy(GlobalLock(mem), data, size);
    GlobalUnlock(mem);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(mem, TRUE, &stream) != S_OK) fuzz_fail("a stream over a global block fails");
    void* out = nullptr;
    const HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &out);
    stream->Release();
    if (FAILED(hr)) {
        if (out) fuzz_fail("a picture that failed to load was handed out");
        return nullptr;
    }
    if (!out) fuzz_fail("a picture that loaded is null");
    return static_cast<IPicture*>(out);
}

void draw(IPicture* picture, LONG width, LONG height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const HRESULT upright = picture->Render(dc, 0, 0, kSide, kSide, 0, height, width, -height, nullptr);
    const HRESULT mirrored =
        picture->Render(dc, kSide, kSide, -kSide, -kSide, width, 0, -width, height, nullptr);
    const HRESULT part =
        picture->Render(dc, 2, 2, 5, 7, width / 3, height / 2, width / 2, -height / 3, nullptr);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (FAILED(upright) || FAILED(mirrored) || FAILED(part)) fuzz_fail("a loaded picture does not draw");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IPicture* picture = load(data, size);
    if (!picture) return 0;
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (picture->get_Width(&width) != S_OK || picture->get_Height(&height) != S_OK)
        fuzz_fail("a loaded picture does not tell its size");
    if (width <= 0 || height <= 0) fuzz_fail("a loaded picture has no size");
    draw(picture, width, height);
    if (picture->Release() != 0) fuzz_fail("a picture outlives its last reference");
    return 0;
}
