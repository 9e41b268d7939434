// The text input field: its modes, limits, insert and overwrite, control characters, quoted texts, the
// device keys and the options that decide how it ends and what it shows.
#include "core/values/standard_cells.h"
#include "tests/runtime/input/field_fixture.h"

namespace {

struct TextCase {
    const char* name;
    int flags;
    int width;
    const char* start;
    std::vector<int> keys; // Enter is typed after them
    const char* shown;     // the field's cells after the input
    const char* value;     // the text stored (for mode 7, the number's text)
    int beeps = 0;
    int forcedBeeps = 0;
};

class TextFieldTest : public FieldTest {
protected:
    int Run(ValueCell* format, ValueCell* value, ValueCell* key, int flags) {
        return run_guarded([&] { return input_text_field(format, value, key, flags); });
    }
    void Check(const TextCase& c) {
        SCOPED_TRACE(c.name);
        StartTerminal();
        beeps_ = BeepCounter();
        terminal_set_cursor(1, 0);
        Write("> ");
        Cell format, value(c.start), key;
        value_set_int(format, c.width);
        std::vector<int> keys = c.keys;
        keys.push_back(KEY_ENTER);
        Type(keys);
        const int count = Run(format, value, key, c.flags);
        EXPECT_EQ(Shown(1), std::string("> ") + c.shown);
        EXPECT_EQ(shown(value), c.value);
        EXPECT_EQ(beeps_.beeps, c.beeps);
        EXPECT_EQ(beeps_.forcedBeeps, c.forcedBeeps);
        EXPECT_EQ(bytes_of(key), "\x18");
        EXPECT_TRUE(ScriptedKeys::keys().empty());
        // The cursor is left after the text, and the count is of characters, a control character being one.
        const std::string cells = c.shown;
        EXPECT_EQ(Cursor(), std::make_pair(1, 2 + static_cast<int>(cells.size())));
        int pairs = 0;
        for (char ch : std::string(c.value))
            pairs += static_cast<BYTE>(ch) < 32 && (c.flags & 15) != 6;
        EXPECT_EQ(count, static_cast<int>(cells.size()) - pairs);
        ExpectViewShowsScreen();
        TerminalDestroy();
    }
};

constexpr int ONLY = TEXT_FIELD_TEXT_ONLY;

TEST_F(TextFieldTest, EditingTable) {
    const TextCase cases[] = {
        {"plain text typed", 4 | ONLY, 10, "", Keys("Hello"), "Hello", "Hello"},
        {"plain text refuses '_'", 4 | ONLY, 10, "", Keys("a_b"), "ab", "ab", 1},
        {"the width is the most that can be typed", 4 | ONLY, 3, "", Keys("abcd"), "abc", "abc", 1},
        {"overwrite replaces, insert lengthens",
         4 | ONLY,
         10,
         "ABCD",
         {KEY_RIGHT, 'x', KEY_INSERT, 'y'},
         "AxyCD",
         "AxyCD",
         0,
         1},
        {"insert is refused at the maximum", 4 | ONLY, 4, "ABCD", {KEY_INSERT, 'x'}, "ABCD", "ABCD", 1, 1},
        {"the first printable key erases the text", 4 | ONLY, 10, "HELLO", {'p'}, "p", "p"},
        {"a later printable key erases nothing", 4 | ONLY, 10, "HELLO", {KEY_END, '!'}, "HELLO!", "HELLO!"},
        {"cursor keys and deletions",
         4 | ONLY,
         10,
         "ABCDEF",
         {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT, KEY_END, KEY_BACKSPACE, KEY_HOME, KEY_DELETE},
         "E",
         "E"},
        {"ctrl+right deletes to the end",
         4 | ONLY,
         10,
         "ABCDEF",
         {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_RIGHT},
         "AB",
         "AB"},
        {"moves past the ends are refused",
         4 | ONLY,
         10,
         "AB",
         {KEY_LEFT, KEY_END, KEY_RIGHT, KEY_DELETE},
         "AB",
         "AB",
         3},
        {"backspace at the start is refused", 4 | ONLY, 10, "AB", {KEY_BACKSPACE}, "AB", "AB", 1},
        {"the reset key brings the starting text back", 4 | ONLY, 10, "abc", {'z', KEY_F7}, "abc", "abc"},
        {"a name refuses a first blank and two blanks", 1 | ONLY, 10, "", Keys(" A  B "), "A B", "A B", 2},
        {"a name keeps a double quote only first", 1 | ONLY, 10, "", Keys("\"A\""), "\"A", "\"A", 1},
        {"a name is at most 31 long", 1 | ONLY, 40, "", Keys("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456"),
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", 1},
        {"a deletion in a name removes a leading blank",
         1 | ONLY,
         10,
         "AB CD",
         {KEY_RIGHT, KEY_RIGHT, KEY_CTRL_LEFT},
         "CD",
         "CD"},
        {"a deletion in a name removes a second blank",
         1 | ONLY,
         10,
         "A B C",
         {KEY_RIGHT, KEY_RIGHT, KEY_DELETE},
         "A C",
         "A C"},
        {"a control character typed with '_'", 2 | ONLY, 10, "", {'_', 'M', 'x'}, "_Mx", "\rx"},
        {"a control character from a small letter", 2 | ONLY, 10, "", {'_', 'j'}, "_J", "\n"},
        {"a control character counts as one",
         2 | ONLY,
         2,
         "",
         {'_', 'A', '_', 'B', '_', 'C'},
         "_A_B",
         "\x01\x02",
         2},
        {"control characters of the start are pairs",
         4 | ONLY,
         10,
         "A\x01"
         "B",
         {KEY_RIGHT, KEY_DELETE},
         "AB",
         "AB"},
        {"a pair is moved over as one",
         4 | ONLY,
         10,
         "A\x01"
         "B",
         {KEY_END, KEY_LEFT, KEY_LEFT, KEY_INSERT, 'x'},
         "Ax_AB",
         "Ax\x01"
         "B",
         0,
         1},
        {"a quoted text", 3 | ONLY, 10, "", Keys("\"ab c"), "\"ab c\"", "\"ab c"},
        {"a quoted text keeps its small letters", 3 | ONLY | TEXT_FIELD_UPPER_CASE, 10, "", Keys("\"ab"),
         "\"ab\"", "\"ab"},
        {"the first printable key erases after the opening quote",
         3 | ONLY,
         10,
         "\"old",
         {'n'},
         "\"n\"",
         "\"n"},
        {"the edit position stays after the opening quote",
         3 | ONLY,
         10,
         "\"old",
         {KEY_HOME, KEY_LEFT, KEY_END, 'x'},
         "\"oldx\"",
         "\"oldx",
         1},
        {"backspace removes a lone opening quote", 3 | ONLY, 10, "", {'"', KEY_BACKSPACE, 'x'}, "x", "x"},
        {"backspace keeps the quote of a longer text",
         3 | ONLY,
         10,
         "",
         {'"', 'a', KEY_HOME, KEY_BACKSPACE},
         "\"a\"",
         "\"a",
         1},
        {"an unquoted name or quoted text is at most 31 long", 3 | ONLY, 5, "", Keys("ABCDEFG"), "ABCDEFG",
         "ABCDEFG"},
        {"a quoted text is at most the width long", 3 | ONLY, 5, "", Keys("\"ABCDEFG"), "\"ABCD\"", "\"ABCD",
         3},
        {"an identifier", 5 | ONLY, 10, "", Keys("a-_1 "), "a_1", "a_1", 2},
        {"a raw text takes '_' as itself", 6 | ONLY, 10, "", Keys("a_b"), "a_b", "a_b"},
        {"a file name", 8 | ONLY, 20, "", Keys("C:\\x/y.z*?"), "C:\\x/y.z", "C:\\x/y.z", 2},
        {"a number", 7 | ONLY, 20, "", Keys("-12a.5"), "-12.5", "-12.5", 1},
        {"a number is at most 16 long", 7 | ONLY, 30, "", Keys("-1234567.89012345"), "-1234567.8901234",
         "-1234567.8901234", 1},
        {"a quoted text in a number field", 7 | ONLY, 10, "", Keys("\"ab"), "\"ab\"", "\"ab"},
        {"an unknown mode works as a plain text", 12 | ONLY, 10, "", Keys("a_b"), "ab", "ab", 1},
    };
    for (const TextCase& c : cases)
        Check(c);
}

// Letters are upper-cased in names with the option and the setting; OEM small letters with capitals too.
TEST_F(TextFieldTest, UpperCaseOptionFollowsTheSetting) {
    struct Case {
        int setting;
        int flags;
        const char* typed;
        const char* value;
    };
    const Case cases[] = {
        {1, 1 | TEXT_FIELD_UPPER_CASE, "ab\x84\x87z", "AB\x8E\x80Z"},
        {1, 3 | TEXT_FIELD_UPPER_CASE, "ab", "AB"},
        {0, 1 | TEXT_FIELD_UPPER_CASE, "ab", "ab"},
        {1, 1, "ab", "ab"},
        {1, 4 | TEXT_FIELD_UPPER_CASE, "ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::to_string(c.flags));
        StartTerminal();
        g_app_settings.lowerToUpper = c.setting;
        Cell format, value(""), key;
        value_set_int(format, 10);
        std::vector<int> keys = Keys(c.typed);
        keys.push_back(KEY_ENTER);
        Type(keys);
        run_guarded([&] { return input_text_field(format, value, key, c.flags); });
        EXPECT_EQ(bytes_of(value), c.value);
        TerminalDestroy();
    }
}

// Mode 7 ends only on a number: anything else puts the starting value back, beeps and goes on editing.
ValueCell* g_watched = nullptr;
std::vector<std::string> g_values;

int wait_watching_value() {
    g_values.push_back(shown(g_watched));
    return ScriptedKeys::Wait();
}

TEST_F(TextFieldTest, NumberModeEndsOnlyOnANumber) {
    StartTerminal();
    static const TerminalKeySource watching{&wait_watching_value, nullptr};
    TerminalSetKeySource(&watching);
    Cell format, value, key;
    value_set_int(format, 10);
    value_set_int(value, 5);
    g_watched = value;
    g_values.clear();
    Type({'7', KEY_BACKSPACE, '-', KEY_ENTER, KEY_BACKSPACE, '4', '2', KEY_ENTER});
    run_guarded([&] { return input_text_field(format, value, key, 7 | ONLY); });
    EXPECT_EQ(beeps_.beeps, 1);
    // The refused Enter left the starting value in the cell while editing went on.
    EXPECT_EQ(g_values, (std::vector<std::string>{"5", "5", "5", "5", "5", "5", "5", "5"}));
    ASSERT_EQ(value->type, VALUE_INT);
    EXPECT_EQ(value_int(value), 42);
    EXPECT_EQ(Shown(0), "42");
}

// The field's width is shown padded with blanks unless only the text is to be shown.
TEST_F(TextFieldTest, PaddedWidthOrTextOnly) {
    for (int flags : {4, 4 | ONLY}) {
        SCOPED_TRACE(flags);
        StartTerminal();
        Write("..............");
        terminal_set_cursor(0, 0);
        Cell format, value("ab"), key;
        value_set_int(format, 10);
        Type({KEY_ENTER});
        run_guarded([&] { return input_text_field(format, value, key, flags); });
        EXPECT_EQ(Shown(0), flags & ONLY ? "ab............" : "ab        ....");
        TerminalDestroy();
    }
}

// A shorter text leaves no characters of the longer one behind.
TEST_F(TextFieldTest, ShorterTextIsBlankedBehind) {
    StartTerminal();
    Write("..............");
    terminal_set_cursor(0, 0);
    Cell format, value("abcdef"), key;
    value_set_int(format, 10);
    Type({KEY_END, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    run_guarded([&] { return input_text_field(format, value, key, 4 | ONLY); });
    EXPECT_EQ(Shown(0), "abc   ........");
}

// How a field may end: only with Enter (0x100), not while empty (0x400); another key ends it and is handed
// back in the key cell.
TEST_F(TextFieldTest, EndingKeys) {
    struct Case {
        int flags;
        std::vector<int> keys;
        const char* key;
        const char* value;
        int beeps;
    };
    const Case cases[] = {
        {4, {'a', KEY_F2}, "\x1f\x3c", "a", 0},
        {4, {KEY_CANCEL}, "\x03", "", 0},
        {4 | TEXT_FIELD_ENTER_ONLY, {'a', KEY_F2, KEY_UP, KEY_ENTER}, "\x18", "a", 2},
        {4 | TEXT_FIELD_NOT_EMPTY, {KEY_ENTER, KEY_F2, 'a', KEY_F2}, "\x1f\x3c", "a", 2},
        // No key can come any more: the field ends at once.
        {4 | TEXT_FIELD_ENTER_ONLY | TEXT_FIELD_NOT_EMPTY, {-1}, "", "", 0},
        {7 | TEXT_FIELD_ENTER_ONLY, {'-', -1}, "", "5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        StartTerminal();
        beeps_ = BeepCounter();
        Cell format, value(""), key;
        value_set_int(format, 10);
        if ((c.flags & 15) == 7) value_set_int(value, 5);
        Type(c.keys);
        run_guarded([&] { return input_text_field(format, value, key, c.flags); });
        EXPECT_EQ(bytes_of(key), c.key);
        EXPECT_EQ(shown(value), c.value);
        EXPECT_EQ(beeps_.beeps, c.beeps);
        EXPECT_TRUE(ScriptedKeys::keys().empty());
        TerminalDestroy();
    }
}

// With the device-key option, a device key on an empty field chooses the output device for after the input;
// on a field with text it is refused.
TEST_F(TextFieldTest, DeviceKeysChooseTheOutputAfterTheInput) {
    struct Case {
        std::vector<int> keys;
        int device;
        int beeps;
    };
    const Case cases[] = {
        {{KEY_F2, KEY_ENTER}, OUTPUT_PRINTER, 0},
        {{KEY_F2, 0x3F1F, KEY_ENTER}, OUTPUT_SCREEN, 0},
        {{KEY_F8, KEY_ENTER}, 3, 0},
        {{'a', KEY_F2, KEY_ENTER}, OUTPUT_COMM, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        StartTerminal();
        beeps_ = BeepCounter();
        output_device_state().selector = OUTPUT_COMM;
        Cell format, value(""), key;
        value_set_int(format, 10);
        Type(c.keys);
        run_guarded([&] { return input_text_field(format, value, key, 4 | TEXT_FIELD_DEVICE_KEYS); });
        EXPECT_EQ(output_device_state().selector, c.device);
        EXPECT_EQ(beeps_.beeps, c.beeps);
        TerminalDestroy();
    }
}

// A field over several rows moves the lines below it as its text needs more or fewer rows.
TEST_F(TextFieldTest, MultiRowFieldMovesTheLinesBelow) {
    StartTerminal(6, 10);
    Write("Note: ");
    terminal_set_cursor(1, 0);
    Write("NEXT");
    terminal_set_cursor(0, 6);
    Cell format, value(""), key;
    value_set_int(format, 30);
    std::vector<int> keys = Keys("abcdefgh");
    Type({});
    // Typing past the row's end inserts a line; the field's second row pushes NEXT down.
    keys.push_back(KEY_ENTER);
    Type(keys);
    run_guarded([&] { return input_text_field(format, value, key, 4 | ONLY | TEXT_FIELD_MULTI_ROW); });
    EXPECT_EQ(Shown(0), "Note: abcd");
    EXPECT_EQ(Shown(1), "efgh");
    EXPECT_EQ(Shown(2), "NEXT");

    // Shrinking back to one row deletes the line again; the starting text counts as shown (0x200).
    terminal_set_cursor(0, 6);
    Type({KEY_END, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER});
    run_guarded([&] {
        return input_text_field(format, value, key,
                                4 | ONLY | TEXT_FIELD_MULTI_ROW | TEXT_FIELD_SHOWN_ALREADY);
    });
    EXPECT_EQ(Shown(0), "Note: abc");
    EXPECT_EQ(Shown(1), "NEXT");
    EXPECT_EQ(Shown(2), "");
    ExpectViewShowsScreen();
}

// A field that reaches the window's last cell scrolls the window once and stays where it went.
TEST_F(TextFieldTest, FieldAtTheWindowsEndKeepsItsPlace) {
    StartTerminal(3, 10);
    terminal_set_cursor(2, 6);
    Cell format, value("abcd"), key;
    value_set_int(format, 4);
    Type({KEY_END, KEY_BACKSPACE, 'x', KEY_ENTER});
    run_guarded([&] { return input_text_field(format, value, key, 4 | ONLY); });
    EXPECT_EQ(Shown(1), "      abcx");
    EXPECT_EQ(Shown(2), "");
    EXPECT_EQ(bytes_of(value), "abcx");
}

} // namespace
