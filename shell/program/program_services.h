// The program's services behind the seams of the layers below the shell: the core's boxes, message texts,
// runtime errors and exit (core/base/core_services.h), the runtime's host, forms, system host, verb dialogs
// and verb table (runtime/services/runtime_services.h) and the terminal's hooks
// (runtime/terminal/terminal.h); and behind the seam of the application object, the windows above it
// (shell/app/app_windows.h). The entry point of k5 puts them all in place once, before the start-up runs. The
// folder stands above every other folder of the shell's library.
#pragma once

class MessageBoxService;

// The core's message-box seam as the program has it: the platform's message boxes, owned by the active
// window (the plain ones with the program's title), the beeps of the settings, and the message service
// behind the message numbers.
MessageBoxService& program_message_boxes();

// Puts every service of the core and the runtime in place, and the application's windows.
void install_program_services();
// Puts the options sheet and the START window in the application's slots.
void install_app_windows();
