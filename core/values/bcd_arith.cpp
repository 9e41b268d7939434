// The four operations on BCD numbers. Mantissas are carried as exact integers wide enough for
// every intermediate (a 28-digit product, a 31-digit scaled dividend), so each result is the
// exact result rounded once to 14 significant digits, a remainder of one half or more rounding
// up in magnitude.
#include <cstring>

#include "core/values/bcd.h"
#include "core/values/bcd_internal.h"
#include "platform/base/exit_seam.h"

namespace {

using Wide = unsigned __int128;

constexpr uint64_t TEN_13 = 10000000000000ULL;
constexpr uint64_t TEN_14 = 100000000000000ULL;
// Past this difference of exponents the smaller operand of a sum lies below half a unit of the
// larger one's last digit, so the sum rounds to the larger operand.
constexpr int ALIGN_LIMIT = 17;
// Extra places of the quotient, so that it has at least 15 digits and rounds correctly.
constexpr int DIVIDE_SCALE = 17;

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
    int d = 0;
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

// Writes the number of the given sign whose value is m x 10^power, rounded to 14 digits.
void bcd_pack(BYTE* result, BYTE sign, int power, Wide m) {
    if (m == 0) {
        bcd_set_zero(result);
        return;
    }
    int d = digit_count(m);
    if (d > BCD_DIGITS) {
        Wide unit = pow10_wide(d - BCD_DIGITS);
        Wide rest;
        if (m <= UINT64_MAX) {
            // The common case stays in 64-bit division.
            uint64_t m64 = static_cast<uint64_t>(m), unit64 = static_cast<uint64_t>(unit);
            rest = m64 % unit64;
            m = m64 / unit64;
        } else {
            rest = m % unit;
            m /= unit;
        }
        if (rest * 2 >= unit) ++m;
        if (m == TEN_14) {
            m = TEN_13;
            ++d;
        }
    } else {
        m *= pow10_wide(BCD_DIGITS - d);
    }
    int exponent = power + d + BCD_EXPONENT_BIAS;
    if (exponent > BCD_EXPONENT_MASK) exit_unwind(3);
    if (exponent < 0) {
        // Below the smallest representable magnitude.
        bcd_set_zero(result);
        return;
    }
    uint64_t digits = static_cast<uint64_t>(m);
    for (int i = BCD_DIGITS - 1; i >= 0; --i) {
        bcd_set_digit(result, i, static_cast<int>(digits % 10));
        digits /= 10;
    }
    result[0] = static_cast<BYTE>(exponent | sign);
}

// Brings both mantissas to the smaller exponent; `power` receives the power of ten of their unit.
// A smaller operand that cannot affect the rounded sum is dropped.
void bcd_align(const BcdUnpacked* u1, const BcdUnpacked* u2, Wide* m1, Wide* m2, int* power) {
    *m1 = u1->mantissa;
    *m2 = u2->mantissa;
    int n = u1->exponent - u2->exponent;
    if (n > ALIGN_LIMIT) {
        *m2 = 0;
        *power = u1->exponent - 46;
    } else if (-n > ALIGN_LIMIT) {
        *m1 = 0;
        *power = u2->exponent - 46;
    } else if (n >= 0) {
        *m1 *= pow10_wide(n);
        *power = u2->exponent - 46;
    } else {
        *m2 *= pow10_wide(-n);
        *power = u1->exponent - 46;
    }
}

} // namespace

void bcd_add(const BYTE* a, const BYTE* b, BYTE* result) {
    BcdUnpacked ua, ub;
    bcd_unpack(a, &ua);
    bcd_unpack(b, &ub);
    if (ua.mantissa == 0) {
        bcd_pack(result, ub.sign, ub.exponent - 46, ub.mantissa);
        return;
    }
    if (ub.mantissa == 0) {
        bcd_pack(result, ua.sign, ua.exponent - 46, ua.mantissa);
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
    BcdUnpacked ua, ub;
    bcd_unpack(a, &ua);
    bcd_unpack(b, &ub);
    Wide m = static_cast<Wide>(ua.mantissa) * ub.mantissa;
    bcd_pack(result, ua.sign ^ ub.sign, (ua.exponent - 46) + (ub.exponent - 46), m);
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
