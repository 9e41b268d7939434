// Cells of the current window: blanking, scrolling, lines, clearing, colours and the repaint from window 0.
#include <algorithm>
#include <cstring>

#include "runtime/terminal/terminal_internal.h"

namespace {

// Changes a window's cells and brings the result to the display. Windows keep their cells in a
// ring; a changed cell that is visible is copied into window 0, and TerminalRepaintRegion turns
// window 0's cells back into escape text and has it interpreted raw, so the copy has to come
// before the repaint. Entry points such as TerminalClearScreen run through locked, which takes no
// lock: it does nothing without a current window and holds one output level open around the
// operation. The term_ functions rely on that window being there.
template <typename F> void locked(F&& operation) {
    if (!term_ready() || !term_state()->current) return;
    TerminalBeginOutput(0);
    operation();
    TerminalEndOutput();
}

// Rows are contiguous in the ring because the ring's start is always a multiple of the row length.
void copy_row(TerminalWindow* w, int from, int to) {
    int src = terminal_ring_index(w, from, 0);
    int dst = terminal_ring_index(w, to, 0);
    std::memmove(&w->cells[2 * dst], &w->cells[2 * src], 2 * static_cast<size_t>(w->columns));
    // Colours lie in a block of their own behind the character and attribute pairs: with 2000
    // cells, ring index 80 has its pair at byte 160 and its colour at 4080.
    std::memmove(&w->cells[2 * w->cellCount + dst], &w->cells[2 * w->cellCount + src],
                 static_cast<size_t>(w->columns));
}

void repaint_rows(const TerminalWindow* w, int firstRow, int lastRow) {
    TerminalRepaintRegion(w->top + firstRow, w->left, w->top + lastRow, w->right);
}

// Shows a scroll: a window whose every cell is on the screen has its pixels moved; a partly covered one is
// repainted, since moving its rectangle would drag the covering windows' cells along.
void show_scroll(TerminalWindow* w, int n) {
    // Pending text belongs to the picture before the scroll, so it is drawn before any pixels
    // move.
    TerminalFlush();
    if (w == term_state()->screen || w->visibleCount == w->cellCount) {
        if (terminal_process_state().view)
            terminal_process_state().view->ScrollCells(w->top, w->left, w->bottom, w->right, n);
    } else {
        term_repaint_window(w);
    }
    if (terminal_process_state().view) terminal_process_state().view->PumpMessages();
}

} // namespace

void term_copy_cell_to_screen(TerminalWindow* w, int row, int column) {
    TerminalWindow* screen = term_state()->screen;
    if (!screen || w == screen || !terminal_cell_visible(w, row, column)) return;
    int from = terminal_ring_index(w, row, column);
    int to = terminal_ring_index(screen, w->top + row, w->left + column);
    terminal_cell_char(screen, to) = terminal_cell_char(w, from);
    terminal_cell_attribute(screen, to) = terminal_cell_attribute(w, from);
    terminal_cell_colour(screen, to) = terminal_cell_colour(w, from);
}

void term_copy_rows_to_screen(TerminalWindow* w, int firstRow, int lastRow) {
    if (w == term_state()->screen || w->visibleCount == 0) return;
    for (int r = firstRow; r <= lastRow; r++)
        for (int c = 0; c < w->columns; c++)
            term_copy_cell_to_screen(w, r, c);
}

// Takes count cells in reading order, running on into the rows below and stopping at the window's
// end. With keepCharacters a cell only takes the window's present colours.
void term_blank_cells(TerminalWindow* w, int row, int column, int count, bool keepCharacters) {
    int first = row * w->columns + column;
    int end = std::min(first + std::max(count, 0), w->cellCount);
    for (int index = first; index < end; index++) {
        int r = index / w->columns;
        int c = index % w->columns;
        int ring = terminal_ring_index(w, r, c);
        if (!keepCharacters) terminal_cell_char(w, ring) = ' ';
        terminal_cell_attribute(w, ring) = w->attributeByte;
        terminal_cell_colour(w, ring) = w->colourByte;
        term_copy_cell_to_screen(w, r, c);
    }
}

void term_scroll_up(TerminalWindow* w, int n) {
    n = std::min(n, w->rows);
    if (n <= 0) return;
    // The cells stay where they are and the ring's start moves: with 2000 cells, 80 columns and
    // start 1920, two rows up gives 2080 % 2000 = 80. The old top rows then lie at the bottom,
    // where they are blanked.
    w->ringOffset = (w->ringOffset + n * w->columns) % w->cellCount;
    term_copy_rows_to_screen(w, 0, w->rows - n - 1);
    term_blank_cells(w, w->rows - n, 0, n * w->columns, false);
    show_scroll(w, n);
}

void term_scroll_down(TerminalWindow* w, int n) {
    n = std::min(n, w->rows);
    if (n <= 0) return;
    // Adding cellCount first keeps the sum from going negative: start 0 and one row of 80 gives
    // 1920 of 2000.
    w->ringOffset = (w->ringOffset + w->cellCount - n * w->columns) % w->cellCount;
    term_copy_rows_to_screen(w, n, w->rows - 1);
    term_blank_cells(w, 0, 0, n * w->columns, false);
    show_scroll(w, -n);
}

void term_clear() {
    TerminalWindow* w = term_state()->current;
    TerminalWindow* frame = term_state()->frameWindow;
    if (frame) term_blank_cells(frame, 0, 0, frame->cellCount, true);
    term_blank_cells(w, 0, 0, w->cellCount, false);
    term_repaint_window(frame ? frame : w);
    term_set_cursor(w, 0, 0, true);
}

void term_repaint_window(const TerminalWindow* w) {
    TerminalRepaintRegion(w->top, w->left, w->bottom, w->right);
}

void term_recompute_colours(TerminalWindow* w) {
    // The attribute holds mapped colour numbers, background in the high four bits and foreground
    // in the low. colourByte holds the unmapped foreground from bit 4 up, so foreground 7 with no
    // attribute bits gives 0x70.
    w->attributeByte = static_cast<BYTE>((kTerminalColourMap[w->background & 7] << 4) |
                                         kTerminalColourMap[w->foreground & 7]);
    w->colourByte = static_cast<BYTE>((w->attributeBits & 0x0F) | ((w->foreground & 7) << 4));
}

namespace {

// The colour index goes into window 0, the current window and its frame, whose colour bytes stay equal.
void set_colour(int index, bool foreground) {
    // The palette has 8 colours: other indexes are brought into its range.
    index = std::clamp(index, 0, 7);
    TerminalWindow* windows[3] = {term_state()->screen, term_state()->current, term_state()->frameWindow};
    for (TerminalWindow* w : windows) {
        if (!w) continue;
        if (foreground)
            w->foreground = index;
        else
            w->background = index;
    }
    // Text still pending was written in the old colour and has to be drawn before the view's
    // colour changes.
    TerminalFlush();
    if (terminal_process_state().view) {
        if (foreground)
            terminal_process_state().view->SetPaintColour(TerminalPalette[index]);
        else
            terminal_process_state().view->SetPaintBackground(TerminalPalette[index]);
    }
    TerminalWindow* current = term_state()->current;
    term_recompute_colours(current);
    // The bytes are copied, not recomputed, because only one of the two colours was just made
    // equal and the other may differ between the windows.
    for (TerminalWindow* w : {windows[0], windows[2]}) {
        if (!w || w == current) continue;
        w->attributeByte = current->attributeByte;
        w->colourByte = current->colourByte;
    }
    if (terminal_process_state().view) terminal_process_state().view->PumpMessages();
}

} // namespace

void term_set_foreground(int index) {
    set_colour(index, true);
}
void term_set_background(int index) {
    set_colour(index, false);
}

// Sets the colour fields but not the bytes made from them; those follow at the next
// term_recompute_colours, which the end of a repaint brings about. A status line text still held
// is dropped.
void term_form_feed_reset() {
    TerminalWindow* w = term_state()->current;
    term_state()->escLength = 0;
    w->statusMode = 0;
    w->statusLine.clear();
    w->attributeBits = 0;
    w->foreground = 7;
    w->background = 0;
}

// Redraws a rectangle given in window 0's coordinates, cut to the screen. Window 0 is made the
// current window meanwhile, so the cursor, colours and sequence state are put aside and restored.
void TerminalRepaintRegion(int top, int left, int bottom, int right) {
    if (!term_state() || !term_state()->current || !term_state()->screen) return;
    TerminalWindow* screen = term_state()->screen;
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, screen->lastRow);
    right = std::min(right, screen->lastColumn);
    if (top > bottom || left > right) return;

    TerminalWindow* window = term_state()->current;
    TerminalWindow* frame = term_state()->frameWindow;
    int row = window->cursorRow, column = window->cursorColumn;
    int foreground = window->foreground, background = window->background;
    // The repaint reads its own escape text; a sequence that a verb has only partly written stays intact.
    BYTE escBuffer[sizeof term_state()->escBuffer];
    std::memcpy(escBuffer, term_state()->escBuffer, sizeof escBuffer);
    int escLength = term_state()->escLength, escMark = term_state()->escMark;

    term_state()->current = screen;
    term_state()->frameWindow = nullptr;
    std::string text;
    TerminalRegionText(top, left, bottom, right, &text, TRUE, FALSE, TRUE, TRUE);
    term_set_cursor(screen, top, left, true);
    term_state()->escLength = 0;
    TerminalInterpret(static_cast<int>(text.size()), reinterpret_cast<const BYTE*>(text.data()),
                      kTerminalRaw);

    std::memcpy(term_state()->escBuffer, escBuffer, sizeof escBuffer);
    term_state()->escLength = escLength;
    term_state()->escMark = escMark;
    // The window has to be current again first, since setting a colour works on the current window
    // and copies its bytes to window 0 and the frame.
    term_state()->current = window;
    term_state()->frameWindow = frame;
    term_set_cursor(window, row, column, true);
    term_set_foreground(foreground);
    term_set_background(background);
}

void TerminalResetScreen() {
    locked([] {
        term_form_feed_reset();
        term_clear();
        // The first clear still blanks with the old colour bytes; its repaint ends by recomputing
        // them, and the second clear fills the cells with the new ones.
        term_clear();
    });
}

void TerminalClearScreen() {
    locked([] { term_clear(); });
}

void TerminalEraseLines(int n) {
    locked([&] {
        TerminalWindow* w = term_state()->current;
        // Cut to the rows from the cursor down: on row 23 of 25, a count of 5 becomes 2.
        n = std::min(n, w->rows - w->cursorRow);
        if (n <= 0) return;
        term_blank_cells(w, w->cursorRow, 0, n * w->columns, false);
        repaint_rows(w, w->cursorRow, w->cursorRow + n - 1);
    });
}

void TerminalEraseToLineEnd() {
    locked([] {
        TerminalWindow* w = term_state()->current;
        term_blank_cells(w, w->cursorRow, w->cursorColumn, w->columns - w->cursorColumn, false);
        int row = w->top + w->cursorRow;
        TerminalRepaintRegion(row, w->left + w->cursorColumn, row, w->right);
    });
}

void TerminalDeleteLines(int n) {
    locked([&] {
        TerminalWindow* w = term_state()->current;
        n = std::min(n, w->rows - w->cursorRow);
        if (n <= 0) return;
        // Top down, so a row is read before it is overwritten: with 25 rows, the cursor on 20 and
        // n 2, rows 22 to 24 move to 20 to 22, then 23 and 24 are blanked.
        for (int r = w->cursorRow; r + n <= w->lastRow; r++)
            copy_row(w, r + n, r);
        term_blank_cells(w, w->rows - n, 0, n * w->columns, false);
        term_copy_rows_to_screen(w, w->cursorRow, w->lastRow);
        repaint_rows(w, w->cursorRow, w->lastRow);
    });
}

void TerminalInsertLines(int n) {
    locked([&] {
        TerminalWindow* w = term_state()->current;
        n = std::min(n, w->rows - w->cursorRow);
        if (n <= 0) return;
        // Bottom up, since rows move down here: with 25 rows, the cursor on 20 and n 2, row 22
        // goes to 24, 21 to 23 and 20 to 22, then 20 and 21 are blanked.
        for (int r = w->lastRow; r - n >= w->cursorRow; r--)
            copy_row(w, r - n, r);
        term_blank_cells(w, w->cursorRow, 0, n * w->columns, false);
        term_copy_rows_to_screen(w, w->cursorRow, w->lastRow);
        repaint_rows(w, w->cursorRow, w->lastRow);
    });
}

// A negative count deletes, a positive one inserts, and 0 does neither.
void TerminalInsertDeleteLines(int n) {
    if (n < 0) TerminalDeleteLines(-n);
    if (n > 0) TerminalInsertLines(n);
}

void TerminalScrollUp(int n) {
    locked([&] { term_scroll_up(term_state()->current, n); });
}

void TerminalScrollDown(int n) {
    locked([&] { term_scroll_down(term_state()->current, n); });
}

void TerminalSetForeground(int index) {
    locked([&] { term_set_foreground(index); });
}

void TerminalSetBackground(int index) {
    locked([&] { term_set_background(index); });
}

void terminal_set_foreground(int index) {
    TerminalSetForeground(index);
}
void terminal_set_background(int index) {
    TerminalSetBackground(index);
}
void terminal_insert_delete_lines(int n) {
    TerminalInsertDeleteLines(n);
}
