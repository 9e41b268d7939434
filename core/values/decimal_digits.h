// Decimal digits of doubles for number texts and BCD numbers. The digits are those of the exact
// binary value, rounded to nearest with a remainder of one half or more rounding up in magnitude.
// Nothing here depends on the process locale.
#pragma once

// Most digits the routines below write; callers treat digits beyond as '0'.
constexpr int DECIMAL_DIGITS_MAX = 800;

// The first `count` (1 to DECIMAL_DIGITS_MAX) significant digits of x into `digits` (count
// characters and a NUL), the decimal exponent in `decpt` (digits before the point: 1.5 has
// decpt 1, 0.05 has decpt -1) and 1 in `sign` for a negative x. Zero gives count '0's with
// decpt 0. x must be finite.
void double_ecvt(double x, int count, char* digits, int* decpt, int* sign);

// The digits of x rounded to `decimals` (0 or more) places after the point: decpt + decimals
// digits with their decpt and sign. When even the first digit rounds away, decpt is 0 and the
// digits are `decimals` '0's. `digits` holds DECIMAL_DIGITS_MAX + 1 bytes; longer results are
// cut there. Returns the number of digits written. x must be finite.
int double_fcvt(double x, int decimals, char* digits, int* decpt, int* sign);
