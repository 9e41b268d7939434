/*
 * Answers questions about the current output device and turns requests for typed input into calls
 * of the field editors. The display functions switch the shared selector to the screen, so later
 * position, size and space queries answer for the terminal. Input lands in the caller's result
 * cell, and the text and number verbs also leave the typed length in the shared length_cell. A
 * zero count bypasses the editors and reads a key.
 */
#include "runtime/input/io_verbs.h"

#include <algorithm>

#include "core/values/scoped_cell.h"
#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"
#include "runtime/device/output_device.h"
#include "runtime/input/field_area.h"
#include "runtime/input/field_internal.h"
#include "runtime/terminal/terminal.h"
#include "runtime/terminal/terminal_keys.h"

namespace {

// The widest text the limited text input takes.
constexpr int TEXT_INPUT_LIMIT = 512;

int selector() {
    return output_device_state().selector;
}

} // namespace

int display_value(ValueCell* value) {
    output_device_state().selector = OUTPUT_SCREEN;
    return device_write_value(value);
}

int display_value_formatted(ValueCell* value, ValueCell* format) {
    output_device_state().selector = OUTPUT_SCREEN;
    return device_write_formatted(format, value);
}

void output_cursor_position(int* row, int* column) {
    switch (selector()) {
    case OUTPUT_SCREEN:
        terminal_get_cursor(row, column);
        break;
    case OUTPUT_PRINTER:
        device_get_position(row, column);
        break;
    default:
        *row = 0;
        *column = 0;
        break;
    }
}

void output_device_size(int* rows, int* columns) {
    switch (selector()) {
    case OUTPUT_SCREEN:
        terminal_window_size(rows, columns);
        break;
    case OUTPUT_PRINTER:
        device_get_page_size(rows, columns);
        break;
    default:
        *rows = -1;
        *columns = -1;
        break;
    }
}

int output_space_left() {
    int row = 0, column = 0, rows = 0, columns = 0;
    switch (selector()) {
    case OUTPUT_SCREEN:
        terminal_screen_size(&rows, &columns);
        terminal_get_cursor(&row, &column);
        // Column 70 of an 80-column screen gives 10.
        return columns - column;
    case OUTPUT_PRINTER:
        device_get_page_size(&rows, &columns);
        device_get_position(&row, &column);
        return columns - column;
    default:
        return -1;
    }
}

int input_value_by_mode(ValueCell* limit, ValueCell* result, ValueCell* scratch, int mode) {
    switch (mode & TEXT_FIELD_MODE_MASK) {
    case 0:
        // Mode 0 is how plain text is reached here, since 4 selects the numeric field; the text
        // editor treats 0 as TEXT_FIELD_PLAIN.
        return input_text_field(limit, result, scratch, mode);
    case TEXT_FIELD_NAME:
    case TEXT_FIELD_NAME_OR_QUOTED:
        // The whole mode is passed on, not just its low four bits, so the caller's options
        // survive: 0x43 arrives as 0xE3.
        return input_text_field(limit, result, scratch, mode | TEXT_FIELD_UPPER_CASE | TEXT_FIELD_TEXT_ONLY);
    case TEXT_FIELD_CONTROL_TEXT:
    case TEXT_FIELD_IDENTIFIER:
    case TEXT_FIELD_RAW:
    case TEXT_FIELD_NUMBER_OR_QUOTED:
    case TEXT_FIELD_FILE_NAME:
        return input_text_field(limit, result, scratch, mode | TEXT_FIELD_TEXT_ONLY);
    case 4:
        return input_number_field(limit, result, scratch);
    default:
        return 0;
    }
}

void input_text_limited(ValueCell* result, int n) {
    // A limit below 1 would make a field that no key can finish.
    ScopedCell limit;
    value_set_int(limit.get(), std::clamp(n, 1, TEXT_INPUT_LIMIT));
    // The editor starts from what the cell holds, so it is emptied to give a blank field.
    value_set_empty_text(result);
    ScreenOutputScope screen;
    ScopedCell scratch;
    // With no mode bits set the field takes plain text, which refuses '_'.
    input_text_field(limit.get(), result, scratch.get(),
                     TEXT_FIELD_TEXT_ONLY | TEXT_FIELD_ENTER_ONLY | TEXT_FIELD_NOT_EMPTY);
    // The length is taken before the conversion, while the cell still holds the text as typed:
    // "007" gives 3.
    value_set_int(length_cell, static_cast<LONG>(result->length));
    value_as_number(result, CONVERT_ALLOW_INT);
}

int verb_input_text(ValueCell* result) {
    input_text_limited(result, TEXT_INPUT_LIMIT);
    return 0;
}

int verb_input_count(ValueCell* count, ValueCell* result) {
    LONG whole = 0;
    value_split_decimals1(count, &whole);
    if (whole == 0) return terminal_read_key(result);
    // A negative count does not read a key: -3 becomes -1 here and is then raised to a limit of 1.
    input_text_limited(result, static_cast<int>(std::clamp<LONG>(whole, -1, TEXT_INPUT_LIMIT)));
    return 0;
}

int verb_input_field(ValueCell* limit, ValueCell* result, ValueCell* scratch) {
    // Unlike the limited input, this keeps the result cell's present text as the field's starting
    // text.
    input_value_by_mode(limit, result, scratch, 0);
    value_set_int(length_cell, static_cast<LONG>(result->length));
    return 0;
}

int verb_input_default_number(ValueCell* result) {
    value_set_int(result, 0);
    ScopedCell key;
    // Width 10 with 2 decimals leaves 7 positions for the sign and integer digits, one for the
    // decimal character and 2 for the decimals.
    value_set_int(length_cell, input_number_in_field(10, 2, result, key.get()));
    return 0;
}

int verb_input_number_format(ValueCell* format, ValueCell* result) {
    value_set_int(result, 0);
    ScopedCell key;
    // verb_input_number sets length_cell itself, so it is not set again here.
    return verb_input_number(format, result, key.get());
}
