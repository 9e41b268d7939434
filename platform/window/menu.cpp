// The menu table and the functions that build, change and read menus: items by position or by command,
// check marks and grey states, menu bars of windows and the system menu.
#include <algorithm>
#include <cstring>

#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"

namespace win {

namespace {

// Owns every menu through a unique_ptr; the rest of the code holds HMENUs and turns them into
// pointers with menu_of for each use. Being a function-local static, the table is built on first
// use, whatever the initialisation order of other source files.
HandleTable<Menu, HMENU>& menus() {
    static HandleTable<Menu, HMENU> t(HandleKind::Menu);
    return t;
}

// Nesting deeper than this is refused: a popup opening one of its own ancestors would never end.
constexpr int kMaxDepth = 32;

// Ownership passes to the table with add, so a null handle leaves nothing to free here, only the
// error to set.
HMENU new_menu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    HMENU h = menus().add(std::move(m));
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

// Takes the menu out of the table before walking its items. A popup that two items share, or that
// leads back to an ancestor, is therefore already gone when it is met again, and the walk ends
// there.
void destroy_tree(HMENU h, int depth) {
    std::unique_ptr<Menu> m = menus().take(h);
    if (!m || depth > kMaxDepth) return;
    for (const MenuItem& it : m->items)
        if (it.popup) destroy_tree(it.popup, depth + 1);
}

// Depth-first search in item order: an item is compared before its own popup is entered, and the
// first match wins. With duplicate commands, one inside an early popup hides one further along the
// bar. The outputs are written only on a match.
bool find_command(HMENU h, UINT id, HMENU* owner, int* index, int depth) {
    Menu* m = menu_of(h);
    if (!m || depth > kMaxDepth) return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // Popup items are compared too, by the truncated handle that make_item stores as their id.
        if (static_cast<UINT>(it.id) == id) {
            *owner = h;
            *index = static_cast<int>(i);
            return true;
        }
        if (it.popup && find_command(it.popup, id, owner, index, depth + 1)) return true;
    }
    return false;
}

// Always returns null, so a BOOL function can set the error and yield FALSE in one expression:
// `return bad_menu() != nullptr`.
Menu* bad_menu() {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
}

// The item the arguments of InsertMenu, AppendMenu or ModifyMenu describe. False for a popup that is no menu.
bool make_item(UINT flags, UINT_PTR item, LPCSTR content, MenuItem* out) {
    MenuItem it;
    it.flags = flags & (kMenuKindFlags | kMenuStateFlags);
    if (flags & MF_POPUP) {
        it.popup = reinterpret_cast<HMENU>(item);
        if (!menu_of(it.popup)) return false;
        // A menu made by CreateMenu becomes a popup as soon as an item is built to open it.
        menu_of(it.popup)->popup = true;
        // A popup item answers to its menu's handle as its command, so it is never taken for a small number.
        it.id = static_cast<UINT>(item);
    } else {
        it.id = item;
    }
    if (flags & MF_BITMAP) {
        // With MF_BITMAP the content pointer is really a handle, so it is stored and never read as
        // text.
        it.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(content));
    } else if (!(flags & (MF_SEPARATOR | MF_OWNERDRAW)) && content) {
        it.text = content;
    }
    *out = std::move(it);
    return true;
}

// The state flags GetMenuState and the change functions report.
UINT state_of(const MenuItem& it) {
    UINT s = it.flags & (kMenuStateFlags | MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK |
                         MF_MENUBREAK | MF_POPUP | MF_RIGHTJUSTIFY);
    if (it.popup) {
        Menu* sub = menu_of(it.popup);
        int n = sub ? static_cast<int>(sub->items.size()) : 0;
        // The item count takes bits 8-15, so flags above the low byte are dropped to keep them out
        // of it, and the count is capped at 255 to fit. A greyed popup item with 3 entries gives
        // 0x0300 | 0x01 | 0x10 = 0x0311.
        s = (static_cast<UINT>(std::min(n, 255)) << 8) | (s & 0xFF) | MF_POPUP;
    }
    return s;
}

// The pointer leads into the menu's own item list, so it must not be kept across an insertion or
// removal there.
MenuItem* item_at(HMENU owner, int index) {
    Menu* m = menu_of(owner);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[static_cast<size_t>(index)];
}

void standard_item(HMENU m, UINT id, LPCSTR text) {
    AppendMenu(m, MF_STRING, id, text);
}

// Shared by RemoveMenu and DeleteMenu. Without `destroy` the popup stays in the table, and whoever
// holds its handle has to destroy it.
BOOL take_out(HMENU menu, UINT position, UINT flags, bool destroy) {
    HMENU owner;
    int index;
    if (!find_menu_item(menu, position, flags, &owner, &index)) return FALSE;
    Menu* m = menu_of(owner);
    // Read before the erase, which destroys the item that holds the handle.
    HMENU popup = m->items[static_cast<size_t>(index)].popup;
    m->items.erase(m->items.begin() + index);
    if (destroy && popup) destroy_tree(popup, 0);
    return TRUE;
}

} // namespace

Menu* menu_of(HMENU h) {
    return menus().get(h);
}

// By position only `h` itself is looked at; by command its popups are searched too, so `owner` may
// come back as a different menu. Callers must use `owner` with `index`, and neither is set on
// failure.
bool find_menu_item(HMENU h, UINT item, UINT flags, HMENU* owner, int* index) {
    Menu* m = menu_of(h);
    if (!m) {
        bad_menu();
        return false;
    }
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size()) return false;
        *owner = h;
        *index = static_cast<int>(item);
        return true;
    }
    return find_command(h, item, owner, index, 0);
}

// Builds the window's system menu on first need and keeps it in sys_menu. The stored handle is
// checked through menu_of, so a menu destroyed in the meantime is simply built anew.
HMENU system_menu_of(HWND h) {
    Window* w = wnd(h);
    if (!w || !(w->style & WS_SYSMENU)) return nullptr;
    if (menu_of(w->sys_menu)) return w->sys_menu;
    bool mdi_child = (w->ex_style & WS_EX_MDICHILD) != 0;
    bool boxes = (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    HMENU m = CreatePopupMenu();
    if (!m) return nullptr;
    if (boxes) standard_item(m, SC_RESTORE, "&Restore");
    standard_item(m, SC_MOVE, "&Move");
    if (w->style & WS_THICKFRAME) standard_item(m, SC_SIZE, "&Size");
    if (boxes) {
        standard_item(m, SC_MINIMIZE, "Mi&nimize");
        standard_item(m, SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    standard_item(m, SC_CLOSE, mdi_child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    // Must directly follow the Close entry, since it marks whichever item is last.
    menu_of(m)->items.back().flags |= MF_DEFAULT;
    if (mdi_child) {
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        standard_item(m, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    Menu* mm = menu_of(m);
    // These two fields let EnableMenuItem recognise a system menu and find the window whose Close
    // button needs repainting.
    mm->system = true;
    mm->window = h;
    w->sys_menu = m;
    return m;
}

// Greys the entries to suit the window's present state: for a maximised window Restore is enabled
// while Move, Size and Maximize are grey. Close is left alone, so a state the program gave it
// survives.
void update_system_menu(HWND h) {
    Window* w = wnd(h);
    HMENU m = system_menu_of(h);
    if (!w || !m) return;
    bool max = (w->style & WS_MAXIMIZE) != 0, min = (w->style & WS_MINIMIZE) != 0;
    // Entries this window's menu lacks, such as Size without a thick frame, make EnableMenuItem
    // return -1, which is ignored.
    auto set = [m](UINT cmd, bool on) { EnableMenuItem(m, cmd, on ? MF_ENABLED : MF_GRAYED); };
    set(SC_RESTORE, max || min);
    set(SC_MOVE, !max);
    set(SC_SIZE, !max && !min && (w->style & WS_THICKFRAME));
    set(SC_MINIMIZE, !min && (w->style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !max && (w->style & WS_MAXIMIZEBOX));
}

// Answers without building the menu: a window that has no copy yet has Close enabled unless its
// class says CS_NOCLOSE.
bool system_close_enabled(HWND h) {
    Window* w = wnd(h);
    if (!w || (w->cls->style & CS_NOCLOSE)) return false;
    if (!menu_of(w->sys_menu)) return true;
    UINT state = GetMenuState(w->sys_menu, SC_CLOSE, MF_BYCOMMAND);
    // -1 has all bits set, so without the first test a menu with no Close entry would read as
    // greyed.
    return state == static_cast<UINT>(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

void system_close_state_changed(HWND h) {
    Window* w = wnd(h);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a window
    // with just a border has no caption button to paint.
    if (w && (w->style & WS_CAPTION) == WS_CAPTION && (w->style & WS_SYSMENU))
        paint_caption_button(h, HTCLOSE, false);
}

void destroy_window_menus(HWND h) {
    Window* w = wnd(h);
    if (!w) return;
    if (w->sys_menu) destroy_tree(w->sys_menu, 0);
    w->sys_menu = nullptr;
    // `id` holds the menu bar's handle for a top-level window but the child identifier for a
    // WS_CHILD one, which must not be taken for a menu.
    if (!(w->style & WS_CHILD) && w->id) destroy_tree(reinterpret_cast<HMENU>(w->id), 0);
    w->id = 0;
}

} // namespace win

using namespace win;

HMENU CreateMenu() {
    return new_menu(false);
}

HMENU CreatePopupMenu() {
    return new_menu(true);
}

BOOL DestroyMenu(HMENU menu) {
    if (!menu_of(menu)) return bad_menu() != nullptr;
    destroy_tree(menu, 0);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    return menu_of(menu) ? TRUE : FALSE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR content) {
    // Position -1 becomes the largest UINT, which lies past the end of the list, and InsertMenu
    // appends in that case.
    return InsertMenu(menu, static_cast<UINT>(-1), (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, item, content);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR content) {
    Menu* m = menu_of(menu);
    if (!m) return bad_menu() != nullptr;
    MenuItem it;
    // The new item is built before any list is touched, so a bad popup handle leaves the menu
    // unchanged.
    if (!make_item(flags, item, content, &it)) return bad_menu() != nullptr;
    HMENU owner = menu;
    // -1 stands for "append". With 3 items, position 1 inserts before the second, while position 7
    // leaves the index at -1 and goes to the end.
    int index = -1;
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) index = static_cast<int>(position);
    } else if (!find_command(menu, position, &owner, &index, 0)) {
        owner = menu; // no item has that command: the new one goes at the end
        index = -1;
    }
    // When the command was found inside a popup, the new item goes into that popup, not into
    // `menu`.
    Menu* target = menu_of(owner);
    if (index < 0)
        target->items.push_back(std::move(it));
    else
        target->items.insert(target->items.begin() + index, std::move(it));
    return TRUE;
}

// The item is replaced whole: check mark and grey state come from the new `flags`, not from the
// old item.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR content) {
    HMENU owner;
    int index;
    if (!find_menu_item(menu, position, flags, &owner, &index)) return FALSE;
    MenuItem it;
    if (!make_item(flags, item, content, &it)) return bad_menu() != nullptr;
    MenuItem* old = item_at(owner, index);
    // Must be worked out before the old item is overwritten. Passing the same popup again keeps it
    // alive.
    HMENU dropped = (old->popup && old->popup != it.popup) ? old->popup : nullptr;
    *old = std::move(it);
    if (dropped) destroy_tree(dropped, 0);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    return take_out(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return take_out(menu, position, flags, true);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU owner;
    int index;
    if (!find_menu_item(menu, item, flags, &owner, &index)) return static_cast<DWORD>(-1);
    MenuItem* it = item_at(owner, index);
    DWORD before = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return before;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    HMENU owner;
    int index;
    if (!find_menu_item(menu, item, flags, &owner, &index)) return static_cast<UINT>(-1);
    MenuItem* it = item_at(owner, index);
    UINT before = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    Menu* m = menu_of(owner);
    // The caption's Close button mirrors this entry. The new flags are already stored here, so
    // system_close_enabled gives the new answer during the repaint.
    if (m->system && m->window && static_cast<UINT>(it->id) == SC_CLOSE)
        system_close_state_changed(m->window);
    return before;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menu_of(menu);
    if (!m) {
        bad_menu();
        return -1;
    }
    return static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* it = item_at(menu, position);
    // A popup item's id is derived from its handle and is no command, so it is not handed out.
    if (!it || it->popup) return static_cast<UINT>(-1);
    return static_cast<UINT>(it->id);
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuItem* it = item_at(menu, position);
    return it && menu_of(it->popup) ? it->popup : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    HMENU owner;
    int index;
    // Done before the lookup, so the caller's buffer holds an empty string even when the item
    // isn't found.
    if (text && size > 0) text[0] = 0;
    if (!find_menu_item(menu, item, flags, &owner, &index)) return 0;
    const std::string& s = item_at(owner, index)->text;
    // Without a usable buffer the result is the full text length, excluding the terminator, so a
    // caller can size one. Returning here also keeps size - 1 below from wrapping.
    if (!text || size <= 0) return static_cast<int>(s.size());
    // One place is kept for the terminator: "&Restore" with size 5 copies "&Res" and returns 4.
    size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
    std::memcpy(text, s.data(), n);
    text[n] = 0;
    return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    HMENU owner;
    int index;
    if (!find_menu_item(menu, item, flags, &owner, &index)) return static_cast<UINT>(-1);
    return state_of(*item_at(owner, index));
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A child window keeps its identifier in the field that would hold the menu, so storing a bar
    // there would overwrite it.
    if (w->style & WS_CHILD) {
        SetLastError(ERROR_CHILD_WINDOW_MENU);
        return FALSE;
    }
    if (menu && !menu_of(menu)) return bad_menu() != nullptr;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    // Nothing is moved, resized or activated; SWP_FRAMECHANGED has the frame worked out again, as
    // the client area depends on the bar. A null `menu` takes the bar away.
    set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w || (w->style & WS_CHILD)) return nullptr;
    return reinterpret_cast<HMENU>(w->id);
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!has_menu_bar(w)) return FALSE;
    set_window_pos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = wnd(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (revert) {
        if (w->sys_menu) destroy_tree(w->sys_menu, 0);
        w->sys_menu = nullptr;
        // Dropping the copy also drops any greying of Close, so the button is repainted, after
        // sys_menu is cleared. The standard menu is built again only when system_menu_of is next
        // called.
        system_close_state_changed(hwnd);
        return nullptr;
    }
    return system_menu_of(hwnd);
}
