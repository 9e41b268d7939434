// The clipboard. Data is handed over as global memory blocks that the clipboard then owns. CF_TEXT is shared
// with the display's system clipboard when it has one: text put here is offered there (as UTF-8) when the
// clipboard is closed, and text placed there by other programs is found here.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/global_memory.h"
#include "platform/window/window_impl.h"

using namespace win;

namespace {

std::string g_exported; // the system text that came from us (or was last imported)

void free_all(ClipboardState& c) {
    for (auto& [fmt, h] : c.data)
        if (h) GlobalFree(h);
    c.data.clear();
}

// Takes over text that another program put on the system clipboard.
void import_external() {
    State& s = st();
    ClipboardState& c = s.clipboard;
    std::string utf8;
    if (!s.port || !s.port->clipboard_text(&utf8) || utf8 == g_exported) return;
    g_exported = utf8;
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
        g_exported = ansi_to_utf8(std::string_view(p, n));
        GlobalUnlock(h);
        s.port->set_clipboard_text(g_exported);
        return;
    }
}

} // namespace

namespace win {

void clipboard_reset() {
    free_all(st().clipboard);
    st().clipboard = ClipboardState{};
    g_exported.clear();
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
    for (auto& [fmt, h] : c.data)
        if (fmt == format) {
            if (h && h != data) GlobalFree(h);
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
    for (auto& [fmt, h] : c.data)
        if (fmt == format) return h;
    return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (!st().clipboard.is_open) import_external();
    for (auto& [fmt, h] : st().clipboard.data)
        if (fmt == format) return TRUE;
    return FALSE;
}

int CountClipboardFormats() {
    if (!st().clipboard.is_open) import_external();
    return static_cast<int>(st().clipboard.data.size());
}

UINT EnumClipboardFormats(UINT format) {
    ClipboardState& c = st().clipboard;
    if (!c.is_open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return 0;
    }
    bool next = format == 0;
    for (auto& [fmt, h] : c.data) {
        if (next) return fmt;
        if (fmt == format) next = true;
    }
    SetLastError(ERROR_SUCCESS);
    return 0;
}

HWND GetClipboardOwner() { return st().clipboard.owner; }

HWND GetOpenClipboardWindow() { return st().clipboard.is_open ? st().clipboard.open_by : nullptr; }
