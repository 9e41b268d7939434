// The end of the program with an exit code.
#include "platform/base/exit_seam.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "shell/app/startup.h"

// Ends the program with an exit code, first closing the main frame through its own OnClose if its
// window still exists. While that close runs m_bExiting is set, so a nested call skips it and
// leaves the stored code alone.
void CStartup::ExitProgram(int code) {
    CK5App* app = K5App();
    if (app && !app->m_bExiting) {
        app->m_nExitCode = code;
        CMainFrame* frame = app->MainFrame();
        if (frame && frame->m_hWnd) {
            app->m_bExiting = true;
            try {
                frame->OnClose();
            } catch (...) {
                app->m_bExiting = false;
                throw;
            }
            app->m_bExiting = false;
        }
    }
    exit_unwind(app ? app->m_nExitCode : code);
}

void exit_through_startup(int code) {
    CStartup().ExitProgram(code);
}
