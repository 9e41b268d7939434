// What the common dialogs share: their resource module, the extended error of the last call, the modal run of
// a template with the dialog's state, and the checks every function makes of its structure first.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "platform/controls/control_base.h"
#include "platform/dialog/dialog.h"
#include "platform/resources/dialog_template.h"

// The layer's resource module "commdlg" with the dialogs' templates (compiled on first use); null when the
// templates cannot be compiled.
HMODULE commdlg_module();

// Sets the error CommDlgExtendedError reports.
void set_commdlg_error(DWORD error);

// Reads template `id` of the module; false (with CDERR_FINDRESFAILURE) when it is not there.
bool load_commdlg_template(int id, DialogTemplate* out);
// Runs a template modally for `owner` with `proc`; the dialog's state `state` is the WM_INITDIALOG parameter
// and is kept in the dialog's DWLP_USER word (commdlg_state reads it back). Returns the EndDialog result, or
// -1 with CDERR_DIALOGFAILURE when the dialog cannot be made.
INT_PTR run_commdlg(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, void* state);
// The state stored by run_commdlg (null before WM_INITDIALOG).
template <class T> T* commdlg_state(HWND dlg) {
    return reinterpret_cast<T*>(GetWindowLongPtr(dlg, DWLP_USER));
}
// On WM_INITDIALOG: stores the state given with it and returns it.
template <class T> T* commdlg_keep_state(HWND dlg, LPARAM lp) {
    SetWindowLongPtr(dlg, DWLP_USER, lp);
    return reinterpret_cast<T*>(lp);
}

// The procedure of a common dialog over its state S: WM_INITDIALOG keeps the state and calls Init; OK ends
// the dialog when Take accepts the fields (Take says why otherwise); Cancel ends it; every other message goes
// to Handle, which returns TRUE for those it handled.
template <class S, void (*Init)(HWND, S*), bool (*Take)(HWND, S*), BOOL (*Handle)(HWND, S*, UINT, WPARAM)>
INT_PTR commdlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        Init(dlg, commdlg_keep_state<S>(dlg, lp));
        return TRUE;
    }
    S* s = commdlg_state<S>(dlg);
    if (!s) return FALSE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        if (LOWORD(wp) == IDCANCEL || Take(dlg, s)) EndDialog(dlg, LOWORD(wp));
        return TRUE;
    }
    return Handle(dlg, s, msg, wp);
}

// Tells the user why a field cannot be taken, in a box titled `title`, and puts the focus on the field with
// its text selected.
void refuse_field(HWND dlg, int id, const std::string& text, const char* title);

// A common dialog's structure is usable when it is there and its size is the one we know; otherwise the error
// is set (CDERR_INITIALIZATION for none, CDERR_STRUCTSIZE for a wrong size).
bool commdlg_struct_ok(const void* p, DWORD size, DWORD expected);

// A control's rectangle in the dialog's client coordinates (where a dialog draws over a hidden placeholder).
RECT dialog_item_place(HWND dlg, int id);
// Shows or hides a control; hidden ones also leave the tab order.
void show_dialog_item(HWND dlg, int id, bool show);
