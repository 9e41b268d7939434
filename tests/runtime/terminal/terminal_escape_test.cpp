// Control bytes and escape sequences written to a 25 x 80 terminal.
#include <cctype>
#include <ostream>
#include <vector>

#include "tests/runtime/terminal/terminal_fixture.h"

namespace {

// One row of the table below. The expected row and column count from 0 while the sequences count
// from 1, so "\x1b[2;5H" expects 1 and 4. The names also become test names and must stay distinct
// after punctuation is replaced.
struct EscapeCase {
    const char* name;
    std::string setup; // written first
    std::string input; // then this, in a second write
    int row;
    int column;
    std::vector<std::pair<int, std::string>> screen = {}; // expected starts of window 0's rows
    int foreground = -1;                                  // current colour indexes, -1 unchecked
    int background = -1;
    std::string shown = ""; // text shown raw in the view on row 0 from column 0 (outside the cells)
    bool ansiWrap = true;
};

// Googletest calls this to print a parameter, which gives the case's name instead of a dump of the
// structure.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

// The cursor cases follow from an 80-column row. With wrapping, column 70 plus 85 is 155, which is
// one row down at column 75; column 2 less 5 is -3, which is column 77 of the row above. Without
// it the cursor stops at the edge. A line feed keeps the column, so after "Bottom" it stays at 6
// while the text scrolls up to row 23. Inserting two lines at row 1 moves B from row 1 to row 3
// and leaves the cursor where it was.
const std::vector<EscapeCase>& escape_cases() {
    // A sequence that is not accepted appears raw in the view and does not move the cursor: after
    // "AB\x1b[5f" it is still at column 2. Numbers before a bad one keep their effect, so "31;9"
    // still sets red. ESC, the bracket and 30 digits make the 32 bytes that end the wait for a
    // letter. With a NUL in a 5-byte write, A and B are followed by three blanks, and the Z's from
    // column 5 on remain. The form feed leaves 7 on 0, not the 0 on 7 that Start sets.
    static const std::vector<EscapeCase> cases = {
        {.name = "row and column", .setup = "", .input = "\x1b[2;5H", .row = 1, .column = 4},
        {.name = "missing row reads as 1", .setup = "", .input = "\x1b[;5H", .row = 0, .column = 4},
        {.name = "home", .setup = "\x1b[10;10H", .input = "\x1b[H", .row = 0, .column = 0},
        {.name = "row only", .setup = "", .input = "\x1b[7H", .row = 6, .column = 0},
        {.name = "f form", .setup = "", .input = "\x1b[5;10f", .row = 4, .column = 9},
        {.name = "f wants two numbers",
         .setup = "",
         .input = "AB\x1b[5f",
         .row = 0,
         .column = 2,
         .screen = {{0, "AB  "}},
         .shown = "AB\x1b[5f"},
        {.name = "position clamped into the window",
         .setup = "",
         .input = "\x1b[99;99H",
         .row = 24,
         .column = 79},
        {.name = "up", .setup = "\x1b[10;10H", .input = "\x1b[3A", .row = 6, .column = 9},
        {.name = "down, missing count is 1",
         .setup = "\x1b[10;10H",
         .input = "\x1b[B",
         .row = 10,
         .column = 9},
        {.name = "forward, 0 is 1", .setup = "\x1b[10;10H", .input = "\x1b[0C", .row = 9, .column = 10},
        {.name = "back", .setup = "\x1b[10;10H", .input = "\x1b[4D", .row = 9, .column = 5},
        {.name = "forward wraps to the next row",
         .setup = "\x1b[1;71H",
         .input = "\x1b[85C",
         .row = 1,
         .column = 75},
        {.name = "back continues on the row above",
         .setup = "\x1b[3;3H",
         .input = "\x1b[5D",
         .row = 1,
         .column = 77},
        {.name = "forward stops at the edge without ANSI WRAP",
         .setup = "\x1b[1;71H",
         .input = "\x1b[99C",
         .row = 0,
         .column = 79,
         .ansiWrap = false},
        {.name = "up stops at the top without ANSI WRAP",
         .setup = "\x1b[3;5H",
         .input = "\x1b[9A",
         .row = 0,
         .column = 4,
         .ansiWrap = false},
        {.name = "ESC [ K is text", .setup = "", .input = "\x1b[K", .row = 0, .column = 0, .shown = "\x1b[K"},
        {.name = "ESC [ J is text", .setup = "", .input = "\x1b[J", .row = 0, .column = 0, .shown = "\x1b[J"},
        {.name = "red on blue",
         .setup = "",
         .input = "\x1b[31;44m",
         .row = 0,
         .column = 0,
         .foreground = 1,
         .background = 4},
        {.name = "bad number keeps earlier colours and shows the sequence",
         .setup = "",
         .input = "\x1b[31;9m",
         .row = 0,
         .column = 0,
         .foreground = 1,
         .background = 7,
         .shown = "\x1b[31;9m"},
        {.name = "ESC [ m does nothing",
         .setup = "",
         .input = "\x1b[m",
         .row = 0,
         .column = 0,
         .foreground = 0,
         .background = 7},
        {.name = "renditions are accepted",
         .setup = "\x1b[32m",
         .input = "\x1b[1;4;5;7;0m",
         .row = 0,
         .column = 0,
         .foreground = 2,
         .background = 7},
        {.name = "coloured text",
         .setup = "",
         .input = "\x1b[33;41mHi",
         .row = 0,
         .column = 2,
         .screen = {{0, "Hi "}},
         .foreground = 3,
         .background = 1},
        {.name = "clear",
         .setup = "Hello\x1b[5;5HX",
         .input = "\x1b[2J",
         .row = 0,
         .column = 0,
         .screen = {{0, "     "}, {4, "     "}}},
        {.name = "erase to the end of the row",
         .setup = "Hello World\x1b[1;6H",
         .input = "\x1b[0K",
         .row = 0,
         .column = 5,
         .screen = {{0, "Hello      "}}},
        {.name = "erase the row",
         .setup = "Hello\x1b[1;3H",
         .input = "\x1b[2K",
         .row = 0,
         .column = 2,
         .screen = {{0, "      "}}},
        {.name = "insert lines",
         .setup = "A\r\nB\r\nC\x1b[2;1H",
         .input = "\x1b[2L",
         .row = 1,
         .column = 0,
         .screen = {{0, "A "}, {1, "  "}, {2, "  "}, {3, "B "}, {4, "C "}}},
        {.name = "delete a line",
         .setup = "A\r\nB\r\nC\x1b[2;1H",
         .input = "\x1b[M",
         .row = 1,
         .column = 0,
         .screen = {{0, "A "}, {1, "C "}, {2, "  "}}},
        {.name = "scroll up",
         .setup = "A\r\nB\r\nC",
         .input = "\x1b[S",
         .row = 2,
         .column = 1,
         .screen = {{0, "B "}, {1, "C "}, {2, "  "}, {24, "  "}}},
        {.name = "scroll down",
         .setup = "A\r\nB\r\nC",
         .input = "\x1b[2T",
         .row = 2,
         .column = 1,
         .screen = {{0, "  "}, {1, "  "}, {2, "A "}, {3, "B "}, {4, "C "}}},
        {.name = "save and restore",
         .setup = "\x1b[5;6H\x1b[s\x1b[1;1H",
         .input = "\x1b[u",
         .row = 4,
         .column = 5},
        {.name = "sequence split between writes", .setup = "\x1b[12;", .input = "7H", .row = 11, .column = 6},
        {.name = "line feed inside a sequence",
         .setup = "",
         .input = "\x1b[1\n",
         .row = 1,
         .column = 0,
         .shown = "\x1b[1"},
        {.name = "32 bytes without a letter are text",
         .setup = "",
         .input = "\x1b[123456789012345678901234567890",
         .row = 0,
         .column = 0,
         .shown = "\x1b[123456789012345678901234567890"},
        {.name = "unknown family",
         .setup = "",
         .input = "\x1b"
                  "cX",
         .row = 0,
         .column = 1,
         .screen = {{0, "X "}},
         .shown = "\x1b"
                  "cX"},
        {.name = "NUL pads the rest with blanks",
         .setup = "ZZZZZZZ\r",
         .input = std::string("AB\0xy", 5),
         .row = 0,
         .column = 5,
         .screen = {{0, "AB   ZZ"}}},
        {.name = "carriage return", .setup = "abc", .input = "\r", .row = 0, .column = 0},
        {.name = "backspace", .setup = "\x1b[3;3H", .input = "\x08", .row = 2, .column = 1},
        {.name = "cursor forward byte", .setup = "\x1b[3;3H", .input = "\x15", .row = 2, .column = 3},
        {.name = "cursor up byte", .setup = "\x1b[3;3H", .input = "\x1a", .row = 1, .column = 2},
        {.name = "home byte", .setup = "\x1b[3;3H", .input = "\x0b", .row = 0, .column = 0},
        {.name = "line feed scrolls at the bottom",
         .setup = "\x1b[25;1HBottom",
         .input = "\n",
         .row = 24,
         .column = 6,
         .screen = {{23, "Bottom"}, {24, "      "}}},
        {.name = "low bytes written as characters",
         .setup = "",
         .input = "\x09\x01\x04\x12\x14\x1c\x1f",
         .row = 0,
         .column = 7,
         .screen = {{0, "\x09\x01\x04\x12\x14\x1c\x1f "}}},
        {.name = "ignored control bytes",
         .setup = "",
         .input = "A\x05\x06\x0e\x0f\x10\x11\x18\x19"
                  "B",
         .row = 0,
         .column = 2,
         .screen = {{0, "AB "}}},
        {.name = "erase byte outside status mode",
         .setup = "",
         .input = "ABC\x17",
         .row = 0,
         .column = 2,
         .screen = {{0, "AB "}}},
        {.name = "form feed resets colours and clears",
         .setup = "\x1b[32;41mHello",
         .input = "\x0c",
         .row = 0,
         .column = 0,
         .screen = {{0, "      "}},
         .foreground = 7,
         .background = 0},
    };
    return cases;
}

class EscapeSequences : public TerminalTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeSequences, Act) {
    const EscapeCase& c = GetParam();
    Start();
    // Set before the first write of the case; TearDown puts 1 back for the next test.
    g_runtime_config.ansi_wrap = c.ansiWrap ? 1 : 0;
    Write(c.setup);
    // A second write to the same terminal, so a sequence begun in the setup, such as "\x1b[12;",
    // can be finished here by "7H".
    Write(c.input);
    EXPECT_EQ(Cursor(), std::make_pair(c.row, c.column));
    for (const auto& [row, text] : c.screen) {
        // Only the start of the row is compared, so blanks at the end of an expected text count:
        // "AB " says that nothing stands after B.
        EXPECT_EQ(ScreenRow(row).substr(0, text.size()), text) << "row " << row;
    }
    if (c.foreground >= 0) {
        EXPECT_EQ(Current()->foreground, c.foreground);
    }
    if (c.background >= 0) {
        EXPECT_EQ(Current()->background, c.background);
    }
    // Text shown raw is in the view but not in the cells, so the consistency check would fail for
    // those cases; they compare the view's first row instead.
    if (c.shown.empty()) {
        ExpectConsistent();
    } else {
        EXPECT_EQ(view_->RowText(0).substr(0, c.shown.size()), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminal, EscapeSequences, ::testing::ValuesIn(escape_cases()),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "ESC [
                             // K is text" becomes ESC___K_is_text. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; p++)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Globals, so that the hook lambdas, which capture nothing, can write to them; the test resets
// both before use.
int g_beeps = 0;
std::string g_passed;

TEST_F(TerminalTest, BellBeepsAndPrinterSequenceHandsOverTheRest) {
    Start();
    g_beeps = 0;
    g_passed.clear();
    TerminalHooks hooks;
    hooks.beep = [] { g_beeps++; };
    hooks.passThrough = [](int length, const BYTE* bytes) {
        // The bytes come with a length, so they are copied by count and not up to a zero byte.
        g_passed.assign(reinterpret_cast<const char*>(bytes), length);
    };
    TerminalSetHooks(hooks);
    // The literal is split after \x07 because B is a hex digit and would become part of the
    // escape.
    Write("A\x07"
          "B\x1b[5iPRINT\x1b[4iC");
    EXPECT_EQ(g_beeps, 1);
    // After "\x1b[5i" the rest of the write goes to the hook, including "\x1b[4i" and the C behind
    // it. The screen therefore ends with AB.
    EXPECT_EQ(g_passed, "PRINT\x1b[4iC");
    EXPECT_EQ(ScreenRow(0).substr(0, 3), "AB ");
    ExpectConsistent();
}

TEST_F(TerminalTest, ParseNumberReadsDigitsAndWrapsLikeA32BitValue) {
    const BYTE text[] = "\x1b[12;4294967297H";
    // Index 2 is the first digit after the bracket. Reading stops on the first byte that is no
    // digit, so the position ends at 4, on the semicolon.
    int pos = 2;
    EXPECT_EQ(TerminalParseNumber(text, sizeof text - 1, &pos), 12);
    EXPECT_EQ(pos, 4);
    pos = 5;
    // 4294967297 is 2 to the power of 32 plus 1, which leaves 1 in 32 bits.
    EXPECT_EQ(TerminalParseNumber(text, sizeof text - 1, &pos), 1);
    pos = 4;
    // The position is on the semicolon: no digits at all read as 0.
    EXPECT_EQ(TerminalParseNumber(text, sizeof text - 1, &pos), 0);
}

} // namespace
