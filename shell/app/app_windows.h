// The windows and the start-up that the application object opens. They live above the application object,
// in its folder's frame, splash and start-up files and in the folders above it (shell/options, shell/start),
// since they read and set its settings and call its handlers; the application reaches them only through these
// entry points, which those files define.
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

// The options command: builds the options sheet and runs it modally (shell/options/options_dlg.cpp).
void RunOptionsSheet();

// The START command: the window is made on first use (the application owns it and sets its made flag), then
// shown and brought to the top (shell/start/start_dlg.cpp).
void open_start_window(CK5App& app);
