/*
 * Checks the conversions between texts, doubles, longs and eight-byte decimal numbers, and the
 * arithmetic, splitting and digit output built on them. Byte 0 holds the sign in its top bit and a
 * decimal exponent biased by 0x20; the seven bytes after it hold 14 digits, two to a byte, read as
 * a fraction below one. The image table pins this layout through bcd_of, which later tests use to
 * build operands and expected results, so an error in reading texts would spread to them. Numbers
 * compare by raw bytes, so a result must be normalised, not merely equal in value.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <vector>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "platform/base/exit_seam.h"
#include "tests/core/values/bcd_test_util.h"
#include "tests/support/recorded_exits.h"
#include "tests/support/scoped_settings.h"

namespace {

struct ImageCase {
    const char* text;
    BYTE bytes[BCD_SIZE];
};

// 123.45 is 0.12345 times 10^3, so byte 0 is 0x20 + 3 = 0x23 and the digits 12 34 5 follow from
// the left. 10^-14 is 0.1 times 10^-13, giving 0x20 - 13 = 0x13. Leading zeros take no digit
// place, and -0 becomes plain zero with the sign bit clear.
const ImageCase kImages[] = {
    {"0", {0x20, 0, 0, 0, 0, 0, 0, 0}},
    {"-0.5", {0xA0, 0x50, 0, 0, 0, 0, 0, 0}},
    {"1", {0x21, 0x10, 0, 0, 0, 0, 0, 0}},
    {"123.45", {0x23, 0x12, 0x34, 0x50, 0, 0, 0, 0}},
    {"-0", {0x20, 0, 0, 0, 0, 0, 0, 0}},
    {"007", {0x21, 0x70, 0, 0, 0, 0, 0, 0}},
    {"0.00000000000001", {0x13, 0x10, 0, 0, 0, 0, 0, 0}},
    {"12345678901234", {0x2E, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34}},
    {"+2.5", {0x21, 0x25, 0, 0, 0, 0, 0, 0}},
};

TEST(Bcd, TextsGiveTheirByteImages) {
    for (const auto& c : kImages) {
        BcdNumber expected;
        std::memcpy(expected.bytes, c.bytes, BCD_SIZE);
        EXPECT_EQ(bcd_of(c.text), expected) << c.text;
    }
}

TEST(Bcd, DoublesAndLongsGiveTheSameImages) {
    struct Case {
        double d;
        const char* text;
    };
    const Case cases[] = {{0.0, "0"},
                          {-0.5, "-0.5"},
                          {1.0, "1"},
                          {123.45, "123.45"},
                          {0.1, "0.1"},
                          {1.0 / 3.0, "0.33333333333333"},
                          {2.0 / 3.0, "0.66666666666667"},
                          {1e94, "1e94"},
                          {-7.25e-20, "-7.25e-20"}};
    for (const auto& c : cases) {
        if (std::strchr(c.text, 'e')) {
            // Texts with an exponent are not number texts; check through the digits instead.
            BcdNumber n = bcd_from(double_to_bcd(c.d));
            // EXPECT_DOUBLE_EQ tolerates four units in the last place, so this branch checks the
            // round trip and not the exact bytes.
            EXPECT_DOUBLE_EQ(bcd_to_double(n.bytes), c.d) << c.text;
            continue;
        }
        EXPECT_EQ(bcd_from(double_to_bcd(c.d)), bcd_of(c.text)) << c.text;
    }
    struct LongCase {
        LONG v;
        const char* text;
    };
    const LongCase longs[] = {{0, "0"}, {1, "1"}, {-7, "-7"}, {1000, "1000"}, {2147483647, "2147483647"}};
    for (const auto& c : longs)
        EXPECT_EQ(bcd_from(long_to_bcd(c.v)), bcd_of(c.text)) << c.text;

    // The magnitude 2147483648 has no positive int32, so negating the value in 32 bits would
    // overflow. Its ten digits give 0x20 + 10 = 0x2A, and the sign bit makes that 0xAA.
    BcdNumber min = bcd_from(long_to_bcd(INT32_MIN));
    EXPECT_EQ(bcd_hex(min.bytes), "AA 21 47 48 36 48 00 00");
}

TEST(Bcd, DoubleRoundsItsExactValueHalfUp) {
    // Both are exact binary values lying on the half of their 14th digit.
    EXPECT_EQ(bcd_from(double_to_bcd(12345678901234.5)), bcd_of("12345678901235"));
    EXPECT_EQ(bcd_from(double_to_bcd(-12345678901234.5)), bcd_of("-12345678901235"));
    // 0.15 is stored just below 0.15, but far past the 14th digit: it rounds to 0.15.
    EXPECT_EQ(bcd_from(double_to_bcd(0.15)), bcd_of("0.15"));
    // Rounding up carries through all fourteen nines to 10^14, which is 0.1 times 10^15, hence
    // 0x20 + 15 = 0x2F and a single digit 1.
    EXPECT_EQ(bcd_hex(double_to_bcd(99999999999999.5)), "2F 10 00 00 00 00 00 00");
}

TEST(Bcd, ArithmeticExamples) {
    struct Case {
        char op;
        const char* a;
        const char* b;
        const char* result;
    };
    // Subtraction takes the first operand from the second: 3 and 10 give 7. Division keeps the
    // written order. 9999999999999.9 + 0.05 needs 15 digits, and its last 5 rounds up through the
    // nines to 10^13.
    const Case cases[] = {
        {'-', "3", "10", "7"},
        {'-', "10", "3", "-7"},
        {'/', "1", "3", "0.33333333333333"},
        {'/', "2", "3", "0.66666666666667"},
        {'+', "0.1", "0.2", "0.3"},
        {'+', "-5", "5", "0"},
        {'+', "9999999999999.9", "0.05", "10000000000000"},
        {'*', "-1.5", "-4", "6"},
        {'*', "12345678", "0.0001", "1234.5678"},
        {'/', "-7", "2", "-3.5"},
        {'*', "0", "-3", "0"},
    };
    for (const auto& c : cases) {
        BcdNumber a = bcd_of(c.a), b = bcd_of(c.b), r;
        switch (c.op) {
        case '+':
            bcd_add(a.bytes, b.bytes, r.bytes);
            break;
        case '-':
            bcd_subtract(a.bytes, b.bytes, r.bytes);
            break;
        case '*':
            bcd_multiply(a.bytes, b.bytes, r.bytes);
            break;
        default:
            bcd_divide(a.bytes, b.bytes, r.bytes);
            break;
        }
        EXPECT_EQ(r, bcd_of(c.result)) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(Bcd, CarryIntoFifteenthDigitRaisesExponent) {
    BcdNumber a = bcd_of("99999999999999"), one = bcd_of("1"), r;
    bcd_add(a.bytes, one.bytes, r.bytes);
    EXPECT_EQ(bcd_hex(r.bytes), "2F 10 00 00 00 00 00 00");
}

TEST(Bcd, ResultAboveRangeEndsWithExitCode3) {
    RecordedExits exits;
    // 5e94 is 0.5 times 10^95, and 95 is the largest exponent the seven bits can hold (127 - 32).
    // Both ten times it and its double, 0.1 times 10^96, need a larger one.
    BcdNumber big = bcd_from(double_to_bcd(5e94)), ten = bcd_of("10"), r;
    EXPECT_EQ(run_guarded([&] {
                  bcd_multiply(big.bytes, ten.bytes, r.bytes);
                  // Reached only if the multiplication returns instead of ending the program, so
                  // the expected 3 cannot come from here.
                  return 0;
              }),
              3);
    EXPECT_EQ(run_guarded([&] {
                  bcd_add(big.bytes, big.bytes, r.bytes);
                  return 0;
              }),
              3);
    EXPECT_EQ(run_guarded([] {
                  double_to_bcd(1e96);
                  return 0;
              }),
              3);
    EXPECT_EQ(run_guarded([] {
                  double_to_bcd(HUGE_VAL);
                  return 0;
              }),
              3);
    // Each end went through the exit helper, whose handler in the program runs the shutdown first.
    EXPECT_EQ(exits.codes, (std::vector<int>{3, 3, 3, 3}));
}

TEST(Bcd, ResultBelowRangeIsZero) {
    BcdNumber a = bcd_from(double_to_bcd(1e-30)), b = bcd_from(double_to_bcd(1e-5)), r;
    // 1e-35 here and 1e-36 from the division below lie under the smallest normalised magnitude,
    // 1e-33. They turn into zero without an exit, unlike results that are too large.
    bcd_multiply(a.bytes, b.bytes, r.bytes);
    EXPECT_EQ(r, bcd_of("0"));
    bcd_divide(a.bytes, bcd_of("1000000").bytes, r.bytes);
    EXPECT_EQ(r, bcd_of("0"));
    EXPECT_EQ(bcd_from(double_to_bcd(2.5e-40)), bcd_of("0"));
    // The smallest magnitude is kept.
    BcdNumber smallest = bcd_from(double_to_bcd(1e-33));
    EXPECT_EQ(bcd_hex(smallest.bytes), "00 10 00 00 00 00 00 00");
}

TEST(Bcd, FarApartOperandsGiveTheLargerOne) {
    // Exponents 95 and -32 apart: the small operand is far below the last digit of the large.
    BcdNumber big = bcd_from(double_to_bcd(-9.8765432109876e94));
    BcdNumber tiny = bcd_from(double_to_bcd(3e-33));
    BcdNumber r;
    bcd_add(tiny.bytes, big.bytes, r.bytes);
    EXPECT_EQ(r, big);
    bcd_subtract(tiny.bytes, big.bytes, r.bytes);
    EXPECT_EQ(r, big);
    bcd_subtract(big.bytes, tiny.bytes, r.bytes);
    // Subtracting big from tiny leaves the large operand with its sign turned, so only the top bit
    // of byte 0 differs.
    BcdNumber negated = big;
    negated.bytes[0] ^= BCD_SIGN;
    EXPECT_EQ(r, negated);
    // Sixteen places apart, a difference still shows in the 14th digit of the lower decade.
    BcdNumber one = bcd_of("1"), small = bcd_from(double_to_bcd(6e-15));
    // 1 - 6e-15 is 0.999999999999994, whose fifteenth digit 4 is rounded away. Ignoring the small
    // operand altogether would give 1.
    bcd_subtract(small.bytes, one.bytes, r.bytes);
    EXPECT_EQ(r, bcd_of("0.99999999999999"));
}

TEST(Bcd, ToLongIsExactWithin32Bits) {
    struct Case {
        const char* text;
        LONG expected;
    };
    // Fractions are cut toward zero, so -3.7 gives -3 and 99999999.9 does not round up. Values
    // past either end of the 32-bit range stop at that end instead of wrapping.
    const Case cases[] = {
        {"99999999.9", 99999999},
        {"123456789", 123456789},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MAX},
        {"99999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-3.7", -3},
        {"0.5", 0},
        {"-0.999", 0},
        {"0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bcd_to_long(bcd_of(c.text).bytes), c.expected) << c.text;
    EXPECT_EQ(bcd_to_long(double_to_bcd(1e20)), INT32_MAX);
    EXPECT_EQ(bcd_to_long(double_to_bcd(-1e20)), INT32_MIN);
}

TEST(Bcd, SplitKeepsTheSignInBothParts) {
    struct Case {
        const char* x;
        const char* whole;
        const char* fraction;
    };
    // The whole part is cut toward zero, so -3.25 gives -3 and -0.25, and the two parts add up to
    // the number again. An absent part must be the plain zero image.
    const Case cases[] = {
        {"-3.25", "-3", "-0.25"},      {"0.05", "0", "0.05"}, {"12345678901234", "12345678901234", "0"},
        {"1000.001", "1000", "0.001"}, {"7", "7", "0"},
    };
    for (const auto& c : cases) {
        BcdNumber x = bcd_of(c.x), whole, fraction;
        bcd_split(x.bytes, whole.bytes, fraction.bytes);
        EXPECT_EQ(whole, bcd_of(c.whole)) << c.x;
        EXPECT_EQ(fraction, bcd_of(c.fraction)) << c.x;
    }
}

TEST(Bcd, FcvtRoundsHalfUpInMagnitude) {
    struct Case {
        const char* x;
        int decimals;
        const char* digits;
        int decpt;
    };
    // The digits kept are decpt + decimals. 9.995 rounds to 10.00, so decpt grows from 1 to 2.
    // 0.004 has decpt -2 and keeps none, giving an empty text; 0.0004 falls below that and gives
    // the zeros of a true zero. Asking for 99 decimals yields just the 14 stored digits.
    const Case cases[] = {
        {"2.345", 2, "235", 1}, {"9.995", 2, "1000", 2}, {"0.004", 2, "", -2},
        {"0.0004", 2, "00", 0}, {"-2.345", 2, "235", 1}, {"1234.5", 99, "12345000000000", 4},
        {"0", 2, "00", 0},      {"0.5", 0, "1", 1},
    };
    for (const auto& c : cases) {
        int decpt = 0, sign = 0;
        // The temporary number dies at the end of this statement, so the returned text must not
        // lie inside it.
        const char* digits = bcd_fcvt(bcd_of(c.x).bytes, c.decimals, &decpt, &sign);
        EXPECT_STREQ(digits, c.digits) << c.x;
        EXPECT_EQ(decpt, c.decpt) << c.x;
        EXPECT_EQ(sign != 0, c.x[0] == '-') << c.x;
    }
}

TEST(Bcd, ToDoubleIsTheNearestDouble) {
    EXPECT_EQ(bcd_to_double(bcd_of("123.45").bytes), 123.45);
    EXPECT_EQ(bcd_to_double(bcd_of("-0.5").bytes), -0.5);
    EXPECT_EQ(bcd_to_double(bcd_of("0.1").bytes), 0.1);
    EXPECT_EQ(bcd_to_double(bcd_of("0").bytes), 0.0);
    EXPECT_EQ(bcd_to_double(double_to_bcd(9.9999999999999e94)), 9.9999999999999e94);
}

TEST(Bcd, TextUsesTheConfiguredDecimalCharacter) {
    // Declared outside the block so that the comparison runs after the settings object is gone,
    // when "1.5" is read with a point again.
    BcdNumber comma;
    {
        ScopedSettings settings;
        g_runtime_config.decimal_char = ',';
        comma = bcd_of("1,5");
    }
    EXPECT_EQ(comma, bcd_of("1.5"));
}

} // namespace
