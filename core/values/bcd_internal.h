// Digit access shared by the BCD routines.
#pragma once

#include <cstdint>

#include "core/values/bcd.h"

// Digit i (0 to 13) of x; a damaged nibble is returned as it stands (10 to 15).
inline int bcd_digit(const BYTE* x, int i) {
    BYTE b = x[1 + i / 2];
    return (i % 2 == 0) ? (b >> 4) : (b & 0x0F);
}

inline void bcd_set_digit(BYTE* x, int i, int digit) {
    BYTE& b = x[1 + i / 2];
    if (i % 2 == 0)
        b = static_cast<BYTE>((b & 0x0F) | (digit << 4));
    else
        b = static_cast<BYTE>((b & 0xF0) | (digit & 0x0F));
}

// The 14 digits read as an integer (0 to 99,999,999,999,999 for sound digits).
inline uint64_t bcd_mantissa(const BYTE* x) {
    uint64_t m = 0;
    for (int i = 0; i < BCD_DIGITS; ++i)
        m = m * 10 + static_cast<uint64_t>(bcd_digit(x, i));
    return m;
}

inline int bcd_exponent_byte(const BYTE* x) {
    return x[0] & BCD_EXPONENT_MASK;
}

inline void bcd_set_zero(BYTE* x) {
    x[0] = BCD_EXPONENT_BIAS;
    for (int i = 1; i < BCD_SIZE; ++i)
        x[i] = 0;
}
