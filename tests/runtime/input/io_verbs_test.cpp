// The runtime's input and output primitives: texts and numbers read through the fields, keys read without
// waiting, and where the output device stands.
#include "core/values/standard_cells.h"
#include "runtime/input/io_verbs.h"
#include "tests/runtime/input/field_fixture.h"

namespace {

class IoVerbsTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        StartTerminal();
        value_set_int(length_cell, -5);
    }
    template <typename F> void Typed(const std::vector<int>& keys, F&& input) {
        Type(keys);
        run_guarded([&] {
            input();
            return 0;
        });
        EXPECT_TRUE(ScriptedKeys::keys().empty());
    }
    static LONG Length() { return value_to_long(length_cell); }
};

// A typed text that is a number becomes one; the length is of the text typed.
TEST_F(IoVerbsTest, InputTextMakesNumbersOfNumberTexts) {
    struct Case {
        const char* typed;
        BYTE type;
        const char* value;
        int length;
    };
    const Case cases[] = {
        {"0042", VALUE_INT, "42", 4},
        {"12.50", VALUE_BCD, "12.5", 5},
        {"abc", VALUE_TEXT, "abc", 3},
        {"1_2", VALUE_INT, "12", 2}, // '_' is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Cell result("old");
        std::vector<int> keys = Keys(c.typed);
        // Neither an empty field nor another key than Enter ends it.
        keys.insert(keys.begin(), {KEY_ENTER, KEY_F2});
        keys.push_back(KEY_F2);
        keys.push_back(KEY_ENTER);
        Typed(keys, [&] { verb_input_text(result); });
        EXPECT_EQ(result->type, c.type);
        EXPECT_EQ(shown(result), c.value);
        EXPECT_EQ(Length(), c.length);
    }
}

// At most 512 characters, whatever larger limit is asked; a limit below 1 still lets one be typed.
TEST_F(IoVerbsTest, TextInputLimits) {
    struct Case {
        int limit;
        int typed;
        int kept;
    };
    const Case cases[] = {{1000, 600, 512}, {3, 5, 3}, {-4, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        beeps_ = BeepCounter();
        TerminalClearScreen();
        Cell result;
        std::vector<int> keys(static_cast<size_t>(c.typed), 'a');
        keys.push_back(KEY_ENTER);
        Typed(keys, [&] { input_text_limited(result, c.limit); });
        EXPECT_EQ(Length(), c.kept);
        EXPECT_EQ(bytes_of(result), std::string(static_cast<size_t>(c.kept), 'a'));
        EXPECT_EQ(beeps_.beeps, c.typed - c.kept);
    }
}

// A count of 0 reads the next key without waiting: its code's bytes, or an empty text when none is queued.
TEST_F(IoVerbsTest, InputCharactersWithoutACountReadsAKey) {
    Cell count, result("x");
    value_set_int(count, 0);
    Typed({0x3B1F}, [&] { verb_input_count(count, result); });
    EXPECT_EQ(bytes_of(result), "\x1f\x3b");
    EXPECT_EQ(Length(), 2);
    Typed({}, [&] { verb_input_count(count, result); });
    EXPECT_EQ(bytes_of(result), "");
    EXPECT_EQ(Length(), 0);

    Cell three("3.7");
    value_as_number(three, 0);
    Typed({'1', '2', '3', '4', KEY_ENTER}, [&] { verb_input_count(three, result); });
    EXPECT_EQ(value_to_long(result), 123);
    EXPECT_EQ(Length(), 3);
}

TEST_F(IoVerbsTest, WaitForKeyGivesTheKeysBytes) {
    Cell result;
    Typed({'A'}, [&] { verb_terminal_wait_key(result); });
    EXPECT_EQ(bytes_of(result), "A");
    EXPECT_EQ(Length(), 1);
}

TEST_F(IoVerbsTest, KeyCodesAsTexts) {
    const std::pair<int, std::string> cases[] = {
        {24, "\x18"}, {0x3B1F, "\x1f\x3b"}, {-1, ""}, {'A', "A"}, {0x01000200, std::string("\0\2\0\1", 4)}};
    for (const auto& [code, bytes] : cases) {
        SCOPED_TRACE(code);
        Cell cell("old");
        value_set_key_code(cell, code);
        EXPECT_EQ(cell->type, VALUE_TEXT);
        EXPECT_EQ(bytes_of(cell), bytes);
    }
}

// The input field: the text editor in its plain mode, the ending key in the scratch cell, the length of
// what was typed in `length_cell`.
TEST_F(IoVerbsTest, InputFieldHandsBackTheEndingKey) {
    Cell limit, result("start"), scratch;
    value_set_int(limit, 8);
    Typed({'a', 'b', 'c', KEY_UP}, [&] { verb_input_field(limit, result, scratch); });
    EXPECT_EQ(bytes_of(result), "abc");
    EXPECT_EQ(bytes_of(scratch), "\x1a");
    EXPECT_EQ(Length(), 3);
    // The whole width was shown padded at the start; the field keeps it.
    EXPECT_EQ(Shown(0), "abc");
}

// Numbers read from 0 in a field 10 wide with 2 decimals, or in the given format.
TEST_F(IoVerbsTest, NumberInputs) {
    Cell result("text");
    Typed({'1', '2', KEY_ENTER}, [&] { verb_input_default_number(result); });
    EXPECT_EQ(Shown(0), "     12.00");
    EXPECT_EQ(value_to_long(result), 12);
    EXPECT_EQ(Length(), 5);

    terminal_set_cursor(1, 0);
    Cell format("4.1");
    value_as_number(format, 0);
    Typed({KEY_ENTER}, [&] { verb_input_number_format(format, result); });
    EXPECT_EQ(Shown(1), " 0.0");
    EXPECT_EQ(shown(result), "0");
    EXPECT_EQ(Length(), 3);
}

// The mode's low four bits choose the editor and the options added to it.
TEST_F(IoVerbsTest, InputByMode) {
    struct Case {
        int mode;
        std::vector<int> keys;
        const char* value;
        const char* row; // the field's row after the input
    };
    g_app_settings.lowerToUpper = 1;
    const Case cases[] = {
        {0, {'a', KEY_ENTER}, "a", "a"},
        {1, {'a', 'b', KEY_ENTER}, "AB", "AB"},
        {3, {'"', 'a', KEY_ENTER}, "\"a", "\"a\""},
        {5, {'a', '.', KEY_ENTER}, "a", "a"},
        {4, {'7', KEY_ENTER}, "7", "   7"},
        {0x10, {KEY_CTRL_RIGHT, KEY_F2, KEY_ENTER}, "", ""},
        {9, {}, "start", ""},
        {15, {}, "start", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TerminalClearScreen();
        Cell limit, result("start"), scratch;
        value_set_int(limit, 4);
        if ((c.mode & 15) == 4) value_set_int(result, 3);
        Typed(c.keys, [&] { input_value_by_mode(limit, result, scratch, c.mode); });
        EXPECT_EQ(shown(result), c.value);
        EXPECT_EQ(Shown(0), c.row);
    }
}

// Where output stands and how much room it has, by the device the output goes to.
TEST_F(IoVerbsTest, PositionSizeAndRoomByDevice) {
    TerminalOpenWindow(kTerminalVerbWindowId, 2, 10, 11, 29, 0);
    terminal_set_cursor(3, 7);
    OutputDeviceState& device = output_device_state();
    device.printLine = 4;
    device.printColumn = 30;
    device.printPageLines = 66;
    device.printPageColumns = 132;
    struct Case {
        int selector;
        std::pair<int, int> position;
        std::pair<int, int> size;
        int room;
    };
    const Case cases[] = {
        // The room on the screen counts the screen's columns from the cursor's column in its window.
        {OUTPUT_SCREEN, {3, 7}, {10, 20}, 73},
        {OUTPUT_PRINTER, {4, 30}, {66, 132}, 102},
        {OUTPUT_COMM, {0, 0}, {-1, -1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        device.selector = c.selector;
        std::pair<int, int> position{9, 9}, size{9, 9};
        output_cursor_position(&position.first, &position.second);
        output_device_size(&size.first, &size.second);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(output_space_left(), c.room);
    }
    device = OutputDeviceState();
}

// Displaying puts the output back on the screen for good.
TEST_F(IoVerbsTest, DisplayWritesToTheScreen) {
    output_device_state().selector = OUTPUT_COMM;
    Cell text("Total:"), number("12.5"), format("7.2");
    value_as_number(number, 0);
    value_as_number(format, 0);
    display_value(text);
    EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
    output_device_state().selector = OUTPUT_COMM;
    display_value_formatted(number, format);
    EXPECT_EQ(output_device_state().selector, OUTPUT_SCREEN);
    EXPECT_EQ(Shown(0), "Total:  12.50");
}

} // namespace
