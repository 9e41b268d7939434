// The text conversion verb: numbered operations on a text (case, reversal, trimming, a number, dates,
// character codes). Texts are worked on in the ANSI code page and handed back in the OEM code page they are
// kept in.
#pragma once

#include "core/values/value_cell.h"

// Operations of the conversion verb.
constexpr int CONVERT_UPPER_CASE = 1;
constexpr int CONVERT_LOWER_CASE = 2;
constexpr int CONVERT_REVERSE = 3;
constexpr int CONVERT_TRIM_LEADING = 4;
constexpr int CONVERT_TRIM_TRAILING = 5;
constexpr int CONVERT_TO_NUMBER = 6;
constexpr int CONVERT_DATE_TO_DAY = 801;
constexpr int CONVERT_DAY_TO_DATE = 802;
constexpr int CONVERT_WEEKDAY = 803;
constexpr int CONVERT_TO_CODES = 901;
constexpr int CONVERT_FROM_CODES = 902;

// (value, operation, result): the operation is the decimal number of the operation cell's text; 0 does
// nothing. A text value gives the converted text (operation 6: a number, or the integer 0 for a text that is
// no number); a number value is copied by operation 6 and left alone by the others; binary data does nothing.
int verb_convert_text(ValueCell* value, ValueCell* operation, ValueCell* result);
