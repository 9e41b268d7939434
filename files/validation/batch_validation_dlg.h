// CBatchValidationDlg (dialog 658): validates a list of record files in one run: the files a script file
// names, all VDF files of a directory, or the three system files of a directory. Each file gets one
// result line in the list and in the log; totals close the run. With "Remove only lockflag" a run only
// opens and closes each file, which clears a left-over owner station. The vocab is closed for the run.
#pragma once

#include <string>
#include <vector>

#include "files/dialogs/dialog_support.h"
#include "platform/framework/cdialog.h"

constexpr UINT IDD_BATCH_VALIDATION = 658;

// Controls.
constexpr int IDC_BATCH_PRINT = 668;
constexpr int IDC_BATCH_GROUP = 659;
constexpr int IDC_BATCH_SCRIPT = 660;
constexpr int IDC_BATCH_ALL = 662;
constexpr int IDC_BATCH_SYSTEM = 661;
constexpr int IDC_BATCH_PLACE_LABEL = 664;
constexpr int IDC_BATCH_PLACE = 665;
constexpr int IDC_BATCH_BROWSE = 667;
constexpr int IDC_BATCH_LIST = 663;
constexpr int IDC_BATCH_PROGRESS = 666;
constexpr int IDC_BATCH_LOCKFLAG = 880;

constexpr int BATCH_MODE_DIRECTORY = 1;
constexpr int BATCH_MODE_SCRIPT = 2;
constexpr int BATCH_MODE_SYSTEM = 3;

// The program ends with this code when the vocab cannot be opened again after a run.
constexpr int BATCH_REOPEN_EXIT_CODE = 21;

// The script file's lines: split at LF or CR LF, the last line taken also without a line end, lines
// of fewer than 3 characters left out.
std::vector<std::string> batch_script_lines(const std::string& text);

class CBatchValidationDlg : public CDialog {
public:
    explicit CBatchValidationDlg(CWnd* parent = nullptr);

    std::string m_strDirectory;
    std::string m_strScriptPath;
    int m_nMode = BATCH_MODE_SYSTEM;
    int m_nFileCount = 0;
    BYTE m_bLockFlagOnly = 0;
    std::string m_strSavedStatus;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnScriptMode();
    void OnDirectoryMode();
    void OnSystemMode();
    void OnBrowse();
    void OnPrint();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    ButtonPictures m_pictures;
    void SelectMode(int mode);
    // Fills the list with the mode's file names, the count line after them.
    void FillList();
    // The result line of one file, and the flags of the totals.
    std::string ValidateOne(const std::string& name, bool* allValid, bool* notFound, bool* notOpened);
    void AddLine(const std::string& text);
    HWND List() const;

    DECLARE_MESSAGE_MAP()
};
