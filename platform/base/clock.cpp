#include "platform/base/clock.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

// The clock in force: the system's own unless a test put another in force.
struct ClockState {
    SystemClock system;
    Clock* current = &system;
};
constinit ClockState g_clocks;

} // namespace

DWORD SystemClock::tick_count() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

time_t SystemClock::now() {
    return std::time(nullptr);
}

void SystemClock::sleep_ms(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

// One poll of the descriptor: 1 ready (hang-ups and errors count, the next call reports them), 0 not
// ready, -1 on failure.
int poll_once(int fd, short events, int timeout) {
    struct pollfd p = {fd, events, 0};
    const int n = poll(&p, 1, timeout);
    if (n < 0) return -1;
    return n > 0 ? 1 : 0;
}

} // namespace

int Clock::wait_ready(int fd, short events, DWORD ms) {
    // Waits in real time; a signal that cuts the wait short resumes it for the time that is left.
    const DWORD start = tick_count();
    for (;;) {
        const DWORD spent = tick_count() - start;
        const DWORD left = spent >= ms ? 0 : ms - spent;
        const int n = poll_once(fd, events, static_cast<int>(std::min<DWORD>(left, INT32_MAX)));
        if (n >= 0 || errno != EINTR) return n;
    }
}

VirtualClock::VirtualClock(time_t start, DWORD start_tick)
    : start_(start), startTick_(start_tick), ticks_(start_tick) {}

int VirtualClock::wait_ready(int fd, short events, DWORD ms) {
    int n;
    do {
        n = poll_once(fd, events, 0);
    } while (n < 0 && errno == EINTR);
    if (n == 0) advance(ms);
    return n;
}

Clock& current_clock() {
    return *g_clocks.current;
}

void set_clock(Clock* clock) {
    g_clocks.current = clock ? clock : &g_clocks.system;
}

DWORD GetTickCount() {
    return g_clocks.current->tick_count();
}

void Sleep(DWORD ms) {
    g_clocks.current->sleep_ms(ms);
}

void current_local_time(struct tm* out) {
    time_t t = g_clocks.current->now();
    localtime_r(&t, out);
}

void GetLocalTime(SYSTEMTIME* out) {
    struct tm t;
    current_local_time(&t);
    out->wYear = static_cast<WORD>(t.tm_year + 1900);
    out->wMonth = static_cast<WORD>(t.tm_mon + 1);
    out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    out->wDay = static_cast<WORD>(t.tm_mday);
    out->wHour = static_cast<WORD>(t.tm_hour);
    out->wMinute = static_cast<WORD>(t.tm_min);
    out->wSecond = static_cast<WORD>(t.tm_sec);
    out->wMilliseconds = static_cast<WORD>(g_clocks.current->tick_count() % 1000);
}
