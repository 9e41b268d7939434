// The message queue: sent messages (direct calls), posted messages, the quit request, and retrieval in the
// platform's order: posted messages, then the quit request, then input, then painting, then timers.
#include <cstdio>

#include "platform/base/clock.h"
#include "platform/window/desktop.h"
#include "platform/window/window_impl.h"

namespace win {

// Finds the next message for a loop and hands messages to window procedures, over the one State
// returned by st(). Posting appends to a list; quit is a flag, and input, painting and timer
// messages are made on demand when peek reaches them. GetMessage alternates PeekMessage with
// wait_for_work until something turns up, and DispatchMessage passes the result on through send,
// the same direct call SendMessage uses. A null window or one without a procedure answers 0.
LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = wnd(h);
    if (!w || !w->proc) return 0;
    return w->proc(h, msg, wp, lp);
}

// Matches the exact handle, so messages for child windows stay queued. erase gives the next
// element, so the iterator advances by itself only past messages that are kept.
void remove_messages_for(HWND h) {
    State& s = st();
    auto gone = [h](const MSG& m) { return m.hwnd == h; };
    for (auto it = s.posted.begin(); it != s.posted.end();)
        it = gone(*it) ? s.posted.erase(it) : it + 1;
    for (auto it = s.cooked.begin(); it != s.cooked.end();)
        it = gone(*it) ? s.cooked.erase(it) : it + 1;
}

namespace {

// A null filter accepts everything, -1 only messages without a window, and a handle that window
// and its descendants.
bool window_matches(HWND filter, HWND h) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
    return h == filter || IsChild(filter, h);
}

// 0, 0 means no limit; otherwise both ends are included.
bool range_matches(UINT first, UINT last, UINT msg) {
    if (first == 0 && last == 0) return true;
    return msg >= first && msg <= last;
}

MSG make_msg(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return MSG{h, msg, wp, lp, GetTickCount(), st().cursor};
}

bool peek(LPMSG out, HWND filter, UINT first, UINT last, UINT remove) {
    State& s = st();
    // Must come before the search: it turns a recorded signal into the quit flag tested below, so
    // SIGTERM (15) ends the loop with code 143.
    take_quit_signal();
    bool take = (remove & PM_REMOVE) != 0;
    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (window_matches(filter, it->hwnd) && range_matches(first, last, it->message)) {
            *out = *it;
            // Erasing invalidates the iterator, which is harmless only because the function
            // returns at once.
            if (take) s.posted.erase(it);
            return true;
        }
    }
    // Quit is a flag, not a queue entry, so it waits behind posted messages: after
    // PostQuitMessage(3) and then PostMessage, an unfiltered loop gets the posted message first,
    // then WM_QUIT with wParam 3.
    if (s.quit && (!filter || filter == reinterpret_cast<HWND>(-1)) && range_matches(first, last, WM_QUIT)) {
        *out = make_msg(nullptr, WM_QUIT, static_cast<WPARAM>(s.quit_code), 0);
        if (take) s.quit = false;
        return true;
    }
    if (cook_input(filter, first, last, out, take)) return true;
    // The port is polled only when the input already held yields nothing that matches.
    if (s.port) {
        s.port->poll();
        if (cook_input(filter, first, last, out, take)) return true;
    }
    // WM_PAINT is never taken off anything, whatever `take` says: it comes back for as long as
    // find_window_to_paint names a window.
    if (filter != reinterpret_cast<HWND>(-1) && range_matches(first, last, WM_PAINT)) {
        HWND h = find_window_to_paint(filter);
        if (h) {
            *out = make_msg(h, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (range_matches(first, last, WM_TIMER) && generate_timer(filter, out, take)) return true;
    return false;
}

// Waits until something may have arrived. False when nothing ever can.
bool wait_for_work() {
    State& s = st();
    // A true result from the hook sends the caller back to look at the queue without waiting.
    if (s.idle_hook && s.idle_hook()) return true;
    bool any_timer = false;
    uint64_t due = next_timer_due(&any_timer);
    DWORD timeout = INFINITE_WAIT;
    if (any_timer) {
        uint64_t now = now_ticks();
        // With a timer due at 1050 and the clock at 1000 the wait is 50; one already overdue gives
        // 0, which also keeps the unsigned subtraction from wrapping.
        timeout = due > now ? static_cast<DWORD>(due - now) : 0;
    }
    if (s.port) {
        // Shows what has been drawn before the wait, which may be long.
        s.port->present();
        return s.port->wait(timeout);
    }
    if (!any_timer) return false;
    current_clock().sleep_ms(timeout);
    return true;
}

void stalled() {
    std::fprintf(stderr, "message loop: waiting for input that can never come; ending the loop\n");
    PostQuitMessage(0);
}

} // namespace

} // namespace win

using namespace win;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (hwnd == HWND_BROADCAST) {
        Window* d = desktop_window();
        if (!d) return 0;
        // Walks a copy of the list, since a handler may create or destroy windows; send looks each
        // handle up again and skips those that are gone.
        for (HWND h : std::vector<HWND>(d->children))
            send(h, msg, wp, lp);
        return 1;
    }
    if (!wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return send(hwnd, msg, wp, lp);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (!proc) return 0;
    return proc(hwnd, msg, wp, lp);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    State& s = st();
    if (!s.open) return FALSE;
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : desktop_window()->children)
            s.posted.push_back(make_msg(h, msg, wp, lp));
        return TRUE;
    }
    // A null window is accepted and queues a message that belongs to no window, which is how
    // PostThreadMessage works.
    if (hwnd && !wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    s.posted.push_back(make_msg(hwnd, msg, wp, lp));
    return TRUE;
}

DWORD GetCurrentThreadId() {
    return 1;
}

BOOL PostThreadMessage(DWORD thread, UINT msg, WPARAM wp, LPARAM lp) {
    if (thread != GetCurrentThreadId()) return FALSE;
    return PostMessage(nullptr, msg, wp, lp);
}

void PostQuitMessage(int exit_code) {
    st().quit = true;
    st().quit_code = exit_code;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    State& s = st();
    if (!msg || !s.open) return FALSE;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (peek(msg, hwnd, first, last, remove)) {
        // Only removed messages update what GetMessageTime and GetMessagePos report; a mere look
        // leaves them alone.
        if (remove & PM_REMOVE) {
            s.msg_time = msg->time;
            s.msg_pos = msg->pt;
        }
        return TRUE;
    }
    // A program that polls instead of waiting gets its drawing shown here, whenever it finds the
    // queue empty.
    if (s.port) s.port->present();
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    State& s = st();
    // Errors give -1, which is distinct from the FALSE that means quit but still counts as true in
    // a plain condition.
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !wnd(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    while (true) {
        // A closed queue answers with a made-up WM_QUIT of code 0, so that loops end.
        if (!s.open) {
            *msg = make_msg(nullptr, WM_QUIT, 0, 0);
            return FALSE;
        }
        if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
        if (!wait_for_work()) stalled();
    }
}

BOOL WaitMessage() {
    State& s = st();
    MSG m;
    while (s.open) {
        // Looks without removing, so the message is still there for the caller's next retrieval.
        if (peek(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
        if (!wait_for_work()) {
            stalled();
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // lParam carries the timer's procedure. It is called only if a live timer still matches
    // window, id and procedure; otherwise the message goes on to the window.
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a timer's own procedure is called this way.
        for (const Timer& t : st().timers) {
            if (t.hwnd == msg->hwnd && t.id == msg->wParam &&
                reinterpret_cast<LPARAM>(t.proc) == msg->lParam) {
                t.proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
                return 0;
            }
        }
    }
    Window* w = wnd(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) {
        // A copy, because the handler may change or free the window's own region. Null means there
        // was no update region when the message was dispatched.
        cairo_region_t* before = w->update ? cairo_region_copy(w->update) : nullptr;
        LRESULT r = send(msg->hwnd, WM_PAINT, msg->wParam, msg->lParam);
        // A handler that neither painted nor validated would be asked again for ever: the area counts as
        // painted.
        Window* after = wnd(msg->hwnd);
        // The window is looked up again because the handler may have destroyed it. An unchanged
        // region is dropped; if the handler validated only half, the regions differ and the rest
        // stays to be painted.
        if (after && before && after->update && cairo_region_equal(before, after->update)) {
            cairo_region_destroy(after->update);
            after->update = nullptr;
            after->erase = false;
        }
        if (after && !before) after->internal_paint = false;
        if (before) cairo_region_destroy(before);
        return r;
    }
    return send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
    return st().msg_time;
}

DWORD GetMessagePos() {
    POINT p = st().msg_pos;
    // x goes in the low word and y in the high one: (300, 200) gives 200 * 65536 + 300 = 13107500.
    // A negative coordinate wraps, -1 to 65535, so readers must sign-extend each word.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL InSendMessage() {
    return FALSE;
}

DWORD GetQueueStatus(UINT flags) {
    State& s = st();
    UINT status = 0;
    if (!s.posted.empty()) status |= QS_POSTMESSAGE;
    for (const RawInput& r : s.raw)
        status |= r.kind == RawKind::Key || r.kind == RawKind::Char ? QS_KEY
                  : r.kind == RawKind::MouseMove                    ? QS_MOUSEMOVE
                                                                    : QS_MOUSEBUTTON;
    // Input already turned into messages is told apart only as key or mouse, so a mouse message
    // sets the bits for both movement and buttons.
    for (const MSG& m : s.cooked)
        status |= (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ? QS_KEY : QS_MOUSE;
    bool any = false;
    // The call has to stand left of &&, as it fills in `any`, without which the due time means
    // nothing.
    if (next_timer_due(&any) <= now_ticks() && any) status |= QS_TIMER;
    for (HWND h : all_windows())
        if (needs_paint(h)) {
            status |= QS_PAINT;
            break;
        }
    status &= flags;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(status), static_cast<WORD>(status)));
}

BOOL GetInputState() {
    return !st().raw.empty() || !st().cooked.empty();
}
