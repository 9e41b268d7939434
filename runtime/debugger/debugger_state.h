// DebuggerState: the debugger's part of the application's run state, one per process and reached only through
// debugger_state(): the noun watch (the watched noun's key and kind, the copy of its value last seen and the
// watch window) and the switch that lets a right double-click ask for the verb stack. The watch style and the
// break request themselves are the interpreter's and the terminal's (RunRequests in
// runtime/interp/interp_state.h, RunInterruptState in runtime/terminal/run_interrupt.h), and the interpreter
// tests them after every statement.
//
// The watch window exists only while the watch style is 2 (display always); the saved copy is an empty text
// until a lookup of the settings dialog has found the noun.
#pragma once

#include <memory>
#include <string>

#include "core/values/scoped_cell.h"
#include "platform/base/types.h"

class CNounWatchDlg;
// Deletes the watch window where it is a whole type (noun_watch_dialog.cpp), so that the state needs no more
// than its name.
struct NounWatchWindowDelete {
    void operator()(CNounWatchDlg* window) const;
};

// Watch styles.
constexpr int NOUN_WATCH_OFF = 0;
constexpr int NOUN_WATCH_STOP = 1;
constexpr int NOUN_WATCH_DISPLAY = 2;

struct DebuggerState {
    DebuggerState();
    ~DebuggerState();

    DWORD watchedKey = 0;
    DWORD watchedKind = 0;
    ScopedCell savedCopy;
    std::unique_ptr<CNounWatchDlg, NounWatchWindowDelete> watchWindow;
    // 1: a right double-click in a form or the terminal window asks for the verb stack.
    BYTE enableStop = 0;
};

DebuggerState& debugger_state();

// The status text a debugger dialog found when it opened; Restore puts it back when the dialog closes.
class SavedStatusText {
public:
    SavedStatusText();
    void Restore() const;

private:
    std::string text_;
};
