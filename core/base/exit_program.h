// The exit helper that C-style code calls to end the program with an exit code. It hands the code to
// the program's exit handler (CoreServices::exitProgram: the shell's, which closes the main window and
// runs the shutdown) and unwinds to the program's top; it never returns.
#pragma once

[[noreturn]] void ExitProgramWithCode(int code);
