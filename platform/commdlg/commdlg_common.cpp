/*
 * Shared steps for the common dialogs: checking the caller's structure, loading a template,
 * running it modally and handling dialog items. Failures are kept in a per-thread error code,
 * which the structure check clears, so it has to run before the steps that may set it.
 */
#include "platform/commdlg/commdlg_common.h"

#include <vector>

#include "platform/commdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/dialog/message_box.h"
#include "platform/resources/resources.h"

namespace {

thread_local DWORD t_error = 0;

} // namespace

DWORD CommDlgExtendedError() {
    return t_error;
}

void set_commdlg_error(DWORD error) {
    t_error = error;
}

bool load_commdlg_template(int id, DialogTemplate* out) {
    HMODULE module = commdlg_module();
    HRSRC res = module ? FindResourceA(module, MAKEINTRESOURCE(id), RT_DIALOG) : nullptr;
    const void* data = res ? LockResource(LoadResource(module, res)) : nullptr;
    // A failure at any step, from finding the resource to parsing it, is reported as the same
    // error.
    if (!data || dialog_template_parse(data, SizeofResource(module, res), out) != DLGT_OK) {
        set_commdlg_error(CDERR_FINDRESFAILURE);
        return false;
    }
    return true;
}

INT_PTR run_commdlg(const DialogTemplate& tmpl, HWND owner, DLGPROC proc, void* state) {
    std::vector<BYTE> bytes;
    dialog_template_write(tmpl, &bytes);
    // The template is read from memory that starts on a 4-byte boundary.
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    // Rounding up to whole DWORDs leaves room for the last bytes: 10 bytes take 3 DWORDs.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<BYTE*>(aligned.data()));
    INT_PTR r = DialogBoxIndirectParam(commdlg_module(), reinterpret_cast<LPCDLGTEMPLATE>(aligned.data()),
                                       owner, proc, reinterpret_cast<LPARAM>(state));
    // A dialog procedure must not end its dialog with -1, since that result is recorded as a
    // failure.
    if (r == -1) set_commdlg_error(CDERR_DIALOGFAILURE);
    return r;
}

bool commdlg_struct_ok(const void* p, DWORD size, DWORD expected) {
    set_commdlg_error(0);
    if (!p) {
        set_commdlg_error(CDERR_INITIALIZATION);
        return false;
    }
    if (size != expected) {
        set_commdlg_error(CDERR_STRUCTSIZE);
        return false;
    }
    return true;
}

RECT dialog_item_place(HWND dlg, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // The rectangle is converted as two points, from screen to the dialog's client coordinates.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void show_dialog_item(HWND dlg, int id, bool show) {
    if (HWND item = GetDlgItem(dlg, id)) ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void refuse_field(HWND dlg, int id, const std::string& text, const char* title) {
    MessageBox(dlg, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dlg, id);
    // Focus moves only after the message box has closed; selecting the whole text lets typing
    // replace it.
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, -1);
}
