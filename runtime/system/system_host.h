// SystemHost: what the system, sound, program, window, clipboard and help built-ins need of the
// application object, which lives in the shell above the runtime: a few of its settings, its main
// window, the running form's window, the title, the help and the program menu table (the status line
// they reach through the interpreter's host). The shell puts its host in place at start-up; until
// then the default one stands in, with the settings of a fresh start and no windows, menu table or
// help, so that every built-in still returns without effect on the desktop
// (RuntimeServices::systemHost).
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"
#include "runtime/host/interp_services.h"

class CWnd;

// Settings of the application object that the built-ins read. Texts are as the application keeps
// them (the working directory ends in a backslash, or is empty).
struct ApplicationFacts {
    std::string workingDir;
    std::string logPath;
    std::string helpFileName;
    std::string shortVersion = "5.42/45";
    int errorBeep = 1;     // "Error Beep"
    int beepWithSound = 1; // "Beep With Sound"
};

class SystemHost {
public:
    virtual ~SystemHost() = default;

    virtual ApplicationFacts Facts() { return {}; }

    // The main window's title and the running title become the text (OEM).
    virtual void SetMainTitle(const std::string& oemText) { (void)oemText; }
    // The application help file's name (OEM, as the settings file holds it).
    virtual void SetHelpFileName(const std::string& name) { (void)name; }
    // The application help at `context`, shown while a program runs (otherwise the context waits for
    // the next help request).
    virtual void ShowHelpContext(DWORD context) { (void)context; }
    // The program menu table, which the next menu bar is built from; nullptr when there is none.
    virtual std::vector<ProgramMenuRow>* ProgramMenu() { return nullptr; }
    // Runs one of the development environment's commands (the validation tools) as its menu would.
    virtual void RunCommand(UINT command) { (void)command; }

    // The main window, or null.
    virtual HWND MainWindow() { return nullptr; }
    // The running form's window, or nullptr while no form runs.
    virtual CWnd* CurrentFormWindow() { return nullptr; }
};

// The host in force.
SystemHost& system_host();
