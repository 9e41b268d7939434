// The program's services behind the seams of the layers below the shell: the core's boxes, message texts,
// runtime errors and exit (core/base/core_services.h) and the runtime's host, forms, system host and verb
// dialogs (runtime/services/runtime_services.h). The entry point of k5 puts them all in place once, before
// the start-up runs.
#pragma once

class MessageBoxService;

// The core's message-box seam as the program has it: the platform's message boxes, owned by the active
// window (the plain ones with the program's title), the beeps of the settings, and the message service
// behind the message numbers.
MessageBoxService& program_message_boxes();

// Puts every service of the core and the runtime in place.
void install_program_services();
