// Shared between the screen engine's source files; not for other users.
#pragma once

#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_process_state.h"

// The screen engine's state (TerminalProcessState::engine): nullptr before TerminalCreate and after
// TerminalDestroy.
inline TerminalState*& term_state() {
    return terminal_process_state().engine;
}

// True when the engine's state is there. Where a run first uses the terminal it is not yet: the host is asked
// for the terminal window first, whose set-up makes the state.
bool term_ready();

// Cursor (current window unless told otherwise). Every placement goes through term_set_cursor; with `update`
// the pending text is drawn and the caret follows the cursor.
void term_set_cursor(TerminalWindow* w, int row, int column, bool update);
void term_cursor_up(int n);
void term_cursor_down(int n);
void term_cursor_forward(int n);
void term_cursor_back(int n);

// Cells.
void term_blank_cells(TerminalWindow* w, int row, int column, int count, bool keepCharacters);
void term_copy_cell_to_screen(TerminalWindow* w, int row, int column);
void term_copy_rows_to_screen(TerminalWindow* w, int firstRow, int lastRow);
void term_scroll_up(TerminalWindow* w, int n);
void term_scroll_down(TerminalWindow* w, int n);
void term_clear();
void term_repaint_window(const TerminalWindow* w);
void term_recompute_colours(TerminalWindow* w);
void term_set_foreground(int index);
void term_set_background(int index);
void term_form_feed_reset();

// Windows.
TerminalWindow* term_window(int number);
void term_select_window(int number);
