#include "runtime/terminal/terminal_interrupt.h"

int InterruptCounter = 0;

namespace {

constexpr int kKeyEnter = 24;

int answer_enter() {
    return kKeyEnter;
}

TerminalKeyWait g_wait = answer_enter;

} // namespace

void TerminalSetKeyWait(TerminalKeyWait wait) {
    g_wait = wait ? wait : answer_enter;
}

int TerminalCheckInterrupt() {
    if (InterruptCounter == 1) {
        // The key is consumed either way: a pending pause makes every check wait until Enter.
        if (g_wait() == kKeyEnter) InterruptCounter = 0;
        return 0;
    }
    if (InterruptCounter >= 2) {
        InterruptCounter = 0;
        return 1;
    }
    return 0;
}
