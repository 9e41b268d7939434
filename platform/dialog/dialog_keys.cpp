// The keyboard interface of dialogs: Tab and Shift+Tab over the tab stops, arrow keys inside groups, Enter
// for the default button, Esc for Cancel, F1 for help, and mnemonics (Alt+letter, or the letter alone where
// the control with the focus takes no characters).
#include <cstring>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/devices/sound.h"
#include "platform/dialog/dialog_impl.h"

namespace {

DWORD style_of(HWND c) {
    return static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
}

// By its own style: the dialog itself may still be hidden (while it is being set up).
bool can_take_focus(HWND c) {
    return (style_of(c) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

std::vector<HWND> controls_of(HWND dlg) {
    std::vector<HWND> v;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        v.push_back(c);
    return v;
}

// The direct child of `dlg` that holds `hwnd` (a control may have children of its own, such as the edit of a
// combo box).
HWND top_control(HWND dlg, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dlg) {
        hwnd = GetParent(hwnd);
        if (hwnd == dlg) return nullptr;
    }
    return hwnd;
}

void send_command(HWND dlg, int id, HWND control) {
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control));
}

// Whether a control's text carries a mnemonic: buttons and statics do, unless a static says SS_NOPREFIX.
bool has_mnemonic_text(HWND c, LRESULT code) {
    if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return false;
    char cls[16];
    GetClassName(c, cls, sizeof cls);
    return !(std::strcmp(cls, WC_STATIC) == 0 && (style_of(c) & SS_NOPREFIX));
}

// The control a static's mnemonic leads to: the next one after it that can take the focus and is no static.
HWND after_static(const std::vector<HWND>& v, size_t at) {
    for (size_t k = 1; k < v.size(); ++k) {
        HWND c = v[(at + k) % v.size()];
        LRESULT code = dialog_code(c, nullptr);
        if (can_take_focus(c) && (!(code & DLGC_STATIC) || (code & DLGC_BUTTON))) return c;
    }
    return nullptr;
}

// A mnemonic typed: the controls whose text marks it are looked for after the focus, wrapping. One alone
// acts: a button is pressed, a static passes the focus on. Several only take turns with the focus. False when
// no control has it.
bool mnemonic(HWND dlg, HWND focus, BYTE ch) {
    BYTE key = (ch >= 'a' && ch <= 'z') ? static_cast<BYTE>(ch - 32) : ch;
    std::vector<HWND> v = controls_of(dlg);
    size_t n = v.size(), start = n - 1;
    HWND top = focus ? top_control(dlg, focus) : nullptr;
    for (size_t i = 0; i < n; ++i)
        if (v[i] == top) start = i;
    std::vector<size_t> hits;
    for (size_t k = 1; k <= n; ++k) {
        size_t i = (start + k) % n;
        HWND c = v[i];
        if (!(style_of(c) & WS_VISIBLE) || !IsWindowEnabled(c)) continue;
        LRESULT code = dialog_code(c, nullptr);
        char text[256];
        GetWindowText(c, text, sizeof text);
        if (has_mnemonic_text(c, code) && text_mnemonic(text) == key) hits.push_back(i);
    }
    if (hits.empty()) return false;
    HWND c = v[hits[0]];
    LRESULT code = dialog_code(c, nullptr);
    // Statics and group boxes pass the focus on.
    if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON)) {
        if (HWND next = after_static(v, hits[0])) dialog_set_focus(dlg, next);
        return true;
    }
    if (hits.size() > 1) {
        dialog_set_focus(dlg, c);
        return true;
    }
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) dialog_set_focus(dlg, c);
    SendMessage(c, BM_CLICK, 0, 0);
    return true;
}

} // namespace

HWND GetNextDlgTabItem(HWND dlg, HWND control, BOOL previous) {
    std::vector<HWND> v = controls_of(dlg);
    if (v.empty()) return nullptr;
    int n = static_cast<int>(v.size());
    int start = -1;
    HWND top = control ? top_control(dlg, control) : nullptr;
    for (int i = 0; i < n; ++i)
        if (v[i] == top) start = i;
    if (start < 0) start = previous ? 0 : n - 1; // so that the search begins at the first (or last) control
    for (int k = 1; k <= n; ++k) {
        int i = previous ? (start - k + n * 2) % n : (start + k) % n;
        if ((style_of(v[i]) & WS_TABSTOP) && can_take_focus(v[i])) return v[i];
    }
    return top;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND control, BOOL previous) {
    std::vector<HWND> v = controls_of(dlg);
    HWND top = control ? top_control(dlg, control) : nullptr;
    int n = static_cast<int>(v.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (v[i] == top) at = i;
    if (at < 0) return n ? v[0] : nullptr;
    // The group: from the nearest control at or before `at` that has WS_GROUP up to the next one that has it.
    int first = at;
    while (first > 0 && !(style_of(v[first]) & WS_GROUP))
        --first;
    int last = at;
    while (last + 1 < n && !(style_of(v[last + 1]) & WS_GROUP))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + (previous ? (at - first - k + size * 2) % size : (at - first + k) % size);
        if (can_take_focus(v[i])) return v[i];
    }
    return top;
}

BOOL IsDialogMessage(HWND dlg, LPMSG msg) {
    if (!msg || !dlg || !IsWindow(dlg)) return FALSE;
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;

    if (msg->message == WM_KEYDOWN) {
        HWND focus = msg->hwnd;
        LRESULT code = focus ? dialog_code(focus, msg) : 0;
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0,
             alt = GetKeyState(VK_MENU) < 0;
        switch (msg->wParam) {
        case VK_TAB: {
            if (code & (DLGC_WANTTAB | DLGC_WANTMESSAGE)) break;
            HWND next = GetNextDlgTabItem(dlg, focus == dlg ? nullptr : focus, shift);
            if (next) dialog_set_focus(dlg, next);
            return TRUE;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & (DLGC_WANTARROWS | DLGC_WANTMESSAGE)) break;
            if (focus == dlg) break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dlg, focus, back);
            if (!next || next == top_control(dlg, focus)) return TRUE;
            LRESULT next_code = dialog_code(next, nullptr);
            if ((next_code & DLGC_STATIC) && !(next_code & DLGC_BUTTON)) return TRUE;
            dialog_set_focus(dlg, next);
            // Moving onto an automatic radio button selects it.
            if ((next_code & DLGC_RADIOBUTTON) && (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(next, BM_CLICK, 0, 0);
            return TRUE;
        }
        case VK_RETURN: {
            if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
            // The push button with the focus, else the dialog's default button, else IDOK; a hidden button
            // still gets its command, a disabled one does not.
            HWND button = nullptr;
            int id = IDOK;
            if (focus && focus != dlg && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                button = focus;
                id = GetDlgCtrlID(focus);
            } else {
                LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
                if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
                button = GetDlgItem(dlg, id);
            }
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            send_command(dlg, id, button);
            return TRUE;
        }
        case VK_ESCAPE: {
            if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
            HWND cancel = GetDlgItem(dlg, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel)) {
                MessageBeep(0);
                return TRUE;
            }
            send_command(dlg, IDCANCEL, cancel);
            return TRUE;
        }
        case VK_F1: {
            if (shift || ctrl || alt) break;
            HWND item = focus && focus != dlg ? top_control(dlg, focus) : dlg;
            HELPINFO hi{};
            hi.cbSize = sizeof hi;
            hi.iContextType = HELPINFO_WINDOW;
            hi.iCtrlId = item == dlg ? 0 : GetDlgCtrlID(item);
            hi.hItemHandle = item;
            hi.dwContextId = 0;
            DWORD pos = GetMessagePos();
            hi.MousePos =
                POINT{GET_X_LPARAM(static_cast<LPARAM>(pos)), GET_Y_LPARAM(static_cast<LPARAM>(pos))};
            SendMessage(dlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
            return TRUE;
        }
        default:
            break;
        }
    }
    if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
        HWND focus = msg->hwnd;
        // A plain letter is the focused control's own when it takes characters.
        bool own = msg->message == WM_CHAR && focus != dlg &&
                   (dialog_code(focus, msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE));
        if (!own && mnemonic(dlg, focus == dlg ? nullptr : focus, static_cast<BYTE>(msg->wParam)))
            return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
