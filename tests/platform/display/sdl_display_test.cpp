#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/driver.h"
#include "tests/platform/window_log.h"

namespace {

// Takes messages until one of `msg` arrives (dispatching the rest); false if it does not come within the
// bound.
bool wait_for(UINT msg, MSG* out) {
    for (int i = 0; i < 200; ++i) {
        if (!GetMessage(out, nullptr, 0, 0)) return false;
        if (out->message == msg) return true;
        TranslateMessage(out);
        DispatchMessage(out);
    }
    return false;
}

} // namespace

TEST(SdlDisplay, ShowsTheDesktopAndTurnsSdlEventsIntoInput) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    VirtualClock clock;
    ScopedClock use(clock);
    install_platform_services();
    ASSERT_EQ(display_open(DisplayKind::Sdl, 320, 240), DisplayKind::Sdl);
    {
        MessageLog log({});
        HWND h = log.create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 150);
        ui_pump();
        // The desktop image reaches the SDL window.
        SDL_Window* win = SDL_GetWindowFromID(1);
        ASSERT_NE(win, nullptr);
        SDL_Surface* surf = SDL_GetWindowSurface(win);
        ASSERT_NE(surf, nullptr);
        Uint32 px = static_cast<Uint32*>(surf->pixels)[5 * (surf->pitch / 4) + 300];
        Uint8 r, g, b;
        SDL_GetRGB(px, surf->format, &r, &g, &b);
        COLORREF desktop = GetSysColor(COLOR_DESKTOP);
        EXPECT_EQ(RGB(r, g, b), desktop);

        // A mouse press over the window's client area.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = 100;
        e.button.y = 100;
        e.button.windowID = SDL_GetWindowID(win);
        SDL_PushEvent(&e);
        MSG m;
        ASSERT_TRUE(wait_for(WM_LBUTTONDOWN, &m));
        EXPECT_EQ(m.hwnd, h);
        POINT p{100, 100};
        ScreenToClient(h, &p);
        EXPECT_EQ(GET_X_LPARAM(m.lParam), p.x);

        // A typed letter: its key and its text become one key-down and one character.
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.scancode = SDL_SCANCODE_A;
        k.key.keysym.sym = SDLK_a;
        k.key.windowID = e.button.windowID;
        SDL_PushEvent(&k);
        SDL_Event t{};
        t.type = SDL_TEXTINPUT;
        t.text.windowID = e.button.windowID;
        std::strcpy(t.text.text, "\xC3\xA4"); // a-umlaut from the system's keyboard layout
        SDL_PushEvent(&t);
        ASSERT_TRUE(wait_for(WM_KEYDOWN, &m));
        EXPECT_EQ(m.wParam, static_cast<WPARAM>('A'));
        TranslateMessage(&m);
        ASSERT_TRUE(wait_for(WM_CHAR, &m));
        EXPECT_EQ(m.wParam, 0xE4u);
        EXPECT_FALSE(PeekMessage(&m, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));

        // Resizing the SDL window resizes the desktop; a maximised window follows.
        ShowWindow(h, SW_MAXIMIZE);
        SDL_SetWindowSize(win, 400, 300);
        for (int i = 0; i < 200 && GetSystemMetrics(SM_CXSCREEN) != 400 && GetMessage(&m, nullptr, 0, 0); ++i)
            DispatchMessage(&m);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 400);
        RECT c;
        GetClientRect(h, &c);
        EXPECT_EQ(c.right, 400);

        // Closing the SDL window asks the main window to close.
        SDL_Event q{};
        q.type = SDL_QUIT;
        SDL_PushEvent(&q);
        ASSERT_TRUE(wait_for(WM_SYSCOMMAND, &m));
        DispatchMessage(&m);
        EXPECT_FALSE(IsWindow(h));
        EXPECT_TRUE(ui_screenshot("/dev/null"));
    }
    display_close();
    unsetenv("SDL_VIDEODRIVER");
}

TEST(SdlDisplay, WithoutAGraphicalSessionItSaysSoAndRunsHeadless) {
    // The environment as a text console leaves it; restored afterwards.
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names) {
        if (const char* v = std::getenv(n)) saved.push_back({n, v});
        unsetenv(n);
    }
    testing::internal::CaptureStderr();
    install_platform_services();
    DisplayKind kind = display_open(DisplayKind::Sdl, 320, 240);
    std::string said = testing::internal::GetCapturedStderr();
    display_close();
    for (auto& [n, v] : saved)
        setenv(n.c_str(), v.c_str(), 1);
    EXPECT_EQ(kind, DisplayKind::Headless);
    EXPECT_NE(said.find("no X11 or Wayland display"), std::string::npos) << said;
    EXPECT_NE(said.find("using headless"), std::string::npos) << said;
}
