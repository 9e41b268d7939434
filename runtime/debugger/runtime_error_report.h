// The debugger's place in a run. report_runtime_error is where the core's runtime errors end up (through the
// runtime-error service below, which the shell puts in force at start-up): the Debug dialog for the error;
// stopping ends the program with the error's number as exit code, continuing returns so that the failed check
// tries again or the file operation goes on with its status. DebuggerHost is the interpreter host's debugger
// part: the Debug dialog of a stopped run, the watched noun after each statement and the verb stack a right
// double-click asked for. The shell's host derives from it.
#pragma once

#include <string>

#include "core/base/runtime_error.h"
#include "runtime/host/interp_services.h"

// Shows the Debug dialog for runtime error `code` with its data (the value cell of error 3, the FileHandle of
// error 5). Returns nonzero when the user continues; when the user stops, the program ends.
int report_runtime_error(int code, void* data);

class DebuggerHost : public InterpreterHost {
public:
    bool ShowStopDialog(int code, const std::string& detail) override;
    void ShowWatchedNoun() override;
    void ShowVerbStack() override;
};

class DebuggerRuntimeErrorService : public RuntimeErrorService {
public:
    void Raise(int number, ValueCell* cell) override;
    void RaiseFile(int number, FileHandle* file) override;
};
