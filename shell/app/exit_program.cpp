// The end of the program with an exit code, and the services the shell puts behind the core's seams
// before the start-up runs.
#include "core/util/exit_program.h"
#include "core/messages/message_box.h"
#include "core/messages/message_file.h"
#include "core/util/plain_box.h"
#include "platform/base/exit_seam.h"
#include "platform/devices/sound.h"
#include "platform/dialog/message_box.h"
#include "runtime/system/system_helper.h"
#include "shell/app/k5_app.h"
#include "shell/app/main_frame.h"
#include "shell/app/startup.h"
#include "shell/app/system_host.h"

namespace {

// True while ExitProgram closes the main window: an exit asked for by the shutdown itself unwinds at
// once instead of closing again.
bool g_exiting = false;

// The platform's message boxes, owned by the active window, with the beeps of the settings.
class PlatformBoxes : public MessageBoxService {
public:
    int Show(const std::string& title, const std::string& text, UINT style) override {
        return ::MessageBox(::GetActiveWindow(), text.c_str(), title.c_str(), style);
    }
    void Beep(int forced, UINT sound) override { BeepOnError(forced, sound); }
};

int platform_plain_box(const char* text) {
    return AfxMessageBox(text);
}

void exit_through_startup(int code) {
    CStartup().ExitProgram(code);
}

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

void install_shell_services() {
    static PlatformBoxes boxes;
    set_message_box_service(&boxes);
    set_system_host(&shell_system_host());
    set_plain_message_box(platform_plain_box);
    message_file_install_seam();
    set_exit_program_handler(exit_through_startup);
}
