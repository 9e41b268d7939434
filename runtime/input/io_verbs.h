// The runtime's input and output primitives on the terminal: putting values on the current output device,
// asking where the output stands and how much room it has, and reading typed texts, numbers and keys through
// the field editors. Handlers of built-in verbs take value cells in operand order and return 0.
#pragma once

struct ValueCell;

// Output to the screen (the output device is set to the screen and stays there): a value as it stands, or
// in a field of the format's width and decimals.
int display_value(ValueCell* value);
int display_value_formatted(ValueCell* value, ValueCell* format);

// Where the output device stands and its size: the terminal's cursor and current window, the printer's
// position and page, or 0 and 0 / -1 and -1 for the communications device.
void output_cursor_position(int* row, int* column);
void output_device_size(int* rows, int* columns);
// The columns left on the line: of the terminal's screen window, or of the printer's page; -1 for the
// communications device.
int output_space_left();

// An input chosen by the low four bits of `mode`: 0 the text field with the mode as given; 1 and 3 the text
// field with 0x20 and 0x80 added; 2, 5, 6, 7 and 8 with 0x80 added; 4 the numeric field (the limit is its
// format); 9 to 15 no input. Returns what the editor returned, 0 without input.
int input_value_by_mode(ValueCell* limit, ValueCell* result, ValueCell* scratch, int mode);
// A text of at most n characters (1 to 512) typed into the result cell, ended only by Enter and not while
// empty; a text that is a number becomes one. `length_cell` gets the length typed.
void input_text_limited(ValueCell* result, int n);

// Built-in verbs.
int verb_input_text(ValueCell* result);
// A text of the count's whole part of characters, or for a count of 0 the next key without waiting.
int verb_input_count(ValueCell* count, ValueCell* result);
int verb_input_field(ValueCell* limit, ValueCell* result, ValueCell* scratch);
// A number typed into a field 10 wide with 2 decimals, or of the given format, starting from 0.
int verb_input_default_number(ValueCell* result);
int verb_input_number_format(ValueCell* format, ValueCell* result);
