/*
 * Times a wait for a lock on two counts, the ticks of the replaceable clock and steady real time.
 * The wait ends without the lock only when both are spent. Before each try Take asks SystemSleepMs
 * whether to sleep in the system or try without blocking, and Pause spaces the tries.
 */
#include "core/records/vdf_lock_wait.h"

#include <algorithm>
#include <thread>

#include "platform/base/lowfile.h"

VdfLockWait::VdfLockWait(DWORD limitMs)
    : limitMs_(limitMs), start_(GetTickCount()),
      systemClock_(dynamic_cast<SystemClock*>(&current_clock()) != nullptr) {}

bool VdfLockWait::Pause() {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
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

DWORD VdfLockWait::SystemSleepMs() const {
    const DWORD spent = GetTickCount() - start_;
    const DWORD clockLeft = spent >= limitMs_ ? 0 : limitMs_ - spent;
    if (!systemClock_ && clockLeft > 0) return 0;
    const auto realSpent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - realStart_);
    const DWORD realLeft =
        realSpent.count() >= kLeastRealWaitMs ? 0 : DWORD(kLeastRealWaitMs - realSpent.count());
    return systemClock_ ? std::max(clockLeft, realLeft) : realLeft;
}

bool VdfLockWait::Take(int fd, LONG offset, LONG nbytes) {
    for (;;) {
        // Zero means that the clock still paces the wait or that both counts are spent; Pause
        // tells the two apart and returns false only for the second.
        const DWORD sleepMs = SystemSleepMs();
        if (sleepMs == 0 && !Pause()) return false;
        if (_lseek(fd, offset, SEEK_SET) == offset &&
            (sleepMs > 0 ? _locking_within(fd, nbytes, sleepMs) : _locking(fd, _LK_NBLCK, nbytes)) == 0)
            return true;
        // A sleep that ended early without the lock (the system could not time it) goes on paced.
        if (sleepMs > 0 && !Pause()) return false;
    }
}
