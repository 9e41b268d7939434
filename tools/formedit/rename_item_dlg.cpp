/*
 * Picks one of two edit fields by the host's upper-case setting, hides the other and reads the
 * same one back on OK. The caller sets m_label and m_oldName before the dialog opens.
 */
#include "tools/formedit/rename_item_dlg.h"

#include "core/vocab/vocab_item.h"
#include "platform/controls/controls.h"
#include "tools/formedit/form_lists.h"
#include "tools/host/tool_host.h"

CRenameItemDlg::CRenameItemDlg(CWnd* parent) : CDialog(IDD_RENAME_ITEM, parent) {}

int CRenameItemDlg::NameField() const {
    return tool_host().LowerToUpperCase() ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW;
}

BOOL CRenameItemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int field = NameField();
    GetDlgItem(field == IDC_RENAME_NEW ? IDC_RENAME_NEW_UPPER : IDC_RENAME_NEW)->ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_RENAME_LABEL, m_label.c_str());
    SetDlgItemText(IDC_RENAME_OLD, m_oldName.c_str());
    SendDlgItemMessage(field, EM_LIMITTEXT, ITEM_NAME_SIZE - 1, 0);
    SetDlgItemText(field, m_oldName.c_str());
    focus_and_select(this, field);
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it.
    return FALSE;
}

void CRenameItemDlg::OnOK() {
    // A blank name also ends with IDOK, as an empty m_newName.
    m_newName = trim_blanks(dialog_text(this, NameField()));
    EndDialog(IDOK);
}
