/*
 * Shows the setup dialog modally from the stack and clears m_pMainWnd before it dies.
 */
#include "setup/setup_app.h"

#include "setup/setup_dlg.h"

CSetupApp::CSetupApp() : CWinApp("ostsetup") {}

BOOL CSetupApp::InitInstance() {
    Enable3dControls();
    LoadStdProfileSettings(4);
    CSetupDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
