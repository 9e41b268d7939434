// The sdl display on a real X server: Xvfb on a free display number, with clicks and typing sent as real X
// events by xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/base/sanitizers.h"
#ifdef OSTREL_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/devices/sound_output.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"
#include "platform/testing/driver.h"
#include "platform/window/desktop.h"
#include "platform/window/menu.h"
#include "tests/platform/window_log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/support/xvfb.h"

namespace {

// Runs the message loop until `done` holds, for at most a minute of real time (it returns as soon as `done`
// holds; the bound is wide for a loaded machine, where the X server answers late): the events come from
// another process through the X server.
bool pump_until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        ui_pump();
        if (done()) return true;
        desktop_port()->wait(20);
    }
    ui_pump();
    return done();
}

// The sdl display opened on an X server of the test's own, with the environment put back when done.
class SdlOnXvfb {
public:
    // `prepare` sets the X server up (its keyboard, say) before the display opens on it.
    explicit SdlOnXvfb(const std::function<void(const std::string& display)>& prepare = {}) {
        if (x_.Name().empty()) return;
        if (prepare) prepare(x_.Name());
        for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            if (const char* v = std::getenv(n)) saved_.push_back({n, v});
            unsetenv(n);
        }
        setenv("DISPLAY", x_.Name().c_str(), 1);
        // SDL's X11 start opens a system-bus connection whose buffers the bus library keeps until the
        // process ends.
#ifdef OSTREL_ADDRESS_SANITIZER
        __lsan_disable();
#endif
        install_platform_services();
        kind_ = display_open(DisplayKind::Sdl, 400, 300);
#ifdef OSTREL_ADDRESS_SANITIZER
        __lsan_enable();
#endif
    }
    ~SdlOnXvfb() {
        if (kind_ == DisplayKind::Sdl) display_close();
        if (x_.Name().empty()) return;
        unsetenv("DISPLAY");
        for (auto& [n, v] : saved_)
            setenv(n.c_str(), v.c_str(), 1);
    }
    bool Started() const {
        return !x_.Name().empty();
    }
    DisplayKind Kind() const {
        return kind_;
    }
    // Where the desktop's SDL window lies on the X screen.
    POINT WindowOrigin() const {
        POINT p{0, 0};
        SDL_GetWindowPosition(SDL_GetWindowFromID(1), reinterpret_cast<int*>(&p.x),
                              reinterpret_cast<int*>(&p.y));
        return p;
    }

private:
    XServer x_;
    std::vector<std::pair<std::string, std::string>> saved_;
    DisplayKind kind_ = DisplayKind::Headless;
    VirtualClock clock_;
    ScopedClock use_{clock_};
};

} // namespace

TEST(XvfbDisplay, RealClicksAndKeysReachWindowsAndMenus) {
    SdlOnXvfb x;
    ASSERT_TRUE(x.Started()) << "Xvfb did not start";
    ASSERT_EQ(x.Kind(), DisplayKind::Sdl);
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    {
        MessageLog log({WM_LBUTTONDOWN, WM_LBUTTONUP});
        HWND main = log.create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
        HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 100, 200, 24,
                                   main, nullptr, nullptr, nullptr);
        ui_pump();
        const int wx = x.WindowOrigin().x, wy = x.WindowOrigin().y;
        auto screen_of = [&](HWND h, int cx, int cy) {
            POINT p{cx, cy};
            ClientToScreen(h, &p);
            return std::vector<std::string>{std::to_string(wx + p.x), std::to_string(wy + p.y)};
        };
        // A click on the main window's client area.
        std::vector<std::string> at = screen_of(main, 50, 30);
        ASSERT_TRUE(xdotool({"mousemove", "--sync", at[0], at[1], "click", "1"}));
        EXPECT_TRUE(pump_until([&] { return log.entries().size() >= 2; }));
        EXPECT_EQ(log.take(), (std::vector<std::string>{"main:WM_LBUTTONDOWN", "main:WM_LBUTTONUP"}));
        // A click into the edit gives it the focus; typing goes there.
        at = screen_of(edit, 20, 12);
        ASSERT_TRUE(xdotool({"mousemove", "--sync", at[0], at[1], "click", "1"}));
        EXPECT_TRUE(pump_until([&] { return GetFocus() == edit; }));
        ASSERT_TRUE(xdotool({"type", "--delay", "20", "Hello"}));
        char text[32] = {};
        EXPECT_TRUE(pump_until([&] {
            GetWindowText(edit, text, sizeof text);
            return std::string(text) == "Hello";
        })) << text;
        // A menu opened with a real click on the bar and its item chosen with a real key: the menu loop takes
        // both from the X server.
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 101, "&Open");
        AppendMenu(file, MF_STRING, 102, "E&xit");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        SetMenu(main, bar);
        std::vector<WPARAM> commands;
        log.on(main, WM_COMMAND, [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
            commands.push_back(wp);
            return 0;
        });
        ui_pump();
        RECT item;
        ASSERT_TRUE(GetMenuItemRect(main, bar, 0, &item));
        at = {std::to_string(wx + item.left + 5), std::to_string(wy + item.top + 5)};
        ASSERT_TRUE(xdotool({"mousemove", "--sync", at[0], at[1], "click", "1", "key", "x"}));
        EXPECT_TRUE(pump_until([&] { return !commands.empty(); }));
        EXPECT_EQ(commands, std::vector<WPARAM>{102});
        // Pause with Ctrl held is the Break key: Ctrl+Break arrives as VK_CANCEL, Pause alone as itself.
        std::vector<WPARAM> keys;
        log.on(main, WM_KEYDOWN, [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
            if (wp == VK_CANCEL || wp == VK_PAUSE) keys.push_back(wp);
            return 0;
        });
        SetFocus(main);
        ui_pump();
        ASSERT_TRUE(xdotool({"key", "ctrl+Pause", "Pause"}));
        EXPECT_TRUE(pump_until([&] { return keys.size() >= 2; }));
        EXPECT_EQ(keys, (std::vector<WPARAM>{VK_CANCEL, VK_PAUSE}));
        DestroyWindow(main);
    }
}

namespace {

// The development menu bar as the program builds it, from its dump: a line in quotes at the left is a popup,
// an indented one an item with its command.
HMENU development_menu_bar(std::vector<char>* keys) {
    std::string dump = read_file(test_source_dir() + "/tests/shell/app/fixtures/development_menu.txt");
    HMENU bar = CreateMenu();
    HMENU popup = nullptr;
    size_t start = 0;
    for (size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = dump.substr(start, end - start);
        size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close == open) continue;
        std::string text = line.substr(open + 1, close - open - 1);
        if (open == 0) {
            popup = CreatePopupMenu();
            AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            keys->push_back(
                static_cast<char>(std::tolower(static_cast<unsigned char>(text[text.find('&') + 1]))));
        } else if (popup) {
            AppendMenu(popup, MF_STRING, static_cast<UINT_PTR>(std::atoi(line.c_str() + close + 1)),
                       text.c_str());
        }
    }
    return bar;
}

} // namespace

TEST(XvfbDisplay, AltAndALetterOpensEachMenuOfTheDevelopmentBarAndChoosesNothing) {
    SdlOnXvfb x;
    ASSERT_TRUE(x.Started()) << "Xvfb did not start";
    ASSERT_EQ(x.Kind(), DisplayKind::Sdl);
    MessageLog log({});
    HWND main = log.create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    std::vector<char> keys;
    SetMenu(main, development_menu_bar(&keys));
    ASSERT_EQ(keys, (std::vector<char>{'p', 'l', 'v', 'i', 'd', 's', 'u', 'h'}));
    std::vector<int> opened;
    std::vector<WPARAM> commands;
    log.on(main, WM_INITMENUPOPUP, [&](HWND, WPARAM, LPARAM lp) -> LRESULT {
        opened.push_back(LOWORD(lp));
        return 0;
    });
    log.on(main, WM_COMMAND, [&](HWND, WPARAM wp, LPARAM) -> LRESULT {
        commands.push_back(wp);
        return 0;
    });
    SetActiveWindow(main);
    SetFocus(main);
    ui_pump();
    // Without a window manager the keyboard goes to the X window under the pointer.
    const POINT o = x.WindowOrigin();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", std::to_string(o.x + 100), std::to_string(o.y + 120)}));
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        opened.clear();
        // The menu is open between the key and the first Escape; the second leaves the bar.
        ASSERT_TRUE(xdotool({"key", std::string("Alt_L+") + keys[i], "Escape", "Escape"}));
        EXPECT_TRUE(pump_until([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<int>{static_cast<int>(i)});
        EXPECT_EQ(commands, std::vector<WPARAM>{});
    }
    DestroyWindow(main);
}

TEST(XvfbDisplay, TheSoundDeviceOpensQuietlyOrSaysOnceWhyItCannot) {
    // The sound library's own error printing (a machine without a sound card gave eight lines of it) is
    // silenced; what stays is at most our one line.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    SdlOnXvfb x;
    ASSERT_EQ(x.Kind(), DisplayKind::Sdl);
    TempDir dir;
    const std::string caught = dir / "stderr.txt";
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int file = open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    close(file);
    const bool available = sound_output_available();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string said = read_file(caught);
    if (available) {
        EXPECT_EQ(said, "");
    } else {
        ASSERT_EQ(said.rfind("sound: ", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

namespace {

// A key of a European layout: the US key whose place it takes, and its two levels.
struct EuropeanKey {
    KeySym usKey;
    KeySym plain;
    KeySym shifted;
};

// Gives keys of the X server's keyboard the keysyms of a European layout, as the user's layout would before
// the program starts.
bool give_keys_letters(const std::string& display, const std::vector<EuropeanKey>& keys) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    bool ok = true;
    for (const EuropeanKey& key : keys) {
        KeyCode code = XKeysymToKeycode(d, key.usKey);
        KeySym levels[2] = {key.plain, key.shifted};
        ok = ok && code != 0;
        if (code != 0) XChangeKeyboardMapping(d, code, 2, levels, 1);
    }
    XCloseDisplay(d);
    return ok;
}

// Presses and releases the keys that carry these keysyms, with Shift where the keysym is the key's second
// level, through the X server's test extension: what a keyboard sends, key codes and all.
bool press_keys(const std::string& display, const std::vector<KeySym>& keysyms) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    bool ok = true;
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    for (KeySym sym : keysyms) {
        KeyCode code = XKeysymToKeycode(d, sym);
        ok = ok && code != 0;
        if (code == 0) continue;
        bool shifted = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XCloseDisplay(d);
    return ok;
}

} // namespace

TEST(XvfbDisplay, LettersOfAEuropeanKeyboardArriveAsTheScriptTypesThem) {
    // The letters sit on keys of their own, as on a German or Albanian keyboard; the script types the same
    // characters without a keyboard of its own.
    std::string display;
    bool keys_given = false;
    SdlOnXvfb x([&](const std::string& d) {
        display = d;
        keys_given = give_keys_letters(d, {{XK_minus, XK_ssharp, XK_question},
                                           {XK_semicolon, XK_ediaeresis, XK_Ediaeresis},
                                           {XK_equal, XK_EuroSign, XK_EuroSign}});
    });
    ASSERT_TRUE(x.Started()) << "Xvfb did not start";
    ASSERT_TRUE(keys_given);
    ASSERT_EQ(x.Kind(), DisplayKind::Sdl);
    MessageLog log({});
    HWND main = log.create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    HWND typed = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 60, 200, 24, main,
                                nullptr, nullptr, nullptr);
    HWND scripted = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 100, 200, 24,
                                   main, nullptr, nullptr, nullptr);
    SetActiveWindow(main);
    SetFocus(typed);
    ui_pump();
    const POINT o = x.WindowOrigin();
    ASSERT_TRUE(xdotool({"mousemove", "--sync", std::to_string(o.x + 100), std::to_string(o.y + 120)}));
    ASSERT_TRUE(press_keys(display, {XK_ediaeresis, XK_ssharp, XK_EuroSign, XK_Ediaeresis}));
    char text[32] = {};
    EXPECT_TRUE(pump_until([&] {
        GetWindowText(typed, text, sizeof text);
        return std::string(text).size() >= 4;
    })) << text;
    EXPECT_EQ(std::string(text), "\xEB\xDF\x80\xCB");
    SetFocus(scripted);
    ui_type("\xEB\xDF\x80\xCB");
    char script_text[32] = {};
    GetWindowText(scripted, script_text, sizeof script_text);
    EXPECT_EQ(std::string(script_text), std::string(text));
    DestroyWindow(main);
}
