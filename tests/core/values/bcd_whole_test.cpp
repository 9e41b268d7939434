// Whole numbers read from BCD numbers as 64-bit integers and written back: against the nearest
// doubles (exact for 14 digits) and against the BCD addition itself, over the edges where carries
// and ranges change: the integer window, 32 bits, a change in the count of digits, 14 digits and
// beyond, either sign, and bytes that are unnormalised, damaged or zero of any exponent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/values/bcd_whole.h"
#include "tests/core/values/bcd_test_util.h"

namespace {

// Whole values at the edges, each with either sign.
std::vector<int64_t> edge_values() {
    std::vector<int64_t> values = {0,
                                   1,
                                   2,
                                   9,
                                   46341,
                                   1073741823,
                                   1073741824,
                                   2147483647,
                                   2147483648LL,
                                   4294967295LL,
                                   4294967296LL,
                                   4294967297LL,
                                   70368744177664LL,
                                   49999999999999LL,
                                   50000000000000LL,
                                   99999999999998LL,
                                   BCD_WHOLE_LIMIT};
    for (int64_t p = 10; p <= 10000000000000LL; p *= 10)
        for (int64_t v : {p - 1, p, p + 1})
            values.push_back(v);
    const size_t positive = values.size();
    for (size_t i = 0; i < positive; ++i)
        if (values[i] != 0) values.push_back(-values[i]);
    return values;
}

BcdNumber bcd_of_whole(int64_t v) {
    return bcd_of(std::to_string(v).c_str());
}

struct BytesCase {
    const char* what;
    BcdNumber bytes;
};

// Bytes that records and old cells may hold, and numbers that are no whole number of 14 digits.
std::vector<BytesCase> byte_cases() {
    auto raw = [](std::initializer_list<int> b) {
        BcdNumber n{};
        int i = 0;
        for (int x : b)
            n.bytes[i++] = static_cast<BYTE>(x);
        return n;
    };
    return {
        {"one written in the last place", raw({0x2E, 0, 0, 0, 0, 0, 0, 0x01})},
        {"ten written in the last place", raw({0x2F, 0, 0, 0, 0, 0, 0, 0x01})},
        {"unnormalised 12 times 10^13", raw({0x3C, 0, 0, 0, 0, 0, 0, 0x12})},
        {"unnormalised 12 times 10^14", raw({0x3D, 0, 0, 0, 0, 0, 0, 0x12})},
        {"unnormalised negative 500", raw({0xAE, 0, 0, 0, 0, 0, 0x05, 0x00})},
        {"negative zero", raw({0xA0, 0, 0, 0, 0, 0, 0, 0})},
        {"zero of another exponent", raw({0x45, 0, 0, 0, 0, 0, 0, 0})},
        {"damaged nibble", raw({0x23, 0x1A, 0x50, 0, 0, 0, 0, 0})},
        {"half", bcd_of("0.5")},
        {"minus two and a half", bcd_of("-2.5")},
        {"whole with decimals written", bcd_of("100.000")},
        {"one hundred thousandth", bcd_of("0.00001")},
        {"10^14", bcd_of("100000000000000")},
        {"2^63 cut to 14 digits", bcd_of("9223372036854775807")},
        {"2^64 cut to 14 digits, negative", bcd_of("-18446744073709551616")},
        {"14 digits with a fraction", bcd_of("1234567890123.4")},
    };
}

// What the nearest double (exact for 14 digits) says of x: whole and within 14 digits, and its value.
bool whole_by_double(const BYTE* x, int64_t* value) {
    if (!bcd_word_is_sound(bcd_digit_word(x))) return false;
    const double d = bcd_to_double(x);
    double whole = 0;
    if (std::modf(d, &whole) != 0 || std::fabs(whole) > static_cast<double>(BCD_WHOLE_LIMIT)) return false;
    *value = static_cast<int64_t>(whole);
    return true;
}

TEST(BcdWhole, ReadsWholeNumbersAsTheirNearestDoublesDo) {
    std::vector<BytesCase> cases = byte_cases();
    for (int64_t v : edge_values())
        cases.push_back({"edge value", bcd_of_whole(v)});
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + bcd_hex(c.bytes.bytes));
        int64_t expected = 0, value = 0;
        const bool whole = whole_by_double(c.bytes.bytes, &expected);
        ASSERT_EQ(bcd_whole_value(c.bytes.bytes, &value), whole);
        if (whole) {
            EXPECT_EQ(value, expected);
        }
        // Inside the integer window it agrees with the test the conversion to an int32 makes.
        int64_t windowValue = 0;
        if (whole && std::llabs(expected) <= 0x3FFFFFFF) {
            ASSERT_TRUE(bcd_integral_within(c.bytes.bytes, 0x3FFFFFFF, &windowValue));
            EXPECT_EQ(windowValue, expected);
        }
    }
}

TEST(BcdWhole, WritesTheNumberOfItsDigits) {
    for (int64_t v : edge_values()) {
        SCOPED_TRACE(v);
        BcdNumber written{};
        bcd_set_whole(written.bytes, v);
        EXPECT_EQ(written, bcd_of_whole(v));
        int64_t back = 0;
        ASSERT_TRUE(bcd_whole_value(written.bytes, &back));
        EXPECT_EQ(back, v);
    }
}

// Every pair of edge values (and of the odd bytes): where both are whole and their sum has at most
// 14 digits, the integer sum written back is byte for byte the BCD addition's result.
TEST(BcdWhole, IntegerSumsAreTheBcdAdditionsSums) {
    std::vector<BcdNumber> numbers;
    for (int64_t v : edge_values())
        numbers.push_back(bcd_of_whole(v));
    for (const BytesCase& c : byte_cases())
        numbers.push_back(c.bytes);
    for (const BcdNumber& a : numbers) {
        for (const BcdNumber& b : numbers) {
            int64_t x = 0, y = 0;
            if (!bcd_whole_value(a.bytes, &x) || !bcd_whole_value(b.bytes, &y)) continue;
            if (std::llabs(x + y) > BCD_WHOLE_LIMIT) continue;
            SCOPED_TRACE(bcd_hex(a.bytes) + " + " + bcd_hex(b.bytes));
            BcdNumber added{}, whole{};
            bcd_add(a.bytes, b.bytes, added.bytes);
            bcd_set_whole(whole.bytes, x + y);
            ASSERT_EQ(whole, added);
        }
    }
}

} // namespace
