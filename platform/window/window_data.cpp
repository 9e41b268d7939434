// Window text, the window words (procedure, styles, id, user data, extra bytes) and properties.
#include <cstring>
#include <strings.h>

#include "platform/window/window_impl.h"

using namespace win;

namespace {

// Reads and writes the per-window record behind a handle: text, the numbered window words, and
// named properties. Text calls are turned into messages, so the window's own procedure answers
// them, while words and properties are read or changed directly in the record. Negative indexes
// select fixed fields and the others address the extra bytes through two bounds-checked helpers.
// Style changes alone among the words send messages, which can run handlers that destroy the
// window.
constexpr DWORD ERROR_INVALID_INDEX = 1413;

// Copies a T out of the extra bytes at a byte offset. The whole value must fit: with 8 extra bytes
// a 4-byte value can be read at index 4 but not at 5. On failure `out` is left untouched, so
// callers preset it to zero.
template <class T> bool extra_get(Window* w, int index, T* out) {
    // The sign is tested first, since a negative index cast to size_t would become huge and the
    // addition could wrap past the check.
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    // memcpy because the offset need not be aligned for T.
    std::memcpy(out, w->extra.data() + index, sizeof(T));
    return true;
}

template <class T> bool extra_set(Window* w, int index, T value) {
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
    return true;
}

// Needs a live handle, as the first lookup is not checked. The old and new styles travel in one
// STYLESTRUCT through both messages.
void set_style(HWND h, int which, DWORD value) {
    STYLESTRUCT ss{};
    Window* w = wnd(h);
    ss.styleOld = which == GWL_STYLE ? w->style : w->ex_style;
    ss.styleNew = value;
    send(h, WM_STYLECHANGING, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(&ss));
    // The WM_STYLECHANGING handler may have destroyed the window, so the earlier pointer cannot be
    // used.
    w = wnd(h);
    if (!w) return;
    if (which == GWL_STYLE)
        w->style = ss.styleNew;
    else
        w->ex_style = ss.styleNew;
    send(h, WM_STYLECHANGED, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(&ss));
}

} // namespace

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A null text is sent as an empty string, so the handler gets a valid pointer.
    return send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR text, int size) {
    if (!text || size <= 0) return 0;
    // Terminated before the handle is checked, so a failed call still leaves the caller an empty
    // string.
    text[0] = 0;
    if (!wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(
        send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A top-level window's parent is the desktop, so its owner is reported instead.
        return reinterpret_cast<LONG_PTR>(w->parent == st().desktop ? w->owner : w->parent);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        // Going through LONG sign-extends the style: with a 64-bit LONG_PTR, 0x80000000 comes back
        // as 0xFFFFFFFF80000000.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->ex_style));
    case GWLP_USERDATA:
        return w->user_data;
    default: {
        LONG_PTR v = 0;
        extra_get(w, index, &v);
        return v;
    }
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before the switch overwrites it.
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (w->parent == st().desktop) w->owner = top_level_of(reinterpret_cast<HWND>(value));
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // `w` may dangle after this call, so nothing below touches it.
        set_style(hwnd, index, static_cast<DWORD>(value));
        break;
    case GWLP_USERDATA:
        w->user_data = value;
        break;
    default:
        if (!extra_set(w, index, value)) return 0;
        break;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    // Extra bytes are read at LONG width here; the pointer-width read would reject index 0 of a
    // window with just 4 extra bytes.
    if (index >= 0) {
        Window* w = wnd(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        LONG v = 0;
        extra_get(w, index, &v);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index >= 0) {
        Window* w = wnd(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        LONG old = 0;
        // A failed range check returns before anything is written.
        if (!extra_get(w, index, &old) || !extra_set(w, index, value)) return 0;
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = wnd(hwnd);
    if (!w) return 0;
    if (index == GWLP_ID) return static_cast<WORD>(w->id);
    WORD v = 0;
    extra_get(w, index, &v);
    return v;
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = wnd(hwnd);
    if (!w || !name) return FALSE;
    // Names match without regard to case, and a match is replaced in place, so each name occurs
    // once; RemoveProp relies on this when it stops at the first match.
    for (auto& [k, v] : w->props)
        if (strcasecmp(k.c_str(), name) == 0) {
            v = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    return TRUE;
}

// Null can mean an absent property or a stored null.
HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = wnd(hwnd);
    if (!w || !name) return nullptr;
    for (auto& [k, v] : w->props)
        if (strcasecmp(k.c_str(), name) == 0) return v;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = wnd(hwnd);
    if (!w || !name) return nullptr;
    for (size_t i = 0; i < w->props.size(); ++i)
        if (strcasecmp(w->props[i].first.c_str(), name) == 0) {
            // Saved first because erase destroys or overwrites the entry; the handle itself is
            // returned, not freed.
            HANDLE v = w->props[i].second;
            w->props.erase(w->props.begin() + static_cast<long>(i));
            return v;
        }
    return nullptr;
}
