// CPrintCancelDlg: the small modeless box shown while a print job runs. Its Cancel button (or Esc) cancels
// the job through the call its maker gives it (the print engine sets its print-abort flag and abandons its
// document; from then on its page and end operations print nothing until the job is ended) and destroys the
// box.
#pragma once

#include <functional>

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"

constexpr UINT IDD_PRINT_CANCEL = 130;
constexpr int IDC_PRINT_CANCEL_TEXT = 178;
constexpr int IDB_PRINT_CANCEL = 184;

class CPrintCancelDlg : public CDialog {
public:
    explicit CPrintCancelDlg(std::function<void()> cancelJob, CWnd* parent = nullptr);

    CButton m_cancel;
    CStatic m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    std::function<void()> m_cancelJob;
};
