// The services of the core and the runtime for the length of a test (core/base/core_services.h,
// runtime/services/runtime_services.h): each call puts one fake, or one of the program's own parts, in place
// (nullptr: the slot's stand-in), and every service goes back to what it was when the object was made once
// the object goes. A fixture holds one as its last member, so that the services it names go back before the
// fakes themselves go. The core's tests, which link no runtime, hold a ScopedCoreServices.
#pragma once

#include "core/base/core_services.h"

// The core's slots; `Self` is the scoped object the setters hand back, so that calls chain.
template <class Self> class CoreServiceSlots {
public:
    CoreServiceSlots(const CoreServiceSlots&) = delete;
    CoreServiceSlots& operator=(const CoreServiceSlots&) = delete;

    Self& MessageBoxes(MessageBoxService* service) { return Set(core_services().messageBoxes, service); }
    Self& RuntimeErrors(RuntimeErrorService* service) { return Set(core_services().runtimeErrors, service); }
    Self& ExitProgram(void (*handler)(int code)) { return Set(core_services().exitProgram, handler); }
    Self& CloseUserFiles(void (*close)()) { return Set(core_services().closeUserFiles, close); }

protected:
    CoreServiceSlots() = default;
    ~CoreServiceSlots() { core_services() = core_; }

    template <class T> Self& Set(T& slot, T value) {
        slot = value;
        return static_cast<Self&>(*this);
    }

private:
    CoreServices core_ = core_services();
};

class ScopedCoreServices : public CoreServiceSlots<ScopedCoreServices> {};
