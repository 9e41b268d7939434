// The plain message boxes of the core's helpers: a fixed English text and an OK button. The shell
// puts the platform's message box in place at start-up; until then, and in tests that do not
// replace it, the text goes to standard error.
#pragma once

// Shows `text` and returns the button pressed (1 for OK).
int plain_message_box(const char* text);

using PlainMessageBoxFn = int (*)(const char* text);
// Puts `fn` in place; nullptr restores the default.
void set_plain_message_box(PlainMessageBoxFn fn);
