// Value masks: filtering while the user types, the display text of a number, and the format verb, in both
// number forms.
#include <gtest/gtest.h>
#include <optional>

#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/values/scoped_cell.h"
#include "runtime/verbs/value_mask.h"
#include "tests/core/vocab/store_test_support.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"

namespace {

class ValueMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.emplace();
        services_.MessageBoxes(&boxes_);
        UseNumberForm(true);
    }
    void TearDown() override { settings_.reset(); }

    // The US form (decimal point, thousands commas) or the other one.
    void UseNumberForm(bool us) {
        g_app_settings.usNumberFormat = us ? 1 : 0;
        g_runtime_config.decimal_char = us ? '.' : ',';
        g_runtime_config.thousands_char = us ? ',' : '.';
    }

    static std::string Text(const ValueCell* cell) {
        return std::string(cell->buffer ? cell->buffer : "", cell->length);
    }

    ScriptedBoxes boxes_;
    std::optional<ScopedSettings> settings_;
    ScopedServices services_;
};

TEST_F(ValueMaskTest, TypingKeepsWhatTheMaskAllowsAndBeepsForTheRest) {
    const struct {
        bool us;
        const char* mask;
        const char* typed;
        const char* kept;
        size_t beeps;
    } cases[] = {
        {true, "10.2", "1234.567", "1234.56", 1},
        {true, "10.2", "12-3", "-123", 0},
        {true, "10.2", "-123+", "+123", 0},
        {true, "10.2", "+-5", "-5", 0},
        {true, "5", "12.34", "12.", 2},
        {true, "10.2", "12345678901", "1234567890", 1},
        {true, "10.2", "   12", "12", 0},
        {true, "10.2", "1.2.3", "1.23", 0},
        {true, "10.2", "12a,b", "12", 3},
        {true, "%8.3f", "x.y,z", "x.y,z", 0},
        {true, "0", "anything", "anything", 0},
        {true, "abc", "anything", "anything", 0},
        {true, "+010.2", "1.999", "1.99", 1},
        // The decimal character is the configured one, whichever separator the mask uses.
        {false, "10,2", "12,345", "12,34", 1},
        {false, "10.2", "12.3", "123", 1},
        {true, "10,3", "1.2345", "1.234", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " typed " + c.typed);
        UseNumberForm(c.us);
        boxes_.beeps.clear();
        EXPECT_EQ(ApplyEditMask(c.mask, c.typed), c.kept);
        ASSERT_EQ(boxes_.beeps.size(), c.beeps);
        for (const ScriptedBoxes::BeepCall& beep : boxes_.beeps) {
            EXPECT_EQ(beep.forced, 0);
            EXPECT_EQ(beep.sound, BEEP_SOUND_WARNING);
        }
    }
}

TEST_F(ValueMaskTest, NumbersShowByTheMask) {
    const struct {
        bool us;
        const char* mask;
        const char* text;
        std::string shown;
    } cases[] = {
        // The width counts before the thousands separators go in.
        {true, "10.2", "1234.5", "   1,234.50"},
        {true, "10.2", "1,234.5", "   1,234.50"},
        {true, "10,2", "-1234567.891", "-1,234,567.89"},
        {true, "+10.2", "1234.5", "  +1,234.50"},
        {true, "010.2", "1234.5", "0001234.50"},
        {true, "+010.2", "1234.5", "+001234.50"},
        {true, "+0", "7", "+7"},
        {true, "6", "42.7", "    43"},
        {true, "-8.1", "3.14", "3.1     "},
        {true, "10.2", "abc", "      0.00"},
        {true, "4.1", "0.04", " 0.0"},
        {true, "4.3", "-0.0001", "-0.000"},
        // Digits of the exact binary value, as many as it has.
        {true, "30.2", "1e23", "    99,999,999,999,999,991,611,392.00"},
        // Percent masks are conversions with text around them, never filtered or separated.
        {true, "%8.3f", "3.14159", "   3.142"},
        {true, "%-8.2f|", "3.14159", "3.14    |"},
        {true, "%%%.1f%%", "12.34", "%12.3%"},
        {true, "%+09.2lf", "1234.5", "+01234.50"},
        {true, "%.2e", "12345", "1.23e+04"},
        {true, "%G", "0.0000125", "1.25E-05"},
        {true, "% .0f", "2", " 2"},
        {true, "%#.0f", "2", "2."},
        {true, "%F", "inf", "INF"},
        // Masks the format language cannot apply to one number show as they are.
        {true, "%d", "5", "%d"},
        {true, "%8.3f and %8.3f", "5", "%8.3f and %8.3f"},
        {true, "%8.3", "5", "%8.3"},
        // Widths and precisions beyond what a field can show are held to the most a mask can ask for.
        {true, "%.999999999f", "1", "1." + std::string(VALUE_MASK_PRECISION_MAX, '0')},
        {true, "%99999999999.0f", "1", std::string(VALUE_MASK_WIDTH_MAX - 1, ' ') + "1"},
        // The other form: points separate thousands, a comma the decimals.
        {false, "10.2", "1.234,5", "   1.234,50"},
        {false, "10,2", "-1234567,891", "-1.234.567,89"},
        {false, "010,2", "1.234,5", "0001234,50"},
        {false, "%8.3f", "3,14159", "   3.142"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " shows " + c.text);
        UseNumberForm(c.us);
        EXPECT_EQ(FormatNumberWithMask(c.mask, c.text), c.shown);
    }
    EXPECT_TRUE(boxes_.beeps.empty());
}

TEST_F(ValueMaskTest, FormatVerbFormatsEveryKindOfValue) {
    enum Kind { TEXT, INT, DOUBLE, BCD };
    const struct {
        bool us;
        Kind kind;
        const char* value;
        const char* mask;
        const char* result;
    } cases[] = {
        {true, TEXT, "ABC", "5", "ABC  "},
        {true, TEXT, "ABC", "2", "AB"},
        {true, TEXT, "ABC", "%-6s", "ABC   "},
        {true, TEXT, "ABC", "%6s", "   ABC"},
        {true, TEXT, "ABC", "%.2s]", "AB]"},
        {true, TEXT, "ABC", "[%s]", "ABC"}, // a conversion counts only at the start
        {true, TEXT, "ABC", "0", "ABC"},
        {true, TEXT, "ABC", "wide", "ABC"},
        {true, TEXT, "ABC", "-4", "ABC"},
        {true, TEXT, "ABC", "%5.1f", "%5.1f"},
        {true, TEXT, "ABC", "%s%s", "%s%s"},
        // The text "0" is a number; other number-like texts are texts.
        {true, TEXT, "0", "4.1", " 0.0"},
        {true, TEXT, "12", "4.1", "12  "},
        // OEM bytes go through the ANSI code page and come back as they were.
        {true, TEXT, "\x81\x94x", "2", "\x81\x94"},
        {true, INT, "7", "4.1", " 7.0"},
        {true, DOUBLE, "1234.5", "10.2", "   1,234.50"},
        {true, BCD, "-2.25", "+6.1", "  -2.3"},
        {false, DOUBLE, "1234.5", "10,2", "   1.234,50"},
        {false, BCD, "1234.5", "%9.2f", "  1234.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " by " + c.mask);
        UseNumberForm(c.us);
        ScopedCell value, mask, result;
        switch (c.kind) {
        case TEXT:
            value_set_text(value.get(), c.value, DWORD(std::strlen(c.value)));
            break;
        case INT:
            value_set_int(value.get(), std::atoi(c.value));
            break;
        case DOUBLE:
            value_set_double(value.get(), std::strtod(c.value, nullptr));
            break;
        case BCD: {
            std::string text = c.value;
            if (!c.us) text[text.find('.')] = ',';
            value_set_text(value.get(), text.data(), DWORD(text.size()));
            value_text_to_bcd(value.get());
            ASSERT_EQ(value.get()->type, VALUE_BCD);
            break;
        }
        }
        value_set_text(mask.get(), c.mask, DWORD(std::strlen(c.mask)));
        EXPECT_EQ(verb_format_value(value.get(), mask.get(), result.get()), 0);
        EXPECT_EQ(result.get()->type, VALUE_TEXT);
        EXPECT_EQ(Text(result.get()), c.result);
    }
}

TEST_F(ValueMaskTest, FormatVerbLeavesTheResultAloneForBinaryData) {
    ScopedCell value, mask, result;
    value_set_bytes(value.get(), VALUE_BINARY, "\x01\x02", 2);
    value_set_text(mask.get(), "5", 1);
    value_set_text(result.get(), "before", 6);
    EXPECT_EQ(verb_format_value(value.get(), mask.get(), result.get()), 0);
    EXPECT_EQ(Text(result.get()), "before");
}

} // namespace
