// Built-in verbs of the terminal screen and its capture: plain functions over value cells in operand order,
// returning nonzero for true. Number arguments are made numbers (with the runtime's retry on a text that is
// not one) and then whole numbers.
#pragma once

struct ValueCell;

int verb_terminal_reset_screen();
int verb_terminal_clear_screen();
int verb_terminal_erase_line_end();
int verb_terminal_erase_lines(ValueCell* n);
int verb_terminal_delete_lines(ValueCell* n);
int verb_terminal_insert_lines(ValueCell* n);
int verb_terminal_cursor_back(ValueCell* n);
int verb_terminal_cursor_forward(ValueCell* n);
int verb_terminal_cursor_up(ValueCell* n);
int verb_terminal_cursor_down(ValueCell* n);
// The work of the read-cursor and position-cursor verbs on the standard nouns that hold the cursor's row and
// column (1-based).
void terminal_cursor_to_cells(ValueCell* row, ValueCell* column);
void terminal_cursor_from_cells(ValueCell* row, ValueCell* column);
// The read-cursor and position-cursor verbs themselves, on the cursor row and column standard nouns.
int verb_terminal_read_cursor();
int verb_terminal_position_cursor();
int verb_terminal_scroll_up(ValueCell* n);
int verb_terminal_scroll_down(ValueCell* n);
int verb_terminal_scroll_mode(ValueCell* flags);
// Opens a window with id 256 from 1-based coordinates limited to the screen; its number goes into `result`.
int verb_terminal_open_window(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                              ValueCell* flags, ValueCell* result);
int verb_terminal_close_window(ValueCell* n);
int verb_terminal_close_windows();
int verb_terminal_select_window(ValueCell* n);
int verb_terminal_raise_window(ValueCell* n);
int verb_terminal_lower_window(ValueCell* n);

// Screen capture: escape text that restores what the current window shows when written back to it.
int verb_terminal_capture_window(ValueCell* result);
int verb_terminal_copy_region(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                              ValueCell* result);
int verb_terminal_copy_region_text(ValueCell* top, ValueCell* left, ValueCell* bottom, ValueCell* right,
                                   ValueCell* result);
