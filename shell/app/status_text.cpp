// The status line: pane 0 of the main frame's status bar, the only place the program writes it.
#include "platform/base/codepage.h"
#include "shell/app/app_pump.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

void CK5App::SetStatusText(const std::string& oemText) {
    CMainFrame* frame = MainFrame();
    if (!frame || !frame->m_wndStatusBar.GetSafeHwnd()) return;
    frame->m_wndStatusBar.SetPaneText(0, oem_to_ansi(oemText).c_str(), TRUE);
    ::PumpAppMessages();
}

std::string CK5App::GetStatusText() const {
    CMainFrame* frame = MainFrame();
    if (!frame || !frame->m_wndStatusBar.GetSafeHwnd()) return std::string();
    CString text;
    frame->m_wndStatusBar.GetWindowText(text);
    return ansi_to_oem(static_cast<LPCSTR>(text));
}
