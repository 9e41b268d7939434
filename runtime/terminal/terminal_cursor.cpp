// Cursor placement and movement in the current window.
#include <algorithm>
#include <utility>

#include "runtime/terminal/terminal_internal.h"

// Stores the position twice: relative to the window, and on the screen. In a window with top 5 and
// left 10, row 2 and column 3 become screen row 7 and column 13. With update false the view is not
// told, which leaves the caret to a later call.
void term_set_cursor(TerminalWindow* w, int row, int column, bool update) {
    // Compared as unsigned, so that a negative position goes to the last row or column.
    if (static_cast<unsigned>(row) > static_cast<unsigned>(w->lastRow)) row = w->lastRow;
    if (static_cast<unsigned>(column) > static_cast<unsigned>(w->lastColumn)) column = w->lastColumn;
    w->cursorRow = row;
    w->cursorColumn = column;
    TerminalWindow* screen = term_state()->screen;
    if (!screen) screen = w;
    screen->cursorRow = w->top + row;
    screen->cursorColumn = w->left + column;
    if (update) {
        // Pending output goes out before the caret is placed, because the view draws text at its
        // caret.
        TerminalFlush();
        if (terminal_process_state().view) {
            terminal_process_state().view->PlaceCaret(screen->cursorRow, screen->cursorColumn);
            terminal_process_state().view->PumpMessages();
        }
    }
}

// Rows that do not fit above either scroll the window down or wrap to its bottom. From row 2 of
// 24, five up moves 2 and scrolls 3 with scrollAtTop set, and otherwise ends in row 21. A negative
// count is taken as 0.
void term_cursor_up(int n) {
    TerminalWindow* w = term_state()->current;
    if (!w) return;
    n = std::max(n, 0);
    int row = w->cursorRow;
    if (w->scrollAtTop) {
        int move = std::min(n, row);
        row -= move;
        if (n - move > 0) term_scroll_down(w, n - move);
    } else {
        // The remainder can be negative in C++, so the row count is added before the last
        // remainder is taken.
        row = ((row - n % w->rows) % w->rows + w->rows) % w->rows;
    }
    term_set_cursor(w, row, w->cursorColumn, true);
}

// The counterpart at the bottom edge: from row 22 of 24, five down moves 1 and scrolls 4, or wraps
// to row 3.
void term_cursor_down(int n) {
    TerminalWindow* w = term_state()->current;
    if (!w) return;
    n = std::max(n, 0);
    int row = w->cursorRow;
    if (w->scrollAtBottom) {
        int move = std::min(n, w->lastRow - row);
        row += move;
        if (n - move > 0) term_scroll_up(w, n - move);
    } else {
        // The sum is taken in 64 bits, since a large count added to the row could overflow an int.
        row = static_cast<int>((static_cast<long long>(row) + n) % w->rows);
    }
    term_set_cursor(w, row, w->cursorColumn, true);
}

// Splits the count into whole rows and a rest. In 80 columns, 175 forward from column 70 gives 85,
// which wraps to column 5, and 2 + 1 rows down.
void term_cursor_forward(int n) {
    TerminalWindow* w = term_state()->current;
    if (!w) return;
    n = std::max(n, 0);
    int column = w->cursorColumn + n % w->columns;
    int rows = n / w->columns;
    if (column > w->lastColumn) {
        column -= w->columns;
        rows++;
    }
    // The column is stored first because term_cursor_down starts from the window's cursor. The
    // view is updated here only if no row move follows, so the caret does not visibly stop on the
    // way.
    term_set_cursor(w, w->cursorRow, column, rows == 0);
    if (rows > 0) term_cursor_down(rows);
}

// Mirrors the forward move: ten back from column 5 of 80 gives -5, which becomes column 75 one row
// up.
void term_cursor_back(int n) {
    TerminalWindow* w = term_state()->current;
    if (!w) return;
    n = std::max(n, 0);
    int column = w->cursorColumn - n % w->columns;
    int rows = n / w->columns;
    if (column < 0) {
        column += w->columns;
        rows++;
    }
    term_set_cursor(w, w->cursorRow, column, rows == 0);
    if (rows > 0) term_cursor_up(rows);
}

namespace {

// Turns 1-based corners in either order into 0-based ones. In 24 rows, top 30 and bottom 0 become
// 23 and 0, then are swapped. Without a window the limits are 1 by 1, so all four become 0.
void order_rectangle(const TerminalWindow* w, int* top, int* left, int* bottom, int* right) {
    int rows = w ? w->rows : 1, columns = w ? w->columns : 1;
    *top = std::clamp(*top, 1, rows) - 1;
    *bottom = std::clamp(*bottom, 1, rows) - 1;
    *left = std::clamp(*left, 1, columns) - 1;
    *right = std::clamp(*right, 1, columns) - 1;
    if (*top > *bottom) std::swap(*top, *bottom);
    if (*left > *right) std::swap(*left, *right);
}

// Runs one operation inside its own output level.
template <typename F> void locked(F&& operation) {
    // The cursor functions above open no output level themselves. Without a ready terminal or a
    // current window the operation is skipped.
    if (!term_ready() || !term_state()->current) return;
    TerminalBeginOutput(0);
    operation();
    TerminalEndOutput();
}

} // namespace

void TerminalCursorUp(int n) {
    locked([&] { term_cursor_up(n); });
}

void TerminalCursorDown(int n) {
    locked([&] { term_cursor_down(n); });
}

void TerminalCursorBack(int n) {
    locked([&] { term_cursor_back(n); });
}

void TerminalCursorForward(int n) {
    locked([&] { term_cursor_forward(n); });
}

void TerminalMoveHorizontal(int n) {
    if (n < 0) TerminalCursorBack(-n);
    if (n > 0) TerminalCursorForward(n);
}

void TerminalSetCursor(int row, int column) {
    locked([&] { term_set_cursor(term_state()->current, row, column, true); });
}

// The screen's cursor decides, and the window's own is rewritten from it, so this query also
// changes state. In a ten-row window with top 5, screen row 20 gives 15, limited to 9. Either
// pointer may be null.
void TerminalGetCursor(int* row, int* column) {
    int r = 0, c = 0;
    if (term_state() && term_state()->current && term_state()->screen) {
        TerminalWindow* w = term_state()->current;
        TerminalWindow* screen = term_state()->screen;
        w->cursorRow = std::clamp(screen->cursorRow - w->top, 0, w->lastRow);
        w->cursorColumn = std::clamp(screen->cursorColumn - w->left, 0, w->lastColumn);
        r = w->cursorRow;
        c = w->cursorColumn;
    }
    if (row) *row = r;
    if (column) *column = c;
}

// Bit 1 is for the top edge and bit 2 for the bottom; a clear bit makes the cursor wrap there.
// Only the current window changes.
void TerminalSetScrollMode(int flags) {
    if (!term_ready() || !term_state()->current) return;
    term_state()->current->scrollAtTop = (flags & 1) ? 1 : 0;
    term_state()->current->scrollAtBottom = (flags & 2) ? 1 : 0;
}

void TerminalScreenRectangle(int* top, int* left, int* bottom, int* right) {
    order_rectangle(term_state() ? term_state()->screen : nullptr, top, left, bottom, right);
}

void TerminalWindowRectangle(int* top, int* left, int* bottom, int* right) {
    order_rectangle(term_state() ? term_state()->current : nullptr, top, left, bottom, right);
}

void terminal_set_cursor(int row, int column) {
    TerminalSetCursor(row, column);
}
void terminal_get_cursor(int* row, int* column) {
    TerminalGetCursor(row, column);
}
void terminal_cursor_back(int n) {
    TerminalCursorBack(n);
}
void terminal_cursor_forward(int n) {
    TerminalCursorForward(n);
}
void terminal_move_horizontal(int n) {
    TerminalMoveHorizontal(n);
}

// Both sizes are 0 while there is no screen, and a null pointer skips that value.
void terminal_screen_size(int* rows, int* columns) {
    TerminalWindow* w = term_state() ? term_state()->screen : nullptr;
    if (rows) *rows = w ? w->rows : 0;
    if (columns) *columns = w ? w->columns : 0;
}

void terminal_window_size(int* rows, int* columns) {
    TerminalWindow* w = term_state() ? term_state()->current : nullptr;
    if (rows) *rows = w ? w->rows : 0;
    if (columns) *columns = w ? w->columns : 0;
}
