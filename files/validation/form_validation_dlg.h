// CFormValidationDlg (dialog 174): examines one user form and the event verbs bound to its elements. For
// each event it shows the event verb's key fields, marking a form field (612), element field (613) or
// event field (614) that does not match the binding; with "Fix errors 612, 613 and 614" ticked it writes
// the right values into those event verbs. The report is printed, or listed and appended to the log.
#pragma once

#include <string>

#include "files/dialogs/dialog_support.h"
#include "platform/framework/cdialog.h"

struct FileHandle;

constexpr UINT IDD_FORM_VALIDATION = 174;

// Controls.
constexpr int IDC_FORM_VALIDATION_PROMPT = 204;
constexpr int IDC_FORM_VALIDATION_NAME = 669;
constexpr int IDC_FORM_VALIDATION_FIX = 376;
constexpr int IDC_FORM_VALIDATION_LOG = 375;
constexpr int IDC_FORM_VALIDATION_LIST = 654;
constexpr int IDC_FORM_VALIDATION_ERRORS = 377;
constexpr int IDC_FORM_VALIDATION_NOTE = 832;
constexpr int IDC_FORM_VALIDATION_SPARE = 670;

constexpr int FORM_VALIDATION_PRINT = 0;
constexpr int FORM_VALIDATION_LOG = 1;

// The settings-file key of the form named last.
constexpr const char* FORM_VALIDATION_KEY = "Validate Form Form";

class CFormValidationDlg : public CDialog {
public:
    explicit CFormValidationDlg(CWnd* parent = nullptr);

    std::string m_strForm;
    std::string m_strLogPath;
    std::string m_strSavedStatus;
    int m_nFix = 0;
    int m_nErrors = 0;

    // Validates the form at `formAddress` of `vocab`, printing (mode 0) or listing and logging (mode 1).
    void ValidateForm(FileHandle* vocab, DWORD formAddress, int mode);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnLogfile();
    void OnDropDown();
    void OnClose();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    ButtonPictures m_pictures;
    void Run(int mode);
    void SaveAndClose();

    DECLARE_MESSAGE_MAP()
};
