#include "runtime/debugger/debugger_state.h"

#include "runtime/host/interp_services.h"

DebuggerState::DebuggerState() = default;
DebuggerState::~DebuggerState() = default;

DebuggerState& debugger_state() {
    // Never destroyed: the watch window must not outlive the window layer at the process's end.
    static DebuggerState* state = new DebuggerState;
    return *state;
}

SavedStatusText::SavedStatusText() : text_(interpreter_host().GetStatusText()) {}

void SavedStatusText::Restore() const {
    interpreter_host().SetStatusText(text_);
}
