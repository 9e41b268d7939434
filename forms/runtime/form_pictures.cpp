#include "forms/runtime/form_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "platform/base/codepage.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/global_memory.h"
#include "platform/base/paths.h"
#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ole_picture.h"
#include "platform/window/images.h"

namespace {

void report(const std::string& text) {
    CMessageFile().ShowRuntimeError(0, text);
}

bool file_missing(const std::string& file) {
    if (CHelper().FileExists(file)) return false;
    report("Unable to find the picture file " + file + ".  Are you sure it exists?");
    return true;
}

// Draws a bitmap's source rectangle into the destination.
void draw_bitmap(HDC dc, HBITMAP bitmap, const RECT& to, int sourceWidth, int sourceHeight) {
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, memory, 0, 0, sourceWidth,
               sourceHeight, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// The largest picture file a form shows.
constexpr size_t kMaxPictureFileBytes = size_t(64) << 20;

// A picture of any format the picture loader reads, or nullptr; a folder, a FIFO or a device named
// as the picture is none.
IPicture* load_picture(const std::string& file) {
    std::string bytes;
    if (read_whole_file(map_path(file), &bytes, kMaxPictureFileBytes) != 0 || bytes.empty()) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!block) return nullptr;
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(block)));
    GlobalUnlock(block);
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    void* picture = nullptr;
    OleLoadPicture(stream, 0, FALSE, IID_IPicture, &picture);
    stream->Release();
    return static_cast<IPicture*>(picture);
}

} // namespace

bool paint_picture(HDC dc, const PaintedPicture& p) {
    const UINT style = p.words[PICTURE_STYLE];
    const bool visible = p.words[PICTURE_VISIBLE] == 1;
    const RECT to{LONG(p.words[PICTURE_LEFT]), LONG(p.words[PICTURE_TOP]),
                  LONG(p.words[PICTURE_LEFT] + p.words[PICTURE_WIDTH]),
                  LONG(p.words[PICTURE_TOP] + p.words[PICTURE_HEIGHT])};
    if (style == 1 || style == 2) {
        if (file_missing(p.file)) return true;
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImage(nullptr, p.file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
        if (!bitmap) {
            report("Unable to open the bitmap file.  Are you sure it exists?  Cannot continue with picture.");
            return true;
        }
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        if (visible) {
            if (style == 1)
                draw_bitmap(dc, bitmap, to, int(p.words[PICTURE_WIDTH]), int(p.words[PICTURE_HEIGHT]));
            else
                draw_bitmap(dc, bitmap, to, info.bmWidth, info.bmHeight);
        }
        DeleteObject(bitmap);
        return true;
    }
    if (style == 3 || style == 4) {
        if (file_missing(p.file)) return true;
        IPicture* picture = load_picture(p.file);
        if (!picture) return true;
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Width(&width);
        picture->get_Height(&height);
        if (visible) {
            const LONG cx =
                style == 3 ? MulDiv(width, GetDeviceCaps(dc, LOGPIXELSX), 2540) : to.right - to.left;
            const LONG cy =
                style == 3 ? MulDiv(height, GetDeviceCaps(dc, LOGPIXELSY), 2540) : to.bottom - to.top;
            picture->Render(dc, to.left, to.top, cx, cy, 0, height, width, -height, nullptr);
        }
        picture->Release();
        return true;
    }
    report("Styles greater than 4 not supported.  Cannot continue with picture.");
    return false;
}

HWND create_picture_window(HWND parent, const RECT& rect, UINT id, DWORD style, const std::string& file,
                           HBITMAP* bitmap) {
    *bitmap = nullptr;
    // The picture shows at its own size inside the bordered window.
    const DWORD staticStyle = (style & ~(WS_HSCROLL | WS_VSCROLL)) | SS_BITMAP;
    HWND window = CreateWindowEx(0, "Static", "", staticStyle, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)),
                                 nullptr, nullptr);
    if (!window || file.empty() || !CHelper().FileExists(file)) return window;
    *bitmap = static_cast<HBITMAP>(LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (*bitmap) SendMessage(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(*bitmap));
    return window;
}

HBITMAP load_button_bitmap(const std::string& oemFileName) {
    // A number names one of the program's own pictures, which forms do not carry.
    if (CConvert().TextToInt(oemFileName) != 0) return nullptr;
    const std::string file = oem_to_ansi(oemFileName);
    if (file_missing(file)) return nullptr;
    return static_cast<HBITMAP>(LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
