// Choosing, opening and closing the display, and screenshots.
#include "platform/display/display.h"

#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/invariant.h"
#include "platform/display/compose.h"
#include "platform/display/headless_display.h"
#include "platform/display/sdl_display.h"
#include "platform/gdi/screen.h"
#include "platform/window/desktop.h"

namespace {

// The display in use: its port while the desktop is open, its kind, and the registrars of the classes each
// desktop it opens gets.
struct DisplayState {
    // Owned here, while the desktop gets only the raw pointer, so the port has to outlive the open
    // desktop.
    std::unique_ptr<DisplayPort> port;
    DisplayKind kind = DisplayKind::Headless;
    std::vector<void (*)()> systemClasses;
};
DisplayState g_display;

} // namespace

bool HeadlessDisplay::wait(DWORD ms) {
    // An endless wait is refused at once, without touching the clock.
    if (ms == INFINITE_WAIT) return false;
    // On the real clock a signal ends the sleep, so that its quit is taken at once, not at the next timer.
    if (dynamic_cast<SystemClock*>(&current_clock())) {
        ::poll(nullptr, 0, static_cast<int>(std::min<DWORD>(ms, INT_MAX)));
        // True does not promise that the full time has passed: a signal may have cut the sleep
        // short, and a wait above INT_MAX milliseconds is shortened to that.
        return true;
    }
    current_clock().sleep_ms(ms);
    return true;
}

// Replaces the whole list. A desktop already open is not affected; the next display_open hands
// over the new one.
void display_set_system_classes(std::vector<void (*)()> registrars) {
    g_display.systemClasses = std::move(registrars);
}

DisplayKind display_choose() {
    if (const char* v = std::getenv("OSTREL_DISPLAY")) {
        if (std::strcmp(v, "headless") == 0) return DisplayKind::Headless;
        if (std::strcmp(v, "sdl") == 0) return DisplayKind::Sdl;
        std::fprintf(stderr,
                     "OSTREL_DISPLAY \"%s\" is neither \"headless\" nor \"sdl\"; choosing by session\n", v);
    }
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent, so DISPLAY="" alone still gives the
    // headless display.
    if ((x && *x) || (wl && *wl)) return DisplayKind::Sdl;
    return DisplayKind::Headless;
}

DisplayKind display_open(DisplayKind kind, int width, int height) {
    // Whatever was open goes first, so opening twice in a row replaces the display and its
    // desktop.
    display_close();
    if (kind == DisplayKind::Sdl) {
        g_display.port = sdl_display_create(width, height);
        if (!g_display.port) {
            std::fprintf(stderr, "display: the sdl display could not start; using headless\n");
            kind = DisplayKind::Headless;
        }
    }
    // Also reached after a failed sdl start, because kind was changed above; from here on a port
    // exists for desktop_open.
    if (kind == DisplayKind::Headless) g_display.port = std::make_unique<HeadlessDisplay>();
    g_display.kind = kind;
    OSTREL_ASSERT(!g_display.systemClasses.empty(),
                  "a desktop the display opens gets the classes of the layers above the window layer "
                  "(install_platform_services runs before the first display_open)");
    desktop_open(width, height, g_display.port.get(), g_display.systemClasses);
    quit_on_signals(true);
    return kind;
}

DisplayKind display_open_default() {
    int w, h;
    desktop_default_size(&w, &h);
    return display_open(display_choose(), w, h);
}

// The order matters: the desktop closes while its port still exists, and the dirty handler is
// cleared before the port goes, since the sdl display's handler captures a pointer to that object.
// Calling this with nothing open is harmless, and display_open relies on that.
void display_close() {
    quit_on_signals(false);
    if (desktop_is_open()) desktop_close();
    screen_set_dirty_handler(nullptr);
    g_display.port.reset();
}

// Closing does not reset the kind, so afterwards this still gives the last one opened; before any
// opening it is Headless.
DisplayKind display_kind() {
    return g_display.kind;
}

bool display_screenshot(const char* path, HWND hwnd) {
    if (!path || !desktop_is_open()) return false;
    RECT area{0, 0, screen_width(), screen_height()};
    // A null window keeps the whole desktop as the area. A window's picture is cut from the
    // composed desktop, so whatever covers the window there appears too, and parts beyond the
    // desktop's edge are cropped.
    if (hwnd && !GetWindowRect(hwnd, &area)) return false;
    cairo_surface_t* img = compose_desktop(area);
    bool ok = cairo_surface_write_to_png(img, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(img);
    return ok;
}
