// Inside the menu code: the menu and item records behind menu handles, the layout of bars and popups, and the
// helpers the menu files share. A menu records no owner: the window whose bar it is holds its handle, and a
// popup may be opened from several places. Items are looked up again by handle after every message sent,
// since the owner may change or destroy menus while it handles one.
#pragma once

#include <string>
#include <vector>

#include "platform/window/menu_flags.h"
#include "platform/window/window_impl.h"

namespace win {

struct MenuItem {
    UINT flags = 0;  // kind and state: MF_SEPARATOR, MF_BITMAP, MF_POPUP, MF_GRAYED, MF_CHECKED, ...
    UINT_PTR id = 0; // the command (0 for separators and popups)
    HMENU popup = nullptr;
    std::string text; // ANSI, with "&" mnemonics and an optional tab
    HBITMAP bitmap = nullptr;
    HWND target = nullptr; // a window that gets the item's command as WM_SYSCOMMAND (a maximised MDI child's
                           // buttons in its frame's bar)
    RECT rect{}; // where the last layout put it: bar items in window coordinates, popup items in the
                 // popup's client coordinates
};

struct Menu {
    bool popup = false;    // made by CreatePopupMenu (or a popup of a menu resource)
    bool system = false;   // a window's system menu
    HWND window = nullptr; // the window a system menu belongs to
    std::vector<MenuItem> items;
    // The size of a popup window showing the menu, as last laid out.
    int width = 0, height = 0;
};

// Item flags that say what an item is, and the ones that say its state.
constexpr UINT kMenuKindFlags =
    MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY;
constexpr UINT kMenuStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

Menu* menu_of(HMENU h);
// Finds an item by position or (searching the popups too) by command. On success `*owner` is the menu that
// holds it (a popup of `h` for a command found there) and `*index` its position.
bool find_menu_item(HMENU h, UINT item, UINT flags, HMENU* owner, int* index);
// The window's system menu, made the first time it is asked for (standard, or the MDI child's with Ctrl+F4
// and Next); null without WS_SYSMENU. Its items' grey states follow the window's state (restored, maximised,
// minimised) each time update_system_menu runs.
HMENU system_menu_of(HWND h);
void update_system_menu(HWND h);
// Whether the system menu's Close can be chosen (not greyed by the program, no CS_NOCLOSE); the caption's
// close button follows it.
bool system_close_enabled(HWND h);
void system_close_state_changed(HWND h);
void destroy_window_menus(HWND h);

// An item that can be chosen.
inline bool menu_item_enabled(const MenuItem& it) {
    return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR));
}

// The menu bar: its height for a window of `window_width` (0 without a bar), laying the items out in rows;
// the rectangle of the bar in window coordinates; painting it; and which item a screen point is over (-1
// none).
int menu_bar_height(HWND h, int window_width);
void paint_menu_bar(HWND h, HDC dc);
int menu_bar_item_at(HWND h, POINT screen);
// The bar item's rectangle in screen coordinates.
RECT menu_bar_item_rect(HWND h, int index);
// Highlights one bar item (-1: none) and repaints the bar.
void menu_bar_highlight(HWND h, int index);

// Popup windows (class "#32768"): lays the menu out, then creates the window showing it with its top-left
// corner at `at`, or beside `avoid` (a bar item below it, a popup item to its right) kept on the desktop.
HWND open_menu_window(HWND owner, HMENU menu, POINT at, const RECT* avoid, bool beside);
void lay_out_popup(HMENU menu);
void paint_popup(HMENU menu, HDC dc, const RECT& client);
// The menu a popup window shows; the item of a popup window under a screen point (-1 none).
HMENU menu_window_menu(HWND popup);
int menu_window_item_at(HWND popup, POINT screen);
void menu_window_select(HWND popup, int index);
RECT menu_window_item_rect(HWND popup, int index); // screen coordinates
void register_menu_class();

// The menu loop: on the menu bar (and the system menu) of `h`, entered by the mouse on a bar item (`hit`
// HTMENU or HTSYSMENU at `pt`) or by the keyboard (`key` the mnemonic typed with Alt, ' ' for the system
// menu, 0 for the first bar item).
void track_menu_bar_mouse(HWND h, LRESULT hit, POINT pt);
void track_menu_bar_key(HWND h, BYTE key);

// The MDI client's bookkeeping of its children (created and destroyed through any path), and its class.
void mdi_child_created(HWND child);
void mdi_child_destroyed(HWND child);
void register_mdi_client_class();

} // namespace win
