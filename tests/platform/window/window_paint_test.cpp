/*
 * Checks how invalid areas become WM_PAINT messages and which pixels drawing may reach. Windows of
 * the class "Painter" fill themselves with the colour kept in their user data and append their
 * name and update rectangle to the shared g_painted. A test creates windows, pumps once so that
 * the paints caused by creation are done, then invalidates, moves or draws, and looks at the
 * record or at screen pixels. Since g_painted outlives a test, a test that reads it has to clear
 * it first.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

using V = std::vector<std::string>;

namespace {

// Paints the client area in the window's colour (its user data) and records the painted rectangles.
std::vector<std::pair<std::string, RECT>> g_painted;

// BeginPaint validates the update area, which is why the window does not ask for WM_PAINT again.
// The fill names the whole client rectangle, but the context is clipped to the update area, so the
// recorded rcPaint, not the fill, tells what was invalid.
LRESULT painter_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        char name[32];
        GetWindowText(h, name, sizeof name);
        g_painted.emplace_back(name, ps.rcPaint);
        HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(h, GWLP_USERDATA)));
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

// The class is registered by the first call only, when GetClassInfo does not find it yet. The
// colour is stored after CreateWindow has returned, so a paint handled during creation would still
// read zero, which is black; the tests pump after this call.
HWND make(const char* name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF color) {
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "Painter", &wc)) {
        wc.lpfnWndProc = painter_proc;
        wc.lpszClassName = "Painter";
        RegisterClass(&wc);
    }
    HWND hwnd = CreateWindow("Painter", name, style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(color));
    return hwnd;
}

// Empties the record as it reads it, so a second call reports only what was painted in between.
std::vector<std::string> painted_names() {
    std::vector<std::string> out;
    for (auto& p : g_painted)
        out.push_back(p.first);
    g_painted.clear();
    return out;
}

// A context for the null window covers the whole screen, so x and y are screen coordinates: client
// point (15, 15) of a popup at (200, 0) is read at (215, 15).
COLORREF screen_pixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);

} // namespace

TEST(WindowPaint, InvalidationsCoalesceIntoOnePaintOfTheirUnion) {
    TestDesktop desk;
    HWND h = make("H", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, kRed);
    ui_pump();
    g_painted.clear();
    RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
    InvalidateRect(h, &a, TRUE);
    InvalidateRect(h, &b, FALSE);
    RECT u;
    // FALSE asks without erasing, and the query leaves the area invalid, so the pump below still
    // has something to paint.
    EXPECT_TRUE(GetUpdateRect(h, &u, FALSE));
    ui_pump();
    ASSERT_EQ(g_painted.size(), 1u);
    // The smallest rectangle around both: left and top come from a (10, 10), right and bottom from
    // b (60, 70).
    RECT want{10, 10, 60, 70};
    EXPECT_TRUE(EqualRect(&g_painted[0].second, &want));
    EXPECT_FALSE(GetUpdateRect(h, &u, FALSE));
    // A validated area is not painted.
    InvalidateRect(h, nullptr, TRUE);
    ValidateRect(h, nullptr);
    g_painted.clear();
    ui_pump();
    EXPECT_TRUE(g_painted.empty());
}

TEST(WindowPaint, WindowsArePaintedTopFirstAndParentsBeforeTheirChildren) {
    TestDesktop desk;
    // U is created last and overlaps T from (200, 100), so it lies on top and is expected first.
    HWND t = make("T", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, kRed);
    make("C1", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, t, kGreen);
    make("C2", WS_CHILD | WS_VISIBLE, 100, 10, 50, 50, t, kBlue);
    make("U", WS_POPUP | WS_VISIBLE, 200, 100, 200, 200, nullptr, kBlue);
    ui_pump();
    g_painted.clear();
    // A null window invalidates every window on the screen.
    InvalidateRect(nullptr, nullptr, TRUE);
    ui_pump();
    EXPECT_EQ(painted_names(), (V{"U", "T", "C1", "C2"}));
}

TEST(WindowPaint, UpdateWindowPaintsAtOnceWithoutTheQueue) {
    TestDesktop desk;
    HWND t = make("T", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    HWND c = make("C", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, t, kGreen);
    ui_pump();
    g_painted.clear();
    InvalidateRect(t, nullptr, TRUE); // a parent without WS_CLIPCHILDREN takes its children along
    UpdateWindow(t);
    EXPECT_EQ(painted_names(), (V{"T", "C"}));
    // A count of zero shows that UpdateWindow left no paint message behind.
    EXPECT_EQ(ui_pump(), 0);
    // The point lies in both windows, as the child covers 10 to 29 each way; green means that the
    // child was painted after its parent.
    EXPECT_EQ(screen_pixel(15, 15), kGreen);
    (void)c;
}

TEST(WindowPaint, AChildDrawnBeforeItsParentErasesIsDrawnAgainAfterIt) {
    // The parent erases in its class's white and draws nothing more; without WS_CLIPCHILDREN its erasing
    // covers its child, which was drawn early by UpdateWindow of its own.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WhiteBack";
    // A system colour serves as a class brush when given as its index plus one, which keeps zero
    // free to mean no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    RegisterClass(&wc);
    TestDesktop desk;
    HWND parent = CreateWindow("WhiteBack", "P", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    HWND child = make("C", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, kGreen);
    ui_pump();
    InvalidateRect(parent, nullptr, TRUE);
    // Paints the child alone; the parent stays invalid until the pump, and its erasing then runs
    // over the green.
    UpdateWindow(child);
    EXPECT_EQ(screen_pixel(15, 15), kGreen);
    ui_pump();
    // This point is outside the child, so it proves that the parent did erase; without it, the
    // green below could just be left over from the early paint.
    EXPECT_EQ(screen_pixel(5, 5), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(screen_pixel(15, 15), kGreen);
}

TEST(WindowPaint, DrawingStaysInsideTheVisiblePartOfAWindow) {
    TestDesktop desk;
    HWND back = make("back", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, kRed);
    HWND front = make("front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, kBlue);
    ui_pump();
    // Drawing through the covered window's own context does not reach the window above it.
    HDC dc = GetDC(back);
    RECT all{0, 0, 200, 200};
    HBRUSH g = CreateSolidBrush(kGreen);
    FillRect(dc, &all, g);
    DeleteObject(g);
    ReleaseDC(back, dc);
    EXPECT_EQ(screen_pixel(50, 50), kGreen);
    EXPECT_EQ(screen_pixel(150, 150), kBlue);
    // Moving the front window away shows the covered part again, and only that part is painted.
    g_painted.clear();
    MoveWindow(front, 300, 100, 200, 200, TRUE);
    ui_pump();
    // The front window may be in the record too, hence the search by name; the flag keeps the test
    // from passing when "back" was not painted at all.
    bool found = false;
    for (auto& [name, r] : g_painted)
        if (name == "back") {
            found = true;
            RECT want{100, 100, 200, 200};
            EXPECT_TRUE(EqualRect(&r, &want));
        }
    EXPECT_TRUE(found);
    // Red is the window's own colour from WM_PAINT, in place of the blue of the window that lay
    // here.
    EXPECT_EQ(screen_pixel(150, 150), kRed);
    EXPECT_EQ(screen_pixel(350, 150), kBlue);
    // The uncovered desktop shows its own colour again.
    DestroyWindow(front);
    ui_pump();
    EXPECT_EQ(screen_pixel(350, 150), GetSysColor(COLOR_DESKTOP));
}

TEST(WindowPaint, ClipChildrenKeepsAParentsDrawingOffItsChildren) {
    TestDesktop desk;
    HWND plain = make("plain", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, kRed);
    make("pc", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, plain, kGreen);
    HWND clipping =
        make("clipping", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 200, 0, 100, 100, nullptr, kRed);
    make("cc", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, clipping, kGreen);
    ui_pump();
    // This drawing happens outside WM_PAINT and invalidates nothing, so no later repaint restores
    // a child that was drawn over.
    for (HWND h : {plain, clipping}) {
        HDC dc = GetDC(h);
        RECT all{0, 0, 100, 100};
        HBRUSH b = CreateSolidBrush(kBlue);
        FillRect(dc, &all, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
    }
    EXPECT_EQ(screen_pixel(15, 15), kBlue);
    EXPECT_EQ(screen_pixel(215, 15), kGreen);
}
