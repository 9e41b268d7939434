// Whole numbers of at most 14 digits as 64-bit integers: reading them from BCD numbers and writing
// them back. Such numbers add and subtract exactly in 64 bits, and a result that has at most 14
// digits again is exactly the number the BCD operations give for it (they round the exact result,
// and there is nothing to round), so the arithmetic of counters and sums of whole amounts can run
// on integers without changing a result or a stored byte.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/values/bcd.h"
#include "core/values/bcd_internal.h"

// The largest magnitude bcd_whole_value reads and bcd_set_whole writes: 14 nines.
constexpr int64_t BCD_WHOLE_LIMIT = 99999999999999LL;

// Packed digit quadruples: kBcdQuads.quad[n] is the 16-bit word of the four digits of n (0 to
// 9,999), the first in bits 12-15.
struct BcdQuadTable {
    uint16_t quad[10000];
    constexpr BcdQuadTable() : quad() {
        for (int n = 0; n < 10000; ++n)
            quad[n] =
                static_cast<uint16_t>((n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | n % 10);
    }
};
inline constexpr BcdQuadTable kBcdQuads;

// True when x has sound digits (or none but zeros) and its value is a whole number of magnitude at
// most BCD_WHOLE_LIMIT, which goes to `value`. Unnormalised digits count as their value; zero of
// any exponent or sign is 0.
inline bool bcd_whole_value(const BYTE* x, int64_t* value) {
    const uint64_t word = bcd_digit_word(x);
    if (word == 0) {
        *value = 0;
        return true;
    }
    if (!bcd_word_is_sound(word)) return false;
    // Digits after the point among the 14 (negative: zeros to append).
    const int fraction = BCD_EXPONENT_BIAS + BCD_DIGITS - bcd_exponent_byte(x);
    uint64_t whole = 0;
    if (fraction >= 0) {
        // Whole exactly when the digits after the point are zeros and some digit is before it.
        if (fraction >= BCD_DIGITS || (word & ((1ULL << (4 * fraction)) - 1))) return false;
        whole = bcd_word_value(word >> (4 * fraction));
    } else {
        const uint64_t m = bcd_word_value(word);
        if (fraction < -(BCD_DIGITS - 1) ||
            m > static_cast<uint64_t>(BCD_WHOLE_LIMIT) / kBcdPow10.p[-fraction])
            return false;
        whole = m * kBcdPow10.p[-fraction];
    }
    *value = (x[0] & BCD_SIGN) ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
    return true;
}

// Writes v (magnitude at most BCD_WHOLE_LIMIT) as the normalised number: its digits from the first
// place, the exponent counting them, the sign bit for a negative v; 0 as canonical zero.
inline void bcd_set_whole(BYTE* x, int64_t v) {
    if (v == 0) {
        bcd_set_zero(x);
        return;
    }
    const uint64_t m = v < 0 ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    const uint64_t high = m / 100000000ULL, low = m % 100000000ULL;
    const uint64_t packed = static_cast<uint64_t>(kBcdQuads.quad[high / 10000]) << 48 |
                            static_cast<uint64_t>(kBcdQuads.quad[high % 10000]) << 32 |
                            static_cast<uint64_t>(kBcdQuads.quad[low / 10000]) << 16 |
                            kBcdQuads.quad[low % 10000];
    const int digits = bcd_digit_count(m);
    const uint64_t head = static_cast<uint64_t>((BCD_EXPONENT_BIAS + digits) | (v < 0 ? BCD_SIGN : 0));
    uint64_t bytes = head << 56 | packed << (4 * (BCD_DIGITS - digits));
    if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
    std::memcpy(x, &bytes, sizeof bytes);
}
