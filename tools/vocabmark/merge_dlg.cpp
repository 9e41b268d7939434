/*
 * Runs the merge of a source vocab into the current one from the dialog side, and asks the user
 * about names that clash. OnInitialize checks the path, clears the marks of the current vocab,
 * opens the source and hands it to the shared listing code through m_source. OnOK first checks
 * that marked items use only marked items, then gives CVocabMerge the mode, the paths, the display
 * callbacks and a CMergeDuplicatesDlg to ask. The source stays open until CloseSourceVocab runs,
 * on cancel, on a repeated Initialize or in the destructor.
 */
#include "tools/vocabmark/merge_dlg.h"

#include <sys/stat.h>

#include "core/config/app_settings.h"
#include "core/messages/message_file.h"
#include "core/vocab/vocab.h"
#include "platform/base/codepage.h"
#include "platform/controls/progress_bar.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/vocabmark/marked_items.h"

namespace {

constexpr DWORD kHelpMerge = 1208;
// Same limit as kNameMax in the merge engine, so a typed name fits an item.
constexpr UINT kNameLimit = 31;
constexpr const char* kFilter = "VDF Files (*.vdf)|*.vdf|All Files (*.*)|*.*||";
constexpr const char* kSameVocabText =
    "The source vocab is the current vocab; a vocab cannot be merged into itself.";

} // namespace

// Compares the files themselves, so two spellings of one path still match. If either path cannot
// be read by stat the answer is false.
bool SameFile(const std::string& first, const std::string& second) {
    struct stat a {
    }, b{};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// ---- the duplicates dialog ----

BEGIN_MESSAGE_MAP(CMergeDuplicatesDlg, CDialog)
ON_BN_CLICKED(IDC_DUPLICATE_RENAME, OnAutoRename)
ON_BN_CLICKED(IDC_DUPLICATE_SKIP, OnSkip)
ON_BN_CLICKED(IDC_DUPLICATE_OVERWRITE, OnOverwrite)
ON_BN_CLICKED(IDC_DUPLICATE_RENAME_TO, OnRenameTo)
END_MESSAGE_MAP()

CMergeDuplicatesDlg::CMergeDuplicatesDlg(CWnd* parent) : CDialog(IDD_MERGE_DUPLICATES, parent) {}

// The engine calls this once per clash on the same object, so the state of the previous clash is
// overwritten first. Only OnOK takes over the edit text; if the dialog ends another way, the name
// goes back as it came.
int CMergeDuplicatesDlg::Ask(const std::string& duplicateText, bool same, std::string* workingName) {
    m_choice = DUPLICATE_RENAME_AUTOMATICALLY;
    m_same = same;
    m_duplicateText = duplicateText;
    m_workingName = *workingName;
    DoModal();
    *workingName = m_workingName;
    return m_choice;
}

BOOL CMergeDuplicatesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Duplicate Handling");
    SetDlgItemText(IDC_DUPLICATE_TEXT, m_duplicateText.c_str());
    SetDlgItemText(456, "Duplicate handling mode");
    SetDlgItemText(IDC_DUPLICATE_RENAME, "Automatically rename the source");
    SetDlgItemText(IDC_DUPLICATE_RENAME_TO, "Rename source to be");
    // Skipping or overwriting needs items of the same kind and object count. CVocabMerge::PlanCopy
    // asks again if it gets one of these choices for items that differ.
    if (!m_same) {
        GetDlgItem(IDC_DUPLICATE_SKIP)->EnableWindow(FALSE);
        GetDlgItem(IDC_DUPLICATE_OVERWRITE)->EnableWindow(FALSE);
    }
    // The template holds two edit controls for the name and the setting picks one. The later code
    // goes through m_nameEdit, so the hidden one is never read.
    const bool upper = g_app_settings.lowerToUpper == 1;
    m_nameEdit = upper ? IDC_DUPLICATE_UPPER_NAME : IDC_DUPLICATE_NAME;
    GetDlgItem(upper ? IDC_DUPLICATE_NAME : IDC_DUPLICATE_UPPER_NAME)->ShowWindow(SW_HIDE);
    GetDlgItem(m_nameEdit)->ShowWindow(SW_SHOW);
    SendDlgItemMessage(m_nameEdit, EM_LIMITTEXT, kNameLimit);
    SetDlgItemText(m_nameEdit, to_ansi(OemText(m_workingName)).Bytes().c_str());
    // Matches the choice Ask starts with; the edit is disabled next because a name is typed only
    // for the rename-to choice.
    CheckRadioButton(IDC_DUPLICATE_RENAME, IDC_DUPLICATE_RENAME_TO, IDC_DUPLICATE_RENAME);
    GetDlgItem(m_nameEdit)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CMergeDuplicatesDlg::Choose(int choice) {
    m_choice = choice;
    // Enabling comes before SetFocus, since a disabled window cannot take the keyboard focus. The
    // whole name is then selected, so typing replaces it.
    GetDlgItem(m_nameEdit)->EnableWindow(choice == DUPLICATE_RENAME_TO ? TRUE : FALSE);
    if (choice == DUPLICATE_RENAME_TO) {
        GetDlgItem(m_nameEdit)->SetFocus();
        SendDlgItemMessage(m_nameEdit, EM_SETSEL, 0, -1);
    }
}
void CMergeDuplicatesDlg::OnAutoRename() {
    Choose(DUPLICATE_RENAME_AUTOMATICALLY);
}
void CMergeDuplicatesDlg::OnSkip() {
    Choose(DUPLICATE_SKIP);
}
void CMergeDuplicatesDlg::OnOverwrite() {
    Choose(DUPLICATE_OVERWRITE);
}
void CMergeDuplicatesDlg::OnRenameTo() {
    Choose(DUPLICATE_RENAME_TO);
}

void CMergeDuplicatesDlg::OnOK() {
    CString text;
    GetDlgItemText(m_nameEdit, text);
    // Reverses the conversion in OnInitDialog: the edit holds ANSI text, while m_workingName is
    // OEM like the names in the vocab.
    m_workingName = to_oem(AnsiText(static_cast<LPCSTR>(text))).Bytes();
    EndDialog(IDOK);
}

// ---- the merge dialog ----

BEGIN_MESSAGE_MAP(CMergeDlg, CMarkingDlg)
ON_BN_CLICKED(IDC_MERGE_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_MARK_INITIALIZE, OnInitialize)
ON_BN_CLICKED(IDC_MERGE_RENAMING, OnAutomaticRenaming)
ON_BN_CLICKED(IDC_MERGE_MANUAL, OnManualHandling)
ON_BN_CLICKED(IDC_MERGE_SUBSTITUTION, OnAutomaticSubstitution)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CMergeDlg::CMergeDlg(CWnd* parent) : CMarkingDlg(IDD_MERGE, parent) {
    m_questionCaption = 55838;
}

CMergeDlg::~CMergeDlg() {
    CloseSourceVocab();
}

// Null until OnInitialize has opened a source; the listing code calls this only after that.
FileHandle* CMergeDlg::ListedVocab() {
    return m_source;
}

BOOL CMergeDlg::OnInitDialog() {
    CMarkingDlg::OnInitDialog();
    CMessageFile messages;
    SetWindowText(messages.LoadText(55801).c_str());
    const struct {
        int control;
        LONG message;
    } texts[] = {{205, 55802},
                 {IDC_MERGE_SOURCE, 55803},
                 {IDC_MERGE_BROWSE, 55804},
                 {448, 55806},
                 {449, 55807},
                 {IDC_MARK_LIST_GROUP, 55808},
                 {IDC_MERGE_MARK_ALL, 55818},
                 {IDC_MERGE_MODE_GROUP, 55814},
                 {IDC_MERGE_RENAMING, 55815},
                 {IDC_MERGE_MANUAL, 55816},
                 {IDC_MERGE_SUBSTITUTION, 55817},
                 {IDOK, 55820}};
    for (const auto& t : texts)
        SetDlgItemText(t.control, messages.LoadText(t.message).c_str());
    SetDlgItemText(IDC_MERGE_DUPLICATE_TEXT, "");
    GetDlgItem(IDC_MERGE_DUPLICATE_TEXT)->ShowWindow(SW_HIDE);
    CheckRadioButton(IDC_MERGE_RENAMING, IDC_MERGE_SUBSTITUTION, IDC_MERGE_RENAMING);
    // The modes stay disabled until a source is open, but their starting value is set here to
    // match the checked radio.
    EnableModes(FALSE);
    m_mode = MERGE_AUTOMATIC_RENAMING;
    InitMarkingControls(55825);
    return TRUE;
}

// Relies on the group box and the three mode radios having consecutive ids, 450 to 453.
void CMergeDlg::EnableModes(BOOL enable) {
    for (int control = IDC_MERGE_MODE_GROUP; control <= IDC_MERGE_SUBSTITUTION; ++control)
        GetDlgItem(control)->EnableWindow(enable);
}

void CMergeDlg::OnBrowse() {
    CMessageFile messages;
    tool_host().SetStatusText(messages.GetText(55826));
    // Kept in a named string because m_ofn stores only the pointer, which must stay valid through
    // DoModal.
    const std::string title = messages.LoadText(55828);
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
    CFileDialog dialog(TRUE, nullptr, "*.vdf",
                       OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_EXPLORER, kFilter, this);
    dialog.m_ofn.lpstrTitle = title.c_str();
    dialog.m_ofn.lpstrInitialDir = m_sourcePath.c_str();
    if (dialog.DoModal() == IDOK) {
        m_sourcePath = static_cast<LPCSTR>(dialog.GetPathName());
        SetDlgItemText(IDC_MERGE_SOURCE, m_sourcePath.c_str());
    }
    tool_host().SetStatusText(messages.GetText(55827));
}

// Can be called repeatedly: without a source it does nothing, and clearing m_source prevents a
// second close. The open flag, cleared for opening the source, is set again here.
void CMergeDlg::CloseSourceVocab() {
    if (!m_source) return;
    CloseVocab(m_source);
    set_vocab_open_flag(true);
    m_source = nullptr;
}

// The path checks come before anything is closed or written, so a refused path leaves both vocabs
// as they were.
void CMergeDlg::OnInitialize() {
    if (RefusedWhileEditing()) return;
    CMessageFile messages;
    CString text;
    GetDlgItemText(IDC_MERGE_SOURCE, text);
    // The edit's text counts rather than the last browsed path, so a typed path works too.
    m_sourcePath = static_cast<LPCSTR>(text);
    struct stat info {};
    if (stat(m_sourcePath.c_str(), &info) != 0) {
        messages.ShowWarning(55829);
        return;
    }
    if (SameFile(m_sourcePath, tool_host().WorkingDirectory() + VOCAB_FILE_NAME)) {
        messages.ShowWarning(0, kSameVocabText);
        return;
    }
    // A source left from an earlier attempt whose listing failed is closed before the new one is
    // opened.
    CloseSourceVocab();
    if (!ResetItemMarks(vocab_handle(), 0)) {
        messages.ShowWarning(55830);
        return;
    }
    // Cleared for opening the second vocab. A failed open sets it back at once; after a successful
    // one that is left to CloseSourceVocab.
    set_vocab_open_flag(false);
    CVocab opener;
    if (!opener.Open(m_sourcePath, 1)) {
        set_vocab_open_flag(true);
        return;
    }
    // Must be set before InitializeList, which reaches the source through ListedVocab. From here
    // CloseSourceVocab is what closes it.
    m_source = opener.m_handle;
    const bool markAll = IsDlgButtonChecked(IDC_MERGE_MARK_ALL) == BST_CHECKED;
    if (!InitializeList(markAll ? ITEM_MARK_BIT : 0, true)) return;
    // The source is now fixed for this dialog, so the controls that would choose another are
    // disabled.
    GetDlgItem(IDC_MERGE_SOURCE)->EnableWindow(FALSE);
    GetDlgItem(IDC_MERGE_BROWSE)->EnableWindow(FALSE);
    EnableModes(TRUE);
    GetDlgItem(IDC_MERGE_MARK_ALL)->EnableWindow(FALSE);
    // With everything marked OK can be used at once and Mark Vocab has nothing to add. Otherwise
    // OK waits until OnMarkVocab has marked something.
    GetDlgItem(markAll ? IDOK : IDC_MARK_VOCAB)->EnableWindow(TRUE);
}

void CMergeDlg::OnAutomaticRenaming() {
    m_mode = MERGE_AUTOMATIC_RENAMING;
}
void CMergeDlg::OnManualHandling() {
    m_mode = MERGE_MANUAL_HANDLING;
}
void CMergeDlg::OnAutomaticSubstitution() {
    m_mode = MERGE_AUTOMATIC_SUBSTITUTION;
}

void CMergeDlg::OnOK() {
    if (!m_source || RefusedWhileEditing()) return;
    CMessageFile messages;
    CVocabMerge merge(m_source, vocab_handle());
    std::string item;
    DWORD reference = 0;
    // Runs before any control changes, so after the error the user can mark the named item's
    // missing reference and press OK again.
    if (!merge.CheckMarkedClosure(&item, &reference)) {
        messages.ShowError(0, "The item " + item + " uses the item with the id " + std::to_string(reference) +
                                  ", which is not marked. Nothing has been merged.");
        return;
    }
    EnableListKinds(FALSE);
    // Mark Vocab and OK are not enabled again, and InitializeList has already disabled Initialize,
    // so one dialog runs one merge. Cancel returns below with a new caption.
    for (int control : {IDC_MARK_VOCAB, IDOK, IDCANCEL})
        GetDlgItem(control)->EnableWindow(FALSE);
    GetDlgItem(IDC_MARK_LIST)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_MERGE_DUPLICATE_TEXT)->ShowWindow(SW_SHOW);
    tool_host().SetStatusText(messages.GetText(55834));
    BeginWaitCursor();
    CMergeDuplicatesDlg duplicates(this);
    // Mode, path and callbacks must be set before Run, which reads them while planning. The
    // callbacks refer to this dialog and to the local messages object, both of which outlive the
    // call.
    merge.m_mode = m_mode;
    merge.m_vocabPath = tool_host().WorkingDirectory() + VOCAB_FILE_NAME;
    merge.m_testFlag = tool_host().TestFlag();
    merge.m_showDuplicateText = [this](const std::string& text) {
        SetDlgItemText(IDC_MERGE_DUPLICATE_TEXT, to_ansi(OemText(text)).Bytes().c_str());
    };
    merge.m_progress = [this](DWORD counter) {
        SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, WPARAM(counter), 0);
    };
    // Called by Run once planning is over and the marks of the handled source items are cleared.
    merge.m_referencesPass = [&messages] { tool_host().SetStatusText(messages.GetText(55835)); };
    merge.Run(duplicates);
    m_marked = 0;
    EnableModes(FALSE);
    SetDlgItemText(IDCANCEL, messages.LoadText(55859).c_str());
    GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
    GetDlgItem(IDC_MERGE_DUPLICATE_TEXT)->ShowWindow(SW_HIDE);
    tool_host().SetStatusText(messages.GetText(55836));
    SendDlgItemMessage(IDC_MARK_PROGRESS, PBM_SETPOS, 0, 0);
    EndWaitCursor();
}

// Closes the source before the dialog ends; the destructor's call then finds nothing left to
// close.
void CMergeDlg::OnCancel() {
    CloseSourceVocab();
    RestoreStatus();
    EndDialog(IDCANCEL);
}

BOOL CMergeDlg::OnHelpInfo(HELPINFO* info) {
    text_dialog_show_help(this, info, kHelpMerge);
    return CDialog::OnHelpInfo(info);
}
