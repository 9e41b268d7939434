// BCD arithmetic against exact decimal arithmetic on random operands of up to 14 digits: each
// result must be the exact result rounded to 14 significant digits (half up in magnitude).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/values/bcd.h"
#include "tests/core/bcd_test_util.h"

namespace {

// An exact decimal: (-1)^neg x digits x 10^exp, digits without leading zeros ("" is zero).
struct Dec {
    bool neg = false;
    std::string digits;
    int exp = 0;
};

// "007" becomes "7", and a string of zeros becomes the empty string that stands for zero.
std::string strip(std::string s) {
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
}

// Relies on there being no leading zeros: the longer string is then the larger number, as with
// "100" and "99", and at equal length text order is number order.
int compare_magnitude(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string add_magnitude(const std::string& a, const std::string& b) {
    std::string r;
    int carry = 0;
    // The carry keeps the loop going past the last digit: "95" + "7" writes 2, then 0, then a
    // final 1, giving "102".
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
        // "100" - "1" borrows through both zeros and gives "099", which strip shortens to "99".
        // With a < b a last borrow would be lost, hence the precondition.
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
    // A product has at most as many digits as both factors together. For 12 * 34 the columns are
    // 0, 3, 10, 8, and carrying from the right turns them into 0, 4, 0, 8, that is "408".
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
        // The remainder stays below b, so each step yields a single digit. With a divisor of at
        // most 14 digits the value stays below 10^15 and cannot overflow.
        rem = rem * 10 + static_cast<uint64_t>(c - '0');
        r += static_cast<char>('0' + rem / b);
        rem %= b;
    }
    return strip(r);
}

// Brings both numbers to the smaller exponent and then works on whole numbers: 5 x 10^2 and 3 x
// 10^0 become "500" and "3". A zero stays empty instead of being padded, because "00" would break
// compare_magnitude. A zero result may carry a sign, which to_bcd drops.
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
    // stoull throws on an empty string, so the caller must leave out a zero divisor.
    uint64_t divisor = std::stoull(b.digits);
    return {a.neg != b.neg, div_magnitude(a.digits + std::string(k, '0'), divisor), a.exp - b.exp - k};
}

// The exact value rounded to 14 digits, as BCD bytes (0 below the range).
BcdNumber to_bcd(const Dec& d) {
    BcdNumber n = {};
    // Zero is the bare exponent bias with all digit bytes zero; a result too small for the
    // exponent is returned in this form as well.
    n.bytes[0] = BCD_EXPONENT_BIAS;
    if (d.digits.empty()) return n;
    std::string m = d.digits;
    int length = static_cast<int>(m.size());
    if (length > BCD_DIGITS) {
        // The 15th digit alone decides, which is exact for rounding half up whatever follows it.
        bool up = m[BCD_DIGITS] >= '5';
        m.resize(BCD_DIGITS);
        if (up) {
            int i = BCD_DIGITS - 1;
            while (i >= 0 && m[i] == '9')
                m[i--] = '0';
            if (i >= 0) {
                ++m[i];
            } else {
                // Fourteen nines rounded up become a 1 and thirteen zeros, one decimal place
                // higher, so the length grows by one and the exponent with it.
                m.assign(BCD_DIGITS, '0');
                m[0] = '1';
                ++length;
            }
        }
    }
    m.resize(BCD_DIGITS, '0');
    // The digits are read as a fraction 0.ddd, so 25 x 10^0 is stored as 0.25 x 10^2, with
    // exponent 2 before the bias.
    int exponent = d.exp + length + BCD_EXPONENT_BIAS;
    EXPECT_LE(exponent, 127) << "operands chosen out of range";
    if (exponent < 0) return n;
    // Two digits share a byte, the first in the high half: 2 and 5 give hexadecimal 25.
    for (int i = 0; i < BCD_DIGITS; i += 2)
        n.bytes[1 + i / 2] = static_cast<BYTE>(((m[i] - '0') << 4) | (m[i + 1] - '0'));
    n.bytes[0] = static_cast<BYTE>(exponent | (d.neg ? BCD_SIGN : 0));
    return n;
}

// One number in both forms: the bytes handed to the code under test and the exact value to check
// against.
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
    // The first digit is never 0, which keeps the number normalised.
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
    int e = low + static_cast<int>(rng() % static_cast<uint64_t>(high - low + 1));
    bool neg = rng() % 2;
    for (int i = 0; i < count; ++i) {
        int nibble = digits[i] - '0';
        o.bcd.bytes[1 + i / 2] |= static_cast<BYTE>(i % 2 ? nibble : nibble << 4);
    }
    o.bcd.bytes[0] = static_cast<BYTE>((e + BCD_EXPONENT_BIAS) | (neg ? BCD_SIGN : 0));
    // The exponent belongs to the fraction 0.ddd; for digits read as a whole number it falls by
    // their count, so "25" with e = 2 gets 0.
    o.exact = {neg, strip(digits), e - count};
    return o;
}

constexpr int kCasesPerOperation = 3000;

TEST(BcdProperty, AddAndSubtractAreExactlyRounded) {
    // A fixed seed gives the same operands on each run, so a failure can be repeated.
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < kCasesPerOperation; ++i) {
        // Exponents may lie up to 70 apart, so some smaller operands vanish entirely in the
        // rounding.
        Operand a = random_operand(rng, -30, 40), b = random_operand(rng, -30, 40);
        BcdNumber sum, difference;
        bcd_add(a.bcd.bytes, b.bcd.bytes, sum.bytes);
        // The first argument is the one taken away: the result is b - a, and the expected value is
        // built as b + (-a).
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
        // The range is narrower than for sums because the exponents add up in a product and
        // subtract in a quotient.
        Operand a = random_operand(rng, -14, 14), b = random_operand(rng, -14, 14);
        BcdNumber product;
        bcd_multiply(a.bcd.bytes, b.bcd.bytes, product.bytes);
        ASSERT_EQ(product, to_bcd(mul(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " * " << bcd_hex(b.bcd.bytes);
        // A zero divisor has no exact quotient to compare with, so only the product is checked.
        if (b.exact.digits.empty()) continue;
        BcdNumber quotient;
        bcd_divide(a.bcd.bytes, b.bcd.bytes, quotient.bytes);
        ASSERT_EQ(quotient, to_bcd(div(a.exact, b.exact)))
            << bcd_hex(a.bcd.bytes) << " / " << bcd_hex(b.bcd.bytes);
    }
}

} // namespace
