// Menus from menu templates: the compiled menu resources and templates in memory.
#include <cstdint>
#include <cstring>

#include "platform/base/byte_order.h"
#include "platform/resources/dialog_template.h"
#include "platform/resources/resources.h"
#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"

namespace win {

namespace {

// Builds live menus by walking a packed byte template from front to back. Both entry points end in
// read_menu, which checks the header and makes the root menu; read_items then fills it and calls
// itself for each popup. All levels share one Reader, so a parent carries on where its submenu
// ended. A failure at any depth passes back up as false, and each caller destroys the menu it
// made.
constexpr int kMaxDepth = 16;

struct Reader {
    const BYTE* p;
    size_t left;
    bool word(WORD* out) {
        if (left < 2) return false;
        *out = read_le16(p);
        p += 2;
        left -= 2;
        return true;
    }
    bool text(std::string* out) {
        std::u16string units;
        WORD c;
        while (true) {
            if (!word(&c)) return false;
            if (c == 0) break;
            units.push_back(static_cast<char16_t>(c));
        }
        *out = template_text_to_ansi(units);
        return true;
    }
};

// Reads the items of one level into `menu`, up to and including the one flagged MF_END.
bool read_items(Reader& r, HMENU menu, int depth) {
    // The root is depth 0, so depth 16 is still read and 17 is refused, which bounds the
    // recursion.
    if (depth > kMaxDepth) return false;
    while (true) {
        WORD flags, id = 0;
        std::string text;
        if (!r.word(&flags)) return false;
        bool popup = (flags & MF_POPUP) != 0;
        // A popup item has no id word: its text follows the flags directly, and reading an id here
        // would eat its first character.
        if (!popup && !r.word(&id)) return false;
        if (!r.text(&text)) return false;
        UINT item_flags =
            flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP);
        if (popup) {
            HMENU sub = CreatePopupMenu();
            if (!sub) return false;
            // Until the AppendMenu below, only this call holds sub, so it has to be destroyed here
            // on failure.
            if (!read_items(r, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            AppendMenu(menu, item_flags | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                       text.c_str());
        } else if (id == 0 && text.empty()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, item_flags | MF_STRING, id, text.c_str());
        }
        // Tested after the append, since the flagged item still belongs to this level.
        if (flags & MF_END) return true;
    }
}

HMENU read_menu(const BYTE* data, size_t size) {
    Reader r{data, size};
    WORD version, offset;
    if (!r.word(&version) || !r.word(&offset) || version != 0 || offset > r.left) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The offset counts from the end of the four header bytes: with 20 bytes and offset 4, items
    // start at byte 8 and 12 bytes remain.
    r.p += offset;
    r.left -= offset;
    HMENU m = CreateMenu();
    if (!m) return nullptr;
    if (!read_items(r, m, 0)) {
        DestroyMenu(m);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return m;
}

} // namespace

} // namespace win

using namespace win;

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(reinterpret_cast<HMODULE>(instance), name, RT_MENU);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(reinterpret_cast<HMODULE>(instance), res);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
    if (!bytes) return nullptr;
    return read_menu(bytes, SizeofResource(reinterpret_cast<HMODULE>(instance), res));
}

HMENU LoadMenuIndirect(const void* menu_template) {
    if (!menu_template) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no size: it is read to its last MF_END.
    return read_menu(static_cast<const BYTE*>(menu_template), SIZE_MAX);
}
