// Raw input as a display or the test driver delivers it. Each event is queued with the current tick count and
// becomes window messages when the message loop reaches it: mouse events are routed to the window under the
// pointer (or the capture window), keys to the focus window.
#pragma once

#include "platform/base/types.h"
#include "platform/window/mouse_button.h"

// Screen coordinates.
void input_mouse_move(int x, int y);
void input_mouse_button(MouseButton button, bool down, int x, int y);
void input_mouse_wheel(int delta, int x, int y);

// One key transition. `scan` is the keyboard scan code; `extended` marks the keys of the enhanced keyboard
// (right Ctrl and Alt, the separate arrow and editing keys, keypad Enter and divide).
void input_key(UINT vk, UINT scan, bool extended, bool down);
// A key transition with the scan code and extended flag of the standard keyboard for `vk`.
void input_vk(UINT vk, bool down);
// The standard scan code of a virtual key, and whether it is an extended key.
UINT vk_scan_code(UINT vk, bool* extended);

// The key (and whether Shift goes with it) that types an ASCII character on the US layout.
bool vk_for_char(BYTE ch, UINT* vk, bool* shift);

// Whether the key types a visible character (without Ctrl or Alt) on the US layout.
bool vk_types_text(UINT vk);

// A character typed through an input method (ANSI byte), delivered to the focus window as WM_CHAR (whatever
// modifiers are held) after the key that produced it. Key downs that are marked `text_follows` produce no
// character of their own.
void input_char(BYTE ansi);
void input_key_text_follows(UINT vk, UINT scan, bool extended);

// The next button press starts a new click sequence (no double click with the one before); scripted input
// uses this between separate clicks.
void input_reset_double_click();

// True while raw input is waiting to become messages.
bool input_pending();
