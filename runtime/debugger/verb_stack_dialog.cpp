/*
 * Fills a list of call frames once, as the dialog opens, and restores the saved status text when
 * it is cancelled.
 */
#include "runtime/debugger/verb_stack_dialog.h"

#include "core/messages/message_file.h"
#include "platform/framework/control_wrappers.h"
#include "runtime/debugger/debugger_items.h"

namespace {

constexpr LONG MSG_CAPTION = 55757, MSG_CONTINUE = 55758;
constexpr int VERB_STACK_TAB = 170;

} // namespace

CVerbStackDlg::CVerbStackDlg(CWnd* parent) : CDialog(IDD_VERB_STACK, parent) {}

BOOL CVerbStackDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(MSG_CAPTION).c_str());
    GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
    debugger_set_message_text(this, IDCANCEL, MSG_CONTINUE);
    debugger_fill_verb_stack(GetDlgItemAs<CListBox>(IDC_VERB_STACK_LIST), VERB_STACK_TAB, true);
    return TRUE;
}

// The button relabelled with MSG_CONTINUE keeps the id IDCANCEL, so continuing arrives here and
// not in OnOK.
void CVerbStackDlg::OnCancel() {
    m_status.Restore();
    EndDialog(IDCANCEL);
}
