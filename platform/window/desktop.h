// The virtual desktop that holds every window, and the port through which a display shows it and feeds input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/window.h"

// What the window layer asks of a display. A display presents the desktop image, waits for and delivers input
// (through the functions of platform/window/input.h), and may share the clipboard text and pointer shape with
// the system it runs on.
class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    virtual const char* name() const = 0;
    // Delivers whatever input has arrived, without waiting.
    virtual void poll() = 0;
    // Waits up to `ms` milliseconds (INFINITE_WAIT: until input comes) for input and delivers it. Returns
    // false when nothing can ever arrive (a display without input and nothing to wait for).
    virtual bool wait(DWORD ms) = 0;
    // Shows what has been drawn since the last call.
    virtual void present() = 0;
    // The system clipboard's text (UTF-8), when the display shares it.
    virtual bool clipboard_text(std::string* utf8) {
        (void)utf8;
        return false;
    }
    virtual void set_clipboard_text(const std::string& utf8) { (void)utf8; }
    virtual void set_cursor(HCURSOR cursor) { (void)cursor; }
};

constexpr DWORD INFINITE_WAIT = 0xFFFFFFFF;

// Opens the desktop at the given size (the whole screen), with `port` showing it (null: nothing shows it and
// waiting just lets the clock run). Re-opening first closes. `system_classes` register the classes that the
// layers above the window layer put on every desktop (install_platform_services() in
// platform/startup/platform_services.h names them all).
void desktop_open(int width, int height, DisplayPort* port, std::vector<void (*)()> system_classes = {});
// Destroys every window, forgets classes registered by the program, and releases the desktop.
void desktop_close();
bool desktop_is_open();
// While on, SIGTERM and SIGINT post the quit (PostQuitMessage with 128 + the signal number) at the next look
// at the queue, and end the process when it has not ended ten seconds later or at a second signal. Programs
// turn it on with their display; the earlier handlers come back when it is turned off before any signal came.
void quit_on_signals(bool on);
// Changes the desktop's size (a display window was resized): maximised windows follow and every top-level
// window receives WM_DISPLAYCHANGE.
void desktop_resize(int width, int height);
DisplayPort* desktop_port();
// The desktop size a program starts with: OSTREL_DESKTOP_SIZE ("1024x768"), else 1024 x 768.
void desktop_default_size(int* width, int* height);

// Milliseconds until the next timer is due (0 when one is due now), INFINITE_WAIT when there are no timers.
DWORD desktop_next_timer();

// Called when the message loop finds nothing to do, before it waits on the display; returns true if it did
// something (posted input or messages) so that the loop looks again. The test driver uses this to run
// scripted steps while a modal loop waits.
void desktop_set_idle_hook(std::function<bool()> hook);
// One turn of the idle hook for a program that keeps working and only looks at its queue now and then (a
// running verb): called when it finds the queue empty, so that scripted steps run during long work too.
// True when the hook did something.
bool desktop_idle_turn();
// True while an idle hook is set (a script drives the program).
bool desktop_idle_hooked();

// Called with every new window once it is in the window tree, before its first message (WM_NCCREATE), so
// that the caller may take it over (subclass it) while its creation runs. Returns the hook it replaces.
using WindowCreateHook = void (*)(HWND window);
WindowCreateHook desktop_set_create_hook(WindowCreateHook hook);

// Follows the keyboard focus: called with the window and `gained` true after it had WM_SETFOCUS, or false
// after WM_KILLFOCUS, and the window on the other side of the move (may be null). The dialog manager keeps
// the default push button right with it.
void desktop_set_focus_observer(std::function<void(HWND window, bool gained, HWND other)> observer);

// Where the caret shows now (screen coordinates), when it is visible in this blink phase.
bool desktop_caret(RECT* rect);
// The stock cursor a handle stands for (its resource number, IDC_ARROW = 32512, ...), or 0.
int cursor_id(HCURSOR cursor);
// The picture of a stock cursor: 32 x 32 pixels 0xAARRGGBB, top row first (alpha 0 where the screen shows
// through), and its hot spot. False for a handle that is no stock cursor.
bool cursor_image(HCURSOR cursor, std::vector<uint32_t>* argb, POINT* hotspot);

// The number of beeps so far (MessageBeep and refused input); a display may sound them.
int desktop_beep_count();
// Counts one beep (MessageBeep, in platform/devices/sound.cpp, sounds it as well).
void count_desktop_beep();
// The window layer's own beeps (a button pressed where the hit test finds no part of a window, a menu key
// that selects nothing) sound through the beep sound set here: the sound device's MessageBeep
// (platform/devices/sound.h), which records, counts and sounds each, put in place by
// install_platform_services (platform/startup/platform_services.h). While none is set a beep is only counted.
// Returns the sound it replaces.
using BeepSound = BOOL (*)(UINT type);
BeepSound desktop_set_beep_sound(BeepSound sound);
// Sounds one of the window layer's own beeps (of a message-box icon type) through the beep sound.
void desktop_beep(UINT type);
