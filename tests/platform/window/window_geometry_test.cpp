/*
 * Checks window layout: the space that frames, captions, menus and scroll bars take from the
 * client area, the mapping between coordinate systems, lookup by point or by title, maximising,
 * and stacking order. The expected numbers rest on fixed metrics that recur from test to test,
 * such as a 19 pixel caption, a 4 pixel sizing frame and 16 pixel scroll bars, so changing one
 * metric breaks several tests. Windows come mostly from MessageLog, whose "Logged" class is also
 * used directly where a test needs extended styles or a menu.
 */
#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/menu.h"
#include "tests/platform/window_log.h"

namespace {

// Returns four distances, not a rectangle: how far the client area lies inside the window on the
// left, top, right and bottom. The client rectangle starts at 0,0, so its right and bottom are a
// width and a height. For a 200x150 window at 10,10 with a 1 pixel border, the client origin is
// 11,11 and its width 198, giving 11 - 10 = 1 on the left and 210 - (11 + 198) = 1 on the right.
RECT client_in_window(HWND h) {
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    return RECT{o.x - w.left, o.y - w.top, w.right - (o.x + c.right), w.bottom - (o.y + c.bottom)};
}

} // namespace

TEST(WindowGeometry, NonClientMetricsLeaveTheClientRectangle) {
    TestDesktop desk;
    MessageLog log({});
    HWND parent = log.create("parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400);
    struct Case {
        const char* what;
        DWORD style, ex;
        bool menu;
        RECT insets; // left, top, right, bottom
    };
    // The insets add up from parts: a dialog frame of 3 plus a caption of 19 gives 22, a sizing
    // frame of 4 plus 19 gives 23, and a menu bar adds another 19 for 42. A tool window's caption
    // is 16, hence 3 + 16 = 19. A client edge adds 2 to the border's 1.
    const Case cases[] = {
        {"plain popup", WS_POPUP, 0, false, {0, 0, 0, 0}},
        {"border", WS_POPUP | WS_BORDER, 0, false, {1, 1, 1, 1}},
        {"dialog frame and caption", WS_POPUP | WS_CAPTION, 0, false, {3, 22, 3, 3}},
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, {4, 23, 4, 4}},
        {"overlapped window with a menu bar", WS_OVERLAPPEDWINDOW, 0, true, {4, 42, 4, 4}},
        {"modal dialog frame", WS_POPUP | WS_DLGFRAME, WS_EX_DLGMODALFRAME, false, {3, 3, 3, 3}},
        {"client edge", WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE, false, {3, 3, 3, 3}},
        {"static edge", WS_CHILD, WS_EX_STATICEDGE, false, {1, 1, 1, 1}},
        {"scroll bars", WS_CHILD | WS_VSCROLL | WS_HSCROLL, 0, false, {0, 0, 16, 16}},
        {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, false, {3, 19, 3, 3}},
    };
    for (const Case& c : cases) {
        // A WS_CHILD window cannot be created without a parent; the popup and overlapped cases get
        // no owner.
        HWND owner = (c.style & WS_CHILD) ? parent : nullptr;
        HWND h = CreateWindowEx(c.ex, "Logged", c.what, c.style | WS_VISIBLE, 10, 10, 200, 150, owner,
                                c.menu ? CreateMenu() : nullptr, nullptr, nullptr);
        ASSERT_TRUE(h) << c.what;
        RECT in = client_in_window(h);
        EXPECT_TRUE(EqualRect(&in, &c.insets))
            << c.what << ": " << in.left << "," << in.top << "," << in.right << "," << in.bottom;
        // AdjustWindowRectEx leaves scroll bars out of its sum, so the scroll bar case would not
        // match its insets here.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT r{0, 0, 100, 50};
            AdjustWindowRectEx(&r, c.style, c.menu, c.ex);
            // The client rectangle starts at 0,0 and grows outwards, so the left and top insets
            // come back negative: with the menu bar, top is -42 and bottom 50 + 4 = 54.
            EXPECT_EQ(r.left, -c.insets.left) << c.what;
            EXPECT_EQ(r.top, -c.insets.top) << c.what;
            EXPECT_EQ(r.bottom, 50 + c.insets.bottom) << c.what;
        }
        DestroyWindow(h);
    }
}

TEST(WindowGeometry, PointsMapBetweenScreenAndClientCoordinates) {
    TestDesktop desk;
    MessageLog log({});
    HWND top = log.create("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 400, 300);
    HWND child = log.create("child", WS_CHILD | WS_BORDER | WS_VISIBLE, 20, 30, 100, 100, top, 1);
    HWND inner = log.create("inner", WS_CHILD | WS_VISIBLE, 5, 6, 20, 20, child, 2);
    POINT p{0, 0};
    ClientToScreen(inner, &p);
    // 100 + 4 (frame) + 20 + 1 (border) + 5; 50 + 23 + 30 + 1 + 6.
    EXPECT_EQ(p.x, 130);
    EXPECT_EQ(p.y, 110);
    // The client origin of top is 100 + 4, 50 + 23 = 104,73, so 130,110 becomes 26,37.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 26);
    EXPECT_EQ(p.y, 37);
    POINT pts[2] = {{1, 2}, {3, 4}};
    // Mapping from inner to top adds the same offset of 26,37 to both points: x 1 + 26 = 27 and y
    // 4 + 37 = 41.
    MapWindowPoints(inner, top, pts, 2);
    EXPECT_EQ(pts[0].x, 27);
    EXPECT_EQ(pts[1].y, 41);
    RECT wr;
    GetWindowRect(child, &wr);
    // The window rectangle includes the child's own border, so only the parent's client origin
    // counts: 104 + 20 = 124 and 73 + 30 = 103.
    EXPECT_EQ(wr.left, 124);
    EXPECT_EQ(wr.top, 103);
}

TEST(WindowGeometry, ChildWindowFromPointSeesAllChildrenAndWindowFromPointSkipsDisabledOnes) {
    TestDesktop desk;
    MessageLog log({});
    // A frameless popup at 0,0 has equal client and screen coordinates, which lets one point serve
    // both the client-based and the screen-based lookups below.
    HWND top = log.create("top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND enabled = log.create("enabled", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 1);
    HWND disabled = log.create("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, 100, 10, 50, 50, top, 2);
    HWND hidden = log.create("hidden", WS_CHILD, 200, 10, 50, 50, top, 3);
    struct Case {
        POINT pt;
        HWND child_from_point, skipping, window_from_point;
    };
    // Over the disabled or hidden child the plain lookup still returns that child, while the two
    // others fall through to top. A point in no child gives top itself.
    const Case cases[] = {
        {{20, 20}, enabled, enabled, enabled},
        {{110, 20}, disabled, top, top},
        {{210, 20}, hidden, top, top},
        {{20, 150}, top, top, top},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChildWindowFromPoint(top, c.pt), c.child_from_point) << c.pt.x;
        EXPECT_EQ(ChildWindowFromPointEx(top, c.pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED), c.skipping)
            << c.pt.x;
        EXPECT_EQ(WindowFromPoint(c.pt), c.window_from_point) << c.pt.x;
    }
    // x = 400 lies outside the 300 wide parent: the child lookup then has no answer, whereas the
    // screen lookup still finds the desktop window.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{400, 20}), nullptr);
    EXPECT_EQ(WindowFromPoint(POINT{400, 20}), GetDesktopWindow());
}

TEST(WindowGeometry, FindWindowLooksAtTopLevelWindowsByClassAndTitle) {
    TestDesktop desk;
    MessageLog log({});
    HWND a = log.create("Alpha", WS_POPUP, 0, 0, 10, 10);
    HWND b = log.create("Beta", WS_POPUP, 0, 0, 10, 10);
    // Shares its title with the top-level window a, so a search that wrongly went down into
    // children could return it.
    HWND kid = log.create("Alpha", WS_CHILD, 0, 0, 5, 5, b, 42);
    EXPECT_EQ(FindWindow("Logged", "Beta"), b);
    EXPECT_EQ(FindWindow("logged", "Alpha"), a); // class names ignore case; the child is not top-level
    EXPECT_EQ(FindWindow(nullptr, "Beta"), b);
    EXPECT_EQ(FindWindow("Logged", "Gamma"), nullptr);
    EXPECT_EQ(FindWindowEx(b, nullptr, nullptr, "Alpha"), kid);
    EXPECT_EQ(GetDlgItem(b, 42), kid);
    EXPECT_EQ(GetDlgCtrlID(kid), 42);
    // ui_find_window does look into children, and goes by stacking order: if b is on top, its
    // child is met before a. The expected value is therefore worked out from the actual order.
    EXPECT_EQ(ui_find_window("Logged", "Alpha"), b == GetTopWindow(nullptr) ? kid : a);
}

TEST(WindowGeometry, AnEmptyScrollRangeHidesTheBarAndGivesTheSpaceToTheClientArea) {
    TestDesktop desk;
    MessageLog log({WM_SIZE});
    HWND h = log.create("H", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 100);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 184);
    log.clear();
    SetScrollRange(h, SB_VERT, 0, 0, TRUE);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 200);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    // Losing the bar widens the client area from 184 to 200, and the window is told so with a
    // WM_SIZE.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"H:WM_SIZE"}));
    SetScrollRange(h, SB_VERT, 0, 10, TRUE);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 184);
    // Positions stay inside the range, less the page.
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 4, 0, 0};
    // SIF_PAGE limits the call to the page size of 4, and the range stays 0 to 10. The highest
    // position becomes 10 - (4 - 1) = 7, so the 50 asked for below ends up as 7.
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    SetScrollPos(h, SB_VERT, 50, TRUE);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 7);
    // SetScrollPos returns the previous position, 7, while the new one is raised from -3 to the
    // minimum 0.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, -3, TRUE), 7);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
    // A page that covers the whole range makes the bar unnecessary.
    si.nPage = 11;
    // The range 0 to 10 holds 11 positions, so a page of 11 leaves nothing to scroll.
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
}

TEST(WindowGeometry, MaximisingFillsTheDesktopAndRestoringPutsTheWindowBack) {
    TestDesktop desk(640, 480);
    MessageLog log({});
    HWND h = log.create("H", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300, 200);
    static WPARAM last_kind;
    // The static outlives a test run, so it starts from a value that is neither of the two size
    // kinds expected below.
    last_kind = 99;
    log.on(h, WM_SIZE, [](HWND hw, WPARAM wp, LPARAM lp) -> LRESULT {
        last_kind = wp;
        return DefWindowProc(hw, WM_SIZE, wp, lp);
    });
    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(last_kind, SIZE_MAXIMIZED);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 640);
    // Only the caption's 19 pixels come off the height and nothing off the width: the sizing frame
    // takes no desktop space while maximised.
    EXPECT_EQ(c.bottom, 480 - 19);
    POINT o{0, 0};
    ClientToScreen(h, &o);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 19);
    // A maximised window follows a change of the desktop size, yet must keep its normal position
    // for the restore below.
    desktop_resize(800, 600);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 800);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(h));
    EXPECT_EQ(last_kind, SIZE_RESTORED);
    RECT w;
    GetWindowRect(h, &w);
    EXPECT_EQ(w.left, 30);
    EXPECT_EQ(w.right, 330);
    WINDOWPLACEMENT wp{};
    ShowWindow(h, SW_MAXIMIZE);
    GetWindowPlacement(h, &wp);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    // While maximised, the placement still reports the normal rectangle, with its top at 40, not
    // the one currently on screen.
    EXPECT_EQ(wp.rcNormalPosition.top, 40);
}

TEST(WindowGeometry, StackingKeepsOwnedWindowsAboveTheirOwnerAndNewChildrenAtTheBottom) {
    TestDesktop desk;
    MessageLog log({});
    HWND owner = log.create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    HWND owned = log.create("owned", WS_POPUP | WS_BORDER | WS_VISIBLE, 50, 50, 100, 100, owner);
    HWND other = log.create("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 200);
    EXPECT_EQ(GetTopWindow(nullptr), other);
    // Activating the owner raises its whole group over other, with the owned popup staying in
    // front: owned, owner, other.
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopWindow(nullptr), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    HWND c1 = log.create("c1", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, 1);
    HWND c2 = log.create("c2", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, 2);
    // GW_CHILD gives the topmost child. The first one created keeps that place because later
    // siblings go in beneath it.
    EXPECT_EQ(GetWindow(owner, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; just the order
    // changes.
    SetWindowPos(c2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), c2);
}
