#include "runtime/terminal/run_interrupt.h"

#include "runtime/terminal/terminal_keys.h"
#include "runtime/terminal/terminal_process_state.h"

int InterruptCounter = 0;

bool TerminalPauseWaiting() {
    return terminal_process_state().pauseWaiting;
}

int TerminalCheckInterrupt() {
    if (InterruptCounter == 1) {
        // The key is consumed either way: a pending pause makes every check wait until Enter.
        terminal_process_state().pauseWaiting = true;
        const int key = TerminalWaitKey();
        terminal_process_state().pauseWaiting = false;
        if (InterruptCounter < 2) {
            if (key == KEY_ENTER) InterruptCounter = 0;
            return 0;
        }
    }
    if (InterruptCounter >= 2) {
        InterruptCounter = 0;
        return 1;
    }
    return 0;
}
