#include "platform/window/images.h"
#include "tests/platform/control_host.h"
#include "tests/support/temp_dir.h"

TEST(Static, ClicksImagesAndPassingThrough) {
    DialogDesktop desk;
    // A 2 x 2 bitmap of 24 bits: blue and green in the bottom row, red and white in the top row.
    std::string bmp = std::string("BM\x46\0\0\0\0\0\0\0\x36\0\0\0", 14) +
                      std::string("\x28\0\0\0\2\0\0\0\2\0\0\0\1\0\x18\0\0\0\0\0\x10\0\0\0", 24) +
                      std::string(16, '\0') + std::string("\xFF\0\0\0\xFF\0\0\0", 8) +
                      std::string("\0\0\xFF\xFF\xFF\xFF\0\0", 8);
    TempDir dir;
    dir.write("pixel.bmp", bmp);
    HMODULE m = desk.resources("bitmap 9 \"pixel.bmp\"\n", dir.path());
    ControlHost host;
    HWND quiet = host.add(WC_STATIC, 1, "Quiet", SS_LEFT, 10, 10, 80, 20);
    HWND loud = host.add(WC_STATIC, 2, "Loud", SS_LEFT | SS_NOTIFY, 10, 40, 80, 20);
    desk.click(quiet);
    desk.click(loud);
    desk.double_click(loud);
    EXPECT_EQ(host.notes, (std::vector<Note>{{2, STN_CLICKED}, {2, STN_CLICKED}, {2, STN_DBLCLK}}));
    // A static that does not notify lets the mouse through to the window below.
    RECT r;
    GetWindowRect(quiet, &r);
    POINT p{r.left + 2, r.top + 2};
    EXPECT_EQ(WindowFromPoint(p), host.hwnd());

    // Image statics load what their text names and take its size.
    HWND icon = host.add(WC_STATIC, 3, "#32515", SS_ICON, 100, 10, 5, 5);
    EXPECT_NE(SendMessage(icon, STM_GETICON, 0, 0), 0);
    GetWindowRect(icon, &r);
    EXPECT_EQ(r.right - r.left, 32);
    HWND pic = CreateWindowEx(0, WC_STATIC, "#9", WS_CHILD | WS_VISIBLE | SS_BITMAP, 150, 10, 50, 50,
                              host.hwnd(), nullptr, m, nullptr);
    HBITMAP hb = reinterpret_cast<HBITMAP>(SendMessage(pic, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(hb, nullptr);
    BITMAP bm{};
    GetObject(hb, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    GetWindowRect(pic, &r);
    EXPECT_EQ(r.right - r.left, 2);
    UpdateWindow(pic);
    HDC dc = GetDC(pic);
    // Bottom-up rows: the top row is the second one of the file.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
    ReleaseDC(pic, dc);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST(ScrollBar, ReportsWhatTheUserDoesAndLeavesTheThumbToItsParent) {
    DialogDesktop desk;
    ControlHost host;
    HWND bar = host.add(WC_SCROLLBAR, 1, "", SBS_VERT | WS_TABSTOP, 10, 10, 16, 200);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
    EXPECT_EQ(SendMessage(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si)),
              90); // kept within range
    SendMessage(bar, SBM_SETPOS, 0, TRUE);
    desk.click(bar, nullptr, 8, 4);   // the up arrow
    desk.click(bar, nullptr, 8, 195); // the down arrow
    desk.click(bar, nullptr, 8, 150); // the shaft below the thumb
    const int v = 1;                  // the host records WM_VSCROLL under 1
    EXPECT_EQ(host.notes, (std::vector<Note>{{v, SB_LINEUP},
                                             {v, SB_ENDSCROLL},
                                             {v, SB_LINEDOWN},
                                             {v, SB_ENDSCROLL},
                                             {v, SB_PAGEDOWN},
                                             {v, SB_ENDSCROLL}}));
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 0);

    // Holding an arrow repeats, first after a pause, then quickly.
    host.notes.clear();
    RECT r;
    GetWindowRect(bar, &r);
    POINT arrow{r.left + 8, r.bottom - 4};
    input_mouse_move(arrow.x, arrow.y);
    input_mouse_button(MouseButton::Left, true, arrow.x, arrow.y);
    ui_pump();
    ui_advance(400 + 50 * 3);
    input_mouse_button(MouseButton::Left, false, arrow.x, arrow.y);
    ui_pump();
    int lines = 0;
    for (const Note& n : host.notes)
        lines += n.code == SB_LINEDOWN;
    EXPECT_EQ(lines, 1 + 4);
    EXPECT_EQ(host.notes.back().code, SB_ENDSCROLL);

    // Dragging the thumb tracks, then reports the final place.
    host.notes.clear();
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    SendMessage(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.nPage, 10u);
    ui_drag(bar, POINT{8, 20}, POINT{8, 120});
    ASSERT_GE(host.notes.size(), 3u);
    EXPECT_EQ(host.notes.front().code, SB_THUMBTRACK);
    EXPECT_EQ(host.notes[host.notes.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(host.notes.back().code, SB_ENDSCROLL);

    // With the focus, keys scroll too.
    host.notes.clear();
    SetFocus(bar);
    desk.key(VK_NEXT);
    desk.key(VK_HOME);
    EXPECT_EQ(host.notes,
              (std::vector<Note>{{v, SB_PAGEDOWN}, {v, SB_ENDSCROLL}, {v, SB_TOP}, {v, SB_ENDSCROLL}}));
}
