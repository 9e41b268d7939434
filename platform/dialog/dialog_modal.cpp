// Modal runs of dialogs and EndDialog.
#include "platform/dialog/dialog_impl.h"

HWND create_modal_dialog(HINSTANCE instance, LPCSTR name, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                         LPARAM param);

constexpr WPARAM MSGF_DIALOGBOX = 0;

namespace {

INT_PTR run_modal(HWND dlg) {
    HWND owner = GetWindow(dlg, GW_OWNER);
    bool disabled_owner = false;
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        disabled_owner = true;
    }
    DialogInfo* info = dialog_info(dlg);
    bool idle_messages = !(GetWindowLong(dlg, GWL_STYLE) & DS_NOIDLEMSG);
    if (info && !info->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    INT_PTR result = 0;
    for (;;) {
        info = dialog_info(dlg);
        if (!info) break; // destroyed without EndDialog
        if (info->ended) {
            result = info->result;
            break;
        }
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && owner && idle_messages)
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
        info = dialog_info(dlg);
        if (!info || info->ended) continue;
        BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends the run; the quit goes on to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (!IsWindow(dlg) || !IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The owner comes back before the dialog goes, so that it is the one activated.
    if (disabled_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    return result;
}

} // namespace

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND parent, DLGPROC proc, LPARAM param) {
    HWND dlg = create_modal_dialog(instance, template_name, nullptr, parent, proc, param);
    return dlg ? run_modal(dlg) : -1;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param) {
    if (!tmpl) return -1;
    HWND dlg = create_modal_dialog(instance, nullptr, tmpl, parent, proc, param);
    return dlg ? run_modal(dlg) : -1;
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
    DialogInfo* info = dialog_info(dlg);
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    info->ended = true;
    info->result = result;
    if (info->modal) {
        // Wakes the loop in case it is waiting; the loop itself ends the run when control comes back to it.
        PostMessage(dlg, WM_NULL, 0, 0);
    } else {
        ShowWindow(dlg, SW_HIDE);
    }
    return TRUE;
}
