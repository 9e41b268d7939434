// A wait for another station's lock or owner mark. Its limit is counted on the replaceable clock, and it
// pauses a little longer each time, up to kLongestPause. Another station's hold does not move with that
// clock: a virtual clock runs any limit out within a few thousand quick tries, while the other program may
// not even have been scheduled. So, however fast the clock runs, a wait gives up only after at least
// kLeastRealWaitMs of real time as well.
#pragma once

#include <chrono>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/types.h"

class VdfLockWait {
public:
    static constexpr DWORD kLongestPause = 16;
    static constexpr int kLeastRealWaitMs = 250;

    explicit VdfLockWait(DWORD limitMs) : limitMs_(limitMs), start_(GetTickCount()) {}

    // Pauses before the next try; false once the wait has run out (nothing is paused then).
    bool Pause() {
        const bool clockRanOut = DWORD(GetTickCount() - start_) >= limitMs_;
        const bool realRanOut =
            std::chrono::steady_clock::now() - realStart_ >= std::chrono::milliseconds(kLeastRealWaitMs);
        if (clockRanOut && realRanOut) return false;
        if (clockRanOut)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            Sleep(pause_);
        if (pause_ < kLongestPause) pause_ *= 2;
        return true;
    }

private:
    DWORD limitMs_;
    DWORD start_;
    std::chrono::steady_clock::time_point realStart_ = std::chrono::steady_clock::now();
    DWORD pause_ = 1;
};
