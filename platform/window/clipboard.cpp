// The clipboard. Data is handed over as global memory blocks (CF_BITMAP: a bitmap handle) that the clipboard
// then owns. CF_TEXT is shared with the display's system clipboard when it has one: text put here is offered
// there (as UTF-8) when the clipboard is closed, and text placed there by other programs is found here.
// Pictures stay within the program (the display's system clipboard carries text only): a bitmap put here as
// CF_BITMAP is also offered as CF_DIB and the other way round, made when first asked for.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/global_memory.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi.h"
#include "platform/window/desktop.h"
#include "platform/window/window_impl.h"

using namespace win;

namespace {

void release(UINT format, HANDLE h) {
    if (!h) return;
    if (format == CF_BITMAP)
        DeleteObject(static_cast<HGDIOBJ>(h));
    else
        GlobalFree(h);
}

void free_made(ClipboardState& c) {
    for (auto& [fmt, h] : c.made)
        release(fmt, h);
    c.made.clear();
}

void free_all(ClipboardState& c) {
    for (auto& [fmt, h] : c.data)
        release(fmt, h);
    c.data.clear();
    free_made(c);
}

HANDLE held(const std::vector<std::pair<UINT, HANDLE>>& list, UINT format) {
    for (auto& [fmt, h] : list)
        if (fmt == format) return h;
    return nullptr;
}

bool has(const std::vector<std::pair<UINT, HANDLE>>& list, UINT format) {
    for (auto& [fmt, h] : list)
        if (fmt == format) return true;
    return false;
}

// The format that can be made from what the clipboard holds, or 0.
UINT made_from(const ClipboardState& c, UINT format) {
    if (format == CF_DIB && !has(c.data, CF_DIB) && held(c.data, CF_BITMAP)) return CF_BITMAP;
    if (format == CF_BITMAP && !has(c.data, CF_BITMAP) && held(c.data, CF_DIB)) return CF_DIB;
    return 0;
}

// A packed DIB (a global block) of a bitmap: 1 bit per pixel for a monochrome bitmap, else 24.
HANDLE dib_of_bitmap(HBITMAP bitmap) {
    BITMAP bm;
    if (GetObject(bitmap, sizeof bm, &bm) != sizeof bm || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    const WORD depth = bm.bmBitsPixel == 1 ? 1 : 24;
    const DWORD colours = depth == 1 ? 2 : 0;
    const size_t stride = ((static_cast<size_t>(bm.bmWidth) * depth + 31) / 32) * 4;
    const size_t head = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    const size_t image = stride * static_cast<size_t>(bm.bmHeight);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, head + image);
    if (!block) return nullptr;
    BYTE* p = static_cast<BYTE*>(GlobalLock(block));
    auto* info = reinterpret_cast<BITMAPINFO*>(p);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = bm.bmWidth;
    info->bmiHeader.biHeight = bm.bmHeight;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = depth;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biSizeImage = static_cast<DWORD>(image);
    info->bmiHeader.biClrUsed = colours;
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), p + head, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    if (lines != bm.bmHeight) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

// A bitmap made from a packed DIB held in a global block; null when the block holds no readable DIB.
HANDLE bitmap_of_dib(HANDLE block) {
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
    if (!p) return nullptr;
    DibImage image;
    DibStatus status = dib_decode_packed(p, GlobalSize(block), &image);
    GlobalUnlock(block);
    if (status != DibStatus::Ok) return nullptr;
    return bitmap_from_dib_image(image, false, false);
}

// Takes over text that another program put on the system clipboard.
void import_external() {
    State& s = st();
    ClipboardState& c = s.clipboard;
    std::string utf8;
    if (!s.port || !s.port->clipboard_text(&utf8) || utf8 == st().clipboard.exported) return;
    st().clipboard.exported = utf8;
    std::string ansi = utf8_to_ansi(utf8);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    if (!h) return;
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(h);
    free_all(c);
    c.owner = nullptr;
    c.data.emplace_back(CF_TEXT, h);
}

void export_text() {
    State& s = st();
    if (!s.port) return;
    for (auto& [fmt, h] : s.clipboard.data) {
        if (fmt != CF_TEXT || !h) continue;
        const char* p = static_cast<const char*>(GlobalLock(h));
        size_t n = strnlen(p, GlobalSize(h));
        st().clipboard.exported = ansi_to_utf8(std::string_view(p, n));
        GlobalUnlock(h);
        s.port->set_clipboard_text(st().clipboard.exported);
        return;
    }
}

} // namespace

namespace win {

void clipboard_reset() {
    free_all(st().clipboard);
    st().clipboard = ClipboardState{};
    st().clipboard.exported.clear();
}

void clipboard_window_destroyed(HWND h) {
    ClipboardState& c = st().clipboard;
    if (c.owner == h) c.owner = nullptr;
    if (c.open_by == h) c.open_by = nullptr;
}

} // namespace win

BOOL OpenClipboard(HWND owner) {
    ClipboardState& c = st().clipboard;
    if (c.is_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (owner && !wnd(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    import_external();
    c.is_open = true;
    c.open_by = owner;
    c.changed = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    c.is_open = false;
    c.open_by = nullptr;
    if (c.changed) export_text();
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    if (c.owner && wnd(c.owner)) send(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
    free_all(c);
    c.owner = c.open_by;
    c.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    free_made(c);
    for (auto& [fmt, h] : c.data)
        if (fmt == format) {
            if (h != data) release(fmt, h);
            h = data;
            c.changed = true;
            return data;
        }
    c.data.emplace_back(format, data);
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    if (has(c.data, format)) return held(c.data, format);
    if (HANDLE made = held(c.made, format)) return made;
    UINT source = made_from(c, format);
    if (!source) return nullptr;
    HANDLE from = held(c.data, source);
    HANDLE made = format == CF_DIB ? dib_of_bitmap(static_cast<HBITMAP>(from)) : bitmap_of_dib(from);
    if (made) c.made.emplace_back(format, made);
    return made;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (!st().clipboard.is_open) import_external();
    const ClipboardState& c = st().clipboard;
    return has(c.data, format) || made_from(c, format) ? TRUE : FALSE;
}

namespace {

// The formats on offer: those put there, in that order, then those that can be made from them.
std::vector<UINT> formats_on_offer() {
    const ClipboardState& c = st().clipboard;
    std::vector<UINT> out;
    for (auto& [fmt, h] : c.data)
        out.push_back(fmt);
    for (UINT f : {CF_BITMAP, CF_DIB})
        if (made_from(c, f)) out.push_back(f);
    return out;
}

} // namespace

int CountClipboardFormats() {
    if (!st().clipboard.is_open) import_external();
    return static_cast<int>(formats_on_offer().size());
}

UINT EnumClipboardFormats(UINT format) {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    bool next = format == 0;
    for (UINT fmt : formats_on_offer()) {
        if (next) return fmt;
        if (fmt == format) next = true;
    }
    SetLastError(ERROR_SUCCESS);
    return 0;
}

HWND GetClipboardOwner() {
    return st().clipboard.owner;
}

HWND GetOpenClipboardWindow() {
    return st().clipboard.is_open ? st().clipboard.open_by : nullptr;
}
