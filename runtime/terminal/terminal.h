// The terminal screen engine: windows over one screen, cursor, colours, output levels, scrolling, the status
// line and the escape grammar of text written to the terminal. Everything works on the one process-wide
// TerminalState; all drawing goes through the TerminalView given at creation.
#pragma once

#include <string>

#include "platform/base/types.h"
#include "runtime/terminal/terminal_state.h"
#include "runtime/terminal/terminal_view.h"

// Modes of TerminalPutText and TerminalInterpret.
constexpr int kTerminalRaw = 0;           // append to the pending output only
constexpr int kTerminalThroughWindow = 1; // write cells at the cursor of the current window

// Window id of windows opened by the built-in verbs.
constexpr int kTerminalVerbWindowId = 256;

// Creates the state over a screen of rows x columns, opens window 0, sets the start colours and clears.
void TerminalCreate(TerminalView* view, int rows, int columns, int foreground, int background);
// Frees the state and every window.
void TerminalDestroy();
// The state, or nullptr before TerminalCreate.
TerminalState* TerminalGetState();
BOOL TerminalIsCreated();

// Hooks to the rest of the runtime: the warning beep and printer pass-through (ESC [ 5 i hands the rest of
// the text to it; none drops the rest). The output device stands on the terminal, so the program puts the
// device's hooks in place at start-up (device_terminal_hooks, runtime/device/output_device.h).
struct TerminalHooks {
    void (*beep)() = nullptr;
    void (*passThrough)(int length, const BYTE* bytes) = nullptr;
};
void TerminalSetHooks(const TerminalHooks& hooks);

// Output levels.
void TerminalBeginOutput(int capacityHint);
int TerminalEndOutput();
void TerminalFlush();

// Writing.
void TerminalWrite(int length, const BYTE* bytes);
void TerminalPutText(int length, const BYTE* bytes, int mode);
void TerminalPutRepeated(int count, BYTE byte, int mode);
void TerminalInterpret(int length, const BYTE* bytes, int mode);

// Screen operations (each one output level).
void TerminalResetScreen();
void TerminalClearScreen();
void TerminalEraseLines(int n);
void TerminalEraseToLineEnd();
void TerminalDeleteLines(int n);
void TerminalInsertLines(int n);
void TerminalInsertDeleteLines(int n);
void TerminalCursorUp(int n);
void TerminalCursorDown(int n);
void TerminalCursorBack(int n);
void TerminalCursorForward(int n);
void TerminalMoveHorizontal(int n);
void TerminalSetCursor(int row, int column);
void TerminalScrollUp(int n);
void TerminalScrollDown(int n);
void TerminalSetForeground(int index);
void TerminalSetBackground(int index);

// Queries and settings.
void TerminalGetCursor(int* row, int* column);
void TerminalSetScrollMode(int flags);
void TerminalRepaintRegion(int top, int left, int bottom, int right);

// Windows.
int TerminalOpenWindow(int id, int top, int left, int bottom, int right, int flags);
void TerminalCloseWindow(int id, int number);
void TerminalCloseAllWindows(int id);
void TerminalSelectWindow(int number);
void TerminalRaiseWindow(int number);
void TerminalLowerWindow(int number);

// Escape text of a rectangle of the current window (0-based, inclusive). With `renditions` the full rendition
// sequence is written where the rendition bits change (the capture form), else ESC [ 0 m alone.
void TerminalRegionText(int top, int left, int bottom, int right, std::string* target, BOOL colours,
                        BOOL visibleOnly, BOOL absoluteMoves, BOOL lineMoves);
void CaptureRegionText(int top, int left, int bottom, int right, std::string* target, BOOL colours,
                       BOOL visibleOnly, BOOL absoluteMoves, BOOL lineMoves);
// The whole current window as escape text that restores it when written back through the same window.
void TerminalCaptureWindowText(std::string* target);
// ESC [ 0 m followed by the sequences of the set rendition bits.
void EmitRendition(int bits, std::string* target);
// Decimal digits of the escape buffer at position *pos (0 when there are none); moves *pos past them.
int TerminalParseNumber(const BYTE* buffer, int length, int* pos);

// 1-based rectangle coordinates as verbs and escape sequences give them, each limited to the screen's (or the
// current window's) rows and columns (0 counts as 1) and put in order; out 0-based.
void TerminalScreenRectangle(int* top, int* left, int* bottom, int* right);
void TerminalWindowRectangle(int* top, int* left, int* bottom, int* right);

// Plain functions for C callers.
void terminal_set_cursor(int row, int column);
void terminal_get_cursor(int* row, int* column);
void terminal_set_foreground(int index);
void terminal_set_background(int index);
void terminal_cursor_back(int n);
void terminal_cursor_forward(int n);
void terminal_insert_delete_lines(int n);
void terminal_move_horizontal(int n);
void terminal_screen_size(int* rows, int* columns);
void terminal_window_size(int* rows, int* columns);
