// CVocabRunDlg (dialog 103): asks which form or verb to run. It offers the item run last of each kind, lists
// every form or verb of the vocab when its list is opened, remembers the choice in the settings file and
// leaves the chosen name in m_runName for the shell's Run command.
#pragma once

#include <string>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"

constexpr UINT IDD_VOCAB_RUN = 103;
constexpr int IDC_RUN_FORMS = 116;
constexpr int IDC_RUN_VERBS = 117;
constexpr int IDC_RUN_GROUP = 118;
constexpr int IDC_RUN_NAME = 119;
constexpr int IDC_RUN_RUN = 120;
constexpr UINT IDB_VOCAB_RUN = 137;
constexpr DWORD VOCAB_RUN_HELP_CONTEXT = 1001;
// Settings-file keys.
constexpr const char* KEY_LAST_RUN_TYPE = "Last Run Type";
constexpr const char* KEY_LAST_FORM_RUN = "Last Form Run";
constexpr const char* KEY_LAST_VERB_RUN = "Last Verb Run";
// Names have at most this many characters.
constexpr int VOCAB_RUN_NAME_MAX = 31;

class CVocabRunDlg : public CDialog {
public:
    explicit CVocabRunDlg(CWnd* parent = nullptr);

    // Radio index: 0 forms, 1 verbs.
    int m_nKind = 0;
    CString m_strName;
    std::string m_lastForm;
    std::string m_lastVerb;
    // After Run: the name to run (ANSI); untouched after Cancel.
    std::string m_runName;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDropDown();
    void OnForms();
    void OnVerbs();
    void OnPaint();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    // The list holds only the last item run of the chosen kind, selected.
    void OfferLastRun();

    CComboBox m_name;
    int m_upperCase = 0;
    int m_listMaximum = 0;

    DECLARE_MESSAGE_MAP()
};
