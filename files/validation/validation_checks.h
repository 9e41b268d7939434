// The numbered checks of the record-file validator: for each its kind (the condition on its first two
// values that makes it fail), how many of its values its line shows, and whether its failure ends the
// control-unit step. The validator makes every check through this table.
#pragma once

#include <string>

#include "platform/base/types.h"

// Check kinds: when a check with these values fails (P1 and P2 compared as unsigned 32-bit numbers).
enum CheckKind : int {
    CHECK_FAILS_UNEQUAL = 0,   // P1 != P2
    CHECK_FAILS_NOT_BELOW = 1, // P1 >= P2
    CHECK_FAILS_NOT_ABOVE = 2, // P1 <= P2
    CHECK_FAILS_ABOVE = 3,     // P1 > P2
    CHECK_FAILS_BELOW = 4,     // P1 < P2
    CHECK_FAILS_EQUAL = 5,     // P1 == P2
    CHECK_FAILS_ALWAYS = 6,    // the caller has found the fault already
};

struct ValidationCheck {
    int number;
    int kind;
    int shown; // values shown in the line, 0 to 5
    bool fatal;
};

// The check of that number; nullptr for a number the validator does not make.
const ValidationCheck* find_validation_check(int number);

// The line of a failing check, "" when it passes: "Error " and the number, then per shown value
// "  P<i>: " and the value as a signed decimal number.
std::string format_check_line(int kind, int shown, int number, const DWORD values[5]);
