// Numbers read from the start of a text, whatever the locale says. Two readers with different rules, for the
// callers that need each:
//   leading_number_as_atof      as the C library's atof reads it: C white space first, then either sign, then
//                               digits, a point and an exponent; a number too large for a double is infinity
//                               and one too small 0, as atof gives (the value masks).
//   leading_number_after_blanks after blanks (' ' only) and a plus sign, read as far as it goes; 0 when
//                               nothing reads as a number or the number does not fit a double (the number
//                               conversion of the convert verb).
// Both give 0 when nothing at the start reads as a number.
#pragma once

#include <string>

double leading_number_as_atof(const std::string& text);
double leading_number_after_blanks(const std::string& text);
