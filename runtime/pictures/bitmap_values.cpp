/*
 * Makes bitmap handles by three independent paths that share no state. A file goes straight to
 * LoadImage; a value is checked and copied into a temporary global block, from which the bitmap is
 * built; a picture number is turned into a resource number through a table. The file and value
 * paths report unreadable pictures themselves, so callers need only test for null.
 */
#include "runtime/pictures/bitmap_values.h"

#include <iterator>

#include "core/messages/message_file.h"
#include "core/values/value_cell.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/resources/resources.h"
#include "platform/window/images.h"
#include "runtime/pictures/dib_helpers.h"

namespace {

constexpr LONG MSG_PICTURE_FILE_UNREADABLE = 52115;
constexpr LONG MSG_VALUE_NOT_BMP = 52117;

// The bitmap resource of each button picture number, from 1.
constexpr int kStockBitmaps[STOCK_PICTURE_LAST] = {209, 210, 211, 213, 215, 217, 219, 216, 225, 226, 227, 228,
                                                   229, 232, 233, 234, 235, 236, 237, 239, 238, 240, 242, 243,
                                                   241, 244, 245, 246, 257, 253, 252, 261, 260, 267, 268};
static_assert(std::size(kStockBitmaps) == STOCK_PICTURE_LAST);

} // namespace

HBITMAP LoadBitmapFromFile(const CString& fileName) {
    // Width and height 0 keep the size stored in the file.
    HANDLE bitmap = LoadImage(nullptr, fileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bitmap) {
        CMessageFile messages;
        messages.ShowRuntimeError(0, messages.LoadText(MSG_PICTURE_FILE_UNREADABLE) + LPCSTR(fileName));
    }
    return static_cast<HBITMAP>(bitmap);
}

HBITMAP CreateBitmapFromValue(HDC dc, const ValueCell& value) {
    if (value.type != VALUE_BINARY) return nullptr;
    const auto* bytes = reinterpret_cast<const BYTE*>(value.buffer);
    HGLOBAL dib = value.buffer ? DibFromBmpImage(bytes, value.length) : nullptr;
    if (!dib) {
        CMessageFile().ShowRuntimeError(MSG_VALUE_NOT_BMP);
        return nullptr;
    }
    // The block stays locked while the bitmap is built, because DibBitsPointer returns an address
    // inside it. CreateDIBitmap copies the bits, so the block can be freed straight afterwards.
    const auto* header = static_cast<const BYTE*>(GlobalLock(dib));
    HBITMAP bitmap =
        CreateDIBitmap(dc, reinterpret_cast<const BITMAPINFOHEADER*>(header), CBM_INIT,
                       DibBitsPointer(header), reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    GlobalUnlock(dib);
    GlobalFree(dib);
    return bitmap;
}

int StockBitmapId(int n) {
    // The range test guards the table index: 1 gives 209, 35 gives 268, and 0 or 36 gives the
    // default 211.
    if (n < STOCK_PICTURE_FIRST || n > STOCK_PICTURE_LAST) return STOCK_BITMAP_DEFAULT;
    return kStockBitmaps[n - 1];
}

HBITMAP LoadStockBitmap(int n) {
    return LoadBitmap(nullptr, MAKEINTRESOURCE(StockBitmapId(n)));
}
