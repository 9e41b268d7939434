// An alarm for the calling thread, to bound a system call that blocks without a time limit of its own
// (a lock wait): from the deadline on, the thread is sent a signal whose handler does nothing, so the
// call it is blocked in returns with EINTR. The signal comes again every few milliseconds after the
// deadline, so one that arrives just before the call blocks is not the last; the caller tries again
// after EINTR until Expired. The signal is let through to the thread while the alarm lives.
#pragma once

#include <signal.h>
#include <time.h>

#include <chrono>

#include "platform/base/types.h"

class ThreadAlarm {
public:
    // Rings `ms` milliseconds of real time from now (the replaceable clock plays no part).
    explicit ThreadAlarm(DWORD ms);
    ~ThreadAlarm();
    ThreadAlarm(const ThreadAlarm&) = delete;
    ThreadAlarm& operator=(const ThreadAlarm&) = delete;

    // False when the system gave no timer: the caller must not block then.
    bool Armed() const { return armed_; }
    // Whether the deadline has passed.
    bool Expired() const { return std::chrono::steady_clock::now() >= deadline_; }

private:
    std::chrono::steady_clock::time_point deadline_;
    timer_t timer_{};
    bool armed_ = false;
    sigset_t savedMask_{};
};
