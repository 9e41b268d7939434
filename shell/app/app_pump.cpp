#include "shell/app/app_pump.h"

#include "runtime/interp/verb_interpreter.h"
#include "runtime/terminal/terminal_interrupt.h"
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
                if (!interpreter_state().frames.empty()) InterruptCounter = kEndRun;
                return;
            }
            if (!app->PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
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

void ShellInterpreterHost::PumpAppMessages() {
    ::PumpAppMessages();
}

void ShellInterpreterHost::BuildUserMenuBar() {
    if (CK5App* app = K5App()) app->BuildUserMenuBar();
}

void ShellInterpreterHost::SetStatusText(const std::string& oemText) {
    if (CK5App* app = K5App()) app->SetStatusText(oemText);
}

std::string ShellInterpreterHost::GetStatusText() {
    CK5App* app = K5App();
    return app ? app->GetStatusText() : std::string();
}

InterpreterHost& shell_interpreter_host() {
    static ShellInterpreterHost host;
    return host;
}

void install_shell_interpreter_host() {
    set_interpreter_host(&shell_interpreter_host());
}
