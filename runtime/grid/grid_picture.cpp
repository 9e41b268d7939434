#include "runtime/grid/grid_picture.h"

#include <string>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/window/images.h"

namespace {

constexpr LONG kMessageNoPictureFile = 52115;
constexpr LONG kMessageNotBmp = 52117;
constexpr size_t kBmpFileHeader = 14;
constexpr size_t kMaxPictureBytes = size_t(64) << 20;

HBITMAP bitmap_from_bmp(const std::string& bytes) {
    if (bytes.size() <= kBmpFileHeader || bytes.compare(0, 2, "BM") != 0) return nullptr;
    return bitmap_from_dib(reinterpret_cast<const BYTE*>(bytes.data()) + kBmpFileHeader,
                           bytes.size() - kBmpFileHeader);
}

} // namespace

HBITMAP grid_picture_bitmap(ValueCell* value) {
    if (value->type == VALUE_TEXT) {
        const std::string name = CConvert().ValueToText(value);
        std::string bytes;
        HBITMAP bitmap = read_whole_file(oem_to_ansi(name), &bytes, kMaxPictureBytes) == 0
                             ? bitmap_from_bmp(bytes)
                             : nullptr;
        if (!bitmap)
            CMessageFile().ShowRuntimeError(kMessageNoPictureFile,
                                            CMessageFile().GetText(kMessageNoPictureFile) + name);
        return bitmap;
    }
    if (value->type != VALUE_BINARY) return nullptr;
    const std::string bytes(reinterpret_cast<const char*>(value->buffer), value->length);
    HBITMAP bitmap = bitmap_from_bmp(bytes);
    if (!bitmap) CMessageFile().ShowRuntimeError(kMessageNotBmp);
    return bitmap;
}
