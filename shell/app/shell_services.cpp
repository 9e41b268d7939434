// The small services every part of the program uses to talk to the main window: the status line, the title,
// the clipboard's owner, the bars around a run and the terminal window. Texts come and go in the OEM code
// page and reach the windows in ANSI.
#include "platform/base/codepage.h"
#include "runtime/terminal/dos_window.h"
#include "shell/app/app_pump.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

void CK5App::SetStatusText(const std::string& oemText) {
    CMainFrame* frame = MainFrame();
    if (frame && frame->m_wndStatusBar.m_hWnd)
        frame->m_wndStatusBar.SetPaneText(0, oem_to_ansi(oemText).c_str(), TRUE);
    ::PumpAppMessages();
}

std::string CK5App::GetStatusText() const {
    CMainFrame* frame = MainFrame();
    if (!frame || !frame->m_wndStatusBar.m_hWnd) return std::string();
    return ansi_to_oem(static_cast<LPCSTR>(frame->m_wndStatusBar.GetPaneText(0)));
}

void CK5App::SetMainTitle(const std::string& oemText) {
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SetWindowText(oem_to_ansi(oemText).c_str());
}

BOOL CK5App::OpenClipboard() {
    return m_pMainWnd && m_pMainWnd->m_hWnd ? ::OpenClipboard(m_pMainWnd->m_hWnd) : FALSE;
}

void CK5App::HideFrameBars() {
    CMainFrame* frame = MainFrame();
    if (!frame) return;
    m_bStatusBarWasVisible = frame->m_wndStatusBar.IsWindowVisible() ? 1 : 0;
    frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, FALSE);
    m_bToolBarWasVisible = frame->m_wndToolBar.IsWindowVisible() ? 1 : 0;
    frame->ShowControlBar(&frame->m_wndToolBar, FALSE, FALSE);
    frame->ShowControlBar(&frame->m_wndAlterBar, FALSE, FALSE);
    frame->RecalcLayout();
}

void CK5App::RestoreFrameBars() {
    CMainFrame* frame = MainFrame();
    if (!frame) return;
    if (m_bStatusBarWasVisible) frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, FALSE);
    // The Alter toolbar follows toolbar 1's remembered state, not its own.
    if (m_bToolBarWasVisible) {
        frame->ShowControlBar(&frame->m_wndToolBar, TRUE, FALSE);
        frame->ShowControlBar(&frame->m_wndAlterBar, TRUE, FALSE);
    }
    if (m_bStatusBarWasVisible || m_bToolBarWasVisible) frame->RecalcLayout();
}

void CK5App::CreateDosWindow() {
    if (m_bDosCreated) return;
    if (m_makeDosWindow) m_pDosWindow = m_makeDosWindow(m_pMainWnd);
    m_bDosCreated = m_pDosWindow ? 1 : 0;
}

void CK5App::ShowDosWindow() {
    CreateDosWindow();
    if (m_pDosWindow) m_pDosWindow->ShowWindow(SW_SHOWMAXIMIZED);
    RemoveAllMenus();
    BuildMainMenu();
}

void CK5App::HideDosWindow() {
    if (m_pDosWindow && m_pDosWindow->m_hWnd) m_pDosWindow->ShowWindow(SW_HIDE);
}

void CK5App::ShowDosWindowForRun() {
    CreateDosWindow();
    if (m_pDosWindow) m_pDosWindow->ShowWindow(SW_SHOWMAXIMIZED);
    RemoveAllMenus();
    RedrawMenuBar();
    HideFrameBars();
    m_bRunContinues = 1;
}

void CK5App::ShowDosWindowForUse() {
    // The window is made once, inside the main frame: after the shutdown destroyed it nothing makes it again.
    if (!m_bDosCreated) {
        if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) return;
        CreateDosWindow();
    }
    CDOSWindow* window = CDOSWindow::Current();
    if (window && window->GetSafeHwnd() && !window->IsWindowVisible()) window->ShowWindow(SW_SHOWMAXIMIZED);
}

void CK5App::HideDosWindowAfterRun() {
    HideDosWindow();
    RemoveAllMenus();
    BuildMainMenu();
    RestoreFrameBars();
    SetMainTitle(static_cast<LPCSTR>(m_strDevelopmentTitle));
}
