// SystemHost: what the system, sound, program, window, clipboard and help built-ins need of the
// application object, which lives in the shell above the runtime: a few of its settings, its main
// window, the running form's window, the status line, the title, the help and the program menu
// table. The shell puts its host in place at start-up; until then the default one stands in, with
// the settings of a fresh start and no windows, status line or help, so that every built-in still
// returns without effect on the desktop.
#pragma once

#include <string>

#include "platform/base/types.h"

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

// The columns of a program menu entry that a running verb may change.
constexpr int MENU_PROPERTY_TEXT = 8;
constexpr int MENU_PROPERTY_ENABLED = 15;
constexpr int MENU_PROPERTY_CHECKED = 29;

class SystemHost {
public:
    virtual ~SystemHost() = default;

    virtual ApplicationFacts Facts() { return {}; }

    // The main window's title and the running title become the text (OEM).
    virtual void SetMainTitle(const std::string& oemText) { (void)oemText; }
    // The application help file's name (OEM, as the settings file holds it).
    virtual void SetHelpFileName(const std::string& name) { (void)name; }
    // The status line (OEM); the shell pumps messages once after writing it.
    virtual void SetStatusText(const std::string& oemText) { (void)oemText; }
    // The application help at `context`, shown while a program runs (otherwise the context waits for
    // the next help request).
    virtual void ShowHelpContext(DWORD context) { (void)context; }
    // Changes a column of every program menu entry (not a popup) in `slot` at `position`: the text
    // (ANSI) for MENU_PROPERTY_TEXT, else the flag (0 or 1) of the enabled or checked column.
    virtual void ChangeMenuEntries(DWORD slot, LONG position, int property, const std::string& ansiText,
                                   DWORD flag) {
        (void)slot, (void)position, (void)property, (void)ansiText, (void)flag;
    }
    // Runs one of the development environment's commands (the validation tools) as its menu would.
    virtual void RunCommand(UINT command) { (void)command; }

    // The main window, or null.
    virtual HWND MainWindow() { return nullptr; }
    // The running form's window, or nullptr while no form runs.
    virtual CWnd* CurrentFormWindow() { return nullptr; }
};

SystemHost& system_host();
// Puts `host` in force (the caller keeps it); nullptr restores the default.
void set_system_host(SystemHost* host);
