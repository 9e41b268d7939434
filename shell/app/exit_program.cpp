// The end of the program with an exit code.
#include "platform/base/exit_seam.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "shell/app/startup.h"

namespace {

// True while ExitProgram closes the main window: an exit asked for by the shutdown itself unwinds at
// once instead of closing again.
bool g_exiting = false;

} // namespace

void CStartup::ExitProgram(int code) {
    CK5App* app = K5App();
    if (app && !g_exiting) {
        app->m_nExitCode = code;
        CMainFrame* frame = app->MainFrame();
        if (frame && frame->m_hWnd) {
            g_exiting = true;
            try {
                frame->OnClose();
            } catch (...) {
                g_exiting = false;
                throw;
            }
            g_exiting = false;
        }
    }
    exit_unwind(app ? app->m_nExitCode : code);
}

void exit_through_startup(int code) {
    CStartup().ExitProgram(code);
}
