// The numeric input field: a number edited in place like a calculator display, drawn at the cursor, with
// the ending key handed back.
#include "core/values/standard_cells.h"
#include "tests/runtime/input/field_fixture.h"

namespace {

// Drives the numeric field with scripted keys and checks the screen, the value, the returned
// length, the beeps and the ending key. A table row goes through `Check`, which starts a terminal,
// writes a prompt, queues the row's keys with Enter after them and runs the field at the cursor.
// The keys must be queued before the field runs, since a field that asks for more fails the test.
// The decimal character is global state and is set twice for each row, first for parsing and then
// for editing. The remaining tests call the field directly to check caret positions, other ways of
// ending and the output device.
struct NumberCase {
    const char* name;
    // The width counts every cell, the decimal character included: 12.5 in "7.2" is shown as "
    // 12.50".
    const char* format; // width.decimals
    // Written with a point even in rows that edit with a decimal comma.
    const char* start;  // the starting value, a number text
    std::vector<int> keys;
    const char* shown; // the field's cells after the input
    const char* value; // the value after the input, as text
    // Counts the characters without the blanks in front, so "  12.50" gives 5.
    int length;        // what the editor returns
    int beeps = 0;
    char decimal = '.';
};

class NumberFieldTest : public FieldTest {
protected:
    // Runs the field after a prompt on row 2 and checks what the case says.
    void Check(const NumberCase& c) {
        SCOPED_TRACE(c.name);
        StartTerminal();
        beeps_.beeps = 0;
        // The format and the starting value are parsed with a point; the row's own decimal
        // character takes over only after that.
        g_runtime_config.decimal_char = '.';
        terminal_set_cursor(2, 0);
        // Five characters, so the field begins in column 5 and the expected cursor is 5 plus the
        // length of the shown cells.
        Write("Qty: ");
        Cell format(c.format), value(c.start), key;
        value_as_number(format, 0);
        value_as_number(value, 0);
        g_runtime_config.decimal_char = c.decimal;
        // The thousands character takes whichever of the two the decimal character does not use,
        // so they never coincide.
        g_runtime_config.thousands_char = c.decimal == '.' ? ',' : '.';
        std::vector<int> keys = c.keys;
        keys.push_back(KEY_ENTER);
        Type(keys);
        const int length = run_guarded([&] { return input_number_field(format, value, key); });
        EXPECT_EQ(Shown(2), std::string("Qty: ") + c.shown);
        // The cast makes a failure print the type as a number rather than as a character.
        EXPECT_TRUE(value_is_number_type(value->type)) << int(value->type);
        EXPECT_EQ(shown(value), c.value);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(beeps_.beeps, c.beeps);
        EXPECT_EQ(bytes_of(key), "\x18");
        // The cursor is left after the field.
        EXPECT_EQ(Cursor(), std::make_pair(2, 5 + static_cast<int>(std::string(c.shown).size())));
        ExpectViewShowsScreen();
        // Each row starts its own terminal, so this one is taken down before the next row.
        TerminalDestroy();
    }
};

// A digit, sign or decimal character typed as the first key clears the starting value, even when
// the key is then refused: '.' on 5 in "4.0" beeps and leaves 0. Rows that need the starting value
// to survive therefore begin with backspace or a cursor key.
TEST_F(NumberFieldTest, EditingTable) {
    // Some rows traced. With 0.75, delete zeroes the first decimal and steps past it, so '9' lands
    // on the second and gives 0.09. With 12.34, right and '5' give 12.54; ctrl+right zeroes both
    // decimals and goes back to the first, so '6' gives 12.60. Width 2 has room for the point and
    // one decimal, so "2.5" shows ".5". 12345 in three cells shows as "#23", and the value stays
    // whole unless an edit clears it. In the last row the fifteenth digit is refused although the
    // field is 18 wide.
    const NumberCase cases[] = {
        {"the starting value is shown formatted", "7.2", "12.5", {}, "  12.50", "12.5", 5},
        {"a first digit clears the field", "7.2", "12.5", {'3'}, "   3.00", "3", 4},
        {"digits push the integer part left", "7.2", "12.5", {'3', '4'}, "  34.00", "34", 5},
        {"backspace drops the last integer digit", "5.0", "123", {KEY_BACKSPACE}, "   12", "12", 2},
        {"backspace on a lone 0 is refused", "5.0", "0", {KEY_BACKSPACE}, "    0", "0", 1, 1},
        {"a lone digit becomes 0", "5.0", "7", {KEY_BACKSPACE}, "    0", "0", 1},
        {"a full field refuses digits", "4.0", "0", {'1', '2', '3', '4', '5'}, "1234", "1234", 4, 1},
        {"minus puts the sign before the first digit", "5.0", "12", {KEY_BACKSPACE, '-'}, "   -1", "-1", 2},
        {"a second minus is refused, plus removes the sign",
         "5.0",
         "-12",
         {'-', KEY_HOME, '-', '+'},
         "    0",
         "0",
         1,
         1},
        {"no room for the sign", "3.0", "123", {KEY_BACKSPACE, '4', '-'}, "124", "124", 3, 1},
        {"-0 takes the digit and keeps its sign", "5.0", "0", {'-', '7'}, "   -7", "-7", 2},
        {"-0 loses its sign on backspace",
         "5.0",
         "-3",
         {KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE},
         "    0",
         "0",
         1,
         1},
        {"the decimal character moves to the decimals", "7.2", "0", {'1', '.', '5'}, "   1.50", "1.5", 4},
        {"decimal comma", "7.2", "0", {'4', ',', '2', '5'}, "   4,25", "4,25", 4, 0, ','},
        {"a point is refused with the decimal comma", "7.2", "0", {'4', '.'}, "   4,00", "4", 4, 1, ','},
        {"the decimal character without decimals is refused", "4.0", "5", {'.'}, "   0", "0", 1, 1},
        {"backspace in the decimals zeroes the digit before",
         "7.2",
         "1.25",
         {KEY_END, KEY_BACKSPACE},
         "   1.20",
         "1.2",
         4},
        {"backspace at the first decimal goes on in the integer part",
         "7.2",
         "12.25",
         {KEY_RIGHT, KEY_BACKSPACE},
         "   1.25",
         "1.25",
         4},
        {"delete on a zero integer part zeroes the first decimal",
         "7.2",
         "0.75",
         {KEY_DELETE, '9'},
         "   0.09",
         "0.09",
         4},
        {"left is refused in the integer part, right reaches the decimals",
         "7.2",
         "1",
         {KEY_LEFT, KEY_RIGHT, '2', '3', '4'},
         "   1.23",
         "1.23",
         4,
         2},
        {"left from the first decimal returns to the integer part",
         "7.2",
         "1",
         {KEY_RIGHT, KEY_LEFT, '2'},
         "  12.00",
         "12",
         5},
        {"end is past the last decimal", "7.2", "1", {KEY_END, '5', KEY_DELETE}, "   1.00", "1", 4, 2},
        {"ctrl+left clears the integer part and the sign",
         "7.2",
         "-12.34",
         {KEY_CTRL_LEFT},
         "   0.34",
         "0.34",
         4},
        {"ctrl+right zeroes the decimals",
         "7.2",
         "12.34",
         {KEY_RIGHT, '5', KEY_CTRL_RIGHT, '6'},
         "  12.60",
         "12.6",
         5},
        {"the reset key shows the starting value again", "7.2", "12.5", {'9', KEY_F7}, "  12.50", "12.5", 5},
        {"a letter is refused", "5.0", "12", {KEY_BACKSPACE, 'a'}, "    1", "1", 1, 1},
        {"an overflowing value: backspace clears it", "3.0", "12345", {KEY_BACKSPACE}, "  0", "0", 1},
        {"an overflowing value stays when the field ends untouched", "3.0", "12345", {}, "#23", "12345", 3},
        {"an overflowing value refuses digits after the first key",
         "3.0",
         "12345",
         {KEY_HOME, '1'},
         "#23",
         "12345",
         3,
         1},
        {"a field without an integer part", "3.2", "0.5", {'7'}, ".70", "0.7", 3},
        {"a field without an integer part refuses ctrl+left",
         "3.2",
         "0.5",
         {KEY_CTRL_LEFT},
         ".50",
         "0.5",
         3,
         1},
        {"decimals that do not fit the width are narrowed", "2.5", "0.5", {}, ".5", "0.5", 2},
        {"digits a number cannot hold are refused",
         "18.0",
         "0",
         {'1', '2', '3', '4', '5', '6', '7', '8', '9', '1', '2', '3', '4', '5', '6'},
         "    12345678912345",
         "12345678912345",
         14,
         1},
    };
    for (const NumberCase& c : cases)
        Check(c);
}

// The caret stands on the last integer digit while the integer part is edited, and on the edit position in
// the decimals.
TEST_F(NumberFieldTest, CaretFollowsTheEditPosition) {
    StartTerminal();
    terminal_set_cursor(4, 10);
    Cell format("7.2"), value("1"), key;
    value_as_number(format, 0);
    value_as_number(value, 0);
    // Six keys, so six waits and six recorded caret positions. The first '5' replaces the starting
    // 1.
    Type({'5', '.', '2', KEY_END, KEY_LEFT, 0x3B1F});
    EXPECT_EQ(run_guarded([&] { return input_number_field(format, value, key); }), 4);
    // The seven cells take columns 10 to 16: the last integer digit is in 13, the point in 14 and
    // the decimals in 15 and 16. The caret stays in 13 after '5', goes to 15 on the point and to
    // 16 after '2', then to 17 with end and back to 16 with left.
    const std::vector<std::pair<int, int>> carets = {{4, 13}, {4, 13}, {4, 15}, {4, 16}, {4, 17}, {4, 16}};
    EXPECT_EQ(ScriptedKeys::carets(), carets);
    // F1 ended the field: its code's bytes are in the key cell.
    EXPECT_EQ(bytes_of(key), "\x1f\x3b");
    EXPECT_EQ(shown(value), "5.2");

    // A wait that can give no key any more ends the field.
    Type({'7', -1});
    // The value still holds 5.2 from the first run, and '7' clears it as a first key. The 7 is
    // kept although no real key ended the field, and the key cell is left empty.
    EXPECT_EQ(run_guarded([&] { return input_number_field(format, value, key); }), 4);
    EXPECT_EQ(shown(value), "7");
    EXPECT_EQ(bytes_of(key), "");
}

// The field draws on the screen even while the output device is the printer, and the device comes back.
TEST_F(NumberFieldTest, OutputGoesToTheScreenWhileTheFieldRuns) {
    StartTerminal();
    output_device_state().selector = OUTPUT_PRINTER;
    Cell format("5"), value("42"), key;
    value_as_number(format, 0);
    value_as_number(value, 0);
    Type({KEY_ENTER});
    ValueCell* length = length_cell;
    // Set to 0 first, so the 2 checked below can only come from the verb, which stores the length
    // of "42" in this cell.
    value_set_int(length, 0);
    run_guarded([&] { return verb_input_number(format, value, key); });
    EXPECT_EQ(Shown(0), "   42");
    EXPECT_EQ(value_to_long(length_cell), 2);
    EXPECT_EQ(output_device_state().selector, OUTPUT_PRINTER);
}

} // namespace
