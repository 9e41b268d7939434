/*
 * Loads a text file, shows it and imports it into the vocab. Browse, leaving the name field and OK
 * all load through CheckTextFile, which keeps the text together with the name it was read from.
 * OnOK compares that name with the field to see whether the text is still the right one. The
 * import works from the text in memory and does not read the file again.
 */
#include "tools/textdlg/import_vocab_dlg.h"

#include "core/base/message_box.h"
#include "platform/base/file_rewrite.h"
#include "platform/base/paths.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/export_vocab_dlg.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

// Pairs of a shown text and a pattern, parted by "|" and ended by "||", as CFileDialog expects
// them.
constexpr const char* kFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";

void box(const std::string& text) {
    message_box_service().Show(std::string(), text, BOX_OK);
}

} // namespace

BEGIN_MESSAGE_MAP(CImportVocabDlg, CDialog)
ON_BN_CLICKED(IDC_IMPORT_BROWSE, OnBrowseTextFile)
ON_EN_KILLFOCUS(IDC_IMPORT_FILE, OnKillFocusTextFile)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CImportVocabDlg::CImportVocabDlg(CWnd* parent) : CDialog(IDD_IMPORT_VOCAB, parent) {}

BOOL CImportVocabDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    text_dialog_set_picture(this, IDCANCEL, &m_cancelPicture, IDB_VOCAB_TEXT_CANCEL);
    text_dialog_set_picture(this, IDC_IMPORT_BROWSE, &m_browsePicture, IDB_IMPORT_BROWSE);
    SetWindowText("Import Vocab from a Textfile");
    SetDlgItemText(IDC_IMPORT_FILE_LABEL, "Text File Name");
    SetDlgItemText(IDC_IMPORT_FILE, "");
    SetDlgItemText(IDOK, "Import");
    // Saved before the prompt replaces it; OnCancel puts it back.
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText("Select the files and then click on the Import button to import");
    return TRUE;
}

void CImportVocabDlg::OnBrowseTextFile() {
    tool_host().SetStatusText("Select the text file to import");
    // OFN_NOCHANGEDIR keeps browsing from moving the program's current directory, on which
    // relative file names depend.
    CFileDialog dialog(TRUE, nullptr, "*.txt",
                       OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER, kFilter, this);
    dialog.m_ofn.lpstrTitle = "Import a Text File";
    dialog.m_ofn.lpstrInitialDir = ".";
    if (dialog.DoModal() == IDOK) {
        SetDlgItemText(IDC_IMPORT_FILE, dialog.GetPathName());
        // Setting the text by code does not move the focus out of the field, so the load is asked
        // for here.
        CheckTextFile();
    }
    tool_host().SetStatusText("Click on Import button to start importing");
}

void CImportVocabDlg::OnKillFocusTextFile() {
    CheckTextFile();
}

// True means that there is nothing to complain of, not that text was loaded: an empty name and an
// empty file both give true. On false the user has been told why.
bool CImportVocabDlg::CheckTextFile() {
    CString typed;
    GetDlgItemText(IDC_IMPORT_FILE, typed);
    const std::string name = static_cast<LPCSTR>(typed);
    // The name and text loaded before stay as they are, so OnOK has to test for an empty field
    // itself.
    if (name.empty()) return true;
    std::string text;
    const int err = read_whole_file(map_path(name), &text, IMPORT_TEXT_MAX);
    if (err == ENOENT) {
        box("File does not exist");
        return false;
    }
    if (err) {
        box("The file " + name + " " + read_failure_text(err));
        return false;
    }
    // Name and text change together and only after a good read; a failed read keeps the earlier
    // pair and the view.
    m_textFile = name;
    m_text = text;
    SetDlgItemText(IDC_VOCAB_TEXT_VIEW, m_text.c_str());
    if (m_text.empty()) box("File does not contain data");
    return true;
}

void CImportVocabDlg::OnOK() {
    // Enter in the field imports the file it names, not the one loaded before; a field that names no file
    // imports nothing.
    CString typed;
    GetDlgItemText(IDC_IMPORT_FILE, typed);
    const std::string name = static_cast<LPCSTR>(typed);
    // With A.TXT loaded and B.TXT in the field, B.TXT is loaded now, and a failure ends the
    // import. With A.TXT still in the field, the text in memory is used.
    if (name != m_textFile && !CheckTextFile()) return;
    // Set before Import runs, so that the shell has the current choice by then.
    tool_host().SetImportStepThrough(IsDlgButtonChecked(IDC_IMPORT_STEP_THROUGH) == BST_CHECKED);
    // An empty field passes the check above, and so does an empty file; both end here.
    if (name.empty() || m_text.empty()) {
        tool_host().SetStatusText(IMPORT_NOTHING_TEXT);
        return;
    }
    tool_host().SetStatusText("Importing...");
    BeginWaitCursor();
    CVocabText importer;
    // Import returns true for failure.
    const bool failed = importer.Import(m_text);
    EndWaitCursor();
    tool_host().SetStatusText(failed ? IMPORT_FAILED_TEXT : IMPORT_DONE_TEXT);
}

void CImportVocabDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    EndDialog(IDCANCEL);
}

BOOL CImportVocabDlg::OnHelpInfo(HELPINFO* info) {
    text_dialog_show_help(this, info, HELP_CONTEXT_IMPORT_VOCAB);
    return CDialog::OnHelpInfo(info);
}
