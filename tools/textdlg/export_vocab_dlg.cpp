/*
 * Exports a named vocab item as text to a file and shows that file in the dialog. OnOK checks the
 * name, settles whether to append or replace, and leaves the writing to CVocabText, whose outcome
 * picks the status line. The shell's status text is saved at the start and put back by Cancel, the
 * one handler here that closes the dialog.
 */
#include "tools/textdlg/export_vocab_dlg.h"

#include "core/base/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "core/util/utilities.h"
#include "platform/devices/help.h"
#include "platform/framework/message_map.h"
#include "tools/host/tool_host.h"
#include "tools/textdlg/text_dialogs.h"
#include "tools/vocabtext/vocab_text.h"

namespace {

constexpr UINT kItemNameLimit = 31;
constexpr const char* kQuestion = "The file you want to write the vocab text to exists and contains data.  "
                                  "Yes append data, No to overwrite.";

} // namespace

BEGIN_MESSAGE_MAP(CExportVocabDlg, CDialog)
ON_EN_CHANGE(IDC_EXPORT_ITEM, OnChangeItemName)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CExportVocabDlg::CExportVocabDlg(CWnd* parent) : CDialog(IDD_EXPORT_VOCAB, parent) {}

BOOL CExportVocabDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    text_dialog_set_picture(this, IDCANCEL, &m_cancelPicture, IDB_VOCAB_TEXT_CANCEL);
    SetWindowText("Export Vocab as Text");
    SetDlgItemText(IDC_EXPORT_ITEM_LABEL, "Item name");
    SetDlgItemText(IDC_EXPORT_ITEM, "");
    SendDlgItemMessage(IDC_EXPORT_ITEM, EM_LIMITTEXT, kItemNameLimit);
    SetDlgItemText(IDC_EXPORT_FILE_LABEL, "Destination file name");
    SetDlgItemText(IDC_EXPORT_FILE, "vocab.txt");
    SetDlgItemText(IDOK, "Export");
    // Must be saved before the next line replaces it, or Cancel would bring back the dialog's own
    // prompt.
    m_savedStatus = tool_host().StatusText();
    tool_host().SetStatusText("Enter the name of the item to export and then click on the Export button");
    return TRUE;
}

void CExportVocabDlg::OnChangeItemName() {
    CHelper().UpperCaseEdit(this, IDC_EXPORT_ITEM);
}

void CExportVocabDlg::OnOK() {
    // The view is emptied first, so that a run that stops early does not leave the text of the
    // export before it on show.
    SetDlgItemText(IDC_VOCAB_TEXT_VIEW, "");
    CString typed;
    GetDlgItemText(IDC_EXPORT_ITEM, typed);
    m_itemName = static_cast<LPCSTR>(typed);
    if (m_itemName.empty()) {
        CMessageFile().ShowWarning(0, "You must enter an item name!");
        return;
    }
    CString destination;
    GetDlgItemText(IDC_EXPORT_FILE, destination);
    const std::string output = static_cast<LPCSTR>(destination);

    // A file that holds text is added to or replaced as the developer answers; it is not touched before the
    // export has its whole text.
    CUtilities files;
    // Replace holds without a question when the file does not exist or reads as empty.
    ExportWrite how = ExportWrite::Replace;
    if (files.FileExists(output) && !files.ReadTextFile(output).empty()) {
        switch (message_box_service().Show(std::string(), kQuestion, BOX_YES_NO_CANCEL | BOX_ICON_ERROR)) {
        case BOX_RESULT_YES:
            how = ExportWrite::Append;
            break;
        case BOX_RESULT_NO:
            break;
        // Cancel, or another result than Yes or No, leaves before the export starts; the dialog
        // stays open.
        default:
            return;
        }
    }

    tool_host().SetStatusText("Exporting...");
    BeginWaitCursor();
    CVocabText exporter;
    exporter.Export(m_itemName, output, how);
    EndWaitCursor();
    // The view is read back from the file, so after an append it shows the earlier text as well as
    // the new.
    SetDlgItemText(IDC_VOCAB_TEXT_VIEW, files.ReadTextFile(output).c_str());
    switch (exporter.m_exportOutcome) {
    case ExportOutcome::Written:
        tool_host().SetStatusText(EXPORT_DONE_TEXT);
        break;
    case ExportOutcome::WriteFailed:
        tool_host().SetStatusText(EXPORT_FAILED_TEXT);
        break;
    // An outcome other than written or failed counts as nothing exported.
    default:
        tool_host().SetStatusText(EXPORT_NOTHING_TEXT);
        break;
    }
}

void CExportVocabDlg::OnCancel() {
    tool_host().SetStatusText(m_savedStatus);
    EndDialog(IDCANCEL);
}

BOOL CExportVocabDlg::OnHelpInfo(HELPINFO* info) {
    // The dialog's own help comes first, then the message goes on to the base class.
    text_dialog_show_help(this, info, HELP_CONTEXT_EXPORT_VOCAB);
    return CDialog::OnHelpInfo(info);
}
