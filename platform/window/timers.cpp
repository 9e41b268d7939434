// Timers on the current clock. A timer that fell behind produces one WM_TIMER, not one for each missed
// period.
#include <algorithm>

#include "platform/base/clock.h"
#include "platform/window/desktop.h"
#include "platform/window/window_impl.h"

namespace win {

namespace {

// Raising short periods to this also keeps an interval from being 0, which would leave its timer
// due at every look.
constexpr UINT kMinimum = 10;

// A null filter takes every timer, -1 only those without a window, and a window takes its own and
// its children's.
bool matches(HWND filter, HWND h) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
    return h == filter || IsChild(filter, h);
}

} // namespace

// Picks the timer that has been due longest. Its proc is not called here but travels in the
// message's lParam.
bool generate_timer(HWND filter, MSG* out, bool remove) {
    State& s = st();
    uint64_t now = now_ticks();
    Timer* best = nullptr;
    for (Timer& t : s.timers)
        if (t.due <= now && matches(filter, t.hwnd) && (!best || t.due < best->due)) best = &t;
    if (!best) return false;
    *out =
        MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), GetTickCount(), s.cursor};
    // Counted from now, not from the old due time: a timer of 100 due at 1000 and taken at 1350 is
    // next due at 1450. When only peeked at, it stays due.
    if (remove) best->due = now + best->interval;
    return true;
}

uint64_t next_timer_due(bool* any) {
    uint64_t due = UINT64_MAX;
    *any = false;
    for (const Timer& t : st().timers) {
        *any = true;
        due = std::min(due, t.due);
    }
    return due;
}

void kill_timers_of(HWND h) {
    auto& v = st().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [h](const Timer& t) { return t.hwnd == h; }), v.end());
}

} // namespace win

using namespace win;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    State& s = st();
    if (!s.open || (hwnd && !wnd(hwnd))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (elapse < kMinimum) elapse = kMinimum;
    if (elapse > 0x7FFFFFFF) elapse = 0x7FFFFFFF;
    uint64_t due = now_ticks() + elapse;
    // Without a window, the caller's id counts only if it names an existing timer; otherwise a new
    // id is given out.
    if (!hwnd) {
        for (Timer& t : s.timers)
            if (!t.hwnd && t.id == id && id != 0) {
                t.interval = elapse;
                t.due = due;
                t.proc = proc;
                return id;
            }
        id = s.next_timer_id++;
        s.timers.push_back(Timer{nullptr, id, elapse, due, proc});
        return id;
    }
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = elapse;
            t.due = due;
            t.proc = proc;
            // 0 would mean failure, so a timer with id 0 reports 1. It is still stored, and must
            // be killed, under 0.
            return id ? id : 1;
        }
    s.timers.push_back(Timer{hwnd, id, elapse, due, proc});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& v = st().timers;
    auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end()) return FALSE;
    v.erase(it);
    return TRUE;
}

DWORD desktop_next_timer() {
    bool any = false;
    uint64_t due = next_timer_due(&any);
    if (!any) return INFINITE_WAIT;
    uint64_t now = now_ticks();
    // An overdue timer gives no wait. The limit stays one below INFINITE_WAIT so that a distant
    // timer is not mistaken for none.
    return due > now ? static_cast<DWORD>(std::min<uint64_t>(due - now, INFINITE_WAIT - 1)) : 0;
}
