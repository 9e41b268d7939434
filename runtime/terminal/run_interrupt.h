// The run interrupt: Ctrl+Break in the terminal window raises the process-wide counter, and the
// interpreter (before every statement) and the output device (while it writes) test it. The
// terminal, which reads the keys, defines the counter and the check (terminal_interrupt.cpp).
// Beside it the break request, which a right double-click in the terminal window or in a running
// form raises and the interpreter takes after the statement. The terminal's other state is its own
// (terminal_process_state.h); this is what the interpreter and the forms above it share with it.
#pragma once

#include "platform/base/types.h"

struct RunInterruptState {
    // 1: a right double-click asked for the verb stack (only while the debugger's switch lets it); the
    // interpreter shows it after the statement that runs and puts 0 back. While it is 1 the run looks
    // at every statement before it runs.
    BYTE breakRequest = 0;
};

// The one state of the process (its value at start needs no code, and the run loop reads it between
// statements, so the way to it is inline).
inline RunInterruptState& run_interrupt_state() {
    static RunInterruptState state;
    return state;
}

// 0 no request, 1 pause requested, 2 interrupt requested.
extern int InterruptCounter;

// Counter 0: 0. Counter 1: waits for a key (TerminalWaitKey), and Enter (24) sets the counter back
// to 0; 0. Counter 2: sets it to 0 and returns 1, the run is to be interrupted. A second Ctrl+Break while
// the paused check waits ends the wait, and the run is interrupted as with both pressed at once.
int TerminalCheckInterrupt();
// True while a paused check waits for its key.
bool TerminalPauseWaiting();
