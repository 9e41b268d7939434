// A wait for another station's lock or owner mark. Its limit is counted on the replaceable clock. Another
// station's hold does not move with that clock: a virtual clock runs any limit out within a few quick
// tries, while the other program may not even have been scheduled. So, however fast the clock runs, a
// wait gives up only after at least kLeastRealWaitMs of real time as well.
//
// A lock is waited for asleep in the system, so the waiter has it as soon as the other station lets go:
// on the system clock the whole wait is one such sleep. A clock put in place of it (as tests do) paces
// the wait instead, with pauses that grow up to kLongestPause, until its limit has run out; the rest of
// the real least is then slept in the system. An owner mark is a byte of the file, which nothing can be
// woken by: its wait always pauses.
#pragma once

#include <chrono>

#include "platform/base/clock.h"
#include "platform/base/types.h"

class VdfLockWait {
public:
    static constexpr DWORD kLongestPause = 16;
    static constexpr int kLeastRealWaitMs = 250;

    explicit VdfLockWait(DWORD limitMs);

    // Pauses before the next try; false once the wait has run out (nothing is paused then).
    bool Pause();

    // Takes the lock of `nbytes` bytes at `offset` of the low-level file `fd`, after a try that found
    // it held: false when the wait ran out without it.
    bool Take(int fd, LONG offset, LONG nbytes);

private:
    // Milliseconds the wait may now sleep in the system for a lock; 0 while the clock paces it.
    DWORD SystemSleepMs() const;

    DWORD limitMs_;
    DWORD start_;
    std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
    DWORD pause_ = 1;
    bool systemClock_;
};
