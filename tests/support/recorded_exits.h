// The exit codes that the exit helper (core/base/exit_program.h) hands to the program's exit handler,
// recorded for the length of a test: while the object lives a recording handler fills the slot; the helper
// then unwinds as it does after any handler.
#pragma once

#include <vector>

#include "tests/support/scoped_services.h"

class RecordedExits {
public:
    RecordedExits() {
        recording_ = &codes;
        services_.ExitProgram(&Record);
    }
    ~RecordedExits() { recording_ = nullptr; }
    RecordedExits(const RecordedExits&) = delete;
    RecordedExits& operator=(const RecordedExits&) = delete;

    std::vector<int> codes;

private:
    static void Record(int code) {
        if (recording_) recording_->push_back(code);
    }
    static inline std::vector<int>* recording_ = nullptr;
    ScopedCoreServices services_;
};
