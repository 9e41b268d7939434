#include "runtime/interp/run_interrupt.h"

#include "runtime/terminal/terminal_keys.h"

int InterruptCounter = 0;

int TerminalCheckInterrupt() {
    if (InterruptCounter == 1) {
        // The key is consumed either way: a pending pause makes every check wait until Enter.
        if (TerminalWaitKey() == KEY_ENTER) InterruptCounter = 0;
        return 0;
    }
    if (InterruptCounter >= 2) {
        InterruptCounter = 0;
        return 1;
    }
    return 0;
}
