// The displays that show the virtual desktop: `headless` (the desktop image only; no input but what a script
// delivers; deterministic) and `sdl` (an SDL2 window showing the desktop, with keyboard, mouse, clipboard and
// pointer shapes). Screenshots as PNG from either.
#pragma once

#include <vector>

#include "platform/window/window.h"

enum class DisplayKind { Headless, Sdl };

// The display to use: OSTREL_DISPLAY ("headless" or "sdl") when set, else sdl when a graphical session is
// available (DISPLAY or WAYLAND_DISPLAY), else headless.
DisplayKind display_choose();
// Sets the registrars of every class that each desktop the display opens gets besides the window layer's own:
// those of the layers above it (the dialog class, the controls, the grid), which install_platform_services
// (platform/startup/platform_services.h) puts here before a program or a test opens its first display.
void display_set_system_classes(std::vector<void (*)()> registrars);

// Opens the desktop at the given size on a display, with every system class. An sdl display that cannot start
// falls back to headless (with a message on stderr); the kind actually opened is returned.
DisplayKind display_open(DisplayKind kind, int width, int height);
// The chosen display at the configured desktop size.
DisplayKind display_open_default();
// Closes the desktop and its display.
void display_close();
// The display that is open.
DisplayKind display_kind();

// Writes the desktop as shown (the caret included) to a PNG file: the whole desktop, or one window's
// rectangle.
bool display_screenshot(const char* path, HWND hwnd);
