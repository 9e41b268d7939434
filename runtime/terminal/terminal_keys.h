// The terminal's keys as verbs and the input fields read them. The key source is the terminal window's key
// queue: the window puts its wait and poll in place when it sets up the terminal, and tests put a scripted
// source. Without a source the interpreter's host is asked for the terminal window first; where it has none
// (a host without windows) a wait answers Enter (24) and a poll finds no key, so nothing ever blocks.
//
// Key codes: printable characters are their OEM code, control keys small numbers (Enter 24, Backspace 18,
// ...), function and extended keys the PC scan code shifted left by 8 with 0x1F in the low byte.
#pragma once

struct ValueCell;

// Editing keys of the field editors and the keys the terminal's verbs compare against.
constexpr int KEY_CANCEL = 3; // Esc
constexpr int KEY_HOME = 5;
constexpr int KEY_END = 6;
constexpr int KEY_LEFT = 8;
constexpr int KEY_DOWN = 10;
constexpr int KEY_DELETE = 17;
constexpr int KEY_BACKSPACE = 18;
constexpr int KEY_INSERT = 20;
constexpr int KEY_RIGHT = 21;
constexpr int KEY_CTRL_LEFT = 23;
constexpr int KEY_ENTER = 24;
constexpr int KEY_CTRL_RIGHT = 25;
constexpr int KEY_UP = 26;

struct TerminalKeySource {
    // Gives the terminal the focus and waits, keeping every window alive, until a key comes; its code.
    int (*wait)() = nullptr;
    // The next key without waiting: -1 when none is queued.
    int (*poll)() = nullptr;
};

// Puts `source` in place (the caller keeps it); nullptr restores the default.
void TerminalSetKeySource(const TerminalKeySource* source);

// The source's wait and poll. A wait answers -1 when no key can come any more (the program is ending).
int TerminalWaitKey();
int TerminalPollKey();
// True when the last wait answered -1: whoever reads keys in a loop ends it instead of asking again.
bool TerminalKeysEnded();

// The cell becomes a text of the code's bytes, lowest first, while the higher bytes left are not zero;
// -1 gives an empty text (24 gives 0x18; 0x3B1F gives 0x1F 0x3B).
void value_set_key_code(ValueCell* cell, int code);
// For the field editors: the ending key into the key cell, and the next key (waiting for it).
void terminal_put_key_code(ValueCell* cell, int code);
int terminal_get_key();

// The error beep of a refused key: it sounds only when the error-beep setting is on, unless forced.
void terminal_error_beep(int forced = 0);

// Built-in verbs: the next key into the result cell as the bytes of its code, without waiting (an empty
// text when no key is queued) or waiting for one; `length_cell` gets the number of bytes.
int terminal_read_key(ValueCell* result);
int verb_terminal_wait_key(ValueCell* result);
