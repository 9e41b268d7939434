// Tick count, local time and waiting, through a clock that tests replace by a virtual one.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/base/types.h"

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like the platform's tick count.
    virtual DWORD tick_count() = 0;
    // Seconds since the epoch.
    virtual time_t now() = 0;
    // Waits `ms` milliseconds (a virtual clock just moves on).
    virtual void sleep_ms(DWORD ms) = 0;
    // Waits up to `ms` milliseconds until the descriptor is ready for `events` (POLLIN, POLLOUT):
    // 1 ready (or hung up), 0 the time ran out, -1 with errno on failure. A virtual clock looks
    // once and, when the descriptor is not ready, moves on by `ms` as if the whole wait had passed.
    virtual int wait_ready(int fd, short events, DWORD ms);
};

// The real clock: monotonic ticks, the system's time.
class SystemClock : public Clock {
public:
    DWORD tick_count() override;
    time_t now() override;
    void sleep_ms(DWORD ms) override;
};

// A clock that only moves when told to (or when something sleeps on it).
class VirtualClock : public Clock {
public:
    explicit VirtualClock(time_t start = 946684800 /* 2000-01-01 00:00:00 UTC */, DWORD start_tick = 0);
    DWORD tick_count() override { return static_cast<DWORD>(ticks_); }
    // Its time runs from `start` with the ticks advanced since it was made.
    time_t now() override { return start_ + static_cast<time_t>((ticks_ - startTick_) / 1000); }
    void sleep_ms(DWORD ms) override { advance(ms); }
    int wait_ready(int fd, short events, DWORD ms) override;
    void advance(uint64_t ms) { ticks_ += ms; }

private:
    time_t start_;
    uint64_t startTick_;
    uint64_t ticks_;
};

// The clock in force (the system clock unless replaced).
Clock& current_clock();
// Replaces the clock; nullptr puts the system clock back. The caller keeps ownership.
void set_clock(Clock* clock);

// Makes `clock` current for the lifetime of this object.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { set_clock(&clock); }
    ~ScopedClock() { set_clock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

DWORD GetTickCount();
void Sleep(DWORD ms);
// Local broken-down time of the current clock.
void current_local_time(struct tm* out);
void GetLocalTime(SYSTEMTIME* out);
