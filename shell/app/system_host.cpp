/*
 * Answers the runtime's requests by reading or changing the application object, which is looked up
 * anew on each call. The host holds no state of its own, and without an application it returns
 * defaults or null, or does nothing.
 */
#include "shell/app/system_host.h"

#include "core/util/helper.h"
#include "forms/runtime/form_dialog.h"
#include "shell/app/k5_app.h"

ApplicationFacts ShellSystemHost::Facts() {
    ApplicationFacts facts;
    if (const CK5App* app = K5App()) {
        facts.workingDir = static_cast<LPCSTR>(app->m_strWorkingDir);
        facts.logPath = app->m_strLogPath;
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
    // The running title is stored too, which ShellToolHost::SetMainTitle does not do.
    app->m_strRunningTitle = oemText.c_str();
}

void ShellSystemHost::SetHelpFileName(const std::string& name) {
    // The application keeps the name without its extension, as the start-up reads it; help adds the
    // extension of its kind.
    if (CK5App* app = K5App()) app->m_strHelpFileName = CHelper().StripExtension(name).c_str();
}

void ShellSystemHost::ShowHelpContext(DWORD context) {
    CK5App* app = K5App();
    if (!app) return;
    // OnHelp takes no argument, so the context has to be stored first.
    app->m_nHelpContext = context;
    app->OnHelp();
}

std::vector<ProgramMenuRow>* ShellSystemHost::ProgramMenu() {
    CK5App* app = K5App();
    return app ? &app->m_programMenu : nullptr;
}

void ShellSystemHost::RunCommand(UINT command) {
    // SendMessage returns after the command has been handled, so the caller waits for it.
    if (HWND main = MainWindow()) ::SendMessage(main, WM_COMMAND, command, 0);
}

HWND ShellSystemHost::MainWindow() {
    const CK5App* app = K5App();
    // The window object can exist without a handle; the result is then null as well.
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

CWnd* ShellSystemHost::CurrentFormWindow() {
    const CK5App* app = K5App();
    return app ? app->CurrentFormWindow() : nullptr;
}

SystemHost& shell_system_host() {
    static ShellSystemHost host;
    return host;
}
