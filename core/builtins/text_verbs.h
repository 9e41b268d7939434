// The built-in verbs that join and split texts, compare values, and the verbs that do nothing.
#pragma once

#include "core/values/value_cell.h"

// text_part1_cell = a followed by b (binary when either is binary); length_cell = its length.
int verb_join_texts(ValueCell* a, ValueCell* b);
// Splits a at a position (b a number) or just after the first occurrence of a pattern (b a text or
// binary value): text_part1_cell the bytes before, text_part2_cell the rest, length_cell the
// position.
int verb_split_text(ValueCell* a, ValueCell* b);
// 1 when the relation named by the operator text holds between a and b, else 0. Number texts
// compare as numbers; other texts compare as texts. Two int32s of the integer window compare as
// they stand (converting and normalising would leave them unchanged), BCD numbers and int32s of the
// BCD number form without conversions to texts or new cells; all other operands take the general
// way.
int value_compare_by_operator_general(ValueCell* a, ValueCell* op, ValueCell* b);
inline int value_compare_by_operator(ValueCell* a, ValueCell* op, ValueCell* b) {
    if (!a || !op || !b) return 0;
    if (value_is_window_int(a) && value_is_window_int(b)) {
        const LONG x = value_int(a), y = value_int(b);
        return value_relation_holds(x < y ? -1 : (x > y ? 1 : 0), op);
    }
    int comparison = 0;
    if (value_compare_in_bcd_form(a, b, &comparison)) return value_relation_holds(comparison, op);
    return value_compare_by_operator_general(a, op, b);
}

int verb_no_operation();
int verb_no_operation(ValueCell* operand);

// Tells the user that translating to C is not available.
int verb_translate_to_c();
