/*
 * Checks the tracker twice over: first by calling its functions directly on fixed shapes, then by
 * driving a real window with mouse and keyboard input. In the second part the window's procedure
 * hands each left press to the tracker and records the outcome, and the tests compare that record,
 * the rectangle and the window's pixels. The procedure reaches the fixture's data through a global
 * pointer, which therefore has to be valid for as long as the window exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/rect.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/input.h"
#include "platform/window/rect_tracker.h"
#include "tests/platform/canvas.h"

namespace {

constexpr UINT kDefaultStyle = TRACKER_SOLID_LINE | TRACKER_RESIZE_INSIDE;

// Gives "left,top,right,bottom", so that rectangles can be compared with EXPECT_EQ, which RECT has
// no operator for, and a failure prints readable numbers.
std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A window that paints itself grey and tracks its tracker when the left button goes down on it.
struct Board {
    TrackerShape tracker{{40, 30, 100, 80}, kDefaultStyle, 5};
    BOOL allow_invert = FALSE;
    // One entry for each left press, added when tracking has ended: TRUE if the rectangle changed,
    // FALSE if it was cancelled, unchanged or never started.
    std::vector<BOOL> results;
    HWND hwnd = nullptr;
};
// Set before the window is created and cleared after it is destroyed, because painting and mouse
// messages dereference it without a check.
Board* g_board = nullptr;

LRESULT board_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        tracker_draw(g_board->tracker, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // This call runs the whole drag and returns when it is over. Input a test wants during the
        // drag must therefore be queued before the press is dispatched.
        g_board->results.push_back(tracker_track(&g_board->tracker, h, p, g_board->allow_invert, nullptr));
        return 0;
    }
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code. When the tracker sets no cursor,
        // DefWindowProc goes on to set the class cursor, the arrow.
        if (tracker_set_cursor(g_board->tracker, h, LOWORD(l))) return TRUE;
        break;
    }
    return DefWindowProc(h, m, w, l);
}

struct BoardTest : ::testing::Test {
    TestDesktop desk;
    Board board;
    void SetUp() override {
        g_board = &board;
        WNDCLASS wc{};
        // The class may still be registered from an earlier test of this fixture, so it is
        // registered only when the lookup fails.
        if (!GetClassInfo(nullptr, "TrackerBoard", &wc)) {
            wc.lpfnWndProc = board_proc;
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = "TrackerBoard";
            RegisterClass(&wc);
        }
        // A popup without border or caption has a client area as large as the window, so the 200
        // by 150 here must agree with the loops in pixels().
        board.hwnd = CreateWindow("TrackerBoard", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                                  nullptr, nullptr, nullptr);
        ui_pump();
    }
    void TearDown() override {
        DestroyWindow(board.hwnd);
        g_board = nullptr;
    }
    // The input functions take screen coordinates, while the tests think in client coordinates of
    // the board.
    POINT screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(board.hwnd, &p);
        return p;
    }
    // Reads the window's 30000 pixels row by row, so two snapshots compare equal only if no trace
    // of drag feedback is left between them.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        HDC dc = GetDC(board.hwnd);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                out.push_back(GetPixel(dc, x, y));
        ReleaseDC(board.hwnd, dc);
        return out;
    }
};

} // namespace

// Right and bottom are exclusive: the last column inside is 99, and x = 100 already lies on the
// outline. With the outline the tracker covers x from 39 to 100, so 38 and 101 both miss.
TEST(RectTracker, HitsAndCursorsOfEveryHandle) {
    // Handles of 5 pixels inside (40, 30, 100, 80); the outline lies one pixel outside.
    const TrackerShape t{{40, 30, 100, 80}, kDefaultStyle, 5};
    struct Case {
        POINT p;
        int hit;
        LPCSTR cursor;
    };
    const Case cases[] = {
        {{40, 30}, TRACKER_HIT_TOP_LEFT, IDC_SIZENWSE},
        {{99, 30}, TRACKER_HIT_TOP_RIGHT, IDC_SIZENESW},
        {{99, 79}, TRACKER_HIT_BOTTOM_RIGHT, IDC_SIZENWSE},
        {{44, 75}, TRACKER_HIT_BOTTOM_LEFT, IDC_SIZENESW},
        {{70, 31}, TRACKER_HIT_TOP, IDC_SIZENS},
        {{97, 55}, TRACKER_HIT_RIGHT, IDC_SIZEWE},
        {{68, 78}, TRACKER_HIT_BOTTOM, IDC_SIZENS},
        {{41, 53}, TRACKER_HIT_LEFT, IDC_SIZEWE},
        {{60, 50}, TRACKER_HIT_MIDDLE, IDC_SIZEALL},
        {{39, 29}, TRACKER_HIT_MIDDLE, IDC_SIZEALL}, // outline
        {{100, 80}, TRACKER_HIT_MIDDLE, IDC_SIZEALL},
        {{38, 50}, TRACKER_HIT_NOTHING, nullptr},
        {{101, 50}, TRACKER_HIT_NOTHING, nullptr},
        {{70, 81}, TRACKER_HIT_NOTHING, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
        int hit = tracker_hit_test(t, c.p);
        EXPECT_EQ(hit, c.hit);
        // For an upright rectangle normalizing changes nothing; it is called because the cursor
        // lookup expects a hit named by its place on the screen. A miss has no cursor and gives
        // null.
        EXPECT_EQ(tracker_cursor(tracker_normalize_hit(t, hit)), c.cursor);
    }
}

TEST(RectTracker, InvertedRectangleNamesItsOwnCornersAndShowsTheScreenCursor) {
    // Left and right swapped: the handle at the screen's top left is the rectangle's top right.
    const TrackerShape t{{100, 30, 40, 80}, kDefaultStyle, 5};
    // The hit is named after the rectangle's own sides. Its right side is x = 40, so the screen's
    // top-left handle is its top right; normalizing turns that back into the place on the screen,
    // which decides the direction of the cursor.
    EXPECT_EQ(tracker_hit_test(t, POINT{41, 31}), TRACKER_HIT_TOP_RIGHT);
    EXPECT_EQ(tracker_normalize_hit(t, TRACKER_HIT_TOP_RIGHT), TRACKER_HIT_TOP_LEFT);
    EXPECT_EQ(tracker_cursor(tracker_normalize_hit(t, TRACKER_HIT_TOP_RIGHT)), IDC_SIZENWSE);
    EXPECT_EQ(tracker_hit_test(t, POINT{98, 55}), TRACKER_HIT_LEFT);
    // Upside down as well.
    const TrackerShape u{{100, 80, 40, 30}, kDefaultStyle, 5};
    EXPECT_EQ(tracker_hit_test(u, POINT{41, 31}), TRACKER_HIT_BOTTOM_RIGHT);
    EXPECT_EQ(tracker_normalize_hit(u, TRACKER_HIT_BOTTOM_RIGHT), TRACKER_HIT_TOP_LEFT);
}

TEST(RectTracker, TrueRectangleAndHandlesFollowTheStyle) {
    struct Case {
        UINT style;
        RECT true_rect;
        int hit_at_outer_corner; // at (true_rect.left, true_rect.top)
    };
    // The true rectangle grows by one pixel for an outline alone and by the handle size of 7 for
    // outside handles or a hatched border: 40 - 7 = 33 and 100 + 7 = 107. Outline and outside
    // handles together still give 7, not 8. A hatched border has no handles, so its corner moves
    // the rectangle.
    const Case cases[] = {
        {kDefaultStyle, {39, 29, 101, 81}, TRACKER_HIT_MIDDLE},
        {TRACKER_DOTTED_LINE | TRACKER_RESIZE_OUTSIDE, {33, 23, 107, 87}, TRACKER_HIT_TOP_LEFT},
        {TRACKER_SOLID_LINE | TRACKER_RESIZE_OUTSIDE, {33, 23, 107, 87}, TRACKER_HIT_TOP_LEFT},
        {TRACKER_HATCHED_BORDER, {33, 23, 107, 87}, TRACKER_HIT_MIDDLE},
        {TRACKER_HATCH_INSIDE, {40, 30, 100, 80}, TRACKER_HIT_MIDDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const TrackerShape t{{40, 30, 100, 80}, c.style, 7};
        RECT r;
        tracker_true_rect(t, &r);
        EXPECT_EQ(text(r), text(c.true_rect));
        EXPECT_EQ(tracker_hit_test(t, POINT{r.left, r.top}), c.hit_at_outer_corner);
    }
    // Outside handles: the top-left one ends where the rectangle begins.
    const TrackerShape out{{40, 30, 100, 80}, TRACKER_RESIZE_OUTSIDE, 7};
    EXPECT_EQ(tracker_hit_test(out, POINT{39, 29}), TRACKER_HIT_TOP_LEFT);
    EXPECT_EQ(tracker_hit_test(out, POINT{40, 30}), TRACKER_HIT_MIDDLE);
    // Without handles every point of the rectangle moves it.
    const TrackerShape bare{{40, 30, 100, 80}, TRACKER_SOLID_LINE, 7};
    EXPECT_EQ(tracker_hit_test(bare, POINT{40, 30}), TRACKER_HIT_MIDDLE);
}

TEST(RectTracker, DrawsTheOutlineOutsideAndTheHandlesInside) {
    Canvas c(60, 60);
    tracker_draw(TrackerShape{{10, 10, 40, 30}, kDefaultStyle, 4}, c.dc);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // The 30 by 20 rectangle plus one pixel of outline on each side. Each handle is 4 by 4, hence
    // the counts of 16, and the top middle one starts at 10 + (30 - 4) / 2 = 23.
    EXPECT_EQ(text(c.ink_box()), "9,9,41,31");
    EXPECT_EQ(c.at(25, 9), black);          // top outline
    EXPECT_EQ(c.at(40, 20), black);         // right outline
    EXPECT_EQ(c.inked(10, 10, 14, 14), 16); // top-left handle
    EXPECT_EQ(c.inked(36, 26, 40, 30), 16); // bottom-right handle
    EXPECT_EQ(c.inked(23, 10, 27, 14), 16); // top middle handle
    EXPECT_EQ(c.at(25, 20), white);         // inside
    EXPECT_EQ(c.at(15, 12), white);         // between handles
    // A rectangle too low for a handle in the middle of its left and right sides.
    Canvas low(60, 60);
    tracker_draw(TrackerShape{{10, 10, 40, 20}, kDefaultStyle, 4}, low.dc);
    // At a height of 10 the corner handles cover rows 10 to 13 and 16 to 19. The box spans rows 13
    // to 16 and so catches one row of 4 pixels from each; a middle handle would have filled all
    // 16.
    EXPECT_EQ(low.inked(10, 13, 14, 17), 8); // only a row of each corner handle reaches here
    // Hatched inside: some of the inside is inked, not all of it.
    Canvas hatched(60, 60);
    tracker_draw(TrackerShape{{10, 10, 40, 30}, TRACKER_HATCH_INSIDE, 4}, hatched.dc);
    int inside = hatched.inked(10, 10, 40, 30);
    // The inside has 600 pixels, so the bounds accept any sparse hatch without fixing its exact
    // pattern.
    EXPECT_GT(inside, 30);
    EXPECT_LT(inside, 300);
    EXPECT_EQ(hatched.inked(0, 0, 60, 10), 0);
}

TEST_F(BoardTest, DraggingTheInsideMovesTheRectangle) {
    // The drag goes 15 right and 10 up, and all four sides shift by that much: 40 + 15 = 55 and 30
    // - 10 = 20, with the size unchanged.
    ui_drag(board.hwnd, POINT{60, 50}, POINT{75, 40});
    ASSERT_EQ(board.results, std::vector<BOOL>{TRUE});
    EXPECT_EQ(text(board.tracker.rect), "55,20,115,70");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BoardTest, DraggingAHandleResizesAndPastTheOppositeSideNormalises) {
    struct Case {
        POINT from, to;
        BOOL invert;
        const char* rect;
    };
    // The left side moves by 151 - 41 = 110, from 40 to 150, beyond the right side at 100. Without
    // inversion the two are swapped; with it left stays the larger. The 7 pixels of vertical
    // movement count for nothing on a side handle.
    const Case cases[] = {
        {{99, 79}, {119, 99}, FALSE, "40,30,120,100"}, // bottom-right corner
        {{70, 31}, {70, 11}, FALSE, "40,10,100,80"},   // top side: only the top moves
        {{41, 53}, {151, 60}, FALSE, "100,30,150,80"}, // left side past the right: normalised
        {{41, 53}, {151, 60}, TRUE, "150,30,100,80"},  // the same, inverting allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        // Every drag changes the rectangle, so each case starts again from the same one with an
        // empty record.
        board.tracker.rect = RECT{40, 30, 100, 80};
        board.allow_invert = c.invert;
        board.results.clear();
        ui_drag(board.hwnd, c.from, c.to);
        EXPECT_EQ(board.results, std::vector<BOOL>{TRUE});
        EXPECT_EQ(text(board.tracker.rect), c.rect);
    }
}

TEST_F(BoardTest, EscapeOrAClickInPlaceLeavesTheRectangleAndTheScreenAsTheyWere) {
    const std::vector<COLORREF> before = pixels();
    // Esc while dragging: the rectangle stays, the feedback is gone and the capture released.
    ui_when_idle([this] {
        POINT p = screen(90, 90);
        input_mouse_move(p.x, p.y);
    });
    bool feedback_shown = false;
    // Both idle steps are queued before the press and run inside the tracking loop: the first
    // moves the mouse, this one looks for the feedback and then presses Esc. They use locals of
    // the test, so they must have run before it ends.
    ui_when_idle([&] {
        feedback_shown = pixels() != before;
        input_vk(VK_ESCAPE, true);
    });
    POINT down = screen(60, 50);
    input_reset_double_click();
    input_mouse_move(down.x, down.y);
    input_mouse_button(MouseButton::Left, true, down.x, down.y);
    // Dispatches the press and comes back only once Esc has ended the tracking. The button is
    // still down then, and its later release at (90, 90) must not move the rectangle.
    ui_pump();
    input_vk(VK_ESCAPE, false);
    POINT up = screen(90, 90);
    input_mouse_button(MouseButton::Left, false, up.x, up.y);
    ui_pump();
    EXPECT_TRUE(feedback_shown);
    EXPECT_EQ(board.results, std::vector<BOOL>{FALSE});
    EXPECT_EQ(text(board.tracker.rect), "40,30,100,80");
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(pixels(), before);
    // Pressed and released without moving: nothing changed.
    ui_click(board.hwnd, 60, 50);
    EXPECT_EQ(board.results, (std::vector<BOOL>{FALSE, FALSE}));
    EXPECT_EQ(text(board.tracker.rect), "40,30,100,80");
    EXPECT_EQ(pixels(), before);
    // Outside the tracker no tracking starts.
    ui_drag(board.hwnd, POINT{150, 120}, POINT{160, 130});
    // The procedure calls the tracker for a press anywhere in the window, so a miss still adds an
    // entry, and it is FALSE.
    EXPECT_EQ(board.results, (std::vector<BOOL>{FALSE, FALSE, FALSE}));
}

TEST_F(BoardTest, TheCursorShowsTheHandleUnderTheMouse) {
    struct Case {
        POINT p;
        LPCSTR cursor;
    };
    const Case cases[] = {
        {{99, 79}, IDC_SIZENWSE}, {{70, 31}, IDC_SIZENS}, {{60, 50}, IDC_SIZEALL}, {{150, 120}, IDC_ARROW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(text(RECT{c.p.x, c.p.y, 0, 0}));
        ui_move_mouse_to(screen(c.p.x, c.p.y));
        // Handles can be compared because loading a predefined cursor again gives the same handle.
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, c.cursor));
    }
}
