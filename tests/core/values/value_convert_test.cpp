/*
 * Checks conversion between text and numbers: which texts count as numbers, how numbers are
 * written back, and who owns the resulting cell. value_as_number and value_as_text either change
 * their argument or return a new cell, depending on the flags passed. With CONVERT_RETRY a failed
 * conversion goes to the runtime error service, which may repair the cell, or ends the process
 * when nobody answers. Separator and number form come from the global g_runtime_config, while the
 * C++ locale must have no influence.
 */
#include <gtest/gtest.h>

#include <locale>

#include "core/base/runtime_error.h"
#include "core/values/value_cell.h"
#include "platform/base/exit_seam.h"
#include "tests/core/values/bcd_test_util.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_services.h"
#include "tests/support/scoped_settings.h"

namespace {

struct TextCase {
    const char* text;
    bool number;
    double value;
};

// At most 14 digits are accepted before the point and 14 after it, and leading zeros do not count,
// which is why the long "...042" passes. One leading sign is allowed; spaces, exponents and a lone
// sign or point leave the cell as text.
const TextCase kTexts[] = {
    {"007", true, 7},
    {"-", false, 0},
    {".", false, 0},
    {"+", false, 0},
    {"-.5", true, -0.5},
    {"+5", true, 5},
    {"5.", true, 5},
    {" 5", false, 0},
    {"5 ", false, 0},
    {"5-", false, 0},
    {"--5", false, 0},
    {"1.2.3", false, 0},
    {"1e5", false, 0},
    {"\xE9", false, 0},
    {"12345678901234", true, 12345678901234.0},
    {"123456789012345", false, 0},
    {"0.00000000000001", true, 1e-14},
    {"0.000000000000001", false, 0},
    {"00000000000000000000042", true, 42},
    {"-99999999999999", true, -99999999999999.0},
};

TEST(ValueConvert, NumberTextsInBothForms) {
    ScopedSettings guard;
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : kTexts) {
            Cell cell(c.text);
            ValueCell* result = value_as_number(cell, 0);
            EXPECT_EQ(result, cell.cell);
            if (c.number) {
                EXPECT_EQ(cell->type, form ? VALUE_DOUBLE : VALUE_BCD) << c.text;
                EXPECT_DOUBLE_EQ(value_to_double(cell), c.value) << c.text;
            } else {
                EXPECT_EQ(cell->type, VALUE_TEXT) << c.text;
                EXPECT_EQ(bytes_of(cell), c.text);
            }
        }
    }
}

TEST(ValueConvert, EmptyTextAndBinaryAreNotNumbers) {
    Cell empty("");
    value_as_number(empty, 0);
    EXPECT_EQ(empty->type, VALUE_TEXT);
    Cell binary;
    // These bytes would be a valid number as text, so it is the binary type that prevents the
    // conversion.
    binary.set_bytes("12", 2, VALUE_BINARY);
    value_as_number(binary, 0);
    EXPECT_EQ(binary->type, VALUE_BINARY);
}

TEST(ValueConvert, EuropeanDecimalCharacter) {
    ScopedSettings guard;
    g_runtime_config.decimal_char = ',';
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        Cell comma("1,5"), point("1.5");
        value_as_number(comma, 0);
        value_as_number(point, 0);
        EXPECT_EQ(value_to_double(comma), 1.5);
        // With a comma configured, the point is no longer accepted as an alternative, so "1.5"
        // stays text.
        EXPECT_EQ(point->type, VALUE_TEXT);
        Cell n;
        value_set_double(n, -1234.5);
        EXPECT_EQ(shown(n), "-1234,5");
    }
}

TEST(ValueConvert, FlagsChooseBetweenArgumentAndNewCell) {
    Cell text("12.5");
    ValueCell* converted = value_as_number(text, CONVERT_NEW_IF_CHANGED);
    // Must be a fatal check: if the argument itself came back, the value_delete below would free a
    // cell that the helper's destructor deletes again.
    ASSERT_NE(converted, text.cell);
    EXPECT_EQ(bytes_of(text), "12.5");
    EXPECT_EQ(converted->type, VALUE_BCD);
    value_delete(converted);

    Cell word("abc");
    // Nothing could be converted, so the argument itself is returned and there is no second cell
    // to delete. CONVERT_ALWAYS_NEW hands out a copy even then.
    EXPECT_EQ(value_as_number(word, CONVERT_NEW_IF_CHANGED), word.cell);
    ValueCell* copy = value_as_number(word, CONVERT_ALWAYS_NEW);
    ASSERT_NE(copy, word.cell);
    EXPECT_EQ(bytes_of(copy), "abc");
    value_delete(copy);

    Cell number;
    value_set_int(number, 5);
    ValueCell* same = value_as_text(number, CONVERT_NEW_IF_CHANGED);
    ASSERT_NE(same, number.cell);
    EXPECT_EQ(bytes_of(same), "5");
    EXPECT_TRUE(value_is_number_type(number->type));
    value_delete(same);
    EXPECT_EQ(value_as_text(number, 0), number.cell);
    EXPECT_EQ(number->type, VALUE_TEXT);
    EXPECT_EQ(bytes_of(number), "5");
}

TEST(ValueConvert, RetryAsksTheErrorServiceAndExaminesTheCellAgain) {
    ScriptedRuntimeErrorService errors;
    ScopedCoreServices scoped;
    scoped.RuntimeErrors(&errors);
    // Stands in for the user and stays installed for both halves of the test. Type and length must
    // be set before the fit, which sizes the buffer from them, and the bytes are copied last.
    errors.answer = [](int, ValueCell* cell) {
        // The user corrects the value in the error dialog.
        cell->type = VALUE_TEXT;
        cell->length = 2;
        value_fit_buffer(cell);
        std::memcpy(cell->buffer, "42", 2);
    };
    Cell word("forty-two");
    EXPECT_EQ(value_as_number(word, CONVERT_RETRY | CONVERT_ALLOW_INT), word.cell);
    EXPECT_EQ(word->type, VALUE_INT);
    EXPECT_EQ(value_int(word), 42);
    ASSERT_EQ(errors.raised.size(), 1u);
    EXPECT_EQ(errors.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
    EXPECT_EQ(errors.raised[0].cell, word.cell);

    Cell binary;
    binary.set_bytes("\x01\x02", 2, VALUE_BINARY);
    // After the repair the cell already holds text, so the second look accepts "42" and returns
    // the same cell.
    EXPECT_EQ(value_as_text(binary, CONVERT_RETRY), binary.cell);
    EXPECT_EQ(errors.raised.back().number, RUNTIME_ERROR_BINARY_DATA);
    EXPECT_EQ(bytes_of(binary), "42");
}

// No error service is installed here, so a retry cannot be answered and the run ends with the
// error number: 3 for a text that is no number, 29 for binary data.
TEST(ValueConvert, UnansweredRuntimeErrorEndsWithItsNumber) {
    Cell word("x");
    EXPECT_EQ(run_guarded([&] {
                  value_as_number(word, CONVERT_RETRY);
                  return 0;
              }),
              3);
    Cell binary;
    binary.set_bytes("\0", 1, VALUE_BINARY);
    EXPECT_EQ(run_guarded([&] {
                  value_as_text(binary, CONVERT_RETRY);
                  return 0;
              }),
              29);
    // Without the retry flag the cell comes back unconverted.
    EXPECT_EQ(value_as_text(binary, 0), binary.cell);
    EXPECT_EQ(binary->type, VALUE_BINARY);
}

struct ShownCase {
    double value;
    const char* text;
};

// Values that 14 places cannot show become 14 asterisks, with the sign kept in front; this
// includes -1e-20, which is too small rather than too large. A negative fraction loses one decimal
// to its sign: 1/3 shows 14 threes and -1/3 shows 13, both 16 characters long.
const ShownCase kShown[] = {
    {1234.5, "1234.5"},
    {-0.05, "-0.05"},
    {100, "100"},
    {0, "0"},
    {1e15, "**************"},
    {-1e15, "-**************"},
    {-1e-20, "-**************"},
    {5e-14, "0.00000000000005"},
    {1.0 / 3.0, "0.33333333333333"},
    {-1.0 / 3.0, "-0.3333333333333"},
    {99999999999999.0, "99999999999999"},
    {123456.000001, "123456.000001"},
};

TEST(ValueConvert, NumberTextsOfBothForms) {
    ScopedSettings guard;
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : kShown) {
            Cell cell;
            value_set_double(cell, c.value);
            EXPECT_EQ(shown(cell), c.text) << c.value << " form " << int(form);
        }
        Cell three;
        value_set_int(three, 3);
        EXPECT_EQ(shown(three), "3");
    }
}

TEST(ValueConvert, DoubleFormRoundsToFourteenDigits) {
    ScopedSettings guard;
    g_runtime_config.math_float = 1;
    Cell cell;
    value_set_double(cell, 0.1 + 0.2);
    EXPECT_EQ(shown(cell), "0.3");
    // This value lies exactly halfway between two 14-digit numbers. It must go up to ...35;
    // rounding to even would give ...34.
    value_set_double(cell, 12345678901234.5);
    EXPECT_EQ(shown(cell), "12345678901235");
}

// A C++ locale whose numbers use a decimal comma must not leak into number texts.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three, so a stream using this locale would write 1234.5 as "1.234,5" and any
    // dependence on it would show.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ValueConvert, ProcessLocaleDoesNotChangeNumberTexts) {
    ScopedSettings guard;
    // The new locale takes ownership of the facet, so it is not deleted here.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        Cell cell("1234.5");
        value_as_number(cell, 0);
        EXPECT_EQ(value_to_double(cell), 1234.5);
        EXPECT_EQ(shown(cell), "1234.5");
        value_format_fixed(cell, 0, 2, 1);
        EXPECT_EQ(bytes_of(cell), "1,234.50");
    }
    // The global locale affects the whole process, so it has to be put back. The checks above are
    // non-fatal, which lets a failed one still reach this line.
    std::locale::global(old);
}

} // namespace
