#include "platform/controls/progress_bar.h"
#include "tests/platform/control_host.h"

namespace {

// The paints a bar was given, counted beside its own procedure.
WNDPROC g_bar_proc = nullptr;
int g_paints = 0;

LRESULT counting_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) ++g_paints;
    return CallWindowProc(g_bar_proc, h, msg, wp, lp);
}

COLORREF pixel_of(HWND bar, int x) {
    HDC dc = GetDC(bar);
    const COLORREF c = GetPixel(dc, x, 5);
    ReleaseDC(bar, dc);
    return c;
}

// A smooth bar over a range of 100 for each pixel it has inside its frame. Each move is drawn before the call
// returns, without a message being pumped, when it changes the bar; a move within one pixel draws nothing,
// unless the bar was waiting to be drawn anyway.
TEST(ProgressBar, AMoveIsDrawnAtOnceWhenItChangesTheBar) {
    DialogDesktop desk;
    ControlHost host;
    HWND bar = host.add(PROGRESS_CLASS, 1, "", PBS_SMOOTH, 10, 10, 102, 12);
    SendMessage(bar, PBM_SETBARCOLOR, 0, LPARAM(RGB(0, 0, 255)));
    SendMessage(bar, PBM_SETBKCOLOR, 0, LPARAM(RGB(255, 255, 255)));
    RECT client;
    GetClientRect(bar, &client);
    ASSERT_GT(client.right - 2, 50);
    SendMessage(bar, PBM_SETRANGE32, 0, LPARAM(100 * (client.right - 2)));
    UpdateWindow(bar);
    g_bar_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counting_proc)));
    const COLORREF blue = RGB(0, 0, 255), white = RGB(255, 255, 255);

    struct Move {
        int pos;
        bool invalidated; // the bar was waiting to be drawn before the move
        int paints;       // paints the move gave
        COLORREF at10, at11, at40;
    };
    const Move moves[] = {
        {1000, false, 1, blue, white, white}, // ten pixels
        {1050, false, 0, blue, white, white}, // half a pixel more: the same bar
        {1099, false, 0, blue, white, white}, // still the tenth pixel
        {1100, false, 1, blue, blue, white},  // the eleventh
        {1120, true, 1, blue, blue, white},   // within the pixel, but waited for
        {4100, false, 1, blue, blue, blue},   // a long way
        {4100, false, 0, blue, blue, blue},   // no move
        {0, false, 1, white, white, white},   // back to nothing
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.pos);
        if (m.invalidated) InvalidateRect(bar, nullptr, FALSE);
        g_paints = 0;
        SendMessage(bar, PBM_SETPOS, WPARAM(m.pos), 0);
        EXPECT_EQ(g_paints, m.paints);
        EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), m.pos);
        EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE));
        // Inside the frame the bar's first pixel is at 1.
        EXPECT_EQ(pixel_of(bar, 10), m.at10);
        EXPECT_EQ(pixel_of(bar, 11), m.at11);
        EXPECT_EQ(pixel_of(bar, 41), m.at40);
    }
    SetWindowLongPtr(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_bar_proc));
}

} // namespace
