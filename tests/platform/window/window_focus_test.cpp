/*
 * Checks how focus, activation, enabling and mouse capture pass between windows, and in what order
 * the windows are told. A test sets up a TestDesktop, then a MessageLog given the messages to
 * record, and creates its windows through that log. Where setup would leave messages behind,
 * clear() drops them before the call under test, and take() then returns what came in since, as
 * "title:MESSAGE" strings. Handlers added with on() run alongside the recording, so a test can
 * look at parameters or move the focus in the middle of a notification.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

using V = std::vector<std::string>;

TEST(WindowFocus, KillFocusComesBeforeSetFocusWithEachOtherAsParameter) {
    TestDesktop desk;
    MessageLog log({WM_SETFOCUS, WM_KILLFOCUS});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND b = log.create("B", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top, 2);
    SetFocus(a);
    static WPARAM kill_wp, set_wp;
    // WM_KILLFOCUS names the window gaining the focus and WM_SETFOCUS the one losing it, so the
    // saved values must come out crossed: b from A's handler, a from B's.
    log.on(a, WM_KILLFOCUS, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return kill_wp = wp, 0; });
    log.on(b, WM_SETFOCUS, [](HWND, WPARAM wp, LPARAM) -> LRESULT { return set_wp = wp, 0; });
    log.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(log.take(), (V{"A:WM_KILLFOCUS", "B:WM_SETFOCUS"}));
    EXPECT_EQ(kill_wp, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(set_wp, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(GetFocus(), b);
}

TEST(WindowFocus, ActivatingAnotherWindowDeactivatesTheFirstAndMovesTheFocus) {
    TestDesktop desk;
    MessageLog log({WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATE, WM_NCACTIVATE});
    HWND w1 = log.create("W1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND c1 = log.create("C1", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w1, 1);
    // Created without WS_VISIBLE, so W1 stays active until ShowWindow below; the activation
    // messages then fall after log.clear().
    HWND w2 = log.create("W2", WS_OVERLAPPEDWINDOW, 50, 50, 200, 200);
    SetFocus(c1);
    log.clear();
    ShowWindow(w2, SW_SHOW);
    EXPECT_EQ(log.take(), (V{"W1:WM_NCACTIVATE", "W1:WM_ACTIVATE", "W2:WM_NCACTIVATE", "W2:WM_ACTIVATE",
                             "C1:WM_KILLFOCUS", "W2:WM_SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), w2);
    // Setting the focus into another top-level window activates it first.
    SetFocus(c1);
    // Activating W1 first gives the focus to W1 itself, and the requested move to C1 follows. That
    // is why W1 gains and loses the focus within a single SetFocus call.
    EXPECT_EQ(log.take(), (V{"W2:WM_NCACTIVATE", "W2:WM_ACTIVATE", "W1:WM_NCACTIVATE", "W1:WM_ACTIVATE",
                             "W2:WM_KILLFOCUS", "W1:WM_SETFOCUS", "W1:WM_KILLFOCUS", "C1:WM_SETFOCUS"}));
    // Hiding the active window activates the next one.
    ShowWindow(w1, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), w2);
    EXPECT_EQ(GetFocus(), w2);
}

TEST(WindowFocus, FocusMovedInsideAKillFocusHandlerNotifiesEachWindowOnce) {
    TestDesktop desk;
    MessageLog log({WM_SETFOCUS, WM_KILLFOCUS});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND b = log.create("B", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top, 2);
    HWND c = log.create("C", WS_CHILD | WS_VISIBLE, 120, 0, 50, 50, top, 3);
    SetFocus(a);
    // A refuses to let go: its handler puts the focus on C (as a message box would on its button) and then
    // back on A.
    log.on(a, WM_KILLFOCUS, [a, c](HWND, WPARAM, LPARAM) -> LRESULT {
        // A is already being told of its loss here, so this nested call sends it no second
        // WM_KILLFOCUS; C just gains the focus.
        SetFocus(c);
        SetFocus(a);
        return 0;
    });
    log.clear();
    SetFocus(b);
    // B appears nowhere: once A's handler returns, the outer SetFocus(b) must notice that the
    // focus has moved meanwhile and drop its own WM_SETFOCUS.
    EXPECT_EQ(log.take(), (V{"A:WM_KILLFOCUS", "C:WM_SETFOCUS", "C:WM_KILLFOCUS", "A:WM_SETFOCUS"}));
    EXPECT_EQ(GetFocus(), a);
}

TEST(WindowFocus, DisablingSendsCancelModeThenEnableAndTakesTheFocusAway) {
    TestDesktop desk;
    MessageLog log({WM_ENABLE, WM_CANCELMODE, WM_KILLFOCUS});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    SetFocus(a);
    log.clear();
    EXPECT_FALSE(EnableWindow(a, FALSE)); // it was enabled
    EXPECT_EQ(log.take(), (V{"A:WM_CANCELMODE", "A:WM_KILLFOCUS", "A:WM_ENABLE"}));
    // Disabling leaves no window with the focus, unlike hiding or destroying, which pass it to the
    // parent.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_NE(EnableWindow(a, FALSE), FALSE); // already disabled: nothing is sent
    EXPECT_TRUE(log.take().empty());
    EnableWindow(a, TRUE);
    // Enabling again sends WM_ENABLE alone; WM_CANCELMODE belongs to the disabling side.
    EXPECT_EQ(log.take(), (V{"A:WM_ENABLE"}));
    EXPECT_TRUE(IsWindowEnabled(a));
}

TEST(WindowFocus, HidingOrDestroyingTheFocusWindowGivesTheFocusToItsParent) {
    TestDesktop desk;
    MessageLog log({});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND b = log.create("B", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top, 2);
    SetFocus(a);
    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    SetFocus(b);
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), top);
}

TEST(WindowFocus, CaptureChangesAreAnnouncedToTheWindowLosingIt) {
    TestDesktop desk;
    MessageLog log({WM_CAPTURECHANGED});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 1);
    HWND b = log.create("B", WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top, 2);
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(GetCapture(), b);
    // Releasing counts as losing the capture too, so B is told although no other window takes
    // over.
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(log.take(), (V{"A:WM_CAPTURECHANGED", "B:WM_CAPTURECHANGED"}));
}
