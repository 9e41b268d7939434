// The dialog window procedure, the default push button, the dialog's focus and the item helpers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/controls/control_colors.h"
#include "platform/controls/controls.h"
#include "platform/devices/sound.h"
#include "platform/dialog/dialog_impl.h"
#include "platform/window/desktop.h"

namespace {

// Each record is held by its own pointer, so a DialogInfo* stays good while other dialogs come and
// go; it dies when its own entry is erased, in WM_NCDESTROY or in dialog_info.
std::map<HWND, std::unique_ptr<DialogInfo>>& infos() {
    static std::map<HWND, std::unique_ptr<DialogInfo>> m;
    return m;
}

bool is_push_button_code(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Messages whose answer is the dialog procedure's own return value rather than DWLP_MSGRESULT.
bool returns_directly(UINT msg) {
    // The list matters only for a nonzero answer: DefDlgProc treats a zero from the dialog
    // procedure as "not handled", even for these messages.
    switch (msg) {
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

// Gives `button` the default look or takes it away, when it is a push button.
void set_default_look(HWND button, bool on) {
    LRESULT code = SendMessage(button, WM_GETDLGCODE, 0, 0);
    if (!is_push_button_code(code)) return;
    bool is_default = (code & DLGC_DEFPUSHBUTTON) != 0;
    // dialog_check_default_button comes through here for nearly every child at each focus change,
    // so a button that already looks right is left alone and not repainted.
    if (is_default == on) return;
    // Only the button's type changes: its other style bits (BS_NOTIFY among them) stay.
    const DWORD kept = LOWORD(GetWindowLong(button, GWL_STYLE)) & ~BS_TYPEMASK;
    // For instance, a low style word of 0x4001 (BS_NOTIFY with BS_DEFPUSHBUTTON) becomes 0x4000
    // when the look is taken away. The final TRUE asks for a repaint.
    SendMessage(button, BM_SETSTYLE, kept | (on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

// A push button that gains the focus takes the default look from the dialog's default button; when it loses
// the focus to anything but another push button of the dialog, the default button gets it back.
void follow_focus(HWND window, bool gained, HWND other) {
    // This is the focus observer set by register_dialog_class, so it may be told of windows that
    // belong to no dialog; this test and dialog_of filter those out.
    if (!is_push_button_code(dialog_code(window, nullptr))) return;
    HWND dlg = dialog_of(GetParent(window));
    if (!dlg) return;
    if (gained)
        dialog_check_default_button(dlg, window);
    else
        dialog_check_default_button(dlg, other && IsChild(dlg, other) ? other : nullptr);
}

// Gives the focus back to the control remembered in info->focus. If that one is gone, hidden,
// disabled or no longer in the dialog, the first tab stop takes its place; with no usable tab stop
// either, the focus stays where it is.
void restore_focus(HWND dlg) {
    DialogInfo* info = dialog_info(dlg);
    if (!info) return;
    HWND f = info->focus;
    DWORD style = f && IsWindow(f) ? static_cast<DWORD>(GetWindowLong(f, GWL_STYLE)) : 0;
    if (!f || !IsChild(dlg, f) || (style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
        f = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (f) dialog_set_focus(dlg, f);
}

// The control of the dialog that a click activating it lands on, when that control takes the focus (an
// enabled tab stop); else null.
HWND clicked_tab_stop(HWND dlg) {
    POINT pt;
    if (!GetCursorPos(&pt)) return nullptr;
    HWND hit = WindowFromPoint(pt);
    // Climbs from the window under the cursor, so a hit on an inner part of a control finds the
    // control that is the tab stop. A hit on the dialog's bare surface skips the loop and gives
    // null.
    for (HWND h = hit; h && h != dlg; h = GetParent(h)) {
        if (!IsChild(dlg, h)) return nullptr;
        const auto style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        if ((style & WS_TABSTOP) && !(style & WS_DISABLED)) return h;
    }
    return nullptr;
}

} // namespace

// Null means "not a live dialog"; an entry whose window has died is dropped on the way. The map
// keeps ownership, so callers must ask again after running code that could destroy the dialog, as
// the modal loop does on each round.
DialogInfo* dialog_info(HWND dialog) {
    auto it = infos().find(dialog);
    if (it == infos().end()) return nullptr;
    if (!IsWindow(dialog)) {
        infos().erase(it);
        return nullptr;
    }
    return it->second.get();
}

bool is_dialog(HWND hwnd) {
    return dialog_info(hwnd) != nullptr;
}

HWND dialog_of(HWND hwnd) {
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (is_dialog(h)) return h;
        // GetParent of a window that is no child gives its owner. Without this stop, a popup owned
        // by a dialog would be taken for a part of that dialog.
        if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

// With a message, the control can answer for that very key; with null it only tells what kind of
// control it is.
LRESULT dialog_code(HWND control, const MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// Keeps the default look on one push button: the one with the focus, else the one named by def_id,
// else none. Only the look moves; def_id stays, so DM_GETDEFID answers the same while another
// button has the focus.
void dialog_check_default_button(HWND dlg, HWND focus) {
    DialogInfo* info = dialog_info(dlg);
    if (!info) return;
    HWND focus_button = nullptr;
    if (focus && IsChild(dlg, focus) && is_push_button_code(dialog_code(focus, nullptr)))
        focus_button = focus;
    HWND def = info->def_id ? GetDlgItem(dlg, info->def_id) : nullptr;
    HWND want = focus_button ? focus_button : def;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c != want) set_default_look(c, false);
    if (want) set_default_look(want, true);
}

void dialog_set_focus(HWND dlg, HWND control) {
    DialogInfo* info = dialog_info(dlg);
    if (!info || !control) return;
    // Remembered even while the dialog is hidden, when SetFocus is not called; restore_focus then
    // uses it once the dialog is activated or gets the focus.
    info->focus = control;
    LRESULT code = dialog_code(control, nullptr);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    if (IsWindowVisible(dlg)) SetFocus(control);
    // Needed besides the focus observer: in a hidden dialog no focus change takes place that could
    // move the default look.
    dialog_check_default_button(dlg, control);
}

// The dialog procedure sees every message first; the default handling below runs only when it
// returns zero and the window still exists.
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // The record must exist before the dialog procedure runs, since that may already call
    // functions that look it up.
    if (msg == WM_NCCREATE && !infos().count(dlg)) infos()[dlg] = std::make_unique<DialogInfo>();

    DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWLP_DLGPROC));
    if (proc) {
        // Cleared for each message, so that a procedure returning TRUE without setting a result
        // yields 0 and not the result of an earlier message.
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(dlg, msg, wp, lp);
        // The procedure may have destroyed the dialog; its window data can then no longer be read,
        // and its plain return value is passed on.
        if (!IsWindow(dlg)) return r;
        if (r) {
            if (returns_directly(msg)) return r;
            return GetWindowLongPtr(dlg, DWLP_MSGRESULT);
        }
    }
    if (!IsWindow(dlg)) return 0;
    DialogInfo* info = dialog_info(dlg);

    switch (msg) {
    case WM_ERASEBKGND: {
        // The dialog asks itself for the brush, so its procedure can supply one through
        // WM_CTLCOLORDLG; if it declines, the colour cases below answer.
        HDC dc = reinterpret_cast<HDC>(wp);
        HBRUSH brush =
            reinterpret_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dlg)));
        if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(default_control_color(reinterpret_cast<HDC>(wp), msg));
    case WM_CLOSE: {
        // The close box stands for the Cancel button; a disabled Cancel button refuses it.
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted, so WM_CLOSE is finished before the command runs. The command goes out even when
        // the dialog has no Cancel button, with a null control handle.
        PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (!info) break;
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && IsChild(dlg, f)) info->focus = f;
        } else if (LOWORD(wp) == WA_CLICKACTIVE && clicked_tab_stop(dlg)) {
            // The click itself gives the focus to the control it lands on: the control that had it last is
            // not entered (and left) on the way.
            info->focus = clicked_tab_stop(dlg);
        } else {
            restore_focus(dlg);
        }
        // Going on to DefWindowProc would put the focus on the dialog window itself.
        return 0;
    case WM_SETFOCUS:
        restore_focus(dlg);
        return 0;
    case WM_SHOWWINDOW:
        if (info && !wp) {
            HWND f = GetFocus();
            if (f && IsChild(dlg, f)) info->focus = f;
        }
        break;
    // A nonzero low word of lp means wp is the handle of the control to go to; otherwise wp is a
    // direction, nonzero for the previous tab stop.
    case WM_NEXTDLGCTL: {
        HWND target;
        if (LOWORD(lp))
            target = reinterpret_cast<HWND>(wp);
        else
            target = GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
        if (target && IsChild(dlg, target)) dialog_set_focus(dlg, target);
        return 0;
    }
    case DM_GETDEFID:
        // A def_id of 0 counts as none. The high word lets the caller tell a real id from no
        // answer, as the Enter key handling does.
        if (info && info->def_id) return MAKELONG(static_cast<WORD>(info->def_id), DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (info) {
            info->def_id = static_cast<int>(wp);
            HWND f = GetFocus();
            dialog_check_default_button(dlg, f && IsChild(dlg, f) ? f : nullptr);
        }
        return TRUE;
    case DM_REPOSITION:
        return 0;
    case WM_SETFONT:
        if (info) info->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_NCDESTROY: {
        // Only the font the dialog owns is deleted; one given by WM_SETFONT stays with its sender.
        // The erase frees info, so it must come last.
        if (info && info->owned_font) DeleteObject(info->owned_font);
        infos().erase(dlg);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(dlg, msg, wp, lp);
}

void register_dialog_class() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProc;
    // Reserves the window data behind the DWLP_ slots that DefDlgProc reads and writes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32770";
    RegisterClass(&wc);
    desktop_set_focus_observer(follow_focus);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // A missing control leaves an empty string, so the caller never reads an unset buffer.
        if (text && size > 0) text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, text, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The longest text, "-2147483648", takes 12 bytes with its terminator.
    char buf[16];
    if (is_signed)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    return SetDlgItemText(dialog, id, buf);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated) *translated = FALSE;
    char buf[64];
    // Only a missing control returns here; an empty text goes on and fails the digit test below.
    if (!GetDlgItemText(dialog, id, buf, sizeof buf) && !GetDlgItem(dialog, id)) return 0;
    // Blanks before and after the number are allowed; anything else makes it untranslated.
    const char* p = buf;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (is_signed && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Tested after each digit, so v cannot overflow however long the text is. Signed input may
        // reach 2147483648 here, because -2147483648 is valid; the same number without a minus is
        // refused further down.
        if (v > (is_signed ? 0x80000000ull : 0xFFFFFFFFull)) return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p) return 0;
    if (is_signed && !negative && v > 0x7FFFFFFFull) return 0;
    if (translated) *translated = TRUE;
    // "-5" comes back as 0xFFFFFFFB, which the caller casts to int. Negating in 64 bits keeps
    // -2147483648 in range.
    return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// Works on the ids from first to last inclusive, whatever the order of the controls. A check
// outside that range clears them all and still returns TRUE if one was found.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    bool found = false;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(c);
        if (id < first || id > last) continue;
        found = true;
        SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return found ? TRUE : FALSE;
}
