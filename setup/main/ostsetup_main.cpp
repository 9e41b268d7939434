// Entry point of ostsetup, the setup program: the application object and the framework's start. A script
// (OSTREL_SCRIPT) that drives it judges its end.
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/script_runner.h"
#include "platform/window/desktop.h"
#include "setup/setup_app.h"

// The drawing layer's objects are made first, so that they outlive the application object.
static const bool kDrawingReady = ::GetStockObject(WHITE_BRUSH) != nullptr;
static CSetupApp theApp;

int main(int argc, char** argv) {
    const int code = AfxWinMain(argc, argv);
    const int status = script_runner_end(code, code);
    if (desktop_is_open()) display_close();
    return status;
}
