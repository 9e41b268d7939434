// Small helpers on text cells: control characters, quotes, literals and classification.
#include <cstring>

#include "core/base/memory.h"
#include "core/values/scoped_cell.h"
#include "core/values/value_cell.h"

namespace {

constexpr char ESC = 27;
constexpr char QUOTE = '"';

} // namespace

// Closes the gaps in place; kept never passes i, so no character is overwritten before it is read.
// ESC survives although it is below 32.
void value_strip_control_chars(ValueCell* cell) {
    if (value_is_number_type(cell->type)) return;
    DWORD kept = 0;
    for (DWORD i = 0; i < cell->length; ++i) {
        char c = cell->buffer[i];
        if (static_cast<BYTE>(c) < 32 && c != ESC) continue;
        cell->buffer[kept++] = c;
    }
    cell->length = kept;
    value_fit_buffer(cell);
}

// Each control character becomes an underscore and the character 64 higher, so code 10 turns into
// "_J". A text that starts with a quote also gets one at its end.
void value_escape_control_chars(ValueCell* cell) {
    if (cell->type != VALUE_TEXT) return;
    DWORD length = cell->length;
    DWORD controls = 0;
    for (DWORD i = 0; i < length; ++i)
        if (static_cast<BYTE>(cell->buffer[i]) < 32) ++controls;
    bool quoted = length > 0 && cell->buffer[0] == QUOTE;
    DWORD escaped_length = length + controls + (quoted ? 1 : 0);
    // Built in a separate buffer because one character can become two, which in place would
    // overwrite characters not yet read.
    char* escaped = static_cast<char*>(mem_alloc(escaped_length));
    DWORD n = 0;
    for (DWORD i = 0; i < length; ++i) {
        char c = cell->buffer[i];
        if (static_cast<BYTE>(c) < 32) {
            escaped[n++] = '_';
            escaped[n++] = static_cast<char>(c + 64);
        } else {
            escaped[n++] = c;
        }
    }
    if (quoted) escaped[n++] = QUOTE;
    cell->length = escaped_length;
    value_fit_buffer(cell);
    std::memcpy(cell->buffer, escaped, escaped_length);
    mem_free(escaped);
}

void value_prepend_quote(ValueCell* cell) {
    DWORD old_length = cell->length;
    cell->length = old_length + 1;
    // The buffer has to grow before the text moves up by one; the two ranges overlap, hence
    // memmove.
    value_fit_buffer(cell);
    std::memmove(cell->buffer + 1, cell->buffer, old_length);
    cell->buffer[0] = QUOTE;
}

void value_add_quote(ValueCell* cell) {
    if (cell->type == VALUE_TEXT) value_prepend_quote(cell);
}

void value_drop_first_char(ValueCell* cell) {
    if (value_is_number_type(cell->type) || cell->length == 0) return;
    std::memmove(cell->buffer, cell->buffer + 1, cell->length - 1);
    cell->length -= 1;
    value_fit_buffer(cell);
}

void value_drop_last_char(ValueCell* cell) {
    if (value_is_number_type(cell->type) || cell->length == 0) return;
    cell->length -= 1;
    value_fit_buffer(cell);
}

// A literal that reads as a number becomes BCD; any other text loses its first character.
void value_parse_literal(ValueCell* cell) {
    value_text_to_bcd(cell);
    if (cell->type == VALUE_TEXT && cell->length > 0) value_drop_first_char(cell);
}

int value_is_numeric(ValueCell* cell) {
    if (value_is_number_type(cell->type)) return 1;
    if (cell->type != VALUE_TEXT) return 0;
    // Tried on a new cell, so that asking leaves a text cell a text.
    const ConvertedCell tried(cell, value_as_number(cell, CONVERT_ALWAYS_NEW));
    return value_is_number_type(tried->type) ? 1 : 0;
}

int value_classify(ValueCell* cell) {
    // Numbers are sorted out first, so the quote test below does not read a number's bytes as
    // characters. An empty text gives 0.
    if (value_is_numeric(cell)) return 1;
    if (cell->length > 0 && cell->buffer[0] == QUOTE) return 2;
    return 0;
}
