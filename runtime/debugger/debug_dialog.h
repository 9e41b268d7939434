// CDebugDlg: the box of a run that stopped (a break, an interrupt, a word without action) or met a runtime
// error (a text that is no number, a file error, binary data where a text is needed). It tells what happened,
// the noun or file and the value concerned, the verb and line and the verb stack, and writes the error text
// to the log. OK stops the run (continue flag 0); Cancel continues it (flag 1) and puts the status text back.
// The noun's value can be corrected from here through the noun-value dialog.
#pragma once

#include <string>

#include "core/values/value_cell.h"
#include "platform/framework/cdialog.h"
#include "runtime/debugger/debugger_state.h"

struct FileHandle;

constexpr UINT IDD_DEBUG = 180;
constexpr int IDC_DEBUG_ERROR_TEXT = 397;
constexpr int IDC_DEBUG_NOUN_LABEL = 398;
constexpr int IDC_DEBUG_VALUE_LABEL = 399;
constexpr int IDC_DEBUG_VERB_LABEL = 400;
constexpr int IDC_DEBUG_LINE_LABEL = 401;
constexpr int IDC_DEBUG_EDIT_NOUN = 402;
constexpr int IDC_DEBUG_VERB_STACK = 403;
constexpr int IDC_DEBUG_STACK_LABEL = 404;
constexpr int IDC_DEBUG_NOUN = 405;
constexpr int IDC_DEBUG_VERB = 406;
constexpr int IDC_DEBUG_LINE = 407;
constexpr int IDC_DEBUG_TYPE_LABEL = 411;
constexpr int IDC_DEBUG_TYPE = 412;
// The value edit, shared by the debugger's dialogs.
constexpr int IDC_DEBUG_VALUE = 200;

class CDebugDlg : public CDialog {
public:
    // `data` is the value cell of error 3, the FileHandle of error 5, else nothing; `detail` says more about
    // a stop when there is more to say (the built-in this version lacks).
    CDebugDlg(int code, void* data, const std::string& detail = std::string(), CWnd* parent = nullptr);

    int m_code;
    ValueCell* m_cell = nullptr;
    FileHandle* m_file = nullptr;
    int m_continue = 0;
    std::string m_nounName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnEditNoun();
    DECLARE_MESSAGE_MAP()

private:
    // The texts of the code: error text and status message; returns the error text.
    std::string ShowCodeTexts();
    void ShowNotANumber(LONG* status, LONG* error);
    void ShowValue();
    void ShowPlace();

    std::string m_detail;
    SavedStatusText m_status;
};
