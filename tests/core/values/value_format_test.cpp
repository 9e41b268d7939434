/*
 * Covers value_format_fixed, which replaces a number cell's content with text of a given width,
 * decimal count and optional thousands separators. It returns 1 when the number did not fit and 0
 * otherwise. The table runs in both number forms, and both must give identical text.
 */
#include <gtest/gtest.h>

#include "core/values/value_cell.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

struct FormatCase {
    const char* number;
    int width;
    int decimals;
    int separators;
    const char* text;
    int overflow;
};

// Width 0 means as wide as needed. Separators are dropped before digits are: 1234567 in width 8
// loses its commas. If it still does not fit, the leading digits are kept and the first becomes
// '#', so 123456 in width 4 is cut to 1234 and shown as "#234". When the decimals do not fit, the
// field is filled with '#'. Halves round away from zero.
const FormatCase kCases[] = {
    {"1234567.891", 0, 2, 1, "1,234,567.89", 0},
    {"5", 6, 2, 0, "  5.00", 0},
    {"0.05", 0, 2, 0, "0.05", 0},
    {"123456", 4, 0, 0, "#234", 1},
    {"-123456", 5, 0, 0, "-#234", 1},
    {"-5", 6, 2, 0, " -5.00", 0},
    {"-5", 0, 2, 0, "-5.00", 0},
    {"2.345", 0, 2, 0, "2.35", 0},
    {"-2.345", 0, 2, 0, "-2.35", 0},
    {"99.9951", 0, 2, 0, "100.00", 0},
    {"0.004", 0, 2, 0, "0.00", 0},
    {"0.0004", 0, 2, 0, "0.00", 0},
    {"0", 0, 0, 0, "0", 0},
    {"0.3", 0, 0, 0, "0", 0},
    {"0.7", 0, 0, 0, "1", 0},
    {"0", 4, 2, 0, "0.00", 0},
    {"1234567", 0, 0, 1, "1,234,567", 0},
    {"1234567", 8, 0, 1, " 1234567", 0},
    {"1234", 3, 0, 1, "#23", 1},
    {"999", 0, 0, 1, "999", 0},
    {"0.5", 3, 2, 0, "###", 1},
    {"12345678901234", 0, 0, 1, "12,345,678,901,234", 0},
    {"12345678901234", 0, 3, 0, "12345678901234.000", 0},
};

TEST(ValueFormat, FixedWidthInBothForms) {
    ScopedSettings guard;
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : kCases) {
            Cell cell(c.number);
            value_as_number(cell, 0);
            int overflow = value_format_fixed(cell, c.width, c.decimals, c.separators);
            EXPECT_EQ(bytes_of(cell), c.text) << c.number << " form " << int(form);
            EXPECT_EQ(overflow, c.overflow) << c.number;
            EXPECT_EQ(cell->type, VALUE_TEXT);
        }
    }
}

TEST(ValueFormat, EuropeanSeparators) {
    ScopedSettings guard;
    g_runtime_config.decimal_char = ',';
    g_runtime_config.thousands_char = '.';
    Cell cell;
    value_set_double(cell, 1234567.891);
    value_format_fixed(cell, 0, 2, 1);
    EXPECT_EQ(bytes_of(cell), "1.234.567,89");
}

TEST(ValueFormat, IntegersFormatLikeTheirNumberForm) {
    Cell cell;
    value_set_int(cell, -42);
    // An integer cell is accepted directly, without value_as_number first; the result is padded on
    // the left to 7 characters.
    EXPECT_EQ(value_format_fixed(cell, 7, 1, 0), 0);
    EXPECT_EQ(bytes_of(cell), "  -42.0");
}

} // namespace
