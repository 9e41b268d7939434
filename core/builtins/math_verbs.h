// The mathematical built-in verbs: one handler per function, named by the row of the built-in verb
// table that holds it. x (and y for pow and fmod) are read as numbers; the result cell receives
// f(x) in the process's number form, or 0 when the function reports a domain or range error.
#pragma once

#include "core/values/value_cell.h"

enum MathFunctionRow {
    MATH_ACOS = 208,
    MATH_ASIN = 209,
    MATH_ATAN = 210,
    MATH_CEIL = 211,
    MATH_COS = 212,
    MATH_SIN = 213,
    MATH_TAN = 214,
    MATH_COSH = 215,
    MATH_SINH = 216,
    MATH_TANH = 217,
    MATH_SQRT = 218,
    MATH_LOG = 219,
    MATH_LOG10 = 220,
    MATH_EXP = 221,
    MATH_FLOOR = 222,
    MATH_FABS = 223,
    MATH_POW = 224,
    MATH_FMOD = 225,
};

// Runs the function of `row` (y is used by MATH_POW and MATH_FMOD only). Returns 0.
int math_function_call(int row, ValueCell* x, ValueCell* y, ValueCell* result);

template <int Row> int verb_math_function(ValueCell* x, ValueCell* result) {
    static_assert(Row >= MATH_ACOS && Row < MATH_POW);
    return math_function_call(Row, x, nullptr, result);
}

template <int Row> int verb_math_function(ValueCell* x, ValueCell* y, ValueCell* result) {
    static_assert(Row == MATH_POW || Row == MATH_FMOD);
    return math_function_call(Row, x, y, result);
}
