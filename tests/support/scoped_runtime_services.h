// The core's, the runtime's and the tools' services for the length of a test: ScopedServices, as
// ScopedCoreServices (tests/support/scoped_services.h) with the runtime's slots and the tools' slots
// (tools/host/tool_services.h) besides. The built-in verb table is in place from the start, as the program
// puts it, and an interpreter host is the terminal's host too.
#pragma once

#include "runtime/host/interp_services.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/services/runtime_services.h"
#include "tests/support/scoped_services.h"
#include "tools/host/tool_services.h"

class ScopedServices : public CoreServiceSlots<ScopedServices> {
public:
    ScopedServices() { runtime_services().builtinVerbs = BuiltinVerbTable.data(); }
    ~ScopedServices() {
        runtime_services() = runtime_;
        tool_services() = tools_;
    }

    ScopedServices& InterpreterHost(::InterpreterHost* host) {
        runtime_services().terminalHost = host;
        return Set(runtime_services().interpreterHost, host);
    }
    ScopedServices& FormDialogs(FormDialogRunner* runner) {
        return Set(runtime_services().formDialogs, runner);
    }
    ScopedServices& SystemHost(::SystemHost* host) { return Set(runtime_services().systemHost, host); }
    ScopedServices& VerbDialogs(::VerbDialogs* dialogs) {
        return Set(runtime_services().verbDialogs, dialogs);
    }
    ScopedServices& ProgramVocab(VocabContext* vocab) { return Set(runtime_services().programVocab, vocab); }
    ScopedServices& PrintGrid(PrintGridSource* grid) { return Set(runtime_services().printGrid, grid); }
    ScopedServices& ToolHost(::ToolHost* host) { return Set(tool_services().toolHost, host); }
    ScopedServices& UserFileDialogs(::UserFileDialogs* dialogs) {
        return Set(tool_services().userFileDialogs, dialogs);
    }
    ScopedServices& FormVerbs(::FormVerbs* verbs) { return Set(runtime_services().formVerbs, verbs); }
    ScopedServices& OdbcVerbs(::OdbcVerbs* verbs) { return Set(runtime_services().odbcVerbs, verbs); }

private:
    RuntimeServices runtime_ = runtime_services();
    ToolServices tools_ = tool_services();
};
