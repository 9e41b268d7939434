// CValidationDlg (dialog 657): validates one record file with the record-file validator and lists the
// result: mode 0 the working directory's vocab (closed for the run and opened again), mode 1 any file
// the user names. It shows the file's header figures, runs the steps one by one with a headline after
// each, appends the list to the log file and prints it.
#pragma once

#include <string>

#include "files/dialogs/dialog_support.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"

class CFileValidator;

constexpr UINT IDD_VALIDATION = 657;

// Controls.
constexpr int IDC_VALIDATION_PRINT = 600;
constexpr int IDC_VALIDATION_FILE_LABEL = 205;
constexpr int IDC_VALIDATION_FILE = 206;
constexpr int IDC_VALIDATION_BROWSE = 640;
constexpr int IDC_VALIDATION_RECORDS_LABEL = 641;
constexpr int IDC_VALIDATION_RECORDS = 642;
constexpr int IDC_VALIDATION_PAGE_LABEL = 643;
constexpr int IDC_VALIDATION_PAGE = 644;
constexpr int IDC_VALIDATION_NOUNS_LABEL = 645;
constexpr int IDC_VALIDATION_NOUNS = 646;
constexpr int IDC_VALIDATION_INDEXES_LABEL = 591;
constexpr int IDC_VALIDATION_INDEXES = 647;
constexpr int IDC_VALIDATION_SEGMENTS_LABEL = 648;
constexpr int IDC_VALIDATION_SEGMENTS = 649;
constexpr int IDC_VALIDATION_VARIABLE_LABEL = 650;
constexpr int IDC_VALIDATION_VARIABLE = 651;
constexpr int IDC_VALIDATION_TYPE_LABEL = 652;
constexpr int IDC_VALIDATION_TYPE = 653;
constexpr int IDC_VALIDATION_LIST = 654;
constexpr int IDC_VALIDATION_VERSION_LABEL = 655;
constexpr int IDC_VALIDATION_VERSION = 656;

constexpr int VALIDATION_MODE_VOCAB = 0;
constexpr int VALIDATION_MODE_FILE = 1;

// The registry place of the last file validated in mode 1.
constexpr const char* UTILITIES_SECTION = "Utilities";
constexpr const char* LAST_VALIDATION_VALUE = "Last Validation";

class CValidationDlg : public CDialog {
public:
    explicit CValidationDlg(CWnd* parent = nullptr);

    int m_nMode = VALIDATION_MODE_VOCAB;
    std::string m_strPath;
    std::string m_strLogText;
    std::string m_strRecordCount;
    std::string m_strSavedStatus;
    std::string m_strHelpText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnBrowse();
    void OnPrint();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    ButtonPictures m_pictures;
    // The run of one file; false when it could not be opened (its box shown).
    bool ValidateFile();
    void ShowFigures(CFileValidator& validator);
    // Runs the steps as singles, listing each headline and its lines; the run ends at a failing step
    // that later steps cannot follow.
    void RunSteps(CFileValidator& validator);
    void AddLine(const std::string& text);
    void AddLines(const CFileValidator& validator);
    void SetValue(int id, const std::string& text);
    void WriteLog();

    DECLARE_MESSAGE_MAP()
};
