/*
 * Fills the About box's version control with the application's long version text, after the base
 * class's dialog set-up.
 */
#include "shell/app/about_dlg.h"

#include "shell/app/k5_app.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUT, parent) {}

BOOL CAboutDlg::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    if (CK5App* app = K5App()) SetDlgItemText(IDC_ABOUT_VERSION, static_cast<LPCSTR>(app->m_strLongVersion));
    return result;
}
