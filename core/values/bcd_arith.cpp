// The four operations on BCD numbers. Each result is the exact result rounded once to 14
// significant digits, a remainder of one half or more rounding up in magnitude.
//
// Sums, differences and products whose exact mantissa fits 64 bits (the common case: operands
// that share an exponent, or whose digits end in zeros, as money and counters do) are computed in
// 64-bit binary. The rest is carried as exact integers wide enough for every intermediate (a
// 28-digit product, a 31-digit scaled dividend). Both paths compute the same exact value and round
// it the same way, so which one runs never changes a result.
#include <cstring>
#include <utility>

#include "core/base/exit_program.h"
#include "core/values/bcd.h"
#include "core/values/bcd_internal.h"

namespace {

using Wide = unsigned __int128;

constexpr uint64_t TEN_13 = 10000000000000ULL;
constexpr uint64_t TEN_14 = 100000000000000ULL;
// Past this difference of exponents the smaller operand of a sum lies below half a unit of the
// larger one's last digit, so the sum rounds to the larger operand.
constexpr int ALIGN_LIMIT = 17;
// Extra places of the quotient, so that it has at least 15 digits and rounds correctly.
constexpr int DIVIDE_SCALE = 17;
// The power of ten of a mantissa's unit is the biased exponent less this.
constexpr int UNIT_BIAS = BCD_EXPONENT_BIAS + BCD_DIGITS;

// {sign, biased exponent E, mantissa M}: the value M x 10^(E - 46).
struct BcdUnpacked {
    BYTE sign;
    int exponent;
    uint64_t mantissa;
};

// Powers of ten up to the largest that the operations need (10^38 is below 2^128).
constexpr int POW10_COUNT = 39;

struct Pow10Table {
    Wide p[POW10_COUNT];
    constexpr Pow10Table() : p() {
        p[0] = 1;
        for (int i = 1; i < POW10_COUNT; ++i)
            p[i] = p[i - 1] * 10;
    }
};

constexpr Pow10Table POW10;

Wide pow10_wide(int n) {
    return POW10.p[n];
}

int digit_count(Wide m) {
    if (m <= UINT64_MAX) return bcd_digit_count(static_cast<uint64_t>(m));
    int d = 20;
    while (d < POW10_COUNT && m >= POW10.p[d])
        ++d;
    return d;
}

// Reads x with its mantissa shifted up to 14 significant digits (the exponent lowered to match),
// so that a number written without normalisation behaves like its normalised form.
void bcd_unpack(const BYTE* x, BcdUnpacked* u) {
    u->sign = x[0] & BCD_SIGN;
    u->exponent = bcd_exponent_byte(x);
    u->mantissa = bcd_mantissa(x);
    if (u->mantissa == 0) return;
    while (u->mantissa < TEN_13) {
        u->mantissa *= 10;
        --u->exponent;
    }
}

// A nonzero number as m x 10^power with the trailing zero digits of its mantissa dropped, and the
// biased exponent that bcd_unpack gives it.
struct BcdShort {
    uint64_t mantissa;
    int power;
    int exponent;
};

// False for zero.
bool bcd_unpack_short(const BYTE* x, BcdShort* s) {
    const uint64_t word = bcd_digit_word(x);
    if (word == 0) return false;
    const int zeros = __builtin_ctzll(word) / 4;
    s->mantissa = bcd_word_value(word >> (4 * zeros));
    s->power = bcd_exponent_byte(x) - UNIT_BIAS + zeros;
    const int digits = bcd_digit_count(s->mantissa) + zeros;
    s->exponent = bcd_exponent_byte(x) - (digits < BCD_DIGITS ? BCD_DIGITS - digits : 0);
    return true;
}

// Writes the number of the given sign whose value is m x 10^power with d digits (d > 14), rounded
// to 14 digits. `unit` is 10^(d - 14); q and rest are m's quotient by it and the remainder.
template <typename Int>
void bcd_write_rounded(BYTE* result, BYTE sign, int power, int d, uint64_t q, Int rest, Int unit) {
    if (rest * 2 >= unit) ++q;
    if (q == TEN_14) {
        q = TEN_13;
        ++d;
    }
    const int exponent = power + d + BCD_EXPONENT_BIAS;
    if (exponent > BCD_EXPONENT_MASK) ExitProgramWithCode(BCD_OUT_OF_RANGE_EXIT_CODE);
    if (exponent < 0) {
        // Below the smallest representable magnitude.
        bcd_set_zero(result);
        return;
    }
    bcd_set_mantissa(result, q);
    result[0] = static_cast<BYTE>(exponent | sign);
}

// Writes the number of the given sign whose value is m x 10^power, rounded to 14 digits.
void bcd_pack(BYTE* result, BYTE sign, int power, uint64_t m) {
    if (m == 0) {
        bcd_set_zero(result);
        return;
    }
    const int d = bcd_digit_count(m);
    if (d <= BCD_DIGITS) {
        bcd_write_rounded<uint64_t>(result, sign, power, d, m * kBcdPow10.p[BCD_DIGITS - d], 0, 1);
        return;
    }
    // At most 20 digits: divided by a constant power of ten each, which needs no division.
    uint64_t q = 0;
    switch (d - BCD_DIGITS) {
    case 1:
        q = m / 10ULL;
        break;
    case 2:
        q = m / 100ULL;
        break;
    case 3:
        q = m / 1000ULL;
        break;
    case 4:
        q = m / 10000ULL;
        break;
    case 5:
        q = m / 100000ULL;
        break;
    default:
        q = m / 1000000ULL;
        break;
    }
    const uint64_t unit = kBcdPow10.p[d - BCD_DIGITS];
    bcd_write_rounded<uint64_t>(result, sign, power, d, q, m - q * unit, unit);
}

void bcd_pack(BYTE* result, BYTE sign, int power, Wide m) {
    if (m <= UINT64_MAX) {
        bcd_pack(result, sign, power, static_cast<uint64_t>(m));
        return;
    }
    const int d = digit_count(m);
    const Wide unit = pow10_wide(d - BCD_DIGITS);
    bcd_write_rounded<Wide>(result, sign, power, d, static_cast<uint64_t>(m / unit), m % unit, unit);
}

// Brings both mantissas to the smaller exponent; `power` receives the power of ten of their unit.
// A smaller operand that cannot affect the rounded sum is dropped.
void bcd_align(const BcdUnpacked* u1, const BcdUnpacked* u2, Wide* m1, Wide* m2, int* power) {
    *m1 = u1->mantissa;
    *m2 = u2->mantissa;
    int n = u1->exponent - u2->exponent;
    if (n > ALIGN_LIMIT) {
        *m2 = 0;
        *power = u1->exponent - UNIT_BIAS;
    } else if (-n > ALIGN_LIMIT) {
        *m1 = 0;
        *power = u2->exponent - UNIT_BIAS;
    } else if (n >= 0) {
        *m1 *= pow10_wide(n);
        *power = u2->exponent - UNIT_BIAS;
    } else {
        *m2 *= pow10_wide(-n);
        *power = u1->exponent - UNIT_BIAS;
    }
}

// The sum of a and b in 64 bits, when both are nonzero, lie within ALIGN_LIMIT places of each
// other and their aligned mantissas and sum fit 64 bits; false otherwise.
bool bcd_add_short(const BYTE* a, const BYTE* b, BYTE* result) {
    BcdShort sa, sb;
    if (!bcd_unpack_short(a, &sa) || !bcd_unpack_short(b, &sb)) return false;
    // Where the exact path drops the smaller operand, it takes over (with the same result).
    const int spread = sa.exponent - sb.exponent;
    if (spread > ALIGN_LIMIT || -spread > ALIGN_LIMIT) return false;
    uint64_t ma = sa.mantissa, mb = sb.mantissa;
    int power = sa.power;
    if (sa.power > sb.power) {
        const int n = sa.power - sb.power;
        if (n >= 20 || __builtin_mul_overflow(ma, kBcdPow10.p[n], &ma)) return false;
        power = sb.power;
    } else if (sb.power > sa.power) {
        const int n = sb.power - sa.power;
        if (n >= 20 || __builtin_mul_overflow(mb, kBcdPow10.p[n], &mb)) return false;
    }
    const BYTE signA = a[0] & BCD_SIGN, signB = b[0] & BCD_SIGN;
    uint64_t m;
    BYTE sign;
    if (signA == signB) {
        if (__builtin_add_overflow(ma, mb, &m)) return false;
        sign = signA;
    } else if (ma > mb) {
        m = ma - mb;
        sign = signA;
    } else {
        m = mb - ma;
        sign = signB;
    }
    bcd_pack(result, sign, power, m);
    return true;
}

// The sum of a and b digit by digit in the packed form, when both are nonzero, normalised, of sound
// digits and of one sign, and the smaller one loses no digit when moved to the larger one's places
// (a counter and its step, amounts of money); false otherwise. The sum is exact; a carry into a 15th
// digit is rounded off as the other paths round it.
bool bcd_add_packed(const BYTE* a, const BYTE* b, BYTE* result) {
    uint64_t wa = bcd_digit_word(a), wb = bcd_digit_word(b);
    if (((a[0] ^ b[0]) & BCD_SIGN) || !(wa & BCD_WORD_LEAD) || !(wb & BCD_WORD_LEAD) ||
        !bcd_word_is_sound(wa) || !bcd_word_is_sound(wb))
        return false;
    int ea = bcd_exponent_byte(a), eb = bcd_exponent_byte(b);
    if (ea < eb) {
        std::swap(wa, wb);
        std::swap(ea, eb);
    }
    const int places = 4 * (ea - eb);
    if (ea - eb >= BCD_DIGITS || (wb & ((1ULL << places) - 1))) return false;
    uint64_t sum = bcd_word_sum(wa, wb >> places);
    if (sum >> 56) {
        // Fifteen digits: the last goes, rounding half up.
        const bool up = (sum & 0x0F) >= 5;
        sum >>= 4;
        if (up) sum = bcd_word_sum(sum, 1);
        // Beyond the range the general path ends the program.
        if (++ea > BCD_EXPONENT_MASK) return false;
    }
    result[0] = static_cast<BYTE>(ea | (a[0] & BCD_SIGN));
    bcd_set_digit_word(result, sum);
    return true;
}

} // namespace

void bcd_add(const BYTE* a, const BYTE* b, BYTE* result) {
    if (bcd_add_packed(a, b, result) || bcd_add_short(a, b, result)) return;
    BcdUnpacked ua, ub;
    bcd_unpack(a, &ua);
    bcd_unpack(b, &ub);
    if (ua.mantissa == 0) {
        bcd_pack(result, ub.sign, ub.exponent - UNIT_BIAS, ub.mantissa);
        return;
    }
    if (ub.mantissa == 0) {
        bcd_pack(result, ua.sign, ua.exponent - UNIT_BIAS, ua.mantissa);
        return;
    }
    Wide ma, mb;
    int power;
    bcd_align(&ua, &ub, &ma, &mb, &power);
    Wide m;
    BYTE sign;
    if (ua.sign == ub.sign) {
        m = ma + mb;
        sign = ua.sign;
    } else if (ma > mb) {
        m = ma - mb;
        sign = ua.sign;
    } else {
        m = mb - ma;
        sign = ub.sign;
    }
    bcd_pack(result, sign, power, m);
}

void bcd_subtract(const BYTE* a, const BYTE* b, BYTE* result) {
    BYTE negated[BCD_SIZE];
    std::memcpy(negated, a, BCD_SIZE);
    negated[0] ^= BCD_SIGN;
    bcd_add(negated, b, result);
}

void bcd_multiply(const BYTE* a, const BYTE* b, BYTE* result) {
    const BYTE sign = (a[0] ^ b[0]) & BCD_SIGN;
    BcdShort sa, sb;
    if (!bcd_unpack_short(a, &sa) || !bcd_unpack_short(b, &sb)) {
        bcd_set_zero(result);
        return;
    }
    uint64_t m;
    if (!__builtin_mul_overflow(sa.mantissa, sb.mantissa, &m))
        bcd_pack(result, sign, sa.power + sb.power, m);
    else
        bcd_pack(result, sign, sa.power + sb.power, static_cast<Wide>(sa.mantissa) * sb.mantissa);
}

void bcd_divide(const BYTE* a, const BYTE* b, BYTE* result) {
    BcdUnpacked ua, ub;
    bcd_unpack(a, &ua);
    bcd_unpack(b, &ub);
    if (ub.mantissa == 0) {
        bcd_set_zero(result);
        return;
    }
    // The quotient truncated: a remainder only ever adds less than one unit of its last place,
    // which cannot move a rounding decided on two or more further places.
    Wide m = static_cast<Wide>(ua.mantissa) * pow10_wide(DIVIDE_SCALE) / ub.mantissa;
    bcd_pack(result, ua.sign ^ ub.sign, ua.exponent - ub.exponent - DIVIDE_SCALE, m);
}
