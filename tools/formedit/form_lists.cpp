/*
 * Turns list box and edit control messages into calls that take and return std::string texts and
 * item data, hiding buffers and LB_ return codes. The helpers keep no state, so each call asks the
 * control afresh.
 */
#include "tools/formedit/form_lists.h"

#include "platform/controls/controls.h"
#include "platform/framework/cwnd.h"

bool list_add(CWnd* dialog, int id, const std::string& text, LONG data) {
    const LRESULT row =
        dialog->SendDlgItemMessage(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // In a sorted list the new row need not be the last, so the data goes to the row LB_ADDSTRING
    // returned.
    if (row == LB_ERR || row == LB_ERRSPACE) return false;
    dialog->SendDlgItemMessage(id, LB_SETITEMDATA, row, data);
    return true;
}

std::string list_text(CWnd* dialog, int id, LONG row) {
    const LRESULT length = dialog->SendDlgItemMessage(id, LB_GETTEXTLEN, row, 0);
    if (length == LB_ERR) return std::string();
    // LB_GETTEXT also writes a terminating null: a text of 5 characters needs 6 bytes and is cut
    // back to 5 below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    dialog->SendDlgItemMessage(id, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void list_select_row(CWnd* dialog, int id, int row) {
    const LRESULT count = dialog->SendDlgItemMessage(id, LB_GETCOUNT, 0, 0);
    dialog->SendDlgItemMessage(id, LB_SETCURSEL, row >= 0 && row < count ? row : -1, 0);
}

LONG list_find_data(CWnd* dialog, int id, LONG data) {
    const LRESULT count = dialog->SendDlgItemMessage(id, LB_GETCOUNT, 0, 0);
    for (LONG row = 0; row < count; ++row)
        if (static_cast<LONG>(dialog->SendDlgItemMessage(id, LB_GETITEMDATA, row, 0)) == data) return row;
    return -1;
}

bool list_has_text(CWnd* dialog, int id, const std::string& text) {
    const LRESULT count = dialog->SendDlgItemMessage(id, LB_GETCOUNT, 0, 0);
    // Compares case-sensitively, unlike LB_FINDSTRINGEXACT.
    for (LONG row = 0; row < count; ++row)
        if (list_text(dialog, id, row) == text) return true;
    return false;
}

std::string dialog_text(CWnd* dialog, int id) {
    CString text;
    dialog->GetDlgItemText(id, text);
    return static_cast<LPCSTR>(text);
}

void focus_and_select(CWnd* dialog, int id) {
    CWnd* field = dialog->GetDlgItem(id);
    if (!field) return;
    field->SetFocus();
    field->SendMessage(EM_SETSEL, 0, 0xFFFF);
    field->SendMessage(EM_SCROLLCARET, 0, 0);
}
