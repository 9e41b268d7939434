// The text conversion verb as a table, and the colour and picture verbs through a scripted dialog.
#include "runtime/verbs/convert_text.h"

#include <gtest/gtest.h>

#include "core/config/app_settings.h"
#include "runtime/verbs/colour_picture.h"
#include "tests/core/values/value_test_util.h"
#include "tests/support/scoped_runtime_services.h"
#include "tests/support/scoped_settings.h"

namespace {

// The result as "t:text", "n:number" or "i:integer" (numbers shown by value).
std::string described(ValueCell* cell) {
    switch (cell->type) {
    case VALUE_TEXT:
        return "t:" + bytes_of(cell);
    case VALUE_INT:
        return "i:" + std::to_string(value_int(cell));
    case VALUE_BINARY:
        return "b:" + bytes_of(cell);
    // Any other type is shown by its value alone, so a table row with "n:" does not tell one of
    // these number types from another.
    default:
        return "n:" + shown(cell);
    }
}

// Texts hold OEM bytes, but the conversion works on their ANSI form: \x82 is the e-acute, which
// gives code 233 under operation 901 and \x90 when upper-cased. Operations 4 and 5 strip blanks
// from the left and the right, so a text of blanks becomes empty under either. 801 turns a date
// into a day number and 802 turns it back.
TEST(ConvertText, OperationsAsATable) {
    ScopedSettings settings;
    struct Case {
        const char* value;     // as make() reads it
        const char* operation; // a text read as a decimal number
        int us;                // the DECIMAL setting: 1 US, 0 European
        const char* result;    // described(), or "unchanged"
    };
    // Operation 6 drops thousands separators and accepts one decimal character, each chosen by the
    // setting, so "1,2,3" fails in the European form, where the comma is the decimal character. A
    // text that is refused gives the integer 0, while an accepted one gives a number of another
    // type, even when its value is 0 as for "+ 7". Reading ends at a blank after the digits, which
    // makes " 12 34" the number 12.
    const Case cases[] = {
        {"t:abc \x82", "1", 1, "t:ABC \x90"}, // OEM e-acute upper-cased through ANSI
        {"t:ABC \x90", "2", 1, "t:abc \x82"},
        {"t:ABC", "3", 1, "t:CBA"},
        {"t:  a b  ", "4", 1, "t:a b  "},
        {"t:  a b  ", "5", 1, "t:  a b"},
        {"t:   ", "4", 1, "t:"},
        {"t:   ", "5", 1, "t:"},
        {"t:20000101", "801", 1, "t:2451545"},
        {"t:2451545", "802", 1, "t:20000101"},
        {"t:20000101", "803", 1, "t:0"},
        {"t:AB", "901", 1, "t:65-66"},
        {"t:65-66", "902", 1, "t:AB"},
        {"t:\x82", "901", 1, "t:233"},  // codes of the ANSI text
        {"t:abc", "7", 1, "t:abc"},     // other operations: unchanged
        {"t:abc", "0", 1, "unchanged"}, // 0 does nothing
        {"t:abc", "x", 1, "unchanged"}, // nor does no number
        {"t:abc", "01", 1, "t:ABC"},
        {"t:abc", " 1", 1, "t:ABC"},
        {"t: 1.234,50", "6", 0, "n:1234.5"},
        {"t:1,234.50", "6", 1, "n:1234.5"},
        {"t:-12", "6", 1, "n:-12"},
        {"t:+7", "6", 1, "n:7"},
        {"t:+ 7", "6", 1, "n:0"}, // passes the test, but no number follows the sign
        {"t: 12 34", "6", 1, "n:12"},
        {"t:12a", "6", 1, "i:0"},
        {"t:--1", "6", 1, "i:0"},
        {"t:1.2.3", "6", 1, "i:0"},
        {"t:1,2,3", "6", 0, "i:0"},
        {"t:", "6", 1, "n:0"},
        {"n:42.5", "6", 1, "n:42.5"}, // a number is copied
        {"i:7", "6", 1, "i:7"},
        {"n:42.5", "1", 1, "unchanged"}, // and left alone by the others
        {"b:AB", "6", 1, "unchanged"},
        {"b:AB", "1", 1, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " op " + c.operation);
        // The setting has to be in place before the verb runs, because the same text reads
        // differently in each form.
        g_app_settings.usNumberFormat = c.us;
        // The result starts with a marker text. If it still holds the marker after the call, the
        // verb wrote nothing, which is different from writing an empty text or 0.
        Cell value, operation(c.operation), result("unchanged");
        make(value, c.value);
        verb_convert_text(value, operation, result);
        const std::string got =
            bytes_of(result) == "unchanged" && result->type == VALUE_TEXT ? "unchanged" : described(result);
        EXPECT_EQ(got, c.result);
    }
}

TEST(ConvertText, TheOperationMayBeANumber) {
    Cell value("abc"), result;
    Cell operation;
    value_set_int(operation, 3);
    verb_convert_text(value, operation, result);
    EXPECT_EQ(bytes_of(result), "cba");
}

// Answers the colour dialog with a colour (OK) or by cancelling, and records what each dialog was given.
class ScriptedDialogs : public VerbDialogs {
public:
    bool ChooseColour(COLORREF* colour, bool fullOpen, COLORREF custom[CUSTOM_COLOUR_COUNT]) override {
        // What the dialog was given is recorded before the outcome is decided, so a cancelled call
        // can be checked as well.
        started = *colour;
        wasFullOpen = fullOpen;
        customColours.assign(custom, custom + CUSTOM_COLOUR_COUNT);
        // Cancelling returns before the colour is written, so the caller still has the one it
        // started with.
        if (!ok) return false;
        *colour = answer;
        return true;
    }
    void ShowPicture(const std::string& file, int mode, int height, int width,
                     const std::string& caption) override {
        pictures.push_back(file + "|" + std::to_string(mode) + "|" + std::to_string(height) + "x" +
                           std::to_string(width) + "|" + caption);
    }
    bool ok = true;
    COLORREF answer = 0;
    COLORREF started = 0;
    bool wasFullOpen = false;
    std::vector<COLORREF> customColours;
    std::vector<std::string> pictures;
};

class DialogVerbs : public ::testing::Test {
protected:
    void SetUp() override { services_.VerbDialogs(&dialogs); }
    // Declared before services_, which is given a pointer to it. Members are destroyed in reverse
    // order, so the dialogs outlive the services that refer to them.
    ScriptedDialogs dialogs;
    ScopedServices services_;
};

TEST_F(DialogVerbs, TheColourDialogHandsBackTheChoiceOrTheStart) {
    // Only mode 0 opens the full dialog; 1 and 5 do not. The last case cancels, so it expects the
    // starting colour 10, 20, 30 instead of the answer.
    const struct {
        const char* mode;
        bool ok;
        bool fullOpen;
        int r, g, b;
    } cases[] = {{"0", true, true, 1, 2, 3}, {"1", true, false, 1, 2, 3}, {"5", false, true, 10, 20, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        dialogs.ok = c.ok;
        dialogs.answer = RGB(1, 2, 3);
        // The three parts arrive as a text, an integer and a BCD number and must be read alike.
        // Red is given as text and has to come back as an integer, even after a cancel.
        Cell mode(c.mode), red("10"), green, blue;
        value_set_int(green, 20);
        blue.set_bcd("30");
        verb_choose_colour(mode, red, green, blue);
        EXPECT_EQ(dialogs.started, RGB(10, 20, 30));
        EXPECT_EQ(dialogs.wasFullOpen, c.fullOpen);
        EXPECT_EQ(red->type, VALUE_INT);
        EXPECT_EQ(value_int(red), c.r);
        EXPECT_EQ(value_int(green), c.g);
        EXPECT_EQ(value_int(blue), c.b);
    }
    // Each call replaces the recorded list, so this is what the last, cancelled dialog received. A
    // COLORREF keeps red in its lowest byte, which makes 255 red, 65280 green and 0xFF0000 blue.
    EXPECT_EQ(dialogs.customColours,
              (std::vector<COLORREF>{255, 65280, 0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFF, 0xFFFFFF, 0, 4590546,
                                     4091146, 12982838, 15445338, 14199513, 1741493, 10461087, 5987163}));
}

TEST_F(DialogVerbs, ThePictureDialogGetsAnsiTextsAndAKnownMode) {
    const struct {
        const char* mode;
        const char* shown;
    } cases[] = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "0"}, {"-1", "0"}};
    // Modes 0 to 2 are passed on and others become 0. The file name and the caption change from
    // OEM to ANSI on the way, so \x82 arrives as \xe9.
    for (const auto& c : cases) {
        Cell file("C:\\PICS\\caf\x82.BMP"), mode(c.mode), height("200"), width("300"), caption("Caf\x82");
        verb_show_picture(file, mode, height, width, caption);
    }
    ASSERT_EQ(dialogs.pictures.size(), 5u);
    EXPECT_EQ(dialogs.pictures[0], "C:\\PICS\\caf\xe9.BMP|0|200x300|Caf\xe9");
    for (size_t i = 0; i < dialogs.pictures.size(); ++i) {
        SCOPED_TRACE(cases[i].mode);
        // The first bar ends the file name, so the character after it is the mode. One character
        // is enough, since a -1 passed on unchanged would show as a minus sign.
        EXPECT_EQ(dialogs.pictures[i].substr(dialogs.pictures[i].find('|') + 1, 1), cases[i].shown);
    }
}

TEST(DialogVerbsWithoutDialogs, AnswerAsCancelled) {
    Cell mode("0"), red("300"), green("-1"), blue("7");
    // No dialogs are installed here, and the cells must keep their values. 300 and -1 do not fit
    // in a byte: had they been packed into a COLORREF and read back, they would return as 44 and
    // 255.
    verb_choose_colour(mode, red, green, blue);
    EXPECT_EQ(value_int(red), 300);
    EXPECT_EQ(value_int(green), -1);
    EXPECT_EQ(value_int(blue), 7);
    Cell file("x.bmp"), height("1"), width("1"), caption("c");
    // Nothing is checked after this call; the test only needs it to return when there is no dialog
    // to show the picture.
    verb_show_picture(file, mode, height, width, caption);
}

} // namespace
