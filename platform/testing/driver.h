// The scripted driver for tests and demonstrations: finds windows, clicks, drags, presses keys and types on
// the headless desktop, runs the message loop until nothing is waiting, moves the virtual clock on, dumps the
// window tree and takes screenshots. Steps can be queued to run while a modal loop waits for input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

// Modifier keys held around a key press.
constexpr UINT UI_SHIFT = 1;
constexpr UINT UI_CTRL = 2;
constexpr UINT UI_ALT = 4;

// Finding windows. A null class or text matches any; the whole tree is searched, top-level windows in z-order
// and each window before its children.
HWND ui_find_window(LPCSTR class_name, LPCSTR text);
std::vector<HWND> ui_find_windows(LPCSTR class_name, LPCSTR text);
// A descendant of `parent` with the control id `id`.
HWND ui_find_child(HWND parent, int id);

// Runs the message loop until nothing is waiting (posted messages, input, painting, timers due now). A quit
// request stops it and is left for the program's own loop. Returns the number of messages dispatched.
int ui_pump();
// Moves the virtual clock on by `ms`, stopping at each timer as it comes due so that timers fire in order.
void ui_advance(DWORD ms);

// Mouse, at a point of a window's client area (-1, -1: its centre) or at a screen point; each runs the loop.
void ui_click(HWND hwnd, int x = -1, int y = -1, MouseButton button = MouseButton::Left);
void ui_click_at(POINT screen, MouseButton button = MouseButton::Left);
void ui_double_click(HWND hwnd, int x = -1, int y = -1);
void ui_double_click_at(POINT screen);
void ui_drag(HWND hwnd, POINT from, POINT to);
void ui_drag_at(POINT from, POINT to);
void ui_move_mouse_to(POINT screen);
// Turns the mouse wheel over a window's client area by `notches` (positive: towards the user, scrolling
// down). The wheel's message goes to the window with the focus, as the system sends it.
void ui_wheel(HWND hwnd, int notches, int x = -1, int y = -1);

// Keyboard. Typed characters arrive as a keyboard types them: the key goes down, the character follows and
// the key comes up. A character of the US layout is typed with its key (and Shift); any other comes, as from
// a keyboard whose layout has it, with a key that delivers its character (VK_PACKET).
void ui_press_key(UINT vk, UINT modifiers = 0);
void ui_key_down(UINT vk);
void ui_key_up(UINT vk);
void ui_type(LPCSTR ansi);
// Alt held while the keypad digits of `digits` are pressed: with a leading zero the character of that ANSI
// code, otherwise of that OEM code.
void ui_alt_code(const char* digits);

// Menus, chosen with the mouse as a user would: the bar item (or the system menu's button) is clicked, then
// each item in the popup that opens. A path names the items from the bar down by their texts, separated by
// "|" ("&File|E&xit"); an item's text before its tab is enough. False when an item is missing or cannot be
// chosen (the menu is then closed with Esc). The chosen command is delivered before these return.
bool ui_choose_menu(HWND hwnd, const char* path);
// The item with command `id` on the window's menu bar, wherever it is.
bool ui_choose_menu_command(HWND hwnd, UINT id);
// The same two choices for a caller inside the program's message loop (the script runner): the clicks are
// queued and run as the loop goes idle, and `done` learns whether the item was chosen once the command has
// been delivered. False, with nothing queued, when the bar has no such item.
bool ui_choose_menu_later(HWND hwnd, const char* path, std::function<void(bool)> done);
bool ui_choose_menu_command_later(HWND hwnd, UINT id, std::function<void(bool)> done);
// An item of the window's system menu, by its text path ("&Close"); an MDI child's own system menu too.
bool ui_choose_system_menu(HWND hwnd, const char* path);
// A label without the "&" marks of its mnemonics ("&&" stays one "&").
std::string ui_without_mnemonics(const std::string& text);
// A menu as text, one line per item indented two blanks a level: the text in double quotes (or "-----" for a
// separator, "[bitmap]" for a bitmap), the command of a plain item, then "grayed", "disabled", "checked",
// "default", "break", "barbreak" and "right" for the states that apply; a popup's items follow it.
std::string ui_menu_tree(HMENU menu);

// Tooltips: the text a tooltip control would show for a point of `hwnd`'s client area (-1, -1: its centre),
// without waiting for it; "" when no tool lies there. The text of the tip that is up, or "".
std::string ui_tooltip_text(HWND hwnd, int x = -1, int y = -1);
std::string ui_shown_tooltip();

// One line per window, indented by depth: class, id, text, rectangle (in the parent's client coordinates),
// visible or hidden, enabled or disabled.
std::string ui_window_tree(HWND root = nullptr);
// PNG of the desktop (or of one window) as shown.
bool ui_screenshot(const char* path, HWND hwnd = nullptr);

// Queues a step to run when the message loop next waits for input (inside a modal loop, for example). Input a
// step delivers is left for the waiting loop to take: the driver does not pump while a step runs.
void ui_when_idle(std::function<void()> step);
size_t ui_idle_steps_left();
// Makes the message loop run the queued steps when it waits (TestDesktop and the script runner do this).
void ui_install_idle_steps();

// A headless desktop on a virtual clock for the lifetime of the object.
class TestDesktop {
public:
    explicit TestDesktop(int width = 640, int height = 480);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;
    VirtualClock& clock() { return clock_; }

private:
    VirtualClock clock_;
    ScopedClock use_clock_;
};
