// CImportVocabDlg: the import of vocab texts. The developer names a text file (typed, or picked with the
// browse button), the dialog loads and shows it, and Import creates its items in the program's vocab, with a
// box before each item when "Step through import" is ticked. Import reads the named file first when it is not
// the one loaded last, so the text imported is always that of the file the field names. The dialog stays open
// for the next file until Cancel.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/gdi_wrappers.h"

constexpr UINT IDD_IMPORT_VOCAB = 323;
constexpr int IDC_IMPORT_FILE_LABEL = 205;
constexpr int IDC_IMPORT_FILE = 206;
constexpr int IDC_IMPORT_BROWSE = 836;
constexpr int IDC_IMPORT_STEP_THROUGH = 839;
constexpr UINT IDB_IMPORT_BROWSE = 299;
constexpr DWORD HELP_CONTEXT_IMPORT_VOCAB = 1613;

// Texts of the status line after an import.
constexpr const char* IMPORT_DONE_TEXT = "Done!";
constexpr const char* IMPORT_NOTHING_TEXT = "Nothing was imported";
constexpr const char* IMPORT_FAILED_TEXT = "The import ended with errors";

// A text file of more than this many bytes is refused.
constexpr size_t IMPORT_TEXT_MAX = 64u << 20;

class CImportVocabDlg : public CDialog {
public:
    explicit CImportVocabDlg(CWnd* parent = nullptr);

    // The text file of the last check (as typed or picked) and the text it loaded: what Import imports.
    std::string m_textFile;
    std::string m_text;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnBrowseTextFile();
    void OnKillFocusTextFile();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Loads the file the field names and shows its text; false when the field names a file that cannot be
    // loaded (after a box saying why).
    bool CheckTextFile();

    std::string m_savedStatus;
    CBitmap m_cancelPicture;
    CBitmap m_browsePicture;
};
