// Writing, drawing in runs, output levels, scrolling, colours and the status line.
#include <vector>

#include "tests/runtime/terminal/terminal_fixture.h"

namespace {

// On three rows of four columns the first twelve letters fill the screen exactly, so X is the
// first character with no room left. By default the rows move up, abcd is lost and X starts a
// blank last row. With scrolling off nothing moves and X replaces the a in the top left corner. In
// both cases the cursor ends one column right of X.
TEST_F(TerminalTest, WritingPastTheBottomRightScrollsOrWrapsByTheScrollMode) {
    struct Case {
        const char* mode;
        std::vector<std::string> rows;
        std::pair<int, int> cursor;
    };
    const Case cases[] = {
        {"", {"efgh", "ijkl", "X   "}, {2, 1}},        // default: scrolling at the bottom
        {"\x1b]0w", {"Xbcd", "efgh", "ijkl"}, {0, 1}}, // off: the cursor wraps to the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Start(3, 4);
        Write(c.mode);
        Write("abcdefghijkl");
        Write("X");
        for (int r = 0; r < 3; r++)
            EXPECT_EQ(ScreenRow(r), c.rows[static_cast<size_t>(r)]);
        EXPECT_EQ(Cursor(), c.cursor);
        ExpectConsistent();
        // Each case starts a terminal of its own, so a mode set by one case cannot reach the next.
        TerminalDestroy();
    }
}

TEST_F(TerminalTest, TextIsDrawnInRunsPerRow) {
    Start(3, 4);
    // The view's counter keeps running, so each check compares it with the value taken just before
    // the write.
    int before = view_->DrawCalls();
    Write("abc");
    EXPECT_EQ(view_->DrawCalls() - before, 1);
    before = view_->DrawCalls();
    Write("defghi"); // d ends row 0, efgh fill row 1, i starts row 2
    EXPECT_EQ(view_->DrawCalls() - before, 3);
    ExpectConsistent();
}

TEST_F(TerminalTest, TextAfterANestedOperationInTheSameWriteIsDrawn) {
    Start();
    // Clearing, a colour change and a cursor move each interrupt the text, and the pieces before
    // and after them must reach the view in order. "New red" is seven characters long, so the two
    // blanks expected after it show that the end of "Old text" was erased.
    Write("Old text\x1b[2JNew\x1b[31m red\x1b[5;1Hthere");
    EXPECT_EQ(view_->RowText(0).substr(0, 9), "New red  ");
    EXPECT_EQ(view_->RowText(4).substr(0, 5), "there");
    ExpectConsistent();
}

TEST_F(TerminalTest, OutputLevelsNestAndDrawWhenTheOutermostCloses) {
    Start();
    // TerminalEndOutput returns the number of levels still open: 1 after the inner end, 0 after
    // the outer one. The text belongs to the outermost level, so the inner end leaves the view
    // blank although the text was put while both levels were open.
    TerminalBeginOutput(0);
    TerminalBeginOutput(8);
    TerminalPutText(3, reinterpret_cast<const BYTE*>("abc"), kTerminalThroughWindow);
    EXPECT_EQ(TerminalEndOutput(), 1);
    EXPECT_EQ(view_->RowText(0).substr(0, 3), "   "); // still pending
    EXPECT_EQ(TerminalEndOutput(), 0);
    EXPECT_EQ(view_->RowText(0).substr(0, 3), "abc");
    EXPECT_EQ(TerminalEndOutput(), 0); // an unbalanced end does nothing
    EXPECT_EQ(State()->outNesting, 0);
    ExpectConsistent();
}

TEST_F(TerminalTest, RawTextIsShownWithoutTouchingCellsOrCursor) {
    Start();
    TerminalBeginOutput(0);
    // Raw text goes to the view only. The cells of the screen stay blank and the cursor stays at
    // the origin, so view and cells differ after this call.
    TerminalPutText(3, reinterpret_cast<const BYTE*>("raw"), kTerminalRaw);
    TerminalEndOutput();
    EXPECT_EQ(view_->RowText(0).substr(0, 3), "raw");
    EXPECT_EQ(ScreenRow(0).substr(0, 3), "   ");
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
}

TEST_F(TerminalTest, NegativeCursorPositionsGoToTheLastRowOrColumn) {
    Start();
    // Start without arguments gives 25 rows and 80 columns, so -1 stands for row 24 or column 79.
    // The caret in the view has to follow the cursor there.
    TerminalSetCursor(-1, 0);
    EXPECT_EQ(Cursor(), std::make_pair(24, 0));
    terminal_set_cursor(3, -1);
    EXPECT_EQ(Cursor(), std::make_pair(3, 79));
    EXPECT_EQ(view_->CaretRow(), 3);
    EXPECT_EQ(view_->CaretColumn(), 79);
}

TEST_F(TerminalTest, ColourIndexesOutsideThePaletteAreClamped) {
    // The palette runs from 0 to 7. The value 8 is the first one too high and becomes 7, as 12
    // does, while -3 becomes 0 and 5 is kept.
    const std::pair<int, int> cases[] = {{12, 7}, {8, 7}, {-3, 0}, {5, 5}};
    Start();
    for (auto [given, used] : cases) {
        terminal_set_foreground(given);
        terminal_set_background(given);
        EXPECT_EQ(Current()->foreground, used) << given;
        EXPECT_EQ(Current()->background, used) << given;
        // Writing a character puts the clamped colours into a cell, so the consistency check
        // covers them too.
        Write("x");
        ExpectConsistent();
    }
}

TEST_F(TerminalTest, ResetScreenClearsInWhiteOnBlack) {
    Start();
    // Colours 2 on 1 are set first, so the 7 on 0 found in the cells below can only come from the
    // reset. The text also moves the cursor off the origin, to which the reset must return it.
    Write("\x1b[32;41mtext");
    TerminalResetScreen();
    for (int c : {0, 40, 79}) {
        CellInfo cell = CellAt(Screen(), 12, c);
        EXPECT_EQ(cell.character, ' ');
        EXPECT_EQ(cell.foreground, 7);
        EXPECT_EQ(cell.background, 0);
    }
    EXPECT_EQ(Cursor(), std::make_pair(0, 0));
    ExpectConsistent();
}

TEST_F(TerminalTest, StatusLineModeSavesAndRestoresTheBottomRow) {
    Start(5, 12);
    // Row 4 gets eleven characters in two colour pairs, and the cursor is then parked at row 1,
    // column 2. Leaving the mode must bring back the text, the colours (4 on 3 in the first cell)
    // and that cursor position.
    Write("\x1b[5;1H\x1b[34;43mBottom\x1b[30;47m line\x1b[2;3H");
    std::string bottom = ScreenRow(4);
    Write("\x16");
    EXPECT_EQ(ScreenRow(4), std::string(12, ' '));
    EXPECT_EQ(Cursor(), std::make_pair(4, 0));
    Write("Status");
    EXPECT_EQ(ScreenRow(4).substr(0, 6), "Status");
    // If this saved the row a second time, the saved copy would hold "Status" and the bottom text
    // could not come back.
    Write("\x16"); // ignored while the mode is on
    Write("\x17");
    EXPECT_EQ(ScreenRow(4).substr(0, 11), bottom.substr(0, 11));
    EXPECT_EQ(CellAt(Screen(), 4, 0).foreground, 4);
    EXPECT_EQ(CellAt(Screen(), 4, 0).background, 3);
    EXPECT_EQ(Cursor(), std::make_pair(1, 2));
    EXPECT_FALSE(Current()->statusMode);
    ExpectConsistent();
}

TEST_F(TerminalTest, ScrollingAPartlyCoveredWindowKeepsTheCoveringWindowOnScreen) {
    Start();
    // The window has ten rows, and each of the ten lines ends with a line break. The last break
    // scrolls once, so "row 1" is at the top before the sequences below.
    int a = TerminalOpenWindow(256, 0, 0, 9, 79, 0);
    for (int r = 0; r < 10; r++)
        Write("row " + std::to_string(r) + "\r\n");
    TerminalOpenWindow(256, 2, 10, 5, 30, 0);
    Write("covering");
    TerminalSelectWindow(a);
    // Two rows up bring "row 3" to the top, then one row down puts a blank row above it. Both
    // moves happen in the cells of window a, while the covering window has to stay as it is on
    // screen.
    Write("\x1b[2S\x1b[T");
    EXPECT_EQ(RowText(Window(a), 0).substr(0, 5), "     ");
    EXPECT_EQ(RowText(Window(a), 1).substr(0, 5), "row 3");
    ExpectConsistent();
}

TEST_F(TerminalTest, RepaintBetweenTwoHalvesOfASequenceKeepsIt) {
    Start();
    // The sequence for colour 1 is cut after its first digit. The parser has to keep the 3 through
    // the repaint, or "1m" would not complete it and X would follow as plain text in the old
    // colour.
    Write("\x1b[3");
    view_->Invalidate(0, 0, 24, 79);
    view_->PumpMessages();
    Write("1mX");
    EXPECT_EQ(Current()->foreground, 1);
    EXPECT_EQ(ScreenRow(0).substr(0, 2), "X ");
    ExpectConsistent();
}

TEST_F(TerminalTest, InsertAndDeleteLinesStayInsideTheWindow) {
    Start();
    int w = TerminalOpenWindow(256, 10, 10, 14, 29, 0);
    Write("one\r\ntwo\r\nthree\r\nfour\r\nfive\x1b[2;1H");
    // The cursor is on the second of five rows. Inserting two rows gives one, blank, blank, two,
    // three, and pushes four and five out of the window. Deleting three rows from the same place
    // then leaves one, three and three blank rows.
    terminal_insert_delete_lines(2);
    EXPECT_EQ(RowText(Window(w), 3).substr(0, 4), "two ");
    EXPECT_EQ(RowText(Window(w), 4).substr(0, 6), "three ");
    terminal_insert_delete_lines(-3);
    EXPECT_EQ(RowText(Window(w), 1).substr(0, 6), "three ");
    EXPECT_EQ(RowText(Window(w), 2).substr(0, 4), "    ");
    EXPECT_EQ(ScreenRow(15).substr(10, 4), "    "); // the row below the window is untouched
    ExpectConsistent();
}

} // namespace
