// The windows and the start-up that the application object opens. They read and set its settings and call
// its handlers. Those of its own folder (the frame, splash and start-up files) it reaches through the entry
// points below, which those files define; those of the folders above it (shell/options, shell/start) only
// through the slots of AppWindows, which the program fills at start-up (install_app_windows,
// shell/program/program_services.h).
#pragma once

class CDialog;
class CK5App;

// Makes the main frame from its resources, makes it the application's main window and shows it maximised
// (or where it was left); false when the frame cannot be loaded (main_frame.cpp).
bool open_main_frame(CK5App& app);

// Closes the main frame through its own close path (the placement and bars saved, the shut-down run, the end
// logged) when it is still up, as a quit from outside the frame ends the program (main_frame.cpp).
void close_main_frame(CK5App& app);

// Runs the start-up's steps (CStartup::Initialize, startup.cpp); a step that fails ends the program.
void run_startup();

// Makes the splash window (template 158, no parent) in the mode of the application's splash state; nullptr
// when it cannot be made (splash_dlg.cpp).
CDialog* open_splash_window();

// The windows of the folders above. An empty slot opens nothing.
struct AppWindows {
    // The options command: the options sheet, run modally (RunOptionsSheet, shell/options/options_dlg.h).
    void (*runOptionsSheet)() = nullptr;
    // The START command: the START window, made on first use, shown and brought to the top
    // (open_start_window, shell/start/start_dlg.h).
    void (*openStartWindow)(CK5App& app) = nullptr;
};

// The slots in force.
AppWindows& app_windows();
