/*
 * Exercises the storage and number rules of value cells: how a cell's buffer is sized, borrowed
 * and copied, and how numbers are stored and read back as integer, BCD or double. Most tests write
 * type and length into a cell first and then call value_fit_buffer, which sizes the buffer from
 * those two fields. The number tests depend on the global g_runtime_config.math_float, where 0
 * selects BCD and 1 selects double, so several of them run the same checks under both settings.
 * Expected failures run inside run_guarded, which turns a process exit into a result that can be
 * compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/values/value_cell.h"
#include "platform/base/exit_seam.h"
#include "tests/core/values/bcd_test_util.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_settings.h"

namespace {

// Scans to capacity rather than length, so it also covers the text terminator and the spare bytes.
// When from equals capacity nothing is checked and the result is true.
bool zero_from(const ValueCell* cell, DWORD from) {
    for (DWORD i = from; i < cell->capacity; ++i)
        if (cell->buffer[i] != 0) return false;
    return true;
}

TEST(ValueCell, NewCellIsEmptyTextOf53ZeroBytes) {
    Cell c;
    EXPECT_EQ(c->type, VALUE_TEXT);
    EXPECT_EQ(c->length, 0u);
    EXPECT_EQ(c->capacity, 53u);
    EXPECT_EQ(c->fixedBuffer, 0);
    EXPECT_TRUE(zero_from(c, 0));
}

TEST(ValueCell, OwnedBufferIsAlwaysNeededPlusSpare) {
    Cell c;
    struct Step {
        BYTE type;
        DWORD length;
        DWORD capacity;
    };
    // Text needs one byte more than its length for the terminator, the other types do not, and 52
    // spare bytes are added: text of 100 gives 100 + 1 + 52 = 153, binary of 3 gives 3 + 52 = 55.
    // The order also covers shrinking, from 153 to 56.
    const Step steps[] = {{VALUE_TEXT, 100, 153},
                          {VALUE_TEXT, 3, 56},
                          {VALUE_BINARY, 3, 55},
                          {VALUE_BCD, 8, 60},
                          {VALUE_TEXT, 0, 53}};
    for (const auto& s : steps) {
        // Dirtying the whole buffer first means that zeros found after the fit were written by it
        // and are not left over from allocation.
        std::memset(c->buffer, 'x', c->capacity);
        c->type = s.type;
        c->length = s.length;
        value_fit_buffer(c);
        EXPECT_EQ(c->capacity, s.capacity) << s.length;
        EXPECT_TRUE(zero_from(c, s.length)) << s.length;
    }
}

TEST(ValueCell, BorrowedBufferIsKeptUntilTooSmall) {
    char record[16];
    std::memcpy(record, "ABCDEFGHIJKLMNOP", 16);
    ValueCell c;
    value_init(&c);
    // The cell now borrows bytes 4 to 11 of record. The bytes on both sides belong to the
    // surrounding record and must survive every fit.
    c.fixedBuffer = 1;
    c.buffer = record + 4;
    c.capacity = 8;
    c.type = VALUE_TEXT;
    c.length = 5;
    value_fit_buffer(&c);
    EXPECT_EQ(c.buffer, record + 4);
    // Five bytes of text stay, the remaining three of the borrowed eight are zeroed, and "MNOP"
    // just past the borrowed range is untouched.
    EXPECT_EQ(std::string(record, 16), std::string("ABCDEFGHI\0\0\0MNOP", 16));

    // Eight bytes of text need nine: the cell takes an owned copy of exactly that size.
    c.length = 8;
    value_fit_buffer(&c);
    EXPECT_NE(c.buffer, record + 4);
    EXPECT_EQ(c.fixedBuffer, 0);
    EXPECT_EQ(c.capacity, 9u);
    EXPECT_EQ(std::string(c.buffer, 5), "EFGHI");
    EXPECT_EQ(std::string(record + 12, 4), "MNOP");
    // The spare bytes come with the next fit.
    value_fit_buffer(&c);
    EXPECT_EQ(c.capacity, 9u + VALUE_SPARE);
    // By now the buffer is owned, so it has to be released here; this cell is a plain ValueCell
    // without the cleanup of the Cell helper.
    value_free_buffer(&c);
}

TEST(ValueCell, FitMarksChangedAndForgetsNotIntegral) {
    Cell c;
    // Assigning only this flag lets the exact comparison below prove two things at once: the fit
    // sets the changed bit and drops the not-integral bit.
    c->flags = VALUE_FLAG_NOT_INTEGRAL;
    value_fit_buffer(c);
    EXPECT_EQ(c->flags, VALUE_FLAG_CHANGED);
}

TEST(ValueCell, CopyTakesTypeBytesAndFlags) {
    Cell source("hello"), target;
    source->flags = VALUE_FLAG_CHANGED | VALUE_FLAG_NOT_INTEGRAL;
    // Clearing the target's flags ensures that the bits seen after the copy came from the source.
    target->flags = 0;
    value_copy(source, target);
    EXPECT_EQ(bytes_of(target), "hello");
    EXPECT_EQ(target->type, VALUE_TEXT);
    EXPECT_EQ(target->flags, VALUE_FLAG_CHANGED | VALUE_FLAG_NOT_INTEGRAL);
    EXPECT_EQ(target->buffer[5], 0);
}

TEST(ValueCell, SetNumbersFollowTheNumberForm) {
    ScopedSettings guard;
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        Cell c;
        value_set_double(c, 2.5);
        EXPECT_EQ(c->type, form ? VALUE_DOUBLE : VALUE_BCD);
        EXPECT_EQ(c->length, 8u);
        EXPECT_EQ(value_to_double(c), 2.5);
        if (!form) {
            EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(c->buffer)), bcd_of("2.5"));
        }
        // Integers keep their own type under both settings; only value_set_double follows the
        // number form. In two's complement, -7 is FFFFFFF9, stored low byte first.
        value_set_int(c, -7);
        EXPECT_EQ(c->type, VALUE_INT);
        EXPECT_EQ(std::string(c->buffer, 4), std::string("\xF9\xFF\xFF\xFF", 4));
        EXPECT_EQ(value_to_long(c), -7);
    }
}

TEST(ValueCell, StoredDoubleIsLittleEndian) {
    ScopedSettings guard;
    g_runtime_config.math_float = 1;
    Cell c;
    value_set_double(c, 1.0);
    // The explicit length of 8 is needed because the expected bytes start with zeros, which would
    // otherwise end the string at once. 1.0 is 3FF0000000000000 in IEEE 754.
    EXPECT_EQ(std::string(c->buffer, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
}

TEST(ValueCell, IntegerWindow) {
    ScopedSettings guard;
    struct Case {
        const char* text;
        bool becomes_int;
    };
    // The window ends at 2^30 - 1 on both sides, well inside the 32-bit range. What counts is the
    // value and not the spelling, so "-12.0" becomes an integer.
    const Case cases[] = {{"1073741823", true},   {"1073741824", false}, {"-1073741823", true},
                          {"-1073741824", false}, {"0", true},           {"2.5", false},
                          {"-12.0", true}};
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : cases) {
            Cell cell(c.text);
            value_as_number(cell, CONVERT_ALLOW_INT);
            EXPECT_EQ(cell->type == VALUE_INT, c.becomes_int) << c.text << " form " << int(form);
            EXPECT_TRUE(value_is_number_type(cell->type)) << c.text;
            // The flag also marks whole numbers outside the window: 1073741824 is integral, yet it
            // gets the flag because it cannot become an integer cell.
            EXPECT_EQ(cell->flags & VALUE_FLAG_NOT_INTEGRAL ? 1 : 0, c.becomes_int ? 0 : 1) << c.text;
        }
    }
}

TEST(ValueCell, KnownNotIntegralIsNotTriedAgain) {
    Cell c;
    c.set_bcd("5");
    // The value 5 would qualify as an integer, so the cell staying BCD shows that the flag alone
    // stops the attempt.
    c->flags |= VALUE_FLAG_NOT_INTEGRAL;
    value_normalize_number(c, 1);
    EXPECT_EQ(c->type, VALUE_BCD);
    // Rewriting the cell makes it eligible again.
    c.set_bcd("5");
    value_normalize_number(c, 1);
    EXPECT_EQ(c->type, VALUE_INT);
    EXPECT_EQ(value_int(c), 5);
}

TEST(ValueCell, IntOutsideWindowTakesTheNumberForm) {
    ScopedSettings guard;
    Cell c;
    // 2000000000 fits in 32 bits but lies beyond 1073741823, so normalizing moves it out of the
    // integer type even though integers are allowed.
    value_set_int(c, 2000000000);
    value_normalize_number(c, 1);
    EXPECT_EQ(c->type, VALUE_BCD);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(c->buffer)), bcd_of("2000000000"));
    g_runtime_config.math_float = 1;
    value_set_int(c, 12);
    // With 0 as the second argument integers are not allowed, so even a small 12 is turned into
    // the current number form.
    value_normalize_number(c, 0);
    EXPECT_EQ(c->type, VALUE_DOUBLE);
    EXPECT_EQ(value_to_double(c), 12.0);
}

TEST(ValueCell, ReadingNumbers) {
    ScopedSettings guard;
    Cell c;
    struct Case {
        double d;
        LONG expected;
    };
    // Doubles: the integral part, a hair above or below it still giving that integer.
    g_runtime_config.math_float = 1;
    // Fractions are cut toward zero, so -3.7 gives -3 and not -4, and values beyond 32 bits stop
    // at the nearest limit instead of wrapping.
    const Case doubles[] = {{2.9999999, 2}, {-3.7, -3}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {7.0, 7}};
    for (const auto& d : doubles) {
        value_set_double(c, d.d);
        EXPECT_EQ(value_to_long(c), d.expected) << d.d;
    }
    g_runtime_config.math_float = 0;
    c.set_bcd("123456789.75");
    EXPECT_EQ(value_to_long(c), 123456789);
    BYTE out[BCD_SIZE];
    value_to_bcd_bytes(c, out);
    EXPECT_EQ(bcd_from(out), bcd_of("123456789.75"));
    value_set_int(c, -42);
    value_to_bcd_bytes(c, out);
    EXPECT_EQ(bcd_from(out), bcd_of("-42"));
    EXPECT_EQ(value_to_double(c), -42.0);

    Cell text("12");
    // The fill pattern reveals whether the output is written. For a text cell it is left alone, so
    // a caller must not rely on out being set; the other two readers return zero without parsing
    // "12".
    std::memset(out, 0xEE, BCD_SIZE);
    value_to_bcd_bytes(text, out);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(value_to_double(text), 0.0);
    EXPECT_EQ(value_to_long(text), 0);
}

TEST(ValueCell, SplitDecimalsOfFormatNumbers) {
    ScopedSettings guard;
    struct Case {
        const char* text;
        int digits;
        LONG whole;
        LONG decimals;
    };
    // Decimals come back as a whole number scaled to the requested digits: "0.5" with two digits
    // gives 50, while "10.2" with one digit gives 2.
    const Case cases[] = {{"10.2", 1, 10, 2}, {"8.25", 2, 8, 25}, {"12", 1, 12, 0}, {"0.5", 2, 0, 50}};
    for (BYTE form : {0, 1}) {
        g_runtime_config.math_float = form;
        for (const auto& c : cases) {
            Cell cell(c.text);
            // Starting at -1, a value none of the cases expects, exposes a call that fails to
            // store the whole part.
            LONG whole = -1;
            LONG decimals =
                c.digits == 1 ? value_split_decimals1(cell, &whole) : value_split_decimals2(cell, &whole);
            EXPECT_EQ(whole, c.whole) << c.text << " form " << int(form);
            EXPECT_EQ(decimals, c.decimals) << c.text << " form " << int(form);
            EXPECT_EQ(bytes_of(cell), c.text) << "the argument is left as it was";
        }
    }
}

TEST(ValueCell, NumberToBcdWhateverTheForm) {
    ScopedSettings guard;
    g_runtime_config.math_float = 1;
    Cell c;
    value_set_double(c, 0.25);
    value_number_to_bcd(c);
    EXPECT_EQ(c->type, VALUE_BCD);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(c->buffer)), bcd_of("0.25"));
    value_set_int(c, 9);
    value_number_to_bcd(c);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(c->buffer)), bcd_of("9"));
    // The conversion has to yield BCD while the double form is active, and the global setting must
    // still read 1 afterwards or later numbers would be stored differently.
    EXPECT_EQ(g_runtime_config.math_float, 1);

    Cell text("-12.5");
    value_text_to_bcd(text);
    EXPECT_EQ(text->type, VALUE_BCD);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(text->buffer)), bcd_of("-12.5"));
    EXPECT_EQ(g_runtime_config.math_float, 1);
}

TEST(ValueCell, StoringAnOutOfRangeDoubleAsBcdEndsWithExitCode3) {
    Cell c;
    // Reaching the return statement would give 0, so 3 shows that the store ended the run. The
    // opposite extreme is no error: 1e-100 below simply becomes zero.
    EXPECT_EQ(run_guarded([&] {
                  value_set_double(c, 1e100);
                  return 0;
              }),
              3);
    value_set_double(c, 1e-100);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(c->buffer)), bcd_of("0"));
}

TEST(ValueCell, TypeNames) {
    EXPECT_STREQ(value_type_name(VALUE_TEXT), "Expression");
    EXPECT_STREQ(value_type_name(VALUE_BCD), "BCD");
    EXPECT_STREQ(value_type_name(VALUE_INT), "Integer");
    EXPECT_STREQ(value_type_name(VALUE_BINARY), "Binary");
    EXPECT_STREQ(value_type_name(VALUE_DOUBLE), "");
}

} // namespace
