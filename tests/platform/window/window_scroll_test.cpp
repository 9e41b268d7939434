#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"

namespace {

// Paints row y of the client area in the colour RGB(y, 0, 255 - y), so that every row shows where it came
// from.
int g_paints = 0;

LRESULT rows_painter_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        for (int y = 0; y < r.bottom; ++y) {
            HBRUSH b = CreateSolidBrush(RGB(y, 0, 255 - y));
            RECT row{0, y, r.right, y + 1};
            FillRect(dc, &row, b);
            DeleteObject(b);
        }
        ++g_paints;
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

HWND make_rows(int x, int y, int w, int h) {
    WNDCLASS wc{};
    if (!GetClassInfo(nullptr, "Rows", &wc)) {
        wc.lpfnWndProc = rows_painter_proc;
        wc.lpszClassName = "Rows";
        RegisterClass(&wc);
    }
    return CreateWindow("Rows", "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

COLORREF client_pixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
}

} // namespace

TEST(WindowScroll, ScrollWindowExMovesThePixelsAndInvalidatesTheUncoveredStrip) {
    TestDesktop desk;
    HWND h = make_rows(10, 10, 100, 120);
    ui_pump();
    ASSERT_EQ(client_pixel(h, 5, 30), RGB(30, 0, 225));
    // Up by 20 rows: row 30 now shows what row 50 showed; the bottom 20 rows are uncovered.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT upd;
    EXPECT_EQ(ScrollWindowEx(h, 0, -20, nullptr, nullptr, rgn, &upd, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(client_pixel(h, 5, 30), RGB(50, 0, 205));
    EXPECT_EQ(client_pixel(h, 5, 99), RGB(119, 0, 136));
    RECT want{0, 100, 100, 120};
    EXPECT_TRUE(EqualRect(&upd, &want));
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, &want));
    RECT pending;
    ASSERT_TRUE(GetUpdateRect(h, &pending, FALSE));
    EXPECT_TRUE(EqualRect(&pending, &want));
    // Painting the strip puts the window's own picture back there.
    g_paints = 0;
    ui_pump();
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(client_pixel(h, 5, 110), RGB(110, 0, 145));

    // Only a part, sideways, without invalidating: the uncovered strip is reported and left alone.
    RECT part{20, 0, 60, 50};
    EXPECT_EQ(ScrollWindowEx(h, 10, 0, &part, &part, nullptr, &upd, 0), SIMPLEREGION);
    RECT strip{20, 0, 30, 50};
    EXPECT_TRUE(EqualRect(&upd, &strip));
    EXPECT_FALSE(GetUpdateRect(h, &pending, FALSE));
    // A move with nothing to move uncovers nothing.
    EXPECT_EQ(ScrollWindowEx(h, 0, 0, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE), NULLREGION);
    DeleteObject(rgn);
    DestroyWindow(h);
}

TEST(WindowScroll, PixelsFromACoveredPartAreNotMovedButRepainted) {
    TestDesktop desk;
    HWND h = make_rows(10, 10, 100, 120);
    // Another window covers the window's rows 60 to 79.
    HWND cover = make_rows(0, 70, 200, 20);
    ui_pump();
    RECT upd;
    ScrollWindowEx(h, 0, -30, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
    // Rows 30 to 49 would have come from under the cover: they are to be painted, as is the bottom strip.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(h, rgn, FALSE);
    EXPECT_TRUE(PtInRegion(rgn, 5, 40));
    EXPECT_TRUE(PtInRegion(rgn, 5, 100));
    EXPECT_FALSE(PtInRegion(rgn, 5, 10));
    DeleteObject(rgn);
    DestroyWindow(cover);
    DestroyWindow(h);
}

TEST(Cursors, EveryStockCursorHasItsOwnPicture) {
    const int ids[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                       32644, 32645, 32646, 32648, 32649, 32650, 32651};
    std::set<std::vector<uint32_t>> seen;
    for (int id : ids) {
        SCOPED_TRACE(id);
        HCURSOR c = LoadCursor(nullptr, MAKEINTRESOURCE(id));
        std::vector<uint32_t> argb;
        POINT hot{-1, -1};
        ASSERT_TRUE(cursor_image(c, &argb, &hot));
        ASSERT_EQ(argb.size(), 32u * 32u);
        EXPECT_GE(hot.x, 0);
        EXPECT_LT(hot.y, 32);
        // Drawn in black and white over a see-through background.
        int black = 0, clear = 0;
        for (uint32_t p : argb)
            black += p == 0xFF000000u, clear += (p >> 24) == 0;
        EXPECT_GT(black, 0);
        EXPECT_GT(clear, 32 * 32 / 2);
        EXPECT_TRUE(seen.insert(argb).second) << "the same picture as another cursor";
    }
    EXPECT_FALSE(cursor_image(nullptr, nullptr, nullptr));
}
