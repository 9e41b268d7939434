// The terminal's step of a reset, as the interpreter's host carries it out.
#include "runtime/host/interp_services.h"
#include "runtime/terminal/terminal.h"

void InterpreterHost::CloseTerminalWindows() {
    if (TerminalIsCreated()) TerminalCloseAllWindows(kTerminalVerbWindowId);
}
