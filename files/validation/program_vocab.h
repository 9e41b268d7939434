// The program's vocab as the file maintenance dialogs close and reopen it: a vocab being validated,
// backed up or restored is closed for that time and opened again the way the start-up opens it.
#pragma once

#include <string>

// True (after information 51109) while an editor holds vocab items: the vocab must not be closed then.
bool vocab_held_by_editor();
// Closes the program's vocab; the program's handle is empty until the vocab is opened again.
void close_program_vocab();
// Opens the working directory's vocab as the program's vocab; false (the handle stays empty) when it
// cannot be opened.
bool reopen_program_vocab();
// The same, with the box "Error in opening vocab again" when it fails.
bool reopen_program_vocab_or_say();
// The path of the vocab file in the working directory, as the dialogs show it.
std::string working_vocab_path(const char* name);
// The log file of the application.
std::string application_log_path();
