// The terminal's input fields: a numeric field that edits a number in place like a calculator display, and
// a text field with modes for names, texts, quoted texts, identifiers, numbers and file names. Both draw at
// the terminal cursor (output goes to the screen while they run), read keys with terminal_get_key, and end on
// a key that is not one of their editing keys; that key goes to the key cell, and the caller decides what it
// means. The cursor is left after the field. Each call keeps its state on the stack.
//
// Editing keys: Enter 24, Backspace 18, Left 8, Right 21, Home 5, End 6, Insert 20, Delete 17, Ctrl+Left 23,
// Ctrl+Right 25, and the configuration's input reset key, which shows the starting value again. Refused keys
// sound the error beep.
#pragma once

struct ValueCell;

// Text field modes (flags & 15); any other value works as TEXT_FIELD_PLAIN.
constexpr int TEXT_FIELD_NAME = 1;             // words with single blanks; '"' only first
constexpr int TEXT_FIELD_CONTROL_TEXT = 2;     // any printable; '_' starts a control character
constexpr int TEXT_FIELD_NAME_OR_QUOTED = 3;   // a name, or a quoted text when '"' comes first
constexpr int TEXT_FIELD_PLAIN = 4;            // any printable but '_'
constexpr int TEXT_FIELD_IDENTIFIER = 5;       // letters, digits, '_'
constexpr int TEXT_FIELD_RAW = 6;              // any printable, '_' included
constexpr int TEXT_FIELD_NUMBER_OR_QUOTED = 7; // a number, or a quoted text when '"' comes first
constexpr int TEXT_FIELD_FILE_NAME = 8;        // letters, digits and _ . / \ :
constexpr int TEXT_FIELD_MODE_MASK = 15;

// Text field options (the flags' higher bits).
constexpr int TEXT_FIELD_DEVICE_KEYS = 0x10; // on an empty field the device keys choose the output device
constexpr int TEXT_FIELD_UPPER_CASE = 0x20;  // modes 1 and 3: letters upper-cased with "Lower To Upper Case"
constexpr int TEXT_FIELD_MULTI_ROW = 0x40;   // the field's growth moves the lines below it
constexpr int TEXT_FIELD_TEXT_ONLY = 0x80;   // the text alone is shown at the start, not the padded width
constexpr int TEXT_FIELD_ENTER_ONLY = 0x100; // only Enter ends the input
constexpr int TEXT_FIELD_SHOWN_ALREADY = 0x200; // the starting text is on the screen already (with 0x40)
constexpr int TEXT_FIELD_NOT_EMPTY = 0x400;     // an empty field cannot be ended
// The first printable key replaces the whole starting text, a quoted text's opening quote included (the item
// editor's word field, where a word typed over an offered one must be read as if typed afresh).
constexpr int TEXT_FIELD_FIRST_KEY_REPLACES = 0x800;

// The widest field either editor edits; wider formats are narrowed to it.
constexpr int FIELD_WIDTH_LIMIT = 512;

// The number in `value` edited in a field of the format's width and decimals (width.decimals); the value
// cell receives the number typed and the key cell the ending key. Returns the length of the text entered.
int input_number_field(ValueCell* format, ValueCell* value, ValueCell* key);
// The same with the width and decimals given as numbers.
int input_number_in_field(int width, int decimals, ValueCell* value, ValueCell* key);
// The text in `value` edited in a field whose maximum length is the format's whole part, with the mode and
// options of `flags`; the value cell receives the text (a number in mode 7) and the key cell the ending
// key. Returns the number of characters shown, the closing quote of a quoted text included.
int input_text_field(ValueCell* format, ValueCell* value, ValueCell* key, int flags);

// Built-in verb: input_number_field, then `length_cell` = the length it returned.
int verb_input_number(ValueCell* format, ValueCell* value, ValueCell* key);
