// The dialog manager: dialogs created from templates (resources or memory), dialog units, the dialog window
// procedure, modal and modeless runs, and the keyboard interface of dialogs.
//
// A dialog is a window of class "#32770" whose window procedure (DefDlgProc) first offers each message to the
// program's dialog procedure. Its controls are created from the template's items in template order, which is
// also the tab order. Dialog units come from the dialog font: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height; a template without a font uses the system
// font.
#pragma once

#include "platform/base/types.h"
#include "platform/resources/dialog_template.h"
#include "platform/window/window.h"

typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// The dialog class.
#define WC_DIALOG MAKEINTATOM(0x8002)
constexpr int DLGWINDOWEXTRA = 30;

// Window words of a dialog.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
constexpr int DWL_MSGRESULT = DWLP_MSGRESULT;
constexpr int DWL_DLGPROC = DWLP_DLGPROC;
constexpr int DWL_USER = DWLP_USER;

// Dialog messages.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;

// Dialog ids of the standard buttons (also the results of message boxes).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDC_STATIC = -1;

// Creation. A template that cannot be read, or an item of an unknown class, makes the creation fail: the
// functions return null, and the modal runs return -1.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc) {
    return CreateDialogParam(instance, template_name, parent, proc, 0);
}
inline HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc) {
    return CreateDialogIndirectParam(instance, tmpl, parent, proc, 0);
}

// Modal runs: the owner (the top-level window of `parent`) is disabled while the dialog runs, and the call
// returns the result given to EndDialog. The loop runs inside whatever called it, so modal dialogs nest.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc) {
    return DialogBoxParam(instance, template_name, parent, proc, 0);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, tmpl, parent, proc, 0);
}
// Marks a modal dialog as ended with `result`; its loop ends (and destroys it) when control comes back to it.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The window procedure of dialogs.
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);

// Dialog units.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: width in the low word, height in the high word.
LONG GetDialogBaseUnits();

// The keyboard interface: handles Tab, arrows, Enter, Esc and F1 for `dialog` and dispatches everything else
// that is meant for it or its controls. TRUE when the message was for the dialog (it has then been
// dispatched).
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Items.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR text, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

// Registers the dialog class (on every desktop: see install_platform_services in
// platform/startup/platform_services.h).
void register_dialog_class();
