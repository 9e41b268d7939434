/*
 * Checks screenshots, the caret, and the choice of display kind and desktop size. build_scene puts
 * two overlapping windows on the current TestDesktop, and scene_proc paints them with text in two
 * fonts, an ellipse and an edge; the screenshot and caret tests share that scene. The last two
 * tests open no desktop: they walk tables of cases, change environment variables and call the
 * chooser again for each case.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "tests/support/temp_dir.h"

namespace {

LRESULT scene_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SetBkMode(dc, TRANSPARENT);
        HFONT dlg = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        // Keeps the font the DC came with. It is selected back before both created fonts are
        // deleted, since a GDI object must not be deleted while selected.
        HGDIOBJ old = SelectObject(dc, dlg);
        RECT r{8, 8, 220, 60};
        // The literal is broken after \xDF because a hex escape runs on through following hex
        // digits and would swallow the "e". Without DT_NOPREFIX, the ampersand underlines the "t"
        // instead of being drawn.
        DrawText(dc,
                 "Gr\xFC\xDF"
                 "e aus K5: the quick brown fox jumps over the lazy dog, &twice.",
                 -1, &r, DT_WORDBREAK);
        HFONT term = CreateFont(12, 10, 0, 0, 0, 0, 0, 0, OEM_CHARSET, 0, 0, 0, 0, "Terminal");
        SelectObject(dc, term);
        // Opaque mode makes the text cells fill with the background colour set next; the
        // transparent mode used above would ignore it.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 0, 128));
        SetTextColor(dc, RGB(255, 255, 0));
        // 13 counts the bytes: four, a space, four, a space and three.
        TextOut(dc, 8, 70, "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \x84\x94\x81", 13);
        SelectObject(dc, old);
        DeleteObject(dlg);
        DeleteObject(term);
        HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
        HGDIOBJ ob = SelectObject(dc, green);
        Ellipse(dc, 150, 70, 200, 110);
        SelectObject(dc, ob);
        DeleteObject(green);
        RECT e{8, 95, 100, 120};
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

HWND build_scene() {
    WNDCLASS wc{};
    wc.lpfnWndProc = scene_proc;
    wc.lpszClassName = "Scene";
    // Window classes take a system colour as its index plus one, so that index 0 is not mistaken
    // for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    RegisterClass(&wc);
    // Covers x 120 to 360 and y 90 to 250. The front window, created later, reaches 270 by 180 and
    // so hides part of it, which brings overlap into the screenshot.
    CreateWindow("Scene", "Behind", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 240, 160, nullptr, nullptr,
                 nullptr, nullptr);
    HWND front = CreateWindow("Scene", "K5 - front", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 10, 10,
                              260, 170, nullptr, nullptr, nullptr, nullptr);
    SetScrollRange(front, SB_VERT, 0, 20, TRUE);
    SetScrollPos(front, SB_VERT, 5, TRUE);
    CreateCaret(front, nullptr, 2, 13);
    SetCaretPos(40, 40);
    // A new caret starts hidden, so it needs this call to appear.
    ShowCaret(front);
    ui_pump();
    return front;
}

} // namespace

TEST(Display, ScreenshotsAreTheSameFromRunToRun) {
    TempDir temp;
    const std::string& dir = temp.path();
    std::string first = dir + "/first.png", second = dir + "/second.png", window = dir + "/window.png";
    // The first run is a process of its own, with fonts loaded afresh.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 1;
        {
            // The inner scope destroys the desktop before _exit, which runs no destructors.
            TestDesktop desk(400, 300);
            build_scene();
            code = ui_screenshot(first.c_str()) ? 0 : 1;
        }
        // Leaves without the exit handlers and stream flushing inherited from the test runner,
        // which belong to the parent.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    {
        // Same size and scene as in the child, as the files are compared byte for byte.
        TestDesktop desk(400, 300);
        HWND front = build_scene();
        ASSERT_TRUE(ui_screenshot(second.c_str()));
        ASSERT_TRUE(ui_screenshot(window.c_str(), front));
    }
    std::string a = read_file(first), b = read_file(second);
    // Keeps two empty or nearly empty files from passing as equal.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
    cairo_surface_t* img = cairo_image_surface_create_from_png(window.c_str());
    // The size given to CreateWindow for the front window, so the picture includes its frame and
    // caption.
    EXPECT_EQ(cairo_image_surface_get_width(img), 260);
    EXPECT_EQ(cairo_image_surface_get_height(img), 170);
    cairo_surface_destroy(img);
    for (const std::string& p : {first, second, window})
        std::remove(p.c_str());
    rmdir(dir.c_str());
}

TEST(Display, TheCaretBlinksOnTheClockAndHidesByCount) {
    TestDesktop desk(400, 300);
    HWND front = build_scene();
    RECT r;
    ASSERT_TRUE(desktop_caret(&r));
    // The caret was placed in client coordinates, while desktop_caret answers in screen
    // coordinates.
    POINT o{40, 40};
    ClientToScreen(front, &o);
    EXPECT_EQ(r.left, o.x);
    EXPECT_EQ(r.bottom - r.top, 13);
    // One blink time turns the caret off and a second turns it on again; the test clock moves only
    // when told, so no real waiting is involved.
    desk.clock().advance(GetCaretBlinkTime());
    EXPECT_FALSE(desktop_caret(&r));
    desk.clock().advance(GetCaretBlinkTime());
    EXPECT_TRUE(desktop_caret(&r));
    HideCaret(front);
    EXPECT_FALSE(desktop_caret(&r));
    ShowCaret(front);
    EXPECT_TRUE(desktop_caret(&r));
    // The caret goes with the window that owns it.
    DestroyWindow(front);
    EXPECT_FALSE(desktop_caret(&r));
}

TEST(Display, TheDisplayIsChosenBySettingOrBySession) {
    struct Case {
        const char* setting;
        const char* x_display;
        DisplayKind want;
    };
    // The first row shows the setting winning over an X display, and the third shows the session
    // deciding when there is no setting. An unknown setting with no session ends up headless.
    const Case cases[] = {
        {"headless", ":0", DisplayKind::Headless}, {"sdl", nullptr, DisplayKind::Sdl},
        {nullptr, ":0", DisplayKind::Sdl},         {nullptr, nullptr, DisplayKind::Headless},
        {"bogus", nullptr, DisplayKind::Headless},
    };
    // Copied into strings because the pointer from getenv may not survive the setenv and unsetenv
    // calls below.
    std::string saved_x = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string saved_wl = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // Otherwise a Wayland session on the machine running the test could sway the rows that expect
    // headless.
    unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        if (c.setting)
            setenv("OSTREL_DISPLAY", c.setting, 1);
        else
            unsetenv("OSTREL_DISPLAY");
        if (c.x_display)
            setenv("DISPLAY", c.x_display, 1);
        else
            unsetenv("DISPLAY");
        EXPECT_EQ(display_choose(), c.want)
            << (c.setting ? c.setting : "-") << " " << (c.x_display ? c.x_display : "-");
    }
    unsetenv("OSTREL_DISPLAY");
    if (!saved_x.empty())
        setenv("DISPLAY", saved_x.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (!saved_wl.empty()) setenv("WAYLAND_DISPLAY", saved_wl.c_str(), 1);
}

TEST(Display, TheDesktopSizeComesFromTheSetting) {
    struct Case {
        const char* setting;
        int w, h;
    };
    // "wide" is not a size, and "10x10" is well formed but too small; both fall back to 1024 by
    // 768, as does a missing setting.
    const Case cases[] = {
        {nullptr, 1024, 768}, {"800x600", 800, 600}, {"wide", 1024, 768}, {"10x10", 1024, 768}};
    for (const Case& c : cases) {
        if (c.setting)
            setenv("OSTREL_DESKTOP_SIZE", c.setting, 1);
        else
            unsetenv("OSTREL_DESKTOP_SIZE");
        int w = 0, h = 0;
        desktop_default_size(&w, &h);
        EXPECT_EQ(w, c.w) << (c.setting ? c.setting : "-");
        EXPECT_EQ(h, c.h) << (c.setting ? c.setting : "-");
    }
    unsetenv("OSTREL_DESKTOP_SIZE");
}
