// The services of the core and the runtime for the length of a test (core/base/core_services.h,
// runtime/interp/runtime_services.h): each call puts one fake, or one of the program's own parts, in place
// (nullptr: the slot's stand-in), and every service goes back to what it was when the object was made once
// the object goes. A fixture holds one as its last member, so that the services it names go back before the
// fakes themselves go.
#pragma once

#include "core/base/core_services.h"
#include "runtime/interp/runtime_services.h"

class ScopedServices {
public:
    ScopedServices() = default;
    ~ScopedServices() {
        core_services() = core_;
        runtime_services() = runtime_;
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

    ScopedServices& MessageBoxes(MessageBoxService* service) {
        return Set(core_services().messageBoxes, service);
    }
    ScopedServices& RuntimeErrors(RuntimeErrorService* service) {
        return Set(core_services().runtimeErrors, service);
    }
    ScopedServices& ExitProgram(void (*handler)(int code)) {
        return Set(core_services().exitProgram, handler);
    }
    ScopedServices& CloseUserFiles(void (*close)()) { return Set(core_services().closeUserFiles, close); }

    ScopedServices& InterpreterHost(InterpreterHost* host) {
        return Set(runtime_services().interpreterHost, host);
    }
    ScopedServices& FormDialogs(FormDialogRunner* runner) {
        return Set(runtime_services().formDialogs, runner);
    }
    ScopedServices& SystemHost(SystemHost* host) { return Set(runtime_services().systemHost, host); }
    ScopedServices& VerbDialogs(VerbDialogs* dialogs) { return Set(runtime_services().verbDialogs, dialogs); }
    ScopedServices& ProgramVocab(VocabContext* vocab) { return Set(runtime_services().programVocab, vocab); }
    ScopedServices& PrintGrid(PrintGridSource* grid) { return Set(runtime_services().printGrid, grid); }

private:
    template <class T> ScopedServices& Set(T& slot, T value) {
        slot = value;
        return *this;
    }

    CoreServices core_ = core_services();
    RuntimeServices runtime_ = runtime_services();
};
