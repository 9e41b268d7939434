// The menu loop: a modal loop with the mouse captured by the menus' owner, over the menu bar (the system menu
// counting as the entry left of the first bar item) and the popups opened from it, or over one popup menu
// tracked at a point. The owner hears, in order: WM_ENTERMENULOOP, WM_INITMENU, WM_MENUSELECT for every
// selection, WM_INITMENUPOPUP before each popup opens, WM_MENUCHAR for a key no item answers, WM_ENTERIDLE
// when the loop waits; at the end WM_MENUSELECT with 0xFFFF flags, WM_EXITMENULOOP, then the chosen command
// arrives posted (WM_COMMAND, or WM_SYSCOMMAND to the window whose system menu it came from).
#include <algorithm>

#include "platform/window/desktop.h"
#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"

namespace win {

constexpr int kNone = -2;     // no bar entry selected
constexpr int kSysEntry = -1; // the system menu's entry on the bar

struct MenuLevel {
    HMENU menu = nullptr;
    HWND window = nullptr; // the popup window showing it
    int sel = -1;
};

// The running menu loop (State::menuTracker while it runs).
struct MenuTracker {
    HWND owner = nullptr;
    bool bar_mode = false; // level 0 is the menu bar of `owner`
    HMENU sys = nullptr;   // the owner's system menu, reachable from the bar (or alone)
    int bar_sel = kNone;
    std::vector<MenuLevel> open; // open popups, outermost first
    bool popup_tracking = false;
    bool notify = true;
    bool ended = false;
    // What was chosen.
    bool chosen = false;
    UINT command = 0;
    HWND sys_target = nullptr; // the window that gets the command as WM_SYSCOMMAND, if it is a system command
    LPARAM sys_lparam = 0;
    bool button_down = false;
    DWORD sys_press_time = 0;
    bool sys_press = false;
};

namespace {

HMENU bar_of(const MenuTracker& t) {
    return t.bar_mode ? GetMenu(t.owner) : nullptr;
}

const MenuItem* item_of(HMENU h, int index) {
    Menu* m = menu_of(h);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return nullptr;
    return &m->items[static_cast<size_t>(index)];
}

bool is_system(HMENU h) {
    Menu* m = menu_of(h);
    return m && m->system;
}

void owner_send(MenuTracker& t, UINT msg, WPARAM wp, LPARAM lp) {
    if (t.notify && IsWindow(t.owner)) send(t.owner, msg, wp, lp);
    if (!IsWindow(t.owner)) t.ended = true;
}

void report_selection(MenuTracker& t, HMENU menu, int index, bool mouse) {
    const MenuItem* it = item_of(menu, index);
    if (!it) return;
    UINT flags =
        (it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) |
        MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (is_system(menu) ? MF_SYSMENU : 0);
    WORD lo;
    if (it->popup) {
        flags |= MF_POPUP;
        lo = static_cast<WORD>(index);
    } else {
        lo = static_cast<WORD>(it->id);
    }
    owner_send(t, WM_MENUSELECT, MAKEWPARAM(lo, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(menu));
}

void report_sys_entry(MenuTracker& t, bool mouse) {
    owner_send(
        t, WM_MENUSELECT,
        MAKEWPARAM(0, static_cast<WORD>(MF_POPUP | MF_HILITE | MF_SYSMENU | (mouse ? MF_MOUSESELECT : 0))),
        reinterpret_cast<LPARAM>(t.sys));
}

// Closes the popups from level k on.
void close_from(MenuTracker& t, size_t k) {
    while (t.open.size() > k) {
        MenuLevel l = t.open.back();
        t.open.pop_back();
        if (Menu* m = menu_of(l.menu))
            for (MenuItem& it : m->items)
                it.flags &= ~MF_HILITE;
        if (IsWindow(l.window)) DestroyWindow(l.window);
    }
}

void select_in_level(MenuTracker& t, size_t k, int index, bool mouse) {
    if (k >= t.open.size()) return;
    MenuLevel& l = t.open[k];
    if (l.sel == index) return;
    l.sel = index;
    menu_window_select(l.window, index);
    if (index >= 0) report_selection(t, l.menu, index, mouse);
}

// Opens `menu` as the next level: tells the owner, then shows it beside `avoid`.
bool open_popup(MenuTracker& t, HMENU menu, int index_in_parent, const RECT& avoid, bool beside,
                bool select_first) {
    if (!menu_of(menu)) return false;
    bool sys = is_system(menu);
    if (sys) update_system_menu(menu_of(menu)->window);
    owner_send(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
               MAKELPARAM(static_cast<WORD>(index_in_parent), sys ? TRUE : FALSE));
    if (t.ended || !menu_of(menu) || menu_of(menu)->items.empty()) return false;
    HWND top = top_level_of(t.owner);
    HWND w = open_menu_window(top ? top : t.owner, menu, POINT{avoid.left, avoid.bottom}, &avoid, beside);
    if (!w) return false;
    t.open.push_back(MenuLevel{menu, w, -1});
    if (select_first) {
        Menu* m = menu_of(menu);
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR)) {
                select_in_level(t, t.open.size() - 1, static_cast<int>(i), false);
                break;
            }
    }
    return true;
}

// Opens the popup of the selected bar entry.
void open_bar_popup(MenuTracker& t, bool select_first) {
    if (t.ended || !t.open.empty()) return;
    if (t.bar_sel == kSysEntry) {
        open_popup(t, t.sys, 0, system_menu_button_rect(t.owner), false, select_first);
        return;
    }
    const MenuItem* it = item_of(bar_of(t), t.bar_sel);
    if (it && it->popup && menu_item_enabled(*it))
        open_popup(t, it->popup, t.bar_sel, menu_bar_item_rect(t.owner, t.bar_sel), false, select_first);
}

// Selects a bar entry (kSysEntry for the system menu), closing what was open, and, when `open`, opens its
// popup. Selecting the entry that is selected already tells the owner nothing new.
void select_bar(MenuTracker& t, int entry, bool open, bool mouse, bool select_first) {
    close_from(t, 0);
    bool changed = entry != t.bar_sel;
    t.bar_sel = entry;
    if (t.bar_mode) menu_bar_highlight(t.owner, entry >= 0 ? entry : -1);
    if (changed) {
        if (entry == kSysEntry)
            report_sys_entry(t, mouse);
        else
            report_selection(t, bar_of(t), entry, mouse);
    }
    if (open) open_bar_popup(t, select_first);
}

void choose(MenuTracker& t, HMENU menu, const MenuItem& it, bool mouse) {
    t.chosen = true;
    t.ended = true;
    t.command = static_cast<UINT>(it.id);
    Menu* m = menu_of(menu);
    if (it.target)
        t.sys_target = it.target;
    else if (m && m->system)
        t.sys_target = m->window;
    if (mouse && t.sys_target) {
        POINT p = st().cursor;
        t.sys_lparam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
}

// Enter on an item, or its mnemonic: a popup opens with its first item selected, a command is chosen.
void activate_item(MenuTracker& t, size_t level, int index) {
    HMENU menu = t.open[level].menu;
    select_in_level(t, level, index, false);
    const MenuItem* it = item_of(menu, index);
    if (!it || !menu_item_enabled(*it)) return;
    if (it->popup) {
        close_from(t, level + 1);
        open_popup(t, it->popup, index, menu_window_item_rect(t.open[level].window, index), true, true);
        return;
    }
    choose(t, menu, *it, false);
}

void activate_bar_entry(MenuTracker& t, int entry) {
    const MenuItem* it = item_of(bar_of(t), entry);
    if (entry == kSysEntry || (it && it->popup)) {
        select_bar(t, entry, true, false, true);
    } else if (it) {
        select_bar(t, entry, false, false, false);
        it = item_of(bar_of(t), entry);
        if (it && menu_item_enabled(*it)) choose(t, bar_of(t), *it, false);
    }
}

int bar_entry_count(const MenuTracker& t) {
    Menu* m = menu_of(bar_of(t));
    return m ? static_cast<int>(m->items.size()) : 0;
}

// The next bar entry left or right, wrapping, with the system menu between the last and the first item.
int step_bar(const MenuTracker& t, int from, int dir) {
    int n = bar_entry_count(t);
    int lo = t.sys ? kSysEntry : 0;
    int span = n - lo;
    if (span <= 0) return from;
    int pos = (from < lo ? 0 : from) - lo;
    for (int tries = 0; tries < span; ++tries) {
        pos = (pos + dir + span) % span;
        int entry = pos + lo;
        if (entry == kSysEntry) return entry;
        const MenuItem* it = item_of(bar_of(t), entry);
        if (it && !(it->flags & MF_SEPARATOR)) return entry;
    }
    return from;
}

int first_bar_entry(const MenuTracker& t) {
    Menu* m = menu_of(bar_of(t));
    if (m)
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR)) return static_cast<int>(i);
    return t.sys ? kSysEntry : kNone;
}

int step_item(HMENU menu, int from, int dir) {
    Menu* m = menu_of(menu);
    if (!m || m->items.empty()) return -1;
    int n = static_cast<int>(m->items.size());
    int pos = from < 0 ? (dir > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        pos = (pos + dir + n) % n;
        if (!(m->items[static_cast<size_t>(pos)].flags & MF_SEPARATOR)) return pos;
    }
    return from;
}

void send_help(MenuTracker& t) {
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_MENUITEM;
    if (!t.open.empty()) {
        const MenuLevel& l = t.open.back();
        const MenuItem* it = item_of(l.menu, l.sel);
        hi.iCtrlId = it && !it->popup ? static_cast<int>(it->id) : 0;
        hi.hItemHandle = l.menu;
    } else {
        hi.hItemHandle = bar_of(t);
    }
    hi.MousePos = st().cursor;
    if (IsWindow(t.owner)) send(t.owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
}

// A character typed: the item whose mnemonic it is (the next one when several share it), else the owner's
// answer to WM_MENUCHAR.
void menu_char(MenuTracker& t, BYTE ch) {
    if (ch < 32) return;
    BYTE up = (ch >= 'a' && ch <= 'z') ? static_cast<BYTE>(ch - 32) : ch;
    bool in_popup = !t.open.empty();
    HMENU menu = in_popup ? t.open.back().menu : bar_of(t);
    int current = in_popup ? t.open.back().sel : t.bar_sel;
    Menu* m = menu_of(menu);
    std::vector<int> hits;
    if (m)
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR) && text_mnemonic(m->items[i].text.c_str()) == up)
                hits.push_back(static_cast<int>(i));
    if (hits.size() == 1) {
        if (in_popup)
            activate_item(t, t.open.size() - 1, hits[0]);
        else
            activate_bar_entry(t, hits[0]);
        return;
    }
    if (hits.size() > 1) {
        auto next = std::upper_bound(hits.begin(), hits.end(), current);
        int target = next == hits.end() ? hits.front() : *next;
        if (in_popup)
            select_in_level(t, t.open.size() - 1, target, false);
        else
            select_bar(t, target, false, false, false);
        return;
    }
    UINT kind = (in_popup ? MF_POPUP : 0) | (is_system(menu) ? MF_SYSMENU : 0);
    LRESULT r = 0;
    if (IsWindow(t.owner))
        r = send(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, static_cast<WORD>(kind)),
                 reinterpret_cast<LPARAM>(menu));
    if (!IsWindow(t.owner)) {
        t.ended = true;
        return;
    }
    WORD how = HIWORD(static_cast<DWORD>(r));
    int index = LOWORD(static_cast<DWORD>(r));
    if (how == MNC_CLOSE) {
        t.ended = true;
    } else if (how == MNC_EXECUTE || how == MNC_SELECT) {
        if (!menu_of(menu) || index >= static_cast<int>(menu_of(menu)->items.size())) return;
        if (in_popup) {
            if (how == MNC_EXECUTE)
                activate_item(t, t.open.size() - 1, index);
            else
                select_in_level(t, t.open.size() - 1, index, false);
        } else if (how == MNC_EXECUTE) {
            activate_bar_entry(t, index);
        } else {
            select_bar(t, index, false, false, false);
        }
    } else {
        desktop_beep(MB_OK);
    }
}

// Handles a key; false for a key that may type a mnemonic.
bool key_down(MenuTracker& t, UINT vk) {
    bool in_popup = !t.open.empty();
    switch (vk) {
    case VK_MENU:
    case VK_F10:
        t.ended = true;
        return true;
    case VK_ESCAPE:
        if (in_popup && (t.bar_mode || t.open.size() > 1)) {
            close_from(t, t.open.size() - 1);
            if (t.open.empty() && t.bar_mode) select_bar(t, t.bar_sel, false, false, false);
        } else {
            t.ended = true;
        }
        return true;
    case VK_F1:
        send_help(t);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (in_popup) {
            MenuLevel& l = t.open.back();
            select_in_level(t, t.open.size() - 1, step_item(l.menu, l.sel, vk == VK_DOWN ? 1 : -1), false);
        } else if (t.bar_mode && t.bar_sel != kNone) {
            open_bar_popup(t, true);
        }
        return true;
    case VK_HOME:
    case VK_END:
        if (in_popup) {
            MenuLevel& l = t.open.back();
            select_in_level(t, t.open.size() - 1, step_item(l.menu, -1, vk == VK_HOME ? 1 : -1), false);
        }
        return true;
    case VK_LEFT:
        if (t.open.size() > 1) {
            close_from(t, t.open.size() - 1);
        } else if (t.bar_mode) {
            select_bar(t, step_bar(t, t.bar_sel, -1), in_popup, false, true);
        }
        return true;
    case VK_RIGHT:
        if (in_popup) {
            MenuLevel& l = t.open.back();
            const MenuItem* it = item_of(l.menu, l.sel);
            if (it && it->popup && menu_item_enabled(*it)) {
                activate_item(t, t.open.size() - 1, l.sel);
                return true;
            }
        }
        if (t.bar_mode) select_bar(t, step_bar(t, t.bar_sel, 1), in_popup, false, true);
        return true;
    case VK_RETURN:
        if (in_popup) {
            if (t.open.back().sel >= 0) activate_item(t, t.open.size() - 1, t.open.back().sel);
        } else if (t.bar_mode && t.bar_sel != kNone) {
            activate_bar_entry(t, t.bar_sel);
        }
        return true;
    default:
        return false;
    }
}

// What a screen point is over: a popup level and item, a bar entry, or nothing.
struct Spot {
    int level = -1; // popup level, or -1
    int item = -1;
    int bar = kNone;
};

Spot spot_at(const MenuTracker& t, POINT p) {
    Spot s;
    for (size_t k = t.open.size(); k-- > 0;) {
        RECT r = window_rect_screen(t.open[k].window);
        if (PtInRect(&r, p)) {
            s.level = static_cast<int>(k);
            s.item = menu_window_item_at(t.open[k].window, p);
            return s;
        }
    }
    if (t.sys && default_hit_test(t.owner, p) == HTSYSMENU) {
        s.bar = kSysEntry;
        return s;
    }
    int i = t.bar_mode ? menu_bar_item_at(t.owner, p) : -1;
    if (i >= 0) s.bar = i;
    return s;
}

void hover(MenuTracker& t, const Spot& s) {
    if (s.level >= 0) {
        size_t k = static_cast<size_t>(s.level);
        MenuLevel& l = t.open[k];
        const MenuItem* it = item_of(l.menu, s.item);
        bool keep_child = k + 1 < t.open.size() && l.sel == s.item;
        if (!keep_child) close_from(t, k + 1);
        if (s.item >= 0 && it && (it->flags & MF_SEPARATOR)) {
            select_in_level(t, k, -1, true);
            return;
        }
        select_in_level(t, k, s.item, true);
        it = item_of(t.open[k].menu, s.item);
        if (!keep_child && it && it->popup && menu_item_enabled(*it))
            open_popup(t, it->popup, s.item, menu_window_item_rect(t.open[k].window, s.item), true, false);
        return;
    }
    if (s.bar != kNone && s.bar != t.bar_sel && (!t.open.empty() || t.button_down)) {
        select_bar(t, s.bar, true, true, false);
        return;
    }
    // Off the menus: the deepest popup without an open submenu shows no selection.
    if (s.bar == kNone && !t.open.empty()) select_in_level(t, t.open.size() - 1, -1, true);
}

void button_down(MenuTracker& t, const Spot& s, DWORD time) {
    t.button_down = true;
    if (s.level >= 0) {
        hover(t, s);
        return;
    }
    if (s.bar != kNone) {
        if (s.bar == kSysEntry && t.sys_press && time - t.sys_press_time <= GetDoubleClickTime()) {
            // A double click on the system menu's button closes the window.
            t.sys_press = false;
            if (system_close_enabled(menu_of(t.sys)->window)) {
                MenuItem close;
                close.id = SC_CLOSE;
                choose(t, t.sys, close, true);
            }
            return;
        }
        if (s.bar == t.bar_sel && !t.open.empty()) {
            t.ended = true; // a click on the open entry closes the menu
            return;
        }
        select_bar(t, s.bar, true, true, false);
        if (s.bar == kSysEntry) {
            t.sys_press = true;
            t.sys_press_time = time;
        }
        return;
    }
    t.ended = true; // a click anywhere else
}

void button_up(MenuTracker& t, const Spot& s) {
    t.button_down = false;
    if (s.level >= 0) {
        const MenuItem* it = item_of(t.open[static_cast<size_t>(s.level)].menu, s.item);
        if (it && !it->popup && menu_item_enabled(*it))
            choose(t, t.open[static_cast<size_t>(s.level)].menu, *it, true);
        return;
    }
    if (s.bar >= 0) {
        const MenuItem* it = item_of(bar_of(t), s.bar);
        if (it && !it->popup && menu_item_enabled(*it)) choose(t, bar_of(t), *it, true);
    }
}

bool is_mouse_button(UINT m, bool* down) {
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        *down = true;
        return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        *down = false;
        return true;
    default:
        return false;
    }
}

// Runs the loop until it ends; the caller has made the first selection.
void run(MenuTracker& t) {
    HWND capture = t.owner;
    SetCapture(capture);
    while (!t.ended) {
        if (!IsWindow(t.owner) || GetCapture() != capture) break;
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            HWND idle = t.open.empty() ? nullptr : t.open.back().window;
            owner_send(t, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(idle));
            if (t.ended) break;
            if (!GetMessage(&m, nullptr, 0, 0)) {
                PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
        } else if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        bool down;
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            hover(t, spot_at(t, m.pt));
        } else if (is_mouse_button(m.message, &down)) {
            if (down)
                button_down(t, spot_at(t, m.pt), m.time);
            else
                button_up(t, spot_at(t, m.pt));
        } else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            st().menu_key_alone = false;
            if (!key_down(t, static_cast<UINT>(m.wParam)) && !t.ended) TranslateMessage(&m);
        } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            menu_char(t, static_cast<BYTE>(m.wParam));
        } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
            // Keys pressed inside the menu end inside it.
        } else {
            DispatchMessage(&m);
        }
    }
    if (IsWindow(capture) && GetCapture() == capture) ReleaseCapture();
}

// Ends the loop: closes the menus, tells the owner, and delivers the choice.
void finish(MenuTracker& t) {
    close_from(t, 0);
    if (t.bar_mode) menu_bar_highlight(t.owner, -1);
    t.ended = false; // the closing messages go out even when a message ended the loop
    owner_send(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (IsWindow(t.owner)) send(t.owner, WM_EXITMENULOOP, t.popup_tracking ? TRUE : FALSE, 0);
}

void deliver(const MenuTracker& t) {
    if (!t.chosen) return;
    if (t.sys_target)
        PostMessage(t.sys_target, WM_SYSCOMMAND, t.command, t.sys_lparam);
    else if (IsWindow(t.owner))
        PostMessage(t.owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(t.command), 0), 0);
}

// Starts a loop on the bar and system menu of `h`; false when there is nothing to track.
bool begin(MenuTracker& t, HWND h) {
    Window* w = wnd(h);
    if (!w || st().menuTracker) return false;
    t.owner = h;
    t.bar_mode = has_menu_bar(w) && menu_of(reinterpret_cast<HMENU>(w->id));
    t.sys = system_menu_of(h);
    if (!t.bar_mode && !t.sys) return false;
    send(h, WM_ENTERMENULOOP, FALSE, 0);
    if (!IsWindow(h)) return false;
    HMENU first = t.bar_mode ? GetMenu(h) : t.sys;
    owner_send(t, WM_INITMENU, reinterpret_cast<WPARAM>(first), 0);
    if (t.bar_mode && !menu_of(GetMenu(h))) t.bar_mode = false;
    t.sys = system_menu_of(h);
    return !t.ended && (t.bar_mode || t.sys);
}

void track(MenuTracker& t, bool post_choice = true) {
    st().menuTracker = &t;
    run(t);
    st().menuTracker = nullptr;
    finish(t);
    if (post_choice) deliver(t);
}

} // namespace

void track_menu_bar_mouse(HWND h, LRESULT hit, POINT pt) {
    MenuTracker t;
    if (!begin(t, h)) return;
    Spot s;
    if (hit == HTSYSMENU && t.sys)
        s.bar = kSysEntry;
    else if (int i = t.bar_mode ? menu_bar_item_at(h, pt) : -1; i >= 0)
        s.bar = i;
    if (s.bar == kNone) {
        finish(t);
        return;
    }
    button_down(t, s, GetMessageTime());
    t.button_down = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    track(t);
}

void track_menu_bar_key(HWND h, BYTE key) {
    MenuTracker t;
    if (!begin(t, h)) {
        if (key && key != ' ') desktop_beep(MB_OK);
        return;
    }
    st().menu_key_alone = false;
    if (key == ' ') {
        if (t.sys)
            select_bar(t, kSysEntry, true, false, true);
        else
            t.ended = true;
    } else if (key && !t.bar_mode) {
        desktop_beep(MB_OK);
        t.ended = true;
    } else if (key) {
        menu_char(t, key);
        if (!t.chosen && t.open.empty() && t.bar_sel == kNone) t.ended = true;
    } else if (t.bar_mode) {
        select_bar(t, first_bar_entry(t), false, false, false);
    } else {
        t.ended = true;
    }
    track(t);
}

} // namespace win

using namespace win;

BOOL EndMenu() {
    if (!st().menuTracker) return FALSE;
    st().menuTracker->ended = true;
    PostMessage(st().menuTracker->owner, WM_NULL, 0, 0); // wakes the loop if it waits
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
    if (!menu_of(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner) || st().menuTracker) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MenuTracker t;
    t.owner = owner;
    t.popup_tracking = true;
    t.notify = !(flags & TPM_NONOTIFY);
    send(owner, WM_ENTERMENULOOP, TRUE, 0);
    owner_send(t, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    owner_send(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
               MAKELPARAM(0, is_system(menu) ? TRUE : FALSE));
    HWND w = nullptr;
    if (!t.ended && menu_of(menu)) {
        lay_out_popup(menu);
        Menu* m = menu_of(menu);
        if (flags & TPM_CENTERALIGN)
            x -= m->width / 2;
        else if (flags & TPM_RIGHTALIGN)
            x -= m->width;
        if (flags & TPM_VCENTERALIGN)
            y -= m->height / 2;
        else if (flags & TPM_BOTTOMALIGN)
            y -= m->height;
        HWND top = top_level_of(owner);
        w = open_menu_window(top ? top : owner, menu, POINT{x, y}, nullptr, false);
    }
    if (!w) {
        finish(t);
        return FALSE;
    }
    t.open.push_back(MenuLevel{menu, w, -1});
    t.button_down = (GetKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_RBUTTON) & 0x8000);
    track(t, !(flags & TPM_RETURNCMD));
    if (flags & TPM_RETURNCMD) return t.chosen ? static_cast<BOOL>(t.command) : 0;
    return TRUE;
}
