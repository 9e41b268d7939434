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

    ScopedServices& messageBoxes(MessageBoxService* service) {
        return set(core_services().messageBoxes, service);
    }
    ScopedServices& runtimeErrors(RuntimeErrorService* service) {
        return set(core_services().runtimeErrors, service);
    }
    ScopedServices& exitProgram(void (*handler)(int code)) {
        return set(core_services().exitProgram, handler);
    }
    ScopedServices& closeUserFiles(void (*close)()) { return set(core_services().closeUserFiles, close); }

    ScopedServices& interpreterHost(InterpreterHost* host) {
        return set(runtime_services().interpreterHost, host);
    }
    ScopedServices& formDialogs(FormDialogRunner* runner) {
        return set(runtime_services().formDialogs, runner);
    }
    ScopedServices& systemHost(SystemHost* host) { return set(runtime_services().systemHost, host); }
    ScopedServices& verbDialogs(VerbDialogs* dialogs) { return set(runtime_services().verbDialogs, dialogs); }
    ScopedServices& programVocab(VocabContext* vocab) { return set(runtime_services().programVocab, vocab); }
    ScopedServices& printGrid(PrintGridSource* grid) { return set(runtime_services().printGrid, grid); }

private:
    template <class T> ScopedServices& set(T& slot, T value) {
        slot = value;
        return *this;
    }

    CoreServices core_ = core_services();
    RuntimeServices runtime_ = runtime_services();
};
