#include "platform/base/clock.h"

#include <chrono>
#include <thread>

namespace {

SystemClock g_system_clock;
Clock* g_clock = &g_system_clock;

} // namespace

DWORD SystemClock::tick_count() {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

time_t SystemClock::now() { return std::time(nullptr); }

void SystemClock::sleep_ms(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

VirtualClock::VirtualClock(time_t start, DWORD start_tick) : start_(start), ticks_(start_tick) {}

Clock& current_clock() { return *g_clock; }

void set_clock(Clock* clock) { g_clock = clock ? clock : &g_system_clock; }

DWORD GetTickCount() { return g_clock->tick_count(); }

void Sleep(DWORD ms) { g_clock->sleep_ms(ms); }

void current_local_time(struct tm* out) {
    time_t t = g_clock->now();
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
    out->wMilliseconds = static_cast<WORD>(g_clock->tick_count() % 1000);
}
