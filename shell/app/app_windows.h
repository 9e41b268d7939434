// The windows that the application object's commands open. They live in the folders above the application
// (shell/options, shell/start), since they read and set its settings and call its handlers; the application
// reaches them only through these entry points, which those folders define.
#pragma once

class CK5App;

// The options command: builds the options sheet and runs it modally (shell/options/options_dlg.cpp).
void RunOptionsSheet();

// The START command: the window is made on first use (the application owns it and sets its made flag), then
// shown and brought to the top (shell/start/start_dlg.cpp).
void open_start_window(CK5App& app);
