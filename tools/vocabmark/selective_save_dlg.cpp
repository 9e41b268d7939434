/*
 * Offers two operations on the marked items of the current vocab: deleting what is not marked, and
 * removing names. Both dialogs return vocab_handle from ListedVocab, so they work on the open
 * vocab and have nothing to close. OnInitialize clears the marks through InitializeList and
 * enables Mark Vocab; the shared OnMarkVocab enables OK once something is marked. The OnOK methods
 * read the marks from the records, not from the lines in the list.
 */
#include "tools/vocabmark/selective_save_dlg.h"

#include "core/messages/message_file.h"
#include "core/util/convert.h"
#include "core/vocab/vocab.h"
#include "platform/controls/progress_bar.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/vocabmark/marked_items.h"

namespace {

constexpr DWORD kHelpSelectiveSave = 1207;
constexpr DWORD kHelpRemoveNames = 1209;

// Takes control and message pairs, so both dialogs can name their own texts in one call; the
// shared texts come from InitMarkingControls.
void set_texts(CDialog* dialog, std::initializer_list<std::pair<int, LONG>> texts) {
    CMessageFile messages;
    for (const auto& [control, message] : texts)
        dialog->SetDlgItemText(control, messages.LoadText(message).c_str());
}

} // namespace

BEGIN_MESSAGE_MAP(CSelectiveSaveDlg, CMarkingDlg)
ON_BN_CLICKED(IDC_MARK_INITIALIZE, OnInitialize)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CSelectiveSaveDlg::CSelectiveSaveDlg(CWnd* parent) : CMarkingDlg(IDD_SELECTIVE_SAVE, parent) {
    m_questionCaption = 55853;
}

FileHandle* CSelectiveSaveDlg::ListedVocab() {
    return vocab_handle();
}

// The base call comes first because it creates the state the texts are set on; InitMarkingControls
// comes last and leaves Mark Vocab and OK disabled.
BOOL CSelectiveSaveDlg::OnInitDialog() {
    CMarkingDlg::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(55847).c_str());
    set_texts(this, {{178, 55848}, {IDC_MARK_LIST_GROUP, 55849}, {IDOK, 55850}});
    InitMarkingControls(55851);
    return TRUE;
}

void CSelectiveSaveDlg::OnInitialize() {
    if (RefusedWhileEditing()) return;
    // The marks start at 0 and the lines get a blank instead of a mark text. If the listing fails,
    // Mark Vocab stays disabled and Initialize can be pressed again.
    if (InitializeList(0, false)) GetDlgItem(IDC_MARK_VOCAB)->EnableWindow(TRUE);
}

void CSelectiveSaveDlg::OnOK() {
    if (RefusedWhileEditing()) return;
    CMessageFile messages;
    // Counted from the records at this moment, so the question names the current number, including
    // items the kind filter hides.
    const DWORD doomed = CountUnmarkedItems(vocab_handle());
    const std::string question =
        CConvert().IntToText(int(doomed)) +
        " items that are not marked will be deleted from the vocab. Do you want to go on?";
    // Any answer but yes returns before a control or a record is touched, and the marks remain for
    // another try.
    if (messages.AskYesNo(0, question) != BOX_RESULT_YES) return;
    // The list is not rebuilt after the deletion, and its lines still carry the old addresses.
    // Disabling the radios, Mark Vocab and OK stops the user from working with them; Initialize is
    // already disabled.
    EnableListKinds(FALSE);
    GetDlgItem(IDC_MARK_VOCAB)->EnableWindow(FALSE);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    tool_host().SetStatusText(messages.GetText(55852));
    BeginWaitCursor();
    // Reports its progress through the callback; the bar uses the range InitializeList set.
    KeepMarkedItems(vocab_handle(), [this](DWORD counter) {
        SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, WPARAM(counter), 0);
    });
    SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, 0, 0);
    tool_host().SetStatusText(messages.GetText(55836));
    EndWaitCursor();
}

// Only the status text is put back; marks already written stay in the vocab.
void CSelectiveSaveDlg::OnCancel() {
    RestoreStatus();
    EndDialog(IDCANCEL);
}

BOOL CSelectiveSaveDlg::OnHelpInfo(HELPINFO* info) {
    text_dialog_show_help(this, info, kHelpSelectiveSave);
    return CDialog::OnHelpInfo(info);
}

BEGIN_MESSAGE_MAP(CRemoveNamesDlg, CMarkingDlg)
ON_BN_CLICKED(IDC_MARK_INITIALIZE, OnInitialize)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CRemoveNamesDlg::CRemoveNamesDlg(CWnd* parent) : CMarkingDlg(IDD_REMOVE_NAMES, parent) {
    m_questionCaption = 55853;
}

FileHandle* CRemoveNamesDlg::ListedVocab() {
    return vocab_handle();
}

BOOL CRemoveNamesDlg::OnInitDialog() {
    CMarkingDlg::OnInitDialog();
    SetWindowText(CMessageFile().LoadText(55854).c_str());
    set_texts(
        this,
        {{178, 55855}, {IDC_MARK_LIST_GROUP, 55849}, {IDC_REMOVE_NAMES_KEEP_FILES, 55857}, {IDOK, 55858}});
    InitMarkingControls(55856);
    return TRUE;
}

// Starts from no marks, so names are removed only from items marked in this dialog.
void CRemoveNamesDlg::OnInitialize() {
    if (RefusedWhileEditing()) return;
    if (InitializeList(0, false)) GetDlgItem(IDC_MARK_VOCAB)->EnableWindow(TRUE);
}

// Works at once, without a question. The check box is read at this point, so it can be changed up
// to the press of OK.
void CRemoveNamesDlg::OnOK() {
    if (RefusedWhileEditing()) return;
    BeginWaitCursor();
    RemoveMarkedNames(vocab_handle(), IsDlgButtonChecked(IDC_REMOVE_NAMES_KEEP_FILES) == BST_CHECKED);
    EndWaitCursor();
}

void CRemoveNamesDlg::OnCancel() {
    RestoreStatus();
    EndDialog(IDCANCEL);
}

BOOL CRemoveNamesDlg::OnHelpInfo(HELPINFO* info) {
    text_dialog_show_help(this, info, kHelpRemoveNames);
    return CDialog::OnHelpInfo(info);
}
