// The terminal's built-in verbs called with value cells.
#include <algorithm>

#include "core/base/runtime_error.h"
#include "runtime/terminal/terminal_verbs.h"
#include "tests/core/values/value_test_util.h"
#include "tests/runtime/terminal/terminal_fixture.h"
#include "tests/support/scoped_runtime_services.h"

namespace {

TEST_F(TerminalTest, VerbNumbersMayBeTextsOrBcdAndANonNumberIsRetried) {
    Start();
    ScriptedRuntimeErrorService errors;
    // The answer repairs the cell it is handed, and the verb then tries again with the text "4".
    // The length is set before value_fit_buffer because that call receives nothing but the cell,
    // and the buffer is written only afterwards.
    errors.answer = [](int, ValueCell* cell) {
        cell->type = VALUE_TEXT;
        cell->length = 1;
        value_fit_buffer(cell);
        cell->buffer[0] = '4';
    };
    ScopedServices use;
    use.RuntimeErrors(&errors);

    Cell text("3"), bcd, wrong("abc");
    bcd.set_bcd("2");
    verb_terminal_cursor_down(text);
    verb_terminal_cursor_forward(bcd);
    EXPECT_EQ(Cursor(), std::make_pair(3, 2));
    verb_terminal_cursor_down(wrong);
    ASSERT_EQ(errors.raised.size(), 1u);
    EXPECT_EQ(errors.raised[0].number, RUNTIME_ERROR_NOT_A_NUMBER);
    // The first two verbs moved the cursor to row 3, column 2. The retried one adds the 4 from the
    // answer, which gives row 7.
    EXPECT_EQ(Cursor(), std::make_pair(7, 2));
    EXPECT_EQ(bytes_of(text), "3"); // the argument itself is left as it was
}

TEST_F(TerminalTest, CursorCellsAreOneBasedAndFollowTheCurrentWindow) {
    Start();
    TerminalOpenWindow(kTerminalVerbWindowId, 5, 10, 14, 49, 0);
    Cell row("3"), column("7");
    // Row 3 and column 7 become 2 and 6 inside the window. The caret is placed on the whole
    // screen, so the window's origin is added: 5 + 2 = 7 and 10 + 6 = 16.
    terminal_cursor_from_cells(row, column);
    EXPECT_EQ(Cursor(), std::make_pair(2, 6));
    EXPECT_EQ(view_->CaretRow(), 7);
    EXPECT_EQ(view_->CaretColumn(), 16);
    Write("ab");
    // Two letters moved the cursor to column 8, which is 9 when counted from one. The cells held
    // texts before and are turned into integers here.
    terminal_cursor_to_cells(row, column);
    ASSERT_EQ(row->type, VALUE_INT);
    EXPECT_EQ(value_int(row), 3);
    EXPECT_EQ(value_int(column), 9);
}

TEST_F(TerminalTest, OpenWindowVerbLimitsCoordinatesAndGivesTheWindowNumber) {
    Start();
    // The coordinates are limited to the whole screen, 0 to 24 and 0 to 79. Flag 1 asks for a
    // frame, which takes one row or column on each side, so the inner window is 1, 1, 23, 78.
    Cell top("0"), left("0"), bottom("99"), right("999"), flags("1"), result;
    verb_terminal_open_window(top, left, bottom, right, flags, result);
    ASSERT_EQ(result->type, VALUE_INT);
    TerminalWindow* inner = Current();
    EXPECT_EQ(value_int(result), inner->number);
    EXPECT_EQ(inner->id, kTerminalVerbWindowId);
    EXPECT_EQ(std::vector<int>({inner->top, inner->left, inner->bottom, inner->right}),
              std::vector<int>({1, 1, 23, 78}));
    ExpectConsistent();

    // This window has an id other than the verbs' own, so verb_terminal_close_windows must leave
    // it open. The copy of the base stays as well, because a window still needs it.
    Write("\x1b]9;5;5;10;20;0c");
    verb_terminal_close_windows();
    EXPECT_EQ(State()->stack.size(), 3u); // base, copy and the window of id 9
    verb_terminal_close_window(result);   // already gone: nothing happens
    ExpectConsistent();
}

TEST_F(TerminalTest, CaptureVerbAndClearRestoreTheScreen) {
    Start();
    Write("\x1b[34;46mcaptured\x1b[12;30H\x1b[31;47mtext\x1b[20;1H");
    std::string before;
    for (int r = 0; r < 25; r++)
        before += ScreenRow(r);
    Cell result;
    verb_terminal_capture_window(result);
    ASSERT_EQ(result->type, VALUE_TEXT);
    verb_terminal_clear_screen();
    EXPECT_EQ(ScreenRow(0).substr(0, 8), "        ");
    // The captured value is itself terminal output: writing it to the cleared screen rebuilds the
    // text and puts the cursor back on row 19. The comparison of before and after looks at
    // characters, not at colours.
    Write(bytes_of(result));
    std::string after;
    for (int r = 0; r < 25; r++)
        after += ScreenRow(r);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Cursor(), std::make_pair(19, 0));
    ExpectConsistent();
}

TEST_F(TerminalTest, CopyRegionVerbsCoverTheWholeHeightForOutOfRangeRows) {
    Start();
    Write("abc\x1b[25;1Hxyz");
    // Rows 0 to 99 are held to the 25 rows of the screen. Line breaks stand between rows and not
    // after the last one, hence 24 of them and a text that ends in "xyz". Columns count from one
    // and include both ends, so 1 to 3 gives three characters.
    Cell top("0"), left("1"), bottom("99"), right("3"), coloured, plain;
    verb_terminal_copy_region(top, left, bottom, right, coloured);
    verb_terminal_copy_region_text(top, left, bottom, right, plain);
    std::string text = bytes_of(plain);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
    EXPECT_EQ(text.substr(0, 3), "abc");
    EXPECT_EQ(text.substr(text.size() - 3), "xyz");
    EXPECT_EQ(bytes_of(coloured).substr(0, 17), "\x1b[0m\x1b[47m\x1b[30mabc");
}

} // namespace
