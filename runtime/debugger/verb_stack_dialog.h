// CVerbStackDlg: the verb stack a right double-click asked for, shown after the statement during which it was
// asked: one line per call frame, the current one first, each verb with its line. The run goes on when it
// closes.
#pragma once

#include "platform/framework/cdialog.h"
#include "runtime/debugger/debugger_state.h"

constexpr UINT IDD_VERB_STACK = 207;
constexpr int IDC_VERB_STACK_LIST = 538;

class CVerbStackDlg : public CDialog {
public:
    explicit CVerbStackDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    SavedStatusText m_status;
};
