/*
 * Puts modal debugger dialogs between the interpreter or the core and the user. Both Raise methods
 * go through report_runtime_error, which ends the program itself, while ShowStopDialog only
 * returns the user's choice.
 */
#include "runtime/debugger/runtime_error_report.h"

#include "core/base/exit_program.h"
#include "platform/framework/winapp.h"
#include "runtime/debugger/debug_dialog.h"
#include "runtime/debugger/noun_watch_dialog.h"
#include "runtime/debugger/verb_stack_dialog.h"

int report_runtime_error(int code, void* data) {
    CDebugDlg dialog(code, data, std::string(), AfxGetMainWnd());
    dialog.DoModal();
    if (dialog.m_continue == 0) ExitProgramWithCode(code);
    return 1;
}

bool DebuggerHost::ShowStopDialog(int code, const std::string& detail) {
    CDebugDlg dialog(code, nullptr, detail, AfxGetMainWnd());
    dialog.DoModal();
    return dialog.m_continue != 0;
}

// The global qualifier is needed: without it the method would call itself without end.
void DebuggerHost::ShowWatchedNoun() {
    ::ShowWatchedNoun();
}

void DebuggerHost::ShowVerbStack() {
    CVerbStackDlg dialog(AfxGetMainWnd());
    dialog.DoModal();
}

// The pointer loses its type on the way to the dialog, leaving the number to tell a cell from a
// file.
void DebuggerRuntimeErrorService::Raise(int number, ValueCell* cell) {
    report_runtime_error(number, cell);
}

void DebuggerRuntimeErrorService::RaiseFile(int number, FileHandle* file) {
    report_runtime_error(number, file);
}
