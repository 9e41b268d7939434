// The exit helper that C-style code calls to end the program with an exit code. It hands the code to
// the program's exit handler (CoreServices::exitProgram: the shell's, which closes the main window and
// runs the shutdown: closing text, final box, user files, nouns) and unwinds to the program's top; it never
// returns. Every end of the program goes through it; only a message file that cannot be read unwinds at once
// (core/messages/message_file.cpp), since the shutdown itself would need its texts.
#pragma once

[[noreturn]] void ExitProgramWithCode(int code);
