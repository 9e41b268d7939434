// Window classes: registration by name or atom, lookup, and the class words.
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/window/window_impl.h"

namespace win {

namespace {

// "#32770"-style names stand for the atom of that number.
ATOM atom_of_name(LPCSTR name) {
    // An integer atom travels in the pointer itself, so it must be recognised before name is read
    // as a string.
    if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    if (name[0] == '#') {
        char* end = nullptr;
        long v = std::strtol(name + 1, &end, 10);
        // The whole rest of the string must be a number from 1 to 65535: "#32770" gives 32770,
        // while "#12ab", "#0" and "#70000" give 0 and are treated as ordinary names.
        if (end != name + 1 && *end == 0 && v > 0 && v < 0x10000) return static_cast<ATOM>(v);
    }
    return 0;
}

// Shared by both registration calls: checks the class, copies it into the desktop state and
// returns its atom, or 0 with the last error set.
ATOM register_class(const WNDCLASSEX& wc) {
    State& s = st();
    if (!wc.lpszClassName || !wc.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The lookup ignores both the instance and letter case, so "Edit" and "EDIT" collide even when
    // different modules register them.
    if (find_class(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    ATOM atom = atom_of_name(wc.lpszClassName);
    // A numeric class has its name rebuilt as "#" and the number, since an integer atom has no
    // string to copy. Other names are copied and take the next free-running atom.
    if (atom) {
        c->name = "#" + std::to_string(atom);
    } else {
        c->name = wc.lpszClassName;
        atom = s.next_atom++;
    }
    c->atom = atom;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    // Negative sizes become 0 first; passed on to assign they would turn into a huge unsigned
    // length.
    c->cls_extra = wc.cbClsExtra < 0 ? 0 : wc.cbClsExtra;
    c->wnd_extra = wc.cbWndExtra < 0 ? 0 : wc.cbWndExtra;
    c->extra.assign(c->cls_extra, 0);
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->icon_small = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName) {
        // A menu given by number is kept as the pointer value, while a menu name is copied, so the
        // caller's buffer need not outlive the call.
        if (IS_INTRESOURCE(wc.lpszMenuName))
            c->menu_id = wc.lpszMenuName;
        else
            c->menu_name = wc.lpszMenuName;
    }
    s.classes.push_back(c);
    return atom;
}

} // namespace

// Finds a class by atom when the name denotes one, otherwise by name without regard to case.
// Returns null for a null name or no match.
std::shared_ptr<WindowClass> find_class(LPCSTR name) {
    if (!name) return nullptr;
    ATOM atom = atom_of_name(name);
    for (auto& c : st().classes) {
        if (atom ? c->atom == atom : strcasecmp(c->name.c_str(), name) == 0) return c;
    }
    return nullptr;
}

// Drops each class not marked as system, keeping the rest in their order.
void forget_program_classes() {
    auto& v = st().classes;
    std::vector<std::shared_ptr<WindowClass>> keep;
    for (auto& c : v)
        if (c->system) keep.push_back(c);
    v = keep;
}

} // namespace win

using namespace win;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) return 0;
    // The initialiser is positional, so it must follow the member order of WNDCLASSEX; the final
    // null is the small icon, which the older structure lacks.
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    return register_class(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
    if (!wc) return 0;
    return register_class(*wc);
}

// The instance is ignored, as in the lookup. A class that still has windows is refused.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    auto c = find_class(name);
    if (!c) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& v = st().classes;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == c) {
            v.erase(v.begin() + static_cast<long>(i));
            break;
        }
    return TRUE;
}

// The menu and class name pointers handed out point into the stored class, not into copies, so
// they must not be used after the class is gone.
BOOL GetClassInfoEx(HINSTANCE, LPCSTR name, WNDCLASSEX* out) {
    auto c = find_class(name);
    if (!c || !out) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    out->cbSize = sizeof(WNDCLASSEX);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->cls_extra;
    out->cbWndExtra = c->wnd_extra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hIconSm = c->icon_small;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // Returns the menu in the form it was registered: number, string, or null for none.
    out->lpszMenuName = c->menu_id ? c->menu_id : (c->menu_name.empty() ? nullptr : c->menu_name.c_str());
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out) {
    WNDCLASSEX ex{};
    if (!out || !GetClassInfoEx(instance, name, &ex)) return FALSE;
    *out = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                    ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR name, int size) {
    Window* w = wnd(hwnd);
    if (!w || !name || size <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    int n = static_cast<int>(w->cls->name.size());
    // Cuts the name to leave room for the terminator: "Button" with a size of 4 yields "But" and
    // returns 3.
    if (n > size - 1) n = size - 1;
    std::memcpy(name, w->cls->name.data(), n);
    name[n] = 0;
    return n;
}

// Non-negative indexes are byte offsets into the class's extra bytes; negative ones select a fixed
// field.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass& c = *w->cls;
    if (index >= 0) {
        // The whole value must fit: with 8 extra bytes and 8-byte pointers, index 0 is accepted,
        // but index 1 would end at byte 9 and returns 0.
        if (index + static_cast<int>(sizeof(ULONG_PTR)) > c.cls_extra) return 0;
        ULONG_PTR v;
        // Copied bytewise because the offset need not be aligned for a pointer-sized value.
        std::memcpy(&v, c.extra.data() + index, sizeof v);
        return v;
    }
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(c.icon_small);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c.wnd_extra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c.cls_extra);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE:
        return c.style;
    case GCW_ATOM:
        return c.atom;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Read before anything is written, since the previous value is the result.
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    WindowClass& c = *w->cls;
    if (index >= 0) {
        if (index + static_cast<int>(sizeof(ULONG_PTR)) > c.cls_extra) return 0;
        std::memcpy(c.extra.data() + index, &value, sizeof value);
        return old;
    }
    // Fewer fields can be set than read: the atom, the module and the extra sizes end in the
    // default case. The class size in particular must keep matching the buffer that the bounds
    // check above guards.
    switch (index) {
    case GCLP_HBRBACKGROUND:
        c.background = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_HCURSOR:
        c.cursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        c.icon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        c.icon_small = reinterpret_cast<HICON>(value);
        break;
    case GCLP_WNDPROC:
        c.proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        c.style = static_cast<UINT>(value);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return old;
}

// Keeps only the low 32 bits, so handles and procedures on a 64-bit build need GetClassLongPtr.
DWORD GetClassLong(HWND hwnd, int index) {
    return static_cast<DWORD>(GetClassLongPtr(hwnd, index));
}
DWORD SetClassLong(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtr(hwnd, index, value));
}
// Keeps the low 16 bits, which is enough for the whole of GCW_ATOM.
WORD GetClassWord(HWND hwnd, int index) {
    return static_cast<WORD>(GetClassLongPtr(hwnd, index));
}
