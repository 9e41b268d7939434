/*
 * Serves window messages and idle work from inside a running verb, and carries the interpreter's
 * requests over to the application object. PumpAppMessages loops on the queue, while the methods
 * of ShellInterpreterHost mostly read or set members of the object K5App returns, and do nothing
 * or give an empty answer when there is none. That object holds the shared state: idle flag and
 * count, chosen menu entry, program menu, titles and splash.
 */
#include "shell/app/app_pump.h"

#include "files/odbc/odbc_link.h"
#include "forms/runtime/form_run_state.h"
#include "platform/window/desktop.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/run_interrupt.h"
#include "shell/app/k5_app.h"

namespace {

// The interrupt level that ends a run at its next statement.
constexpr int kEndRun = 2;

} // namespace

void PumpAppMessages() {
    CK5App* app = K5App();
    if (!app) return;
    MSG msg;
    for (;;) {
        if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                // With no verb frame there is no run to end, and the counter is left alone.
                if (!interpreter_state().frames.empty()) InterruptCounter = kEndRun;
                return;
            }
            if (!app->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            // A served message makes idle work due again from count 0. Without one the flag stays
            // 0 after a finished idle round, so a later pump on an empty queue returns at once
            // unless a splash waits.
            app->m_bIdle = 1;
            app->m_nIdleCount = 0;
            continue;
        }
        if (app->m_bIdle != 1) {
            if (!app->SplashWaits()) return;
            ::WaitMessage();
            continue;
        }
        app->m_bIdle = app->OnIdle(app->m_nIdleCount) ? 1 : 0;
        ++app->m_nIdleCount;
    }
}

// The leading :: picks the free function; without it the method would call itself.
void ShellInterpreterHost::PumpAppMessages() {
    ::PumpAppMessages();
}

void ShellInterpreterHost::ShowTerminal() {
    if (CK5App* app = K5App()) app->ShowDosWindowForUse();
}

bool ShellInterpreterHost::RunPumpDue() {
    if (desktop_idle_hooked()) return true;
    const auto now = std::chrono::steady_clock::now();
    // A no leaves lastRunPump_ alone, so the wait runs from the last yes: after a yes at 100 ms,
    // 103 gives no and 104 yes.
    if (now - lastRunPump_ < std::chrono::milliseconds(kRunPumpMilliseconds)) return false;
    lastRunPump_ = now;
    return true;
}

int ShellInterpreterHost::ChosenMenuEntry() {
    CK5App* app = K5App();
    return app ? app->m_nChosenEntry : -1;
}

void ShellInterpreterHost::ClearChosenMenuEntry() {
    if (CK5App* app = K5App()) app->m_nChosenEntry = -1;
}

void ShellInterpreterHost::SetProgramMenu(const std::vector<ProgramMenuRow>& rows,
                                          const std::vector<DWORD>& endingCommands,
                                          const std::string& runningTitle) {
    // Replaces the whole table. The menu bar is built from it and SetRunTitle shows the title, so
    // this has to come before both.
    CK5App* app = K5App();
    if (!app) return;
    app->m_programMenu = rows;
    app->m_endingCommands = endingCommands;
    app->m_strRunningTitle = runningTitle.c_str();
}

void ShellInterpreterHost::BuildUserMenuBar() {
    if (CK5App* app = K5App()) app->BuildUserMenuBar();
}

void ShellInterpreterHost::SetRunContinues() {
    if (CK5App* app = K5App()) app->m_bRunContinues = 1;
}

bool ShellInterpreterHost::TakeFirstMenuForm() {
    CK5App* app = K5App();
    if (!app || !app->m_bFirstMenuForm) return false;
    // Cleared as it is read, so that at most one menu form gets true until the flag is set again.
    app->m_bFirstMenuForm = 0;
    return true;
}

void ShellInterpreterHost::ShowMenuFormSplash(const MenuFormSplash& splash) {
    CK5App* app = K5App();
    if (!app) return;
    app->m_splash.mode = SPLASH_PICTURE_FILE;
    app->m_splash.pictureFile = splash.pictureFile;
    app->m_splash.rect = splash.rect;
    app->m_splash.displaySeconds = splash.seconds;
    app->m_splash.secondText = splash.secondText;
    app->ShowSplash();
}

// A run's title: the running title while the run continues the program's own window (a console run, a
// program menu bar), else the development title.
void ShellInterpreterHost::SetRunTitle() {
    CK5App* app = K5App();
    if (!app) return;
    app->SetMainTitle(
        static_cast<LPCSTR>(app->m_bRunContinues ? app->m_strRunningTitle : app->m_strDevelopmentTitle));
}

void ShellInterpreterHost::SetStatusText(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetStatusText(oemText);
}

std::string ShellInterpreterHost::GetStatusText() {
    CK5App* app = K5App();
    return app ? app->GetStatusText() : std::string();
}

InterpreterHost& shell_interpreter_host() {
    // Made at the first call and kept until the program ends, so its callers share one
    // lastRunPump_.
    static ShellInterpreterHost host;
    return host;
}

void ShellInterpreterHost::ShowFormHelp(DWORD context) {
    if (CK5App* app = K5App()) app->OnFormHelp(context);
}

void ShellInterpreterHost::CloseOdbcConnections() {
    ::CloseOdbcConnections();
}
