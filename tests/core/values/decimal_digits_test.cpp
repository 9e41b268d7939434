/*
 * Checks how doubles become decimal digits, either to a count of significant digits or to a count
 * of decimals. Rounding works on the exact binary value, so a number stored just below a half
 * rounds down even where its written form suggests otherwise. Both functions fill the caller's
 * buffer and report the place of the decimal point and the sign separately.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/values/decimal_digits.h"

namespace {

TEST(DecimalDigits, SignificantDigitsRoundTheExactValueHalfUp) {
    struct Case {
        double x;
        int count;
        const char* digits;
        int decpt;
    };
    // The double for 1e23 is really 99999999999999991611392: 14 digits round up to a power of ten
    // and move decpt from 23 to 24, while 17 digits still show the nines.
    const Case cases[] = {
        {2.5, 1, "3", 1},
        {0.125, 2, "13", 0},
        {-0.125, 2, "13", 0},
        {0.05, 3, "500", -1},
        {1e23, 14, "10000000000000", 24},
        {9.999999999999999e22, 17, "99999999999999992", 23},
        {0.0, 3, "000", 0},
    };
    for (const auto& c : cases) {
        char digits[DECIMAL_DIGITS_MAX + 1];
        int decpt, sign;
        double_ecvt(c.x, c.count, digits, &decpt, &sign);
        EXPECT_STREQ(digits, c.digits) << c.x;
        EXPECT_EQ(decpt, c.decpt) << c.x;
        EXPECT_EQ(sign, c.x < 0 ? 1 : 0);
    }
}

TEST(DecimalDigits, FixedDecimalsLikeFcvt) {
    struct Case {
        double x;
        int decimals;
        const char* digits;
        int decpt;
    };
    const Case cases[] = {
        // 2.675 and 9.995 are stored just below their halves.
        {2.675, 2, "267", 1},
        {9.995, 2, "999", 1},
        {9.9951, 2, "1000", 2},
        {0.004, 2, "", -2},
        {0.0004, 2, "00", 0},
        {0.5, 0, "1", 1},
        {0.0, 2, "00", 0},
        {1e23, 0, "99999999999999991611392", 23},
        {1234567.891, 2, "123456789", 7},
    };
    for (const auto& c : cases) {
        char digits[DECIMAL_DIGITS_MAX + 1];
        int decpt, sign;
        int n = double_fcvt(c.x, c.decimals, digits, &decpt, &sign);
        EXPECT_STREQ(digits, c.digits) << c.x;
        EXPECT_EQ(n, static_cast<int>(std::string(c.digits).size()));
        EXPECT_EQ(decpt, c.decpt) << c.x;
    }
    char digits[DECIMAL_DIGITS_MAX + 1];
    int decpt, sign;
    int n = double_fcvt(1e300, 0, digits, &decpt, &sign);
    EXPECT_EQ(n, 301);
    EXPECT_EQ(decpt, 301);
    // Digits past the seventeenth must come from the exact binary value, not from zero padding.
    EXPECT_EQ(std::string(digits, 20), "10000000000000000525");
}

} // namespace
