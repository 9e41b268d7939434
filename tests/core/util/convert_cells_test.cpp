/*
 * Checks how CConvert moves values between texts, numbers and typed value cells. Parsing picks the
 * cell type from the look of the text and from two global settings, which Form sets for one scope.
 * Display texts go through the OEM and ANSI code pages, while plain texts keep the cell's own
 * bytes. A cell that cannot be converted goes to the runtime error service, which may repair it
 * for another try.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/runtime_error.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/util/convert.h"
#include "core/values/value_cell.h"
#include "platform/base/exit_seam.h"
#include "tests/support/scoped_services.h"
#include "tests/support/scoped_settings.h"

namespace {

// A cell that frees itself.
struct Cell {
    ValueCell* c = value_new();
    ~Cell() { value_delete(c); }
    // Lets a Cell stand wherever a ValueCell* is expected; the Cell stays the owner.
    operator ValueCell*() { return c; }
    ValueCell* operator->() { return c; }
};

// Takes the byte count from the string and not from a terminator, so zero bytes are stored as
// well. The buffer is fitted to the new length before the copy.
void set_bytes(ValueCell* cell, BYTE type, const std::string& bytes) {
    cell->type = type;
    cell->length = static_cast<DWORD>(bytes.size());
    value_fit_buffer(cell);
    std::memcpy(cell->buffer, bytes.data(), bytes.size());
}

std::string text_of(ValueCell* cell) {
    return std::string(cell->buffer, cell->length);
}

// Runs with a number-format flag and number form, restoring the settings.
struct Form {
    // Members are constructed before the constructor's body runs, so the old settings are saved
    // before Form changes them.
    ScopedSettings settings;
    Form(int us, BYTE math) {
        g_app_settings.usNumberFormat = us;
        g_runtime_config.math_float = math;
    }
};

} // namespace

// Ten digits still become an integer, eleven characters stay a text. "12345,67890" has eleven too,
// so it is stored as text, but only after its comma became a point.
TEST(ConvertCells, ParseToValueByTheLookOfTheText) {
    struct Case {
        const char* text;
        int us;
        BYTE type;
        // Compared only where stored_text is null; the 0 beside the texts is not checked.
        double number;           // for number types
        const char* stored_text; // for texts
    };
    const Case cases[] = {
        {"12345678901", 1, VALUE_TEXT, 0, "12345678901"},
        {"1234567890", 1, VALUE_INT, 1234567890, nullptr},
        {"1.5", 1, VALUE_BCD, 1.5, nullptr},
        {"1,5", 0, VALUE_BCD, 1.5, nullptr},
        {"1,5", 1, VALUE_BCD, 1, nullptr}, // the longest number at the start
        {"abc", 1, VALUE_TEXT, 0, "abc"},
        {"0", 1, VALUE_INT, 0, nullptr},
        {"", 1, VALUE_INT, 0, nullptr},
        {"12abc", 1, VALUE_BCD, 12, nullptr},
        {"0.0", 1, VALUE_TEXT, 0, "0.0"},
        {"-2.5e1", 1, VALUE_BCD, -25, nullptr},
        {"12345,67890", 0, VALUE_TEXT, 0, "12345.67890"}, // replaced, then too long
    };
    for (const Case& k : cases) {
        Form form(k.us, 0);
        CConvert c;
        Cell cell;
        c.ParseToValue(cell, k.text);
        EXPECT_EQ(cell->type, k.type) << k.text;
        if (k.stored_text)
            EXPECT_EQ(text_of(cell), k.stored_text) << k.text;
        else
            EXPECT_DOUBLE_EQ(value_to_double(cell), k.number) << k.text;
    }
    // With the number form at 1 the same "1.5" that gave a BCD cell above gives a double.
    Form doubles(1, 1);
    CConvert c;
    Cell cell;
    c.ParseToValue(cell, "1.5");
    EXPECT_EQ(cell->type, VALUE_DOUBLE);
}

TEST(ConvertCells, DisplayTexts) {
    Form form(1, 0);
    CConvert c;
    Cell bcd, i, oem, bin;
    c.SetDoubleValue(bcd, 12.5);
    EXPECT_EQ(bcd->type, VALUE_BCD);
    EXPECT_EQ(c.ValueToDisplayText(bcd), "12.500000");
    c.SetIntValue(i, 7);
    EXPECT_EQ(i->type, VALUE_INT);
    EXPECT_EQ(c.ValueToDisplayText(i), "7");
    set_bytes(oem, VALUE_TEXT, "\x84");
    EXPECT_EQ(c.ValueToDisplayText(oem), "\xe4"); // a-umlaut, OEM to ANSI
    EXPECT_EQ(c.ValueToText(oem), "\x84");        // the cell's own bytes
    // The explicit length of 2 is needed because the first byte is zero and would end the string.
    set_bytes(bin, VALUE_BINARY, std::string("\0\1", 2));
    EXPECT_EQ(c.ValueToDisplayText(bin), "binary data");
    // Reading a binary cell as a number gives zero without an error; ValueToText on such a cell
    // raises error 29, as the next test shows.
    EXPECT_EQ(c.ValueToInt(bin), 0);
    EXPECT_EQ(c.ValueToFloat(bin), 0.0f);

    // Texts from windows become OEM cells.
    Cell t;
    c.TextToValue(t, "\xe4x");
    EXPECT_EQ(t->type, VALUE_TEXT);
    EXPECT_EQ(text_of(t), "\x84x");
    EXPECT_EQ(c.ValueToText(i), "7");
    EXPECT_TRUE(value_is_number_type(i->type)); // still a number, not its text
    EXPECT_EQ(c.ValueToFloat(bcd), 12.5f);
}

TEST(ConvertCells, BadCellsRaiseTheRuntimeErrorAndAreTriedAgain) {
    CConvert c;
    ScriptedRuntimeErrorService service;
    // Either answer leaves a text cell behind, so the second try succeeds: "abc" raises error 3,
    // becomes "42" and is returned as 42.
    service.answer = [](int number, ValueCell* cell) {
        // The user edits the value in the error dialog and goes on.
        set_bytes(cell, VALUE_TEXT, number == 3 ? "42" : "text now");
    };
    // Declared after the service, so it is destroyed first and the service outlives its use.
    ScopedCoreServices use;
    use.RuntimeErrors(&service);
    Cell word, bin;
    set_bytes(word, VALUE_TEXT, "abc");
    EXPECT_EQ(c.ValueToInt(word), 42);
    set_bytes(bin, VALUE_BINARY, "\1\2");
    EXPECT_EQ(c.ValueToText(bin), "text now");
    // One error for each conversion: the try after the repair raised none.
    ASSERT_EQ(service.raised.size(), 2u);
    EXPECT_EQ(service.raised[0].number, 3);
    EXPECT_EQ(service.raised[1].number, 29);

    // Without an answer the error ends the program with its number as exit code.
    service.answer = nullptr;
    // The first conversion left "42" in this cell, so it has to be spoilt again.
    set_bytes(word, VALUE_TEXT, "abc");
    EXPECT_EQ(run_guarded([&] { return c.ValueToInt(word); }), 3);
}
