// The arithmetic built-in verbs. Each takes its operands in statement order and leaves its result
// in a standard result cell; the return value means nothing (0).
#pragma once

#include "core/values/standard_cells.h"
#include "core/values/value_cell.h"

// In the BCD number form, result = a + b for two different cells that are each a BCD number or an
// int32 of the integer window, with a and b converted as the general way converts them, but with no
// new cells: true. False, and nothing changed, for any other cells.
bool verb_add_in_bcd_form(ValueCell* a, ValueCell* b, ValueCell* result);

// sum_cell = a + b. Two int32s of the integer window add in place (their sum fits 32 bits), BCD
// numbers and int32s of the BCD number form without new cells; all other operands take the general
// way.
int verb_add_general(ValueCell* a, ValueCell* b);
inline int verb_add(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    if (value_is_window_int(a) && value_is_window_int(b)) {
        value_set_int(sum_cell, value_int(a) + value_int(b));
        return 0;
    }
    if (verb_add_in_bcd_form(a, b, sum_cell)) return 0;
    return verb_add_general(a, b);
}
// difference_cell = b - a: the first operand is taken from the second.
int verb_subtract(ValueCell* a, ValueCell* b);
// product_cell = a x b.
int verb_multiply(ValueCell* a, ValueCell* b);
// quotient_cell = a / b, or 0 when b is 0.
int verb_divide(ValueCell* a, ValueCell* b);
// integer_part_cell and fraction_part_cell: the whole part and the fraction of a, both with a's sign.
int verb_split_number(ValueCell* a);
