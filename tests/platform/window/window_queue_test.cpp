/*
 * Exercises sent, posted and peeked messages, the quit request, timers and loops that wait. Each
 * test sets up a TestDesktop, and most add a MessageLog whose windows record watched messages and
 * run handlers given by the test. Time is virtual: it moves when a test advances it or when
 * GetMessage has to wait for a timer, so tick counts can be compared exactly. Handlers and timer
 * procedures without captures report through static variables, which each test resets before use.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "tests/platform/window_log.h"

using V = std::vector<std::string>;

TEST(WindowQueue, SendMessageIsSynchronousAndNestsInsideHandlers) {
    TestDesktop desk;
    MessageLog log({WM_USER, WM_USER + 1, WM_USER + 2});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    HWND b = log.create("B", WS_POPUP, 0, 0, 10, 10);
    // A's handler sends to B, whose handler sends back to A: each call returns its handler's result at once.
    log.on(a, WM_USER,
           [b](HWND, WPARAM wp, LPARAM) -> LRESULT { return SendMessage(b, WM_USER + 1, wp + 1, 0) * 10; });
    log.on(b, WM_USER + 1,
           [a](HWND, WPARAM wp, LPARAM) -> LRESULT { return SendMessage(a, WM_USER + 2, wp + 1, 0) + 1; });
    log.on(a, WM_USER + 2, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return static_cast<LRESULT>(wp); });
    // A gets 1 and sends 2 to B, which sends 3 back to A; A returns 3, B adds 1 to make 4, and the
    // outer handler multiplies by 10.
    EXPECT_EQ(SendMessage(a, WM_USER, 1, 0), 40);
    // An entry is written before its handler runs, so nested sends appear in the order they were
    // entered, not the order they returned.
    EXPECT_EQ(log.take(), (V{"A:WM_USER", "B:WM_USER+1", "A:WM_USER+2"}));
    // Nothing was queued.
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 2, PM_NOREMOVE));
}

TEST(WindowQueue, PostedMessagesComeInOrderAndTheQuitRequestAfterThem) {
    TestDesktop desk;
    MessageLog log({WM_USER, WM_USER + 1, WM_USER + 2});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER, 0, 0);
    // The quit request is no ordinary queue entry: it is held back until the queue is empty, so
    // the two messages posted after it still come first.
    PostQuitMessage(7);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(nullptr, WM_USER + 2, 5, 0); // a thread message
    std::vector<std::pair<HWND, UINT>> got;
    MSG m;
    int quit_code = -1;
    BOOL r;
    // GetMessage has three results: zero for WM_QUIT, -1 for an error and otherwise nonzero, so
    // testing for nonzero alone would loop on an error.
    while ((r = GetMessage(&m, nullptr, 0, 0)) != 0) {
        ASSERT_NE(r, -1);
        got.emplace_back(m.hwnd, m.message);
        DispatchMessage(&m);
    }
    // The call that returned zero still filled m, and the wParam of WM_QUIT is the exit code.
    quit_code = static_cast<int>(m.wParam);
    EXPECT_EQ(quit_code, 7);
    using Got = std::vector<std::pair<HWND, UINT>>;
    Got want{{a, WM_USER}, {a, WM_USER + 1}, {nullptr, WM_USER + 2}};
    EXPECT_EQ(got, want);
    // WM_USER+2 is watched but missing here: it has no window, so dispatching it reaches no window
    // procedure.
    EXPECT_EQ(log.take(), (V{"A:WM_USER", "A:WM_USER+1"}));
}

TEST(WindowQueue, PeekMessageFiltersByWindowAndRangeAndCanLeaveMessagesQueued) {
    TestDesktop desk;
    MessageLog log({});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    HWND child = log.create("C", WS_CHILD, 0, 0, 5, 5, a, 1);
    HWND b = log.create("B", WS_POPUP, 0, 0, 10, 10);
    PostMessage(b, WM_USER, 1, 0);
    PostMessage(child, WM_USER + 1, 2, 0);
    PostMessage(a, WM_USER + 2, 3, 0);
    PostMessage(nullptr, WM_USER + 3, 4, 0);
    struct Case {
        HWND filter;
        // Zero for both means no limit on the message number.
        UINT first, last;
        UINT remove;
        BOOL found;
        // The wParam, 1 to 4 in posting order, identifies which message was found.
        WPARAM wp;
    };
    // The cases share one queue, so their order matters: the first four only look, and the next
    // four take out 1, 2, 4 and 3, leaving nothing for the last.
    const Case cases[] = {
        {a, 0, 0, PM_NOREMOVE, TRUE, 2},                          // the window and its children
        {a, WM_USER + 2, WM_USER + 2, PM_NOREMOVE, TRUE, 3},      // and a range
        {b, WM_USER + 1, WM_USER + 3, PM_NOREMOVE, FALSE, 0},     // nothing of b in that range
        {reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE, TRUE, 4}, // thread messages only
        {nullptr, 0, 0, PM_REMOVE, TRUE, 1},                      // anything: the oldest
        {nullptr, 0, 0, PM_REMOVE, TRUE, 2},
        {nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE, TRUE, 4},
        {nullptr, 0, 0, PM_REMOVE, TRUE, 3},
        {nullptr, WM_USER, WM_USER + 3, PM_REMOVE, FALSE, 0},
    };
    for (const Case& c : cases) {
        MSG m{};
        EXPECT_EQ(PeekMessage(&m, c.filter, c.first, c.last, c.remove), c.found);
        if (c.found) {
            EXPECT_EQ(m.wParam, c.wp);
        }
    }
}

TEST(WindowTimers, TimersFireOnTheVirtualClockInOrderAndStopWhenKilled) {
    TestDesktop desk;
    MessageLog log({});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    static std::vector<std::pair<UINT_PTR, DWORD>> fired;
    fired.clear();
    log.on(a, WM_TIMER, [](HWND, WPARAM id, LPARAM) -> LRESULT {
        fired.emplace_back(id, GetTickCount());
        return 0;
    });
    DWORD t0 = GetTickCount();
    SetTimer(a, 1, 100, nullptr);
    SetTimer(a, 2, 250, nullptr);
    ui_advance(99);
    EXPECT_TRUE(fired.empty());
    // Timers due together fire in the order they were set.
    ui_advance(401);
    std::vector<std::pair<UINT_PTR, DWORD>> want{{1, t0 + 100}, {1, t0 + 200}, {2, t0 + 250}, {1, t0 + 300},
                                                 {1, t0 + 400}, {1, t0 + 500}, {2, t0 + 500}};
    EXPECT_EQ(fired, want);
    KillTimer(a, 1);
    fired.clear();
    ui_advance(500);
    // Timer 2 keeps its rhythm after the other is killed: from t0 + 500 its periods end at 750 and
    // 1000.
    EXPECT_EQ(fired, (std::vector<std::pair<UINT_PTR, DWORD>>{{2, t0 + 750}, {2, t0 + 1000}}));
    DestroyWindow(a);
    EXPECT_EQ(desktop_next_timer(), INFINITE_WAIT); // a window's timers go with it
}

TEST(WindowTimers, ALateTimerFiresOnceAndTimerProceduresAreCalledByDispatch) {
    TestDesktop desk;
    static int calls;
    calls = 0;
    // Without a window the system picks the timer's id, so the returned value has to be kept for
    // KillTimer.
    UINT_PTR id = SetTimer(nullptr, 0, 50, [](HWND, UINT msg, UINT_PTR, DWORD) {
        EXPECT_EQ(msg, WM_TIMER);
        ++calls;
    });
    ASSERT_NE(id, 0u);
    // The clock jumps past several periods before anyone looks: one WM_TIMER, not one per period.
    desk.clock().advance(500);
    EXPECT_EQ(ui_pump(), 1);
    EXPECT_EQ(calls, 1);
    // The next period counts from the late firing; the ten periods of 50 that went by in 500 are
    // not made up for.
    EXPECT_EQ(desktop_next_timer(), 50u);
    KillTimer(nullptr, id);
}

TEST(WindowQueue, GetMessageWaitsForTheNextTimerOnTheVirtualClock) {
    TestDesktop desk;
    MessageLog log({});
    HWND a = log.create("A", WS_POPUP, 0, 0, 10, 10);
    DWORD t0 = GetTickCount();
    SetTimer(a, 9, 4000, nullptr);
    MSG m;
    // With nothing queued, the wait itself moves the clock to the timer's due time.
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 9u);
    EXPECT_EQ(GetTickCount() - t0, 4000u);
}

TEST(WindowQueue, ALoopWaitingForInputThatCannotComeEndsWithAQuitRequest) {
    TestDesktop desk;
    MSG m;
    // There is no window, timer or scripted step here that could ever produce a message, and the
    // wait ends instead of hanging the test.
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
}

TEST(WindowQueue, ScriptedStepsRunWhileANestedLoopWaits) {
    TestDesktop desk;
    MessageLog log({WM_USER, WM_USER + 1});
    HWND a = log.create("A", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    static bool done;
    done = false;
    // A handler that runs its own loop until a click arrives, as a modal window does.
    log.on(a, WM_USER, [](HWND, WPARAM, LPARAM) -> LRESULT {
        MSG m;
        // The flag is tested first, so the loop ends after the click without waiting for one more
        // message.
        while (!done && GetMessage(&m, nullptr, 0, 0))
            DispatchMessage(&m);
        return 1;
    });
    log.on(a, WM_LBUTTONDOWN, [](HWND h, WPARAM, LPARAM) -> LRESULT {
        done = true;
        SendMessage(h, WM_USER + 1, 0, 0);
        return 0;
    });
    // The step has to be set up before the send, because SendMessage returns only once the click
    // has ended the nested loop.
    ui_when_idle([a] { ui_click(a, 5, 5); });
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 1);
    EXPECT_EQ(ui_idle_steps_left(), 0u);
    // The click itself is not in the list since WM_LBUTTONDOWN is not watched; WM_USER+1 shows
    // that its handler ran inside that of WM_USER.
    EXPECT_EQ(log.take(), (V{"A:WM_USER", "A:WM_USER+1"}));
}
