// The start of a framework program: the display, the application object's names, the script runner, then
// InitInstance and the message loop.
#include <cstdio>
#include <string>

#include "platform/display/display.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/winapp.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/script_runner.h"
#include "platform/window/desktop.h"

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        std::fprintf(stderr, "%s: the program has no application object\n", argc > 0 ? argv[0] : "program");
        return 1;
    }
    // The command line after the program's name, an argument with blanks in double quotes.
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i > 1) command_line += ' ';
        command_line += arg.find(' ') != std::string::npos ? "\"" + arg + "\"" : arg;
    }
    install_platform_services();
    bool opened_display = !desktop_is_open();
    if (opened_display) display_open_default();
    app->SetCurrentHandles(argc > 0 ? argv[0] : "", command_line.c_str());
    script_runner_start_from_environment();

    int status;
    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        status = app->ExitInstance();
    } else {
        status = app->Run();
    }
    if (opened_display) display_close();
    return status;
}
