/*
 * Joins and splits byte strings and compares operands. The text verbs leave their results in
 * shared standard cells, which the next call overwrites. Lengths are counted in bytes, so a NUL
 * inside a value does not end it.
 */
#include "core/builtins/text_verbs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/message_box.h"
#include "core/values/scoped_cell.h"
#include "core/values/standard_cells.h"

namespace {

BYTE text_or_binary(const ValueCell* cell) {
    return cell->type == VALUE_BINARY ? VALUE_BINARY : VALUE_TEXT;
}

// Where a is split by b.
DWORD split_position(const ValueCell* a, const ValueCell* b) {
    // The type of b decides, not its content: the number 3 is a position, the text "3" a pattern.
    if (value_is_number_type(b->type)) {
        LONG n = value_to_long(b);
        // A negative number cast to DWORD would become huge and select the whole text, so it is
        // caught first. A position past the end is cut to the length: 9 in a text of 5 bytes gives
        // 5.
        if (n < 0) return 0;
        return std::min(static_cast<DWORD>(n), a->length);
    }
    // An empty pattern puts everything into the first part; the search below would find it at the
    // start and give 0.
    if (b->length == 0) return a->length;
    const char* begin = a->buffer;
    const char* end = begin + a->length;
    const char* found = std::search(begin, end, b->buffer, b->buffer + b->length);
    if (found == end) return 0;
    // The pattern stays with the first part: "ab=cd" split by "=" gives 3, "ab=" and "cd".
    return static_cast<DWORD>(found - begin) + b->length;
}

} // namespace

int verb_join_texts(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    // The bytes are gathered first: a or b may be the result cell itself.
    std::string joined;
    BYTE type = VALUE_TEXT;
    {
        const ConvertedCell x(a, value_as_text(a, CONVERT_NEW_IF_CHANGED));
        const ConvertedCell y(b, value_as_text(b, CONVERT_NEW_IF_CHANGED));
        if (x->type == VALUE_BINARY || y->type == VALUE_BINARY) type = VALUE_BINARY;
        joined.assign(x->buffer, x->length);
        joined.append(y->buffer, y->length);
    }
    value_set_bytes(text_part1_cell, type, joined.data(), static_cast<DWORD>(joined.size()));
    value_set_int(length_cell, static_cast<LONG>(joined.size()));
    return 0;
}

int verb_split_text(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    // The bytes are taken before the parts are written: a may be one of the result cells.
    DWORD position = 0;
    BYTE type = VALUE_TEXT;
    std::string text;
    {
        const ConvertedCell x(a, value_as_text(a, CONVERT_NEW_IF_CHANGED));
        position = split_position(x.get(), b);
        type = text_or_binary(x.get());
        text.assign(x->buffer, x->length);
    }
    value_set_bytes(text_part1_cell, type, text.data(), position);
    value_set_bytes(text_part2_cell, type, text.data() + position,
                    static_cast<DWORD>(text.size()) - position);
    value_set_int(length_cell, static_cast<LONG>(position));
    return 0;
}

int value_compare_by_operator_general(ValueCell* a, ValueCell* op, ValueCell* b) {
    if (!a || !op || !b) return 0;
    const ConvertedCell x(a, value_as_number(a, CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT));
    const ConvertedCell y(b, value_as_number(b, CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT));
    return value_compare_op(x.get(), op, y.get());
}

int verb_no_operation() {
    return 0;
}

int verb_no_operation(ValueCell*) {
    return 0;
}

int verb_translate_to_c() {
    plain_message_box("The verb TRANSLATE TO C is not supported under OSTREL 5");
    return 0;
}
