// Accelerator tables: loaded from the accelerator resources (shared, one table per resource) or made at run
// time, and TranslateAccelerator, which turns a matching key into its command as if the command had been
// chosen from the window's menu.
#include <algorithm>
#include <map>

#include "platform/base/byte_order.h"
#include "platform/resources/resources.h"
#include "platform/window/menu.h"
#include "platform/window/menu_impl.h"

namespace win {

namespace {

struct AccelTable {
    std::vector<ACCEL> entries;
    bool shared = false; // loaded from a resource: lives as long as the program
};

HandleTable<AccelTable, HACCEL>& tables() {
    static HandleTable<AccelTable, HACCEL> t(HandleKind::Accelerators);
    return t;
}

constexpr WORD kLastEntry = 0x80;

bool modifiers_match(BYTE flags) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    return shift == ((flags & FSHIFT) != 0) && ctrl == ((flags & FCONTROL) != 0) &&
           alt == ((flags & FALT) != 0);
}

bool matches(const ACCEL& a, const MSG& m) {
    if (a.fVirt & FVIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
        return a.key == static_cast<WORD>(m.wParam) && modifiers_match(a.fVirt);
    }
    // A character entry: typed with Alt when it says so, and without otherwise.
    bool alt = (a.fVirt & FALT) != 0;
    if (m.message != (alt ? WM_SYSCHAR : WM_CHAR)) return false;
    return a.key == static_cast<WORD>(m.wParam);
}

// Finds `cmd` on the top level of `bar` or in one of its popups; `*popup_pos` is the bar position of the
// popup that holds it (-1 when it is on the bar itself).
bool command_in_menu(HMENU bar, UINT cmd, int* popup_pos, UINT* state) {
    HMENU owner;
    int index;
    if (!bar || !find_menu_item(bar, cmd, MF_BYCOMMAND, &owner, &index)) return false;
    *popup_pos = -1;
    int n = GetMenuItemCount(bar);
    for (int i = 0; i < n && owner != bar; ++i) {
        HMENU sub = GetSubMenu(bar, i);
        HMENU o;
        int k;
        if (sub && find_menu_item(sub, cmd, MF_BYCOMMAND, &o, &k)) {
            *popup_pos = i;
            break;
        }
    }
    *state = GetMenuState(bar, cmd, MF_BYCOMMAND);
    return true;
}

} // namespace

} // namespace win

using namespace win;

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto t = std::make_unique<AccelTable>();
    t->entries.assign(entries, entries + count);
    return tables().add(std::move(t));
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResource(reinterpret_cast<HMODULE>(instance), name, RT_ACCELERATOR);
    if (!res) return nullptr;
    const BYTE* p =
        static_cast<const BYTE*>(LockResource(LoadResource(reinterpret_cast<HMODULE>(instance), res)));
    DWORD size = SizeofResource(reinterpret_cast<HMODULE>(instance), res);
    static std::map<const BYTE*, HACCEL> loaded;
    auto known = loaded.find(p);
    if (known != loaded.end() && tables().get(known->second)) return known->second;
    auto t = std::make_unique<AccelTable>();
    t->shared = true;
    for (DWORD at = 0; p && at + 8 <= size; at += 8) {
        WORD flags = read_le16(p + at);
        ACCEL a{static_cast<BYTE>(flags & 0x7F), read_le16(p + at + 2), read_le16(p + at + 4)};
        t->entries.push_back(a);
        if (flags & kLastEntry) break;
    }
    if (t->entries.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    HACCEL h = tables().add(std::move(t));
    loaded[p] = h;
    return h;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    AccelTable* t = tables().get(table);
    if (!t || t->shared) return FALSE;
    tables().take(table);
    return TRUE;
}

int CopyAcceleratorTable(HACCEL table, LPACCEL out, int count) {
    AccelTable* t = tables().get(table);
    if (!t) return 0;
    int n = static_cast<int>(t->entries.size());
    if (!out) return n;
    int copied = std::min(n, count);
    for (int i = 0; i < copied; ++i)
        out[i] = t->entries[static_cast<size_t>(i)];
    return copied;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg) {
    AccelTable* t = tables().get(table);
    if (!t || !msg || !IsWindow(hwnd)) return 0;
    const ACCEL* hit = nullptr;
    for (const ACCEL& a : t->entries)
        if (matches(a, *msg)) {
            hit = &a;
            break;
        }
    if (!hit) return 0;
    UINT cmd = hit->cmd;
    if (!IsWindowEnabled(hwnd)) return 0;
    // A command on the window's menu (or its system menu) goes as if chosen there: the menus are brought up
    // to date first, and a grey or disabled item swallows the key without sending anything.
    bool init = !GetCapture();
    int popup_pos;
    UINT state;
    HMENU bar = GetMenu(hwnd);
    if (command_in_menu(bar, cmd, &popup_pos, &state)) {
        if (init) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            if (HMENU sub = popup_pos >= 0 ? GetSubMenu(bar, popup_pos) : nullptr)
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                            MAKELPARAM(popup_pos, FALSE));
            state = GetMenuState(bar, cmd, MF_BYCOMMAND);
        }
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    } else if (HMENU sys = system_menu_of(hwnd); sys && command_in_menu(sys, cmd, &popup_pos, &state)) {
        update_system_menu(hwnd);
        if (init) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(sys), 0);
            SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sys), MAKELPARAM(0, TRUE));
        }
        state = GetMenuState(sys, cmd, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        SendMessage(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(0, 0xFFFF));
        return 1;
    }
    if (IsWindow(hwnd)) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    return 1;
}
