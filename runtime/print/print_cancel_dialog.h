// CPrintCancelDlg: the small modeless box shown while a print job runs. Its Cancel button (or Esc) sets the
// application's print-abort flag, abandons the print engine's document and destroys the box; from then on the
// engine's page and end operations print nothing until the job is ended.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/framework/control_wrappers.h"

constexpr UINT IDD_PRINT_CANCEL = 130;
constexpr int IDC_PRINT_CANCEL_TEXT = 178;
constexpr int IDB_PRINT_CANCEL = 184;

class CPrintCancelDlg : public CDialog {
public:
    explicit CPrintCancelDlg(CWnd* parent = nullptr);

    CButton m_cancel;
    CStatic m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
