// Entry point of k5: the application object and the framework's start. The exit helper unwinds to here with
// the program's exit code, which becomes the process status (0 for the normal ends 0 and 30; a script that
// drives the program judges its end first).
#include <cstdlib>

#include "platform/base/exit_seam.h"
#include "platform/dialog/message_box.h"
#include "platform/display/display.h"
#include "platform/framework/winapp.h"
#include "platform/gdi/gdi.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/script_runner.h"
#include "platform/window/desktop.h"
#include "shell/app/k5_app.h"
#include "shell/program/program_services.h"

// The drawing layer's objects are made first, so that they outlive the application object, whose destruction
// at the process's end frees the dialogs' brush.
static const bool drawing_ready = ::GetStockObject(WHITE_BRUSH) != nullptr;
// The one application object, made before main runs.
static CK5App theApp;

int main(int argc, char** argv) {
    install_program_services();
    install_platform_services();
    // On the headless display without a script no one sees a box: each is also written to standard error,
    // after one line that says why (at once in the development environment, before a box in run mode).
    display_open_default();
    if (display_kind() == DisplayKind::Headless && !std::getenv("OSTREL_SCRIPT"))
        message_box_echo(stderr, "k5: running on the headless display, where nothing is shown; message boxes "
                                 "are written here (OSTREL_DISPLAY=sdl with a DISPLAY shows the program)");
    int code = run_guarded([&] { return AfxWinMain(argc, argv); });
    // An exit through the exit helper leaves the display open behind it.
    int status = script_runner_end(code, exit_status_of(code));
    if (desktop_is_open()) display_close();
    return status;
}
