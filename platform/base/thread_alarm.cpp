#include "platform/base/thread_alarm.h"

#include <unistd.h>

#include <mutex>

namespace {

// The signal of the alarms: one of the real-time signals, which nothing else here uses.
int alarm_signal() {
    return SIGRTMIN + 4;
}

// Between the deadline and the end of the blocked call, the signal comes again this often.
constexpr long kRepeatNs = 2 * 1000 * 1000;

void ignore_alarm(int) {}

// The handler is set once for the process, without SA_RESTART, so that a blocked call is cut short.
void install_handler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_handler = ignore_alarm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(alarm_signal(), &action, nullptr);
    });
}

} // namespace

ThreadAlarm::ThreadAlarm(DWORD ms)
    : deadline_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {
    install_handler();
    struct sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = alarm_signal();
#ifdef sigev_notify_thread_id
    event.sigev_notify_thread_id = gettid();
#else
    event._sigev_un._tid = gettid();
#endif
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
    struct itimerspec when = {};
    when.it_value.tv_sec = time_t(ms / 1000);
    when.it_value.tv_nsec = long(ms % 1000) * 1000 * 1000;
    if (ms == 0) when.it_value.tv_nsec = 1; // a zero value would disarm the timer
    when.it_interval.tv_nsec = kRepeatNs;
    if (timer_settime(timer_, 0, &when, nullptr) != 0) {
        timer_delete(timer_);
        return;
    }
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, alarm_signal());
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &savedMask_);
    armed_ = true;
}

ThreadAlarm::~ThreadAlarm() {
    if (!armed_) return;
    timer_delete(timer_);
    pthread_sigmask(SIG_SETMASK, &savedMask_, nullptr);
}
