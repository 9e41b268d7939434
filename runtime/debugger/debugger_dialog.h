// CDebuggerDlg: the debugger settings. It names the noun to watch (a user noun of the vocab), whether a
// change of it stops the run in the noun-value dialog or only shows in the watch window, whether the watch is
// on at all, and whether a right double-click asks for the verb stack. OK stores the choice in the registry
// section "Debugger" and in the run state, and makes or destroys the watch window; it stays open while the
// name finds no user noun. Cancel changes nothing but what the opening lookup found. Both put the status text
// back.
#pragma once

#include "platform/framework/cdialog.h"
#include "runtime/debugger/debugger_state.h"

constexpr UINT IDD_DEBUGGER = 204;
constexpr int IDC_DEBUGGER_NAME_LABEL = 504;
constexpr int IDC_DEBUGGER_NAME = 505;
constexpr int IDC_DEBUGGER_VALUE_LABEL = 506;
constexpr int IDC_DEBUGGER_VALUE = 200;
constexpr int IDC_DEBUGGER_STOP_ON_CHANGE = 507;
constexpr int IDC_DEBUGGER_DISPLAY_ALWAYS = 508;
constexpr int IDC_DEBUGGER_ENABLE_WATCH = 509;
constexpr int IDC_DEBUGGER_TYPE_LABEL = 510;
constexpr int IDC_DEBUGGER_TYPE = 168;
constexpr int IDC_DEBUGGER_ENABLE_STOP = 540;

constexpr DWORD HELP_CONTEXT_DEBUGGER = 1402;

class CDebuggerDlg : public CDialog {
public:
    explicit CDebuggerDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnNameChange();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Looks the name in the edit up; warnings only when `warn`. True when it names a user noun, whose key,
    // kind and stored value then become the watched noun's.
    bool LookUp(bool warn);

    std::string m_valueText;
    std::string m_typeName;
    SavedStatusText m_status;
};
