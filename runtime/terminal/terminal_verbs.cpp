/*
 * Connects verbs that work on value cells to the terminal engine: operands become whole numbers,
 * one engine call does the work, and a result, if there is one, goes back into a cell. The verbs
 * return 0 whatever the engine did, so a refused call shows at most in the result cell. Cells hold
 * 1-based cursor positions while the engine counts from 0, and the shift is made here. Windows are
 * opened and closed under one fixed id, which keeps the close verbs from closing a window of
 * another owner by number.
 */
#include "runtime/terminal/terminal_verbs.h"

#include <cstring>
#include <string>

#include "core/values/scoped_cell.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "runtime/terminal/terminal.h"

namespace {

// The holder receives both the argument and its converted form and stays in scope until the whole
// number has been read from it.
LONG number_argument(ValueCell* cell) {
    const ConvertedCell number(cell, value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED));
    return value_to_long(number.get());
}

// Shared by both copy verbs. The rectangle is adjusted in place before the capture reads it.
int copy_region(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right, ValueCell* result,
                BOOL colours) {
    int t = number_argument(top), l = number_argument(left), b = number_argument(bottom),
        r = number_argument(right);
    TerminalWindowRectangle(&t, &l, &b, &r);
    std::string text;
    // Covered cells are included and rows are joined by relative moves, so the text holds no
    // absolute position and can be written back elsewhere.
    CaptureRegionText(t, l, b, r, &text, colours, FALSE, FALSE, TRUE);
    value_set_text(result, text);
    return 0;
}

} // namespace

int verb_terminal_reset_screen() {
    TerminalResetScreen();
    return 0;
}

int verb_terminal_clear_screen() {
    TerminalClearScreen();
    return 0;
}

int verb_terminal_erase_line_end() {
    TerminalEraseToLineEnd();
    return 0;
}

int verb_terminal_erase_lines(ValueCell* n) {
    TerminalEraseLines(number_argument(n));
    return 0;
}

int verb_terminal_delete_lines(ValueCell* n) {
    TerminalDeleteLines(number_argument(n));
    return 0;
}

int verb_terminal_insert_lines(ValueCell* n) {
    TerminalInsertLines(number_argument(n));
    return 0;
}

int verb_terminal_cursor_back(ValueCell* n) {
    TerminalCursorBack(number_argument(n));
    return 0;
}

int verb_terminal_cursor_forward(ValueCell* n) {
    TerminalCursorForward(number_argument(n));
    return 0;
}

int verb_terminal_cursor_up(ValueCell* n) {
    TerminalCursorUp(number_argument(n));
    return 0;
}

int verb_terminal_cursor_down(ValueCell* n) {
    TerminalCursorDown(number_argument(n));
    return 0;
}

// The engine's top left cell, 0,0, is stored as 1,1.
void terminal_cursor_to_cells(ValueCell* row, ValueCell* column) {
    int r = 0, c = 0;
    TerminalGetCursor(&r, &c);
    value_set_int(row, r + 1);
    value_set_int(column, c + 1);
}

// The inverse of terminal_cursor_to_cells: row 5, column 1 becomes 4,0. Both cells are converted
// before the cursor moves.
void terminal_cursor_from_cells(ValueCell* row, ValueCell* column) {
    int r = number_argument(row);
    int c = number_argument(column);
    TerminalSetCursor(r - 1, c - 1);
}

int verb_terminal_read_cursor() {
    terminal_cursor_to_cells(cursor_row_cell, cursor_column_cell);
    return 0;
}

int verb_terminal_position_cursor() {
    terminal_cursor_from_cells(cursor_row_cell, cursor_column_cell);
    return 0;
}

int verb_terminal_scroll_up(ValueCell* n) {
    TerminalScrollUp(number_argument(n));
    return 0;
}

int verb_terminal_scroll_down(ValueCell* n) {
    TerminalScrollDown(number_argument(n));
    return 0;
}

int verb_terminal_scroll_mode(ValueCell* flags) {
    TerminalSetScrollMode(number_argument(flags));
    return 0;
}

// The result is the number of the window that takes output: for a framed window the inner one, not
// the frame. It is -1 when the terminal is not ready.
int verb_terminal_open_window(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                              ValueCell* flags, ValueCell* result) {
    int t = number_argument(top), l = number_argument(left), b = number_argument(bottom),
        r = number_argument(right);
    int f = number_argument(flags);
    TerminalScreenRectangle(&t, &l, &b, &r);
    value_set_int(result, TerminalOpenWindow(kTerminalVerbWindowId, t, l, b, r, f));
    return 0;
}

// A number whose window has another id, such as the saved screen copy in window 1, is ignored.
int verb_terminal_close_window(ValueCell* n) {
    TerminalCloseWindow(kTerminalVerbWindowId, number_argument(n));
    return 0;
}

int verb_terminal_close_windows() {
    TerminalCloseAllWindows(kTerminalVerbWindowId);
    return 0;
}

// No id is passed, so windows of other owners and the base can be selected too; an unknown number
// changes nothing.
int verb_terminal_select_window(ValueCell* n) {
    TerminalSelectWindow(number_argument(n));
    return 0;
}

int verb_terminal_raise_window(ValueCell* n) {
    TerminalRaiseWindow(number_argument(n));
    return 0;
}

int verb_terminal_lower_window(ValueCell* n) {
    TerminalLowerWindow(number_argument(n));
    return 0;
}

// Without a current window the result becomes an empty text.
int verb_terminal_capture_window(ValueCell* result) {
    std::string text;
    TerminalCaptureWindowText(&text);
    value_set_text(result, text);
    return 0;
}

int verb_terminal_copy_region(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                              ValueCell* result) {
    return copy_region(top, left, bottom, right, result, TRUE);
}

// Gives characters and line moves only, without the colour escapes of verb_terminal_copy_region.
int verb_terminal_copy_region_text(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                                   ValueCell* result) {
    return copy_region(top, left, bottom, right, result, FALSE);
}
