// The arithmetic built-in verbs. Each takes its operands in statement order and leaves its result
// in a standard result cell; the return value means nothing (0).
#pragma once

#include "core/values/value_cell.h"

// sum_cell = a + b.
int verb_add(ValueCell* a, ValueCell* b);
// difference_cell = b - a: the first operand is taken from the second.
int verb_subtract(ValueCell* a, ValueCell* b);
// product_cell = a x b.
int verb_multiply(ValueCell* a, ValueCell* b);
// quotient_cell = a / b, or 0 when b is 0.
int verb_divide(ValueCell* a, ValueCell* b);
// integer_part_cell and fraction_part_cell: the whole part and the fraction of a, both with a's sign.
int verb_split_number(ValueCell* a);
