// The terminal's process-wide state: the screen engine's one state with the view that shows it and the
// hooks it calls, the source of keys with what the last wait found, the pause of a run, and the terminal
// window. Used by the one user-interface thread only; TerminalState (terminal_state.h) is the engine's
// state itself, made by TerminalCreate and freed by TerminalDestroy.
#pragma once

#include "runtime/terminal/terminal.h"

class CDOSWindow;
struct TerminalKeySource;

struct TerminalProcessState {
    // The screen engine's state and the view it draws through; nullptr before TerminalCreate and after
    // TerminalDestroy.
    TerminalState* engine = nullptr;
    TerminalView* view = nullptr;
    TerminalHooks hooks;
    // The key source in place (TerminalSetKeySource), nullptr for none: a wait then answers Enter and a
    // poll finds no key. Whether the last wait found that no key can come any more.
    const TerminalKeySource* keySource = nullptr;
    bool keysEnded = false;
    // A paused run waits for its key (TerminalCheckInterrupt), and the terminal window waits for a key.
    bool pauseWaiting = false;
    bool windowWaitingForKey = false;
    // The terminal window while it exists.
    CDOSWindow* window = nullptr;
};

// The one state of the process (its values at start need no code, and the screen engine reads it on every
// write, so the way to it is inline).
inline TerminalProcessState& terminal_process_state() {
    static TerminalProcessState state;
    return state;
}
