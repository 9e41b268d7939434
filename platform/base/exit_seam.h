// The process-wide exit seam. `exit_unwind` records an exit code and unwinds to the top of
// the program (it never returns to its caller); `run_guarded` is that top: it runs a body and
// returns the code the body ended with. The program's entry point and the tests both stand
// on `run_guarded`, so a fatal error deep inside the core can be observed without ending the
// test process.
#pragma once

#include <functional>

// Records `code` and unwinds to the innermost `run_guarded`. Outside any `run_guarded` the
// process ends with the code's exit status.
[[noreturn]] void exit_unwind(int code);

// Runs `body`. Returns what `body` returns, or the code given to `exit_unwind` if it ended
// that way.
int run_guarded(const std::function<int()>& body);

// The code given to the last `exit_unwind`, or -1 if none was given since the last reset.
int last_exit_code();
void reset_last_exit_code();

// True while a `run_guarded` is on the stack.
bool exit_seam_active();

// The process exit status of an exit code: 0 and 30 (a normal end of a run) are status 0.
int exit_status_of(int code);
