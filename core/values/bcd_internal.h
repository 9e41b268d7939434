// Digit access shared by the BCD routines.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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

// The seven digit bytes of x as one big-endian word: digit 1 in bits 52-55, digit 14 in bits 0-3.
inline uint64_t bcd_digit_word(const BYTE* x) {
    uint64_t w;
    std::memcpy(&w, x, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w & 0x00FFFFFFFFFFFFFFULL;
}

// True when every nibble of a digit word is a decimal digit (0 to 9).
inline bool bcd_word_is_sound(uint64_t w) {
    // A nibble above 9 has its 8 bit and its 4 or 2 bit set.
    return ((w >> 3) & ((w >> 2) | (w >> 1)) & 0x0011111111111111ULL) == 0;
}

// The digits of a digit word read as an integer, each nibble weighted by its place (a damaged
// nibble of 10 to 15 counts with that value). Neighbouring places are combined in parallel:
// nibbles into pairs, pairs into fours, fours into eights; no lane overflows even for damaged
// nibbles (at most 165, 16,665 and 166,666,665).
inline uint64_t bcd_word_value(uint64_t w) {
    w = (w & 0x0F0F0F0F0F0F0F0FULL) + ((w >> 4) & 0x0F0F0F0F0F0F0F0FULL) * 10;
    w = (w & 0x00FF00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FF00FFULL) * 100;
    w = (w & 0x0000FFFF0000FFFFULL) + ((w >> 16) & 0x0000FFFF0000FFFFULL) * 10000;
    return (w & 0xFFFFFFFFULL) + (w >> 32) * 100000000ULL;
}

// The 14 digits read as an integer (0 to 99,999,999,999,999 for sound digits).
inline uint64_t bcd_mantissa(const BYTE* x) {
    return bcd_word_value(bcd_digit_word(x));
}

// Packed digit pairs: kBcdPairs.pair[n] is the byte of the two digits of n (0 to 99).
struct BcdPairTable {
    BYTE pair[100];
    constexpr BcdPairTable() : pair() {
        for (int n = 0; n < 100; ++n)
            pair[n] = static_cast<BYTE>(((n / 10) << 4) | (n % 10));
    }
};
inline constexpr BcdPairTable kBcdPairs;

// The packed digits of x (below 10^8) as a word: eight digits, the first in bits 28-31. Places are
// split in parallel lanes: the two halves of four digits in 32-bit lanes, each divided by 100
// there, the four pairs in 16-bit lanes, each divided by 10 there; multiplying by 10486 / 2^20 and
// 103 / 2^10 divides exactly below 10,000 and 100 and keeps every product inside its lane.
inline uint64_t bcd_pack8(uint32_t x) {
    uint64_t w = (static_cast<uint64_t>(x / 10000) << 32) | (x % 10000);
    const uint64_t hundreds = ((w * 10486) >> 20) & 0x0000007F0000007FULL;
    w = (hundreds << 16) | (w - hundreds * 100);
    const uint64_t tens = ((w * 103) >> 10) & 0x000F000F000F000FULL;
    w = (tens << 4) | (w - tens * 10);
    // A digit pair in the low byte of each 16-bit lane: close the gaps.
    w = (w | (w >> 8)) & 0x0000FFFF0000FFFFULL;
    return (w | (w >> 16)) & 0xFFFFFFFFULL;
}

// The digit word (see bcd_digit_word) of m, below 10^14.
inline uint64_t bcd_packed_digits(uint64_t m) {
    return (bcd_pack8(static_cast<uint32_t>(m / 100000000ULL)) << 32) |
           bcd_pack8(static_cast<uint32_t>(m % 100000000ULL));
}

// Writes a digit word as the 14 digits of x; byte 0 is left alone.
inline void bcd_set_digit_word(BYTE* x, uint64_t w) {
    uint64_t bytes = (static_cast<uint64_t>(x[0]) << 56) | (w & 0x00FFFFFFFFFFFFFFULL);
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    std::memcpy(x, &bytes, sizeof bytes);
}

// Writes m (below 10^14) as the 14 digits of x; byte 0 is left alone.
inline void bcd_set_mantissa(BYTE* x, uint64_t m) {
    bcd_set_digit_word(x, bcd_packed_digits(m));
}

// The leading digit of a digit word: nonzero for a normalised number.
constexpr uint64_t BCD_WORD_LEAD = 0x00F0000000000000ULL;

// The sum of two digit words of sound digits, digit by digit: each digit is added with 6 more, so
// that a digit sum of 10 or more carries into the next place as in binary, and the 6 is taken back
// from the places that did not carry. A carry out of the first digit lands in bits 56-59.
inline uint64_t bcd_word_sum(uint64_t x, uint64_t y) {
    const uint64_t t1 = x + 0x0666666666666666ULL;
    const uint64_t t2 = t1 + y;
    const uint64_t noCarry = ~(t2 ^ t1 ^ y) & 0x1111111111111110ULL;
    return t2 - ((noCarry >> 2) | (noCarry >> 3));
}

// Powers of ten that fit 64 bits: 10^0 to 10^19.
struct BcdPow10Table {
    uint64_t p[20];
    constexpr BcdPow10Table() : p() {
        p[0] = 1;
        for (int i = 1; i < 20; ++i)
            p[i] = p[i - 1] * 10;
    }
};
inline constexpr BcdPow10Table kBcdPow10;

// The number of decimal digits of m (m > 0).
inline int bcd_digit_count(uint64_t m) {
    const int bits = 64 - __builtin_clzll(m);
    const int t = (bits * 1233) >> 12; // about log10 of 2^bits
    return t + (m >= kBcdPow10.p[t] ? 1 : 0);
}

inline int bcd_exponent_byte(const BYTE* x) {
    return x[0] & BCD_EXPONENT_MASK;
}

inline void bcd_set_zero(BYTE* x) {
    x[0] = BCD_EXPONENT_BIAS;
    for (int i = 1; i < BCD_SIZE; ++i)
        x[i] = 0;
}
