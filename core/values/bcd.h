// BcdNumber: the 8-byte packed decimal number of record files, keys and (in the BCD number form)
// of value cells.
//
// Byte 0: bit 7 the sign (1 negative), bits 0-6 the biased exponent E; bytes 1-7: 14 BCD digits
// d1..d14, two per byte, d1 in the high nibble of byte 1. The value is 0.d1d2...d14 x 10^(E-32).
// A normalised number has d1 nonzero; zero is always written as 0x20 followed by seven zero
// bytes. The decimal exponents -32 to 95 are representable.
//
// All numbers are passed as pointers to 8 bytes; results may overwrite an operand. The
// conversions that return a pointer return a process-wide static buffer that the next call
// overwrites, so callers copy the result at once.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

constexpr int BCD_SIZE = 8;
constexpr int BCD_DIGITS = 14;
constexpr BYTE BCD_SIGN = 0x80;
constexpr BYTE BCD_EXPONENT_MASK = 0x7F;
// Biased exponent of a value in [0.1, 1): byte 0 of canonical zero.
constexpr BYTE BCD_EXPONENT_BIAS = 0x20;
// Most decimals `bcd_fcvt` rounds to; more count as this many.
constexpr int BCD_FCVT_MAX_DECIMALS = 999;
// The exit code of a result whose exponent lies outside the representable range.
constexpr int BCD_OUT_OF_RANGE_EXIT_CODE = 3;

struct BcdNumber {
    BYTE bytes[BCD_SIZE];
};

// result = a + b. A result above the representable range ends the program with exit code 3; one
// below it is 0.
void bcd_add(const BYTE* a, const BYTE* b, BYTE* result);
// result = b - a (the first operand is taken from the second).
void bcd_subtract(const BYTE* a, const BYTE* b, BYTE* result);
// result = a x b.
void bcd_multiply(const BYTE* a, const BYTE* b, BYTE* result);
// result = a / b. The caller makes sure b is not 0; a zero divisor gives 0.
void bcd_divide(const BYTE* a, const BYTE* b, BYTE* result);

// The whole part and the fraction part of x, both with the sign of x (-3.25: -3 and -0.25).
void bcd_split(const BYTE* x, BYTE* whole, BYTE* fraction);

// The double nearest to x.
double bcd_to_double(const BYTE* x);
// x rounded to 14 significant digits. A magnitude of 10^95 or more (or a value that is not
// finite) ends the program with exit code 3; one below the range gives 0.
BYTE* double_to_bcd(double x);
// Compares two numbers by value: negative, 0 or positive, as their nearest doubles compare (two
// numbers of 14 digits are never the same double unless they are equal).
int bcd_compare(const BYTE* a, const BYTE* b);
// True when x is an integer of magnitude at most `limit` (below 2^32), which goes to `value`.
bool bcd_integral_within(const BYTE* x, int64_t limit, int64_t* value);
// The integral part of x (truncated toward zero), exact whenever it fits in 32 bits, otherwise
// 2,147,483,647 or -2,147,483,648.
LONG bcd_to_long(const BYTE* x);
BYTE* long_to_bcd(LONG value);
// A number text already checked as one (sign, digits, the decimal character); digits past the
// 14th are dropped.
BYTE* text_to_bcd(const char* text);

// The digits of x rounded to `decimals` places after the point (a remainder of one half or more
// rounds up in magnitude), with the decimal exponent in `decpt` and 0x80 in `sign` for a
// negative number. At most 14 digits; the string is static.
char* bcd_fcvt(const BYTE* x, int decimals, int* decpt, int* sign);

// Writes canonical zero's byte 0 when all digits are zero.
void bcd_fix_zero(BYTE* x);
