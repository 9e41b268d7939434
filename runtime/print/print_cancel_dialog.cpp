/*
 * Fills a small dialog with message-file texts and a bitmap, and on cancel runs the stored
 * callback before destroying the window.
 */
#include "runtime/print/print_cancel_dialog.h"

#include <utility>

#include "core/messages/message_file.h"
#include "core/util/helper.h"
#include "platform/framework/ddx.h"
#include "platform/framework/message_map.h"

BEGIN_MESSAGE_MAP(CPrintCancelDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPrintCancelDlg::CPrintCancelDlg(std::function<void()> cancelJob, CWnd* parent)
    : CDialog(IDD_PRINT_CANCEL, parent), m_cancelJob(std::move(cancelJob)) {}

void CPrintCancelDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, IDC_PRINT_CANCEL_TEXT, m_text);
}

BOOL CPrintCancelDlg::OnInitDialog() {
    // The base call runs the data exchange that attaches m_text and m_cancel, so it must come
    // before their texts are set.
    CDialog::OnInitDialog();
    CMessageFile messages;
    SetWindowText(messages.LoadText(52091).c_str());
    m_text.SetWindowText(messages.LoadText(52092).c_str());
    m_cancel.SetWindowText(messages.LoadText(52093).c_str());
    return TRUE;
}

void CPrintCancelDlg::OnPaint() {
    CWnd::OnPaint();
    CHelper().DrawBitmap(this, 25, 30, 32, 32, IDB_PRINT_CANCEL);
}

// Without the base handler, which would end a modal dialog; the object outlives its window and
// CPrinter::EndPrinting deletes it.
void CPrintCancelDlg::OnCancel() {
    if (m_cancelJob) m_cancelJob();
    DestroyWindow();
}
