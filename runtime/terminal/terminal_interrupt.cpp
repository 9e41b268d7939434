#include "runtime/terminal/run_interrupt.h"

#include "runtime/terminal/terminal_keys.h"

int InterruptCounter = 0;
BYTE g_run_break_request = 0;

namespace {

bool g_pause_waiting = false;

} // namespace

bool TerminalPauseWaiting() {
    return g_pause_waiting;
}

int TerminalCheckInterrupt() {
    if (InterruptCounter == 1) {
        // The key is consumed either way: a pending pause makes every check wait until Enter.
        g_pause_waiting = true;
        const int key = TerminalWaitKey();
        g_pause_waiting = false;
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
