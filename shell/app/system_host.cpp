#include "shell/app/system_host.h"

#include "core/util/helper.h"
#include "platform/base/codepage.h"
#include "shell/app/app_pump.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"

namespace {

// Program menu entries at position -1 are the popups of the bar, which a verb does not change.
constexpr LONG kPopupPosition = -1;

} // namespace

ApplicationFacts ShellSystemHost::Facts() {
    ApplicationFacts facts;
    if (const CK5App* app = K5App()) {
        facts.workingDir = static_cast<LPCSTR>(app->m_strWorkingDir);
        facts.logPath = static_cast<LPCSTR>(app->m_strLogPath);
        facts.helpFileName = static_cast<LPCSTR>(app->m_strHelpFileName);
        facts.shortVersion = static_cast<LPCSTR>(app->m_strShortVersion);
        facts.errorBeep = app->m_bErrorBeep;
        facts.beepWithSound = app->m_bBeepWithSound;
    }
    return facts;
}

void ShellSystemHost::SetMainTitle(const std::string& oemText) {
    CK5App* app = K5App();
    if (!app) return;
    app->SetMainTitle(oemText);
    app->m_strRunningTitle = oemText.c_str();
}

void ShellSystemHost::SetHelpFileName(const std::string& name) {
    // The application keeps the name without its extension, as the start-up reads it; help adds the
    // extension of its kind.
    if (CK5App* app = K5App()) app->m_strHelpFileName = CHelper().StripExtension(name).c_str();
}

void ShellSystemHost::SetStatusText(const std::string& oemText) {
    CK5App* app = K5App();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    if (frame && frame->m_wndStatusBar.m_hWnd) frame->m_wndStatusBar.SetPaneText(0, oem_to_ansi(oemText).c_str());
    PumpAppMessages();
}

void ShellSystemHost::ShowHelpContext(DWORD context) {
    CK5App* app = K5App();
    if (!app) return;
    app->m_nHelpContext = context;
    app->OnHelp();
}

void ShellSystemHost::ChangeMenuEntries(DWORD slot, LONG position, int property, const std::string& ansiText,
                                        DWORD flag) {
    CK5App* app = K5App();
    if (!app || position == kPopupPosition) return;
    for (ProgramMenuRow& row : app->m_programMenu) {
        if (row.slot != slot || row.position != position) continue;
        if (property == MENU_PROPERTY_TEXT)
            row.text = ansiText;
        else if (property == MENU_PROPERTY_ENABLED)
            row.enabled = flag;
        else if (property == MENU_PROPERTY_CHECKED)
            row.checked = flag;
    }
}

void ShellSystemHost::RunCommand(UINT command) {
    if (HWND main = MainWindow()) ::SendMessage(main, WM_COMMAND, command, 0);
}

HWND ShellSystemHost::MainWindow() {
    const CK5App* app = K5App();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

CWnd* ShellSystemHost::CurrentFormWindow() {
    const CK5App* app = K5App();
    return app ? app->m_pCurrentForm : nullptr;
}

SystemHost& shell_system_host() {
    static ShellSystemHost host;
    return host;
}
