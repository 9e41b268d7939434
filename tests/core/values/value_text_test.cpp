/*
 * Tests the helpers that edit cells as text: control characters, quotes, literals, dropping
 * characters and classification. They change the cell in place, except for the classifying calls,
 * which leave it as it was. Number cells must pass through the editing helpers unharmed, since
 * their bytes are a stored value and not characters.
 */
#include <gtest/gtest.h>

#include "core/values/value_cell.h"
#include "tests/core/values/bcd_test_util.h"
#include "tests/core/values/value_test_util.h"

namespace {

TEST(ValueText, StripAndEscapeControlCharacters) {
    struct Case {
        const char* text;
        const char* stripped;
        const char* escaped;
    };
    // An escape is '_' plus the code raised by 0x40: carriage return 0x0D becomes "_M" and ESC
    // 0x1B becomes "_[". Stripping keeps ESC but removes tab. A text with a leading quote also
    // gets a closing one when something was escaped.
    const Case cases[] = {
        {"a\rb\nc", "abc", "a_Mb_Jc"},
        {"\x1B[1m\t", "\x1B[1m", "_[[1m_I"},
        {"\"quoted\r", "\"quoted", "\"quoted_M\""},
        {"caf\xE9", "caf\xE9", "caf\xE9"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        Cell strip(c.text), escape(c.text);
        value_strip_control_chars(strip);
        value_escape_control_chars(escape);
        EXPECT_EQ(bytes_of(strip), c.stripped);
        EXPECT_EQ(bytes_of(escape), c.escaped);
        EXPECT_EQ(escape->buffer[escape->length], 0);
    }
    Cell number;
    // 13 is chosen because its lowest stored byte is 0x0D, a carriage return, which either call
    // would damage if it treated the number as text.
    value_set_int(number, 13);
    value_strip_control_chars(number);
    value_escape_control_chars(number);
    EXPECT_EQ(value_int(number), 13);
}

TEST(ValueText, QuotesAndLiterals) {
    Cell text("abc");
    value_add_quote(text);
    EXPECT_EQ(bytes_of(text), "\"abc");
    Cell number;
    value_set_int(number, 1);
    value_add_quote(number);
    EXPECT_EQ(number->type, VALUE_INT);
    EXPECT_EQ(number->length, 8u);
    Cell binary;
    binary.set_bytes("\x00\x01", 2, VALUE_BINARY);
    // Unlike value_add_quote on a number, this call does extend a non-text cell, here from two
    // bytes to three.
    value_prepend_quote(binary);
    EXPECT_EQ(bytes_of(binary), std::string("\"\x00\x01", 3));

    Cell literal("\"Hello");
    value_parse_literal(literal);
    EXPECT_EQ(bytes_of(literal), "Hello");
    // Without a leading quote a literal is tried as a number; with one, the quote is removed and
    // the rest stays text.
    Cell numeric("12.50");
    value_parse_literal(numeric);
    EXPECT_EQ(numeric->type, VALUE_BCD);
    EXPECT_EQ(bcd_from(reinterpret_cast<BYTE*>(numeric->buffer)), bcd_of("12.5"));
    Cell empty("");
    value_parse_literal(empty);
    EXPECT_EQ(empty->length, 0u);
}

TEST(ValueText, DropCharacters) {
    Cell c("abc");
    value_drop_first_char(c);
    EXPECT_EQ(bytes_of(c), "bc");
    value_drop_last_char(c);
    EXPECT_EQ(bytes_of(c), "b");
    value_drop_last_char(c);
    // The cell is already empty at this point, so the length must stay 0 and not wrap below it.
    value_drop_last_char(c);
    EXPECT_EQ(c->length, 0u);
    EXPECT_EQ(c->buffer[0], 0);

    // A number keeps its eight bytes: dropping a byte of it would leave a broken number.
    Cell number;
    value_set_double(number, 12.5);
    Cell same;
    value_set_double(same, 12.5);
    value_drop_first_char(number);
    value_drop_last_char(number);
    EXPECT_EQ(number->length, VALUE_NUMBER_LENGTH);
    EXPECT_EQ(value_compare(number, same), 0);
}

TEST(ValueText, Classify) {
    struct Case {
        const char* text;
        BYTE type;
        int numeric;
        int kind;
    };
    // Kind 2 means a leading quote, whatever the type; 1 means numeric and 0 anything else. Binary
    // "12" is 0, as binary bytes are not read as a number.
    const Case cases[] = {
        {"12", VALUE_TEXT, 1, 1}, {"\"12", VALUE_TEXT, 0, 2}, {"abc", VALUE_TEXT, 0, 0},
        {"", VALUE_TEXT, 0, 0},   {"\"", VALUE_BINARY, 0, 2}, {"12", VALUE_BINARY, 0, 0},
    };
    for (const auto& c : cases) {
        Cell cell;
        cell.set(c.text, c.type);
        EXPECT_EQ(value_is_numeric(cell), c.numeric) << c.text;
        EXPECT_EQ(value_classify(cell), c.kind) << c.text;
        EXPECT_EQ(bytes_of(cell), c.text) << "tested on a copy";
    }
    Cell number;
    value_set_double(number, 1.5);
    EXPECT_EQ(value_classify(number), 1);
}

} // namespace
