/*
 * Checks where simulated mouse input ends up: hit testing and routing, modal blocking, capture,
 * double clicks, activation by click, caption and border dragging, and scroll bars. Input enters
 * through the ui_ helpers, or through the input_ functions followed by ui_pump() where a test
 * needs control between button events. The results are read from a MessageLog or from static lists
 * filled by handlers, which are cleared before use because they outlive a test. Time comes from
 * the test desktop's clock, so nothing waits in real time.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "tests/platform/window_log.h"

using V = std::vector<std::string>;

namespace {

// A window class that lets the point through to what lies beneath, as a plain static control does.
LRESULT transparent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // HTTRANSPARENT makes the hit test go on to the sibling beneath; other messages get default
    // handling.
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return DefWindowProc(h, m, w, l);
}

// One received click: the name of the window that got it and the position in that window's client
// coordinates.
struct Click {
    std::string who;
    POINT at{};
};

} // namespace

TEST(WindowMouse, ClicksGoToTheWindowUnderThePointerByTheRoutingRules) {
    TestDesktop desk;
    MessageLog log({WM_LBUTTONDOWN});
    WNDCLASS wc{};
    wc.lpfnWndProc = transparent_proc;
    wc.lpszClassName = "SeeThrough";
    RegisterClass(&wc);
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    // Created first, so above the child it overlaps.
    CreateWindow("SeeThrough", "label", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, top, nullptr, nullptr,
                 nullptr);
    HWND edit = log.create("edit", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top, 1);
    // Has no handler that fills got, so a click wrongly delivered to it would leave the list empty
    // and fail the size check.
    log.create("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, 150, 10, 50, 50, top, 2);
    static std::vector<Click> got;
    got.clear();
    for (const char* name : {"top", "edit"}) {
        HWND h = name[0] == 't' ? top : edit;
        // Capturing the bare pointer is enough, as the names are string literals and live as long
        // as the program.
        log.on(h, WM_LBUTTONDOWN, [name](HWND, WPARAM, LPARAM lp) -> LRESULT {
            got.push_back(Click{name, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}});
            return 0;
        });
    }
    struct Case {
        POINT screen;
        const char* who;
        POINT client;
    };
    // The edit window sits at 10,10 in a frameless popup at 0,0, so screen 60,60 becomes client
    // 50,50, while clicks landing on top keep their coordinates.
    const Case cases[] = {
        {{60, 60}, "edit", {50, 50}},    // plain child
        {{25, 25}, "edit", {15, 15}},    // through the transparent label to the child beneath
        {{160, 20}, "top", {160, 20}},   // a disabled child passes the click to its parent
        {{250, 150}, "top", {250, 150}}, // the parent itself
    };
    for (const Case& c : cases) {
        got.clear();
        ui_click_at(c.screen);
        // Ends the test on a miss or a double delivery, since the lines below read got[0].
        ASSERT_EQ(got.size(), 1u) << c.who;
        EXPECT_EQ(got[0].who, c.who) << c.screen.x;
        EXPECT_EQ(got[0].at.x, c.client.x) << c.who;
        EXPECT_EQ(got[0].at.y, c.client.y) << c.who;
    }
}

TEST(WindowMouse, AWindowDisabledByAModalWindowItOwnsTakesNoInput) {
    TestDesktop desk;
    MessageLog log({WM_LBUTTONDOWN, WM_MOUSEACTIVATE});
    HWND owner = log.create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND modal = log.create("modal", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 100, 150, 100, owner);
    EnableWindow(owner, FALSE);
    log.clear();
    int beeps = desktop_beep_count();
    // The point lies on the disabled owner, clear of the modal window that starts at 200,100. The
    // click is answered with one beep, no message, and no change of activation.
    ui_click_at(POINT{50, 50});
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(desktop_beep_count(), beeps + 1);
    EXPECT_EQ(GetActiveWindow(), modal);
    ui_click(modal);
    // No WM_MOUSEACTIVATE shows up although it is being logged, because the modal window is active
    // already.
    EXPECT_EQ(log.take(), (V{"modal:WM_LBUTTONDOWN"}));
}

TEST(WindowMouse, CaptureTakesEveryMouseMessageInItsClientCoordinates) {
    TestDesktop desk;
    MessageLog log({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND a = log.create("A", WS_CHILD | WS_VISIBLE, 100, 100, 50, 50, top, 1);
    static POINT last;
    log.on(a, WM_LBUTTONUP, [](HWND, WPARAM, LPARAM lp) -> LRESULT {
        // The coordinates must be read as signed: A starts at 100,100, so screen 10,20 is -90,-80
        // to it. LOWORD would turn -90 into 65446.
        last = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        return 0;
    });
    SetCapture(a);
    log.clear();
    ui_click_at(POINT{10, 20});
    EXPECT_EQ(log.take(), (V{"A:WM_MOUSEMOVE", "A:WM_LBUTTONDOWN", "A:WM_LBUTTONUP"}));
    EXPECT_EQ(last.x, -90);
    EXPECT_EQ(last.y, -80);
    ReleaseCapture();
    ui_click_at(POINT{10, 20});
    EXPECT_EQ(log.take(), (V{"top:WM_MOUSEMOVE", "top:WM_LBUTTONDOWN", "top:WM_LBUTTONUP"}));
}

TEST(WindowMouse, DoubleClicksNeedTheClassStyleAndAQuickSecondClick) {
    TestDesktop desk;
    MessageLog log({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND dbl = log.create("dbl", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, 1, 0, "LoggedDbl");
    HWND plain = log.create("plain", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, top, 2);
    log.clear();
    ui_double_click(dbl);
    EXPECT_EQ(log.take(), (V{"dbl:WM_LBUTTONDOWN", "dbl:WM_LBUTTONDBLCLK"}));
    ui_double_click(plain);
    // Without the double-click class style the second press is an ordinary WM_LBUTTONDOWN.
    EXPECT_EQ(log.take(), (V{"plain:WM_LBUTTONDOWN", "plain:WM_LBUTTONDOWN"}));
    // A second click after the double-click time is a click of its own.
    POINT p{50, 50};
    ClientToScreen(dbl, &p);
    // Forgets the clicks made above, so that the first press here cannot pair up with one of them.
    input_reset_double_click();
    input_mouse_button(MouseButton::Left, true, p.x, p.y);
    input_mouse_button(MouseButton::Left, false, p.x, p.y);
    // Delivers the first click before the clock moves, so that the interval falls between the two
    // clicks.
    ui_pump();
    desk.clock().advance(GetDoubleClickTime() + 1);
    input_mouse_button(MouseButton::Left, true, p.x, p.y);
    input_mouse_button(MouseButton::Left, false, p.x, p.y);
    ui_pump();
    EXPECT_EQ(log.take(), (V{"dbl:WM_LBUTTONDOWN", "dbl:WM_LBUTTONDOWN"}));
}

TEST(WindowMouse, AClickActivatesAnInactiveWindowUnlessItDeclines) {
    TestDesktop desk;
    MessageLog log({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
    HWND a = log.create("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND b = log.create("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 250, 0, 200, 200);
    EXPECT_EQ(GetActiveWindow(), b);
    log.clear();
    ui_click(a);
    // The clicked window is asked before anything changes; then B is deactivated, A activated, and
    // the button message comes last.
    EXPECT_EQ(log.take(), (V{"A:WM_MOUSEACTIVATE", "B:WM_ACTIVATE", "A:WM_ACTIVATE", "A:WM_LBUTTONDOWN"}));
    EXPECT_EQ(GetActiveWindow(), a);
    // This answer refuses the activation and also discards the click, so B gets no WM_LBUTTONDOWN.
    log.on(b, WM_MOUSEACTIVATE, [](HWND, WPARAM, LPARAM) -> LRESULT { return MA_NOACTIVATEANDEAT; });
    ui_click(b);
    EXPECT_EQ(log.take(), (V{"B:WM_MOUSEACTIVATE"}));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST(WindowMouse, DraggingTheCaptionMovesTheWindow) {
    TestDesktop desk;
    MessageLog log({WM_NCLBUTTONDOWN});
    HWND h = log.create("H", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150);
    // The start point is 10 pixels below the window's top, inside the caption. The window moves by
    // the pointer's distance, 30 and 40, from 50,50 to 80,90.
    ui_drag_at(POINT{100, 60}, POINT{130, 100});
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(log.take(), (V{"H:WM_NCLBUTTONDOWN"}));
    // The sizing border at the bottom right makes it bigger.
    ui_drag_at(POINT{r.right - 1, r.bottom - 1}, POINT{r.right + 19, r.bottom + 9});
    GetWindowRect(h, &r);
    // The drag started on the last pixel inside the corner and went 20 right and 10 down, so
    // 200x150 becomes 220x160.
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_EQ(r.bottom - r.top, 160);
}

TEST(WindowMouse, WindowScrollBarsSendScrollCodesAndEndScroll) {
    TestDesktop desk;
    MessageLog log({});
    HWND h = log.create("H", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 216);
    SetScrollRange(h, SB_VERT, 0, 10, TRUE);
    static std::vector<std::pair<int, int>> codes;
    codes.clear();
    log.on(h, WM_VSCROLL, [](HWND, WPARAM wp, LPARAM) -> LRESULT {
        // The low word is the scroll code and the high word the thumb position, which matters for
        // the thumb codes. The handler does not move the scroll position, so the thumb is still at
        // the top for the next step.
        codes.emplace_back(LOWORD(wp), static_cast<SHORT>(HIWORD(wp)));
        return 0;
    });
    // Bar at x 184-199: arrows at y 0-15 and 200-215, the trough between, the thumb at its top.
    ui_click_at(POINT{190, 205});
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    codes.clear();
    ui_click_at(POINT{190, 150});
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
    codes.clear();
    // Dragging the thumb from the top of the trough to its bottom tracks through the range.
    ui_drag_at(POINT{190, 20}, POINT{190, 195});
    // How many tracking codes arrive depends on the moves of the drag, so just the first and the
    // last two are checked. The minimum of three also keeps the size() - 2 index valid.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0].first, SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, 10}));
    EXPECT_EQ(codes.back().first, SB_ENDSCROLL);
    // Holding an arrow down repeats the line code on the clock until the button comes up.
    codes.clear();
    // Both idle steps are queued before the press because the whole hold runs inside the one
    // ui_pump() below. The first moves the clock far enough for one repeat, the second lets the
    // button go, which gives two SB_LINEUP codes and the closing SB_ENDSCROLL.
    ui_when_idle([&desk] { desk.clock().advance(450); });
    ui_when_idle([] { input_mouse_button(MouseButton::Left, false, 190, 5); });
    input_reset_double_click();
    input_mouse_move(190, 5);
    input_mouse_button(MouseButton::Left, true, 190, 5);
    ui_pump();
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}
