// The exit helper that C-style code calls to end the program with an exit code. It records the
// code and unwinds to the program's top, which runs the shutdown for that code; it never returns.
#pragma once

[[noreturn]] void ExitProgramWithCode(int code);
