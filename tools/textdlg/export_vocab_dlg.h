// CExportVocabDlg: the export of vocab texts. The developer names an item and a destination file; Export
// writes the item with the verbs, forms and files its code refers to into the file and shows the file. An
// existing file that holds text is added to (Yes) or replaced (No), or left alone (Cancel); the file changes
// only when the whole text was written. The dialog stays open for the next item until Cancel.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_EXPORT_VOCAB = 322;
constexpr int IDC_EXPORT_ITEM_LABEL = 811;
constexpr int IDC_EXPORT_FILE_LABEL = 813;
constexpr int IDC_EXPORT_ITEM = 200;
constexpr int IDC_EXPORT_FILE = 814;
constexpr int IDC_VOCAB_TEXT_VIEW = 346;
// The Cancel buttons' picture and the dialog's help context.
constexpr UINT IDB_VOCAB_TEXT_CANCEL = 257;
constexpr DWORD HELP_CONTEXT_EXPORT_VOCAB = 1612;

// Texts of the status line.
constexpr const char* EXPORT_DONE_TEXT = "Done!";
constexpr const char* EXPORT_NOTHING_TEXT = "Nothing was exported";
constexpr const char* EXPORT_FAILED_TEXT = "The vocab text could not be written; the file is as it was";

class CExportVocabDlg : public CDialog {
public:
    explicit CExportVocabDlg(CWnd* parent = nullptr);

    // The item name last read from the name field (ANSI).
    std::string m_itemName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnChangeItemName();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_savedStatus;
    CBitmap m_cancelPicture;
};
