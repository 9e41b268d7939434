// BCD arithmetic against exact decimal arithmetic on random operands of up to 14 digits: each
// result must be the exact result rounded to 14 significant digits (half up in magnitude).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/values/bcd.h"
#include "tests/core/values/bcd_test_util.h"

namespace {

// An exact decimal: (-1)^neg x digits x 10^exp, digits without leading zeros ("" is zero).
struct Dec {
    bool neg = false;
    std::string digits;
    int exp = 0;
};

std::string strip(std::string s) {
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
}

int compare_magnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string add_magnitude(const std::string& a, const std::string& b) {
    std::string r;
    int carry = 0;
    for (size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        int s = carry;
        if (i < a.size()) s += a[a.size() - 1 - i] - '0';
        if (i < b.size()) s += b[b.size() - 1 - i] - '0';
        r.insert(r.begin(), static_cast<char>('0' + s % 10));
        carry = s / 10;
    }
    return strip(r);
}

// a - b for a >= b.
std::string sub_magnitude(const std::string& a, const std::string& b) {
    std::string r;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int s = a[a.size() - 1 - i] - '0' - borrow;
        if (i < b.size()) s -= b[b.size() - 1 - i] - '0';
        borrow = s < 0;
        if (s < 0) s += 10;
        r.insert(r.begin(), static_cast<char>('0' + s));
    }
    return strip(r);
}

std::string mul_magnitude(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return "";
    std::vector<int> acc(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            acc[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (size_t k = acc.size() - 1; k > 0; --k) {
        acc[k - 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    std::string r;
    for (int d : acc)
        r += static_cast<char>('0' + d);
    return strip(r);
}

// The integer part of a / b.
std::string div_magnitude(const std::string& a, uint64_t b) {
    std::string r;
    uint64_t rem = 0;
    for (char c : a) {
        rem = rem * 10 + static_cast<uint64_t>(c - '0');
        r += static_cast<char>('0' + rem / b);
        rem %= b;
    }
    return strip(r);
}

Dec add(const Dec& a, const Dec& b) {
    int e = std::min(a.exp, b.exp);
    std::string ma = a.digits.empty() ? "" : a.digits + std::string(a.exp - e, '0');
    std::string mb = b.digits.empty() ? "" : b.digits + std::string(b.exp - e, '0');
    Dec r;
    r.exp = e;
    if (a.neg == b.neg) {
        r.digits = add_magnitude(ma, mb);
        r.neg = a.neg;
    } else if (compare_magnitude(ma, mb) >= 0) {
        r.digits = sub_magnitude(ma, mb);
        r.neg = a.neg;
    } else {
        r.digits = sub_magnitude(mb, ma);
        r.neg = b.neg;
    }
    return r;
}

Dec mul(const Dec& a, const Dec& b) {
    return {a.neg != b.neg, mul_magnitude(a.digits, b.digits), a.exp + b.exp};
}

Dec div(const Dec& a, const Dec& b) {
    // Enough places for at least 21 quotient digits; the truncated rest lies below the 15th.
    int k = 20 + static_cast<int>(b.digits.size());
    uint64_t divisor = std::stoull(b.digits);
    return {a.neg != b.neg, div_magnitude(a.digits + std::string(k, '0'), divisor), a.exp - b.exp - k};
}

// The exact value rounded to 14 digits, as BCD bytes (0 below the range).
BcdNumber to_bcd(const Dec& d) {
    BcdNumber n = {};
    n.bytes[0] = BCD_EXPONENT_BIAS;
    if (d.digits.empty()) return n;
    std::string m = d.digits;
    int length = static_cast<int>(m.size());
    if (length > BCD_DIGITS) {
        bool up = m[BCD_DIGITS] >= '5';
        m.resize(BCD_DIGITS);
        if (up) {
            int i = BCD_DIGITS - 1;
            while (i >= 0 && m[i] == '9')
                m[i--] = '0';
            if (i >= 0) {
                ++m[i];
            } else {
                m.assign(BCD_DIGITS, '0');
                m[0] = '1';
                ++length;
            }
        }
    }
    m.resize(BCD_DIGITS, '0');
    int exponent = d.exp + length + BCD_EXPONENT_BIAS;
    EXPECT_LE(exponent, 127) << "operands chosen out of range";
    if (exponent < 0) return n;
    for (int i = 0; i < BCD_DIGITS; i += 2)
        n.bytes[1 + i / 2] = static_cast<BYTE>(((m[i] - '0') << 4) | (m[i + 1] - '0'));
    n.bytes[0] = static_cast<BYTE>(exponent | (d.neg ? BCD_SIGN : 0));
    return n;
}

struct Operand {
    BcdNumber bcd;
    Dec exact;
};

// A random number of 1 to 14 digits with a decimal exponent in [low, high]; now and then zero.
Operand random_operand(std::mt19937_64& rng, int low, int high) {
    Operand o{};
    o.bcd.bytes[0] = BCD_EXPONENT_BIAS;
    if (rng() % 20 == 0) return o;
    int count = 1 + static_cast<int>(rng() % BCD_DIGITS);
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
    int e = low + static_cast<int>(rng() % static_cast<uint64_t>(high - low + 1));
    bool neg = rng() % 2;
    for (int i = 0; i < count; ++i) {
        int nibble = digits[i] - '0';
        o.bcd.bytes[1 + i / 2] |= static_cast<BYTE>(i % 2 ? nibble : nibble << 4);
    }
    o.bcd.bytes[0] = static_cast<BYTE>((e + BCD_EXPONENT_BIAS) | (neg ? BCD_SIGN : 0));
    o.exact = {neg, strip(digits), e - count};
    return o;
}

constexpr int kCasesPerOperation = 3000;

TEST(BcdProperty, AddAndSubtractAreExactlyRounded) {
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < kCasesPerOperation; ++i) {
        Operand a = random_operand(rng, -30, 40), b = random_operand(rng, -30, 40);
        BcdNumber sum, difference;
        bcd_add(a.bcd.bytes, b.bcd.bytes, sum.bytes);
        bcd_subtract(a.bcd.bytes, b.bcd.bytes, difference.bytes);
        Dec negated_a = a.exact;
        negated_a.neg = !negated_a.neg;
        ASSERT_EQ(sum, to_bcd(add(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " + " << bcd_hex(b.bcd.bytes);
        ASSERT_EQ(difference, to_bcd(add(b.exact, negated_a)))
            << bcd_hex(b.bcd.bytes) << " - " << bcd_hex(a.bcd.bytes);
    }
}

TEST(BcdProperty, MultiplyAndDivideAreExactlyRounded) {
    std::mt19937_64 rng(7031962);
    for (int i = 0; i < kCasesPerOperation; ++i) {
        Operand a = random_operand(rng, -14, 14), b = random_operand(rng, -14, 14);
        BcdNumber product;
        bcd_multiply(a.bcd.bytes, b.bcd.bytes, product.bytes);
        ASSERT_EQ(product, to_bcd(mul(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " * " << bcd_hex(b.bcd.bytes);
        if (b.exact.digits.empty()) continue;
        BcdNumber quotient;
        bcd_divide(a.bcd.bytes, b.bcd.bytes, quotient.bytes);
        ASSERT_EQ(quotient, to_bcd(div(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " / " << bcd_hex(b.bcd.bytes);
    }
}

// Operands shaped to reach every path of the operations: full mantissas that carry into a 15th
// digit, nines, short mantissas (digits ending in zeros), halves that sit exactly on a rounding
// edge, unnormalised numbers (leading zero digits), zeros of either sign.
std::string shaped_digits(std::mt19937_64& rng) {
    auto random_digits = [&](int n, bool lead) {
        std::string d;
        for (int i = 0; i < n; ++i)
            d += static_cast<char>('0' + (i == 0 && lead ? 1 + rng() % 9 : rng() % 10));
        return d;
    };
    switch (rng() % 7) {
    case 0:
        return std::string(1 + rng() % BCD_DIGITS, '9');
    case 1:
        return random_digits(BCD_DIGITS, true);
    case 2:
        return random_digits(1 + static_cast<int>(rng() % 3), true);
    case 3:
        return random_digits(static_cast<int>(rng() % 6), true) + "5";
    case 4:
        return std::string(1 + rng() % 4, '0') + random_digits(1 + static_cast<int>(rng() % 9), true);
    case 5:
        return "";
    default:
        return random_digits(1 + static_cast<int>(rng() % BCD_DIGITS), true);
    }
}

// The number 0.digits x 10^e (digits may start with zeros), and its exact value.
Operand make_operand(const std::string& digits, int e, bool neg) {
    Operand o{};
    for (size_t i = 0; i < digits.size(); ++i) {
        int nibble = digits[i] - '0';
        o.bcd.bytes[1 + i / 2] |= static_cast<BYTE>(i % 2 ? nibble : nibble << 4);
    }
    o.bcd.bytes[0] = static_cast<BYTE>((e + BCD_EXPONENT_BIAS) | (neg ? BCD_SIGN : 0));
    o.exact = {neg, strip(digits), e - static_cast<int>(digits.size())};
    return o;
}

int compare_exact(const Dec& a, const Dec& b) {
    const int sa = a.digits.empty() ? 0 : (a.neg ? -1 : 1);
    const int sb = b.digits.empty() ? 0 : (b.neg ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    const int e = std::min(a.exp, b.exp);
    return sa *
           compare_magnitude(a.digits + std::string(a.exp - e, '0'), b.digits + std::string(b.exp - e, '0'));
}

TEST(BcdProperty, ShapedOperandsAddSubtractAndMultiplyExactlyRounded) {
    std::mt19937_64 rng(1400001);
    for (int i = 0; i < 4 * kCasesPerOperation; ++i) {
        // Exponents that match, lie a few places apart, or straddle the point where the smaller
        // operand stops counting.
        const int ea = -10 + static_cast<int>(rng() % 21);
        const int spread = rng() % 3 == 0 ? 0 : static_cast<int>(rng() % 40) - 20;
        Operand a = make_operand(shaped_digits(rng), ea, rng() % 2);
        Operand b = rng() % 8 == 0 ? make_operand(std::string(), 0, rng() % 2)
                                   : make_operand(shaped_digits(rng), ea + spread, rng() % 2);
        if (rng() % 10 == 0) b = make_operand(shaped_digits(rng), ea, !a.exact.neg); // cancellation
        BcdNumber sum, difference, product;
        bcd_add(a.bcd.bytes, b.bcd.bytes, sum.bytes);
        bcd_subtract(a.bcd.bytes, b.bcd.bytes, difference.bytes);
        bcd_multiply(a.bcd.bytes, b.bcd.bytes, product.bytes);
        Dec negated_a = a.exact;
        negated_a.neg = !negated_a.neg;
        ASSERT_EQ(sum, to_bcd(add(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " + " << bcd_hex(b.bcd.bytes);
        ASSERT_EQ(difference, to_bcd(add(b.exact, negated_a)))
            << bcd_hex(b.bcd.bytes) << " - " << bcd_hex(a.bcd.bytes);
        ASSERT_EQ(product, to_bcd(mul(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " * " << bcd_hex(b.bcd.bytes);
    }
}

// Sums whose 15th digit is exactly 5, 4 or 9: half a unit rounds up in magnitude, less stays.
TEST(BcdProperty, RoundingEdgesOfSums) {
    const struct {
        const char* a;
        int ea;
        const char* b;
        int eb;
    } cases[] = {
        {"99999999999999", 0, "5", -14},
        {"99999999999999", 0, "49", -14},
        {"12345678901234", 5, "5", -9},
        {"12345678901234", 5, "4999", -9},
        {"10000000000000", 1, "5", -13},
        {"10000000000000", 1, "1", -30},
        {"99999999999999", 95, "1", 82},
        {"5", 0, "5", 0},
        {"12345678901235", 0, "12345678901234", 0},
        {"00012345", 3, "0000000001", -2},
    };
    for (const auto& c : cases) {
        for (bool na : {false, true}) {
            for (bool nb : {false, true}) {
                Operand a = make_operand(c.a, c.ea, na), b = make_operand(c.b, c.eb, nb);
                SCOPED_TRACE(bcd_hex(a.bcd.bytes) + " + " + bcd_hex(b.bcd.bytes));
                BcdNumber sum;
                if (c.ea == 95 && na == nb) continue; // beyond the range: ends the program
                bcd_add(a.bcd.bytes, b.bcd.bytes, sum.bytes);
                EXPECT_EQ(sum, to_bcd(add(a.exact, b.exact)));
            }
        }
    }
}

// Comparison and the integer test answer as exact decimal values do.
TEST(BcdProperty, ComparisonAndIntegerTestAreExact) {
    std::mt19937_64 rng(2718281);
    for (int i = 0; i < 4 * kCasesPerOperation; ++i) {
        const int ea = -16 + static_cast<int>(rng() % 30);
        const int spread = rng() % 3 == 0 ? 0 : static_cast<int>(rng() % 5) - 2;
        Operand a = make_operand(shaped_digits(rng), ea, rng() % 2);
        Operand b = rng() % 5 == 0 ? a : make_operand(shaped_digits(rng), ea + spread, rng() % 2);
        const int c = bcd_compare(a.bcd.bytes, b.bcd.bytes);
        ASSERT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), compare_exact(a.exact, b.exact))
            << bcd_hex(a.bcd.bytes) << " <> " << bcd_hex(b.bcd.bytes);

        // Integral within 2^30 - 1: the digits after the point are zeros and the whole part fits.
        const Dec& x = a.exact;
        std::string whole;
        bool integral = true;
        if (x.digits.empty()) {
            whole = "";
        } else if (x.exp >= 0) {
            whole = x.digits + std::string(x.exp, '0');
        } else {
            const size_t cut = static_cast<size_t>(-x.exp);
            integral = x.digits.size() >= cut
                           ? x.digits.find_first_not_of('0', x.digits.size() - cut) == std::string::npos
                           : false;
            whole = integral ? x.digits.substr(0, x.digits.size() - cut) : "";
        }
        const bool within = integral && compare_magnitude(strip(whole), "1073741823") <= 0;
        int64_t value = 0;
        ASSERT_EQ(bcd_integral_within(a.bcd.bytes, 0x3FFFFFFF, &value), within) << bcd_hex(a.bcd.bytes);
        if (within) {
            const int64_t expected = whole.empty() ? 0 : std::stoll(whole);
            EXPECT_EQ(value, x.neg && expected ? -expected : expected) << bcd_hex(a.bcd.bytes);
        }
    }
}

// The decisions taken on the digits agree with the nearest doubles, which decided them before, for
// any bytes: damaged nibbles (10 to 15), unnormalised digits and either sign.
TEST(BcdProperty, DigitDecisionsAgreeWithTheNearestDoubles) {
    std::mt19937_64 rng(16180339);
    auto random_number = [&](BcdNumber* n) {
        const bool damaged = rng() % 4 == 0;
        // Exponents around the integer window, now and then anywhere.
        const int exponent =
            rng() % 8 == 0 ? static_cast<int>(rng() % 128) : 28 + static_cast<int>(rng() % 18);
        n->bytes[0] = static_cast<BYTE>(exponent | (rng() % 2 ? BCD_SIGN : 0));
        // Trailing zero digits make integers likely.
        const int zeros = static_cast<int>(rng() % 15);
        for (int i = 0; i < BCD_DIGITS; ++i) {
            const int nibble = i >= BCD_DIGITS - zeros ? 0 : static_cast<int>(rng() % (damaged ? 16 : 10));
            BYTE& b = n->bytes[1 + i / 2];
            b = static_cast<BYTE>(i % 2 ? (b & 0xF0) | nibble : (b & 0x0F) | (nibble << 4));
        }
    };
    for (int i = 0; i < 10 * kCasesPerOperation; ++i) {
        BcdNumber a, b;
        random_number(&a);
        random_number(&b);
        if (i % 5 == 0) b = a;
        const double x = bcd_to_double(a.bytes), y = bcd_to_double(b.bytes);
        const int c = bcd_compare(a.bytes, b.bytes);
        ASSERT_EQ(c < 0 ? -1 : (c > 0 ? 1 : 0), x < y ? -1 : (x > y ? 1 : 0))
            << bcd_hex(a.bytes) << " <> " << bcd_hex(b.bytes);
        double whole = 0;
        const bool integral = std::modf(x, &whole) == 0 && whole >= -0x3FFFFFFF && whole <= 0x3FFFFFFF;
        int64_t value = 0;
        ASSERT_EQ(bcd_integral_within(a.bytes, 0x3FFFFFFF, &value), integral) << bcd_hex(a.bytes);
        if (integral) {
            ASSERT_EQ(value, static_cast<int64_t>(whole)) << bcd_hex(a.bytes);
        }
    }
}

// Every int32 becomes the BCD number of its decimal digits: random values, and each count of
// digits at its edges (powers of ten and one below them) with either sign.
TEST(BcdProperty, Int32sBecomeTheNumbersOfTheirDigits) {
    std::mt19937_64 rng(4669201);
    std::vector<int64_t> values = {0, INT32_MAX, INT32_MIN};
    for (int64_t p = 1; p <= 1000000000; p *= 10)
        for (int64_t v : {p - 1, p, p + 1, 2 * p - 1, 9 * p})
            if (v <= INT32_MAX) values.insert(values.end(), {v, -v});
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<int32_t>(rng()) >> (rng() % 31));
    for (int64_t v : values) {
        const std::string text = std::to_string(v);
        ASSERT_EQ(bcd_from(long_to_bcd(static_cast<LONG>(v))), bcd_of(text.c_str())) << text;
    }
}

} // namespace
