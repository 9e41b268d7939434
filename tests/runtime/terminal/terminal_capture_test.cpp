// Screen contents turned back into escape text: capture and restore, and rectangle copies.
#include <vector>

#include "tests/runtime/terminal/terminal_fixture.h"

namespace {

// What a restore has to bring back: the cells, the cursor and the colours current for the next
// text. The defaulted comparison takes in every member.
struct WindowSnapshot {
    std::vector<BYTE> cells; // character, attribute and colour of every cell, row by row
    std::pair<int, int> cursor;
    int foreground, background;
    bool operator==(const WindowSnapshot&) const = default;
};

WindowSnapshot Snapshot(TerminalWindow* w) {
    WindowSnapshot s;
    for (int r = 0; r < w->rows; r++) {
        for (int c = 0; c < w->columns; c++) {
            // Cells are addressed by row and column through the ring index, so two snapshots
            // compare what stands where in the window, not how it is stored.
            int ring = terminal_ring_index(w, r, c);
            s.cells.push_back(terminal_cell_char(w, ring));
            s.cells.push_back(terminal_cell_attribute(w, ring));
            s.cells.push_back(terminal_cell_colour(w, ring));
        }
    }
    s.cursor = {w->cursorRow, w->cursorColumn};
    s.foreground = w->foreground;
    s.background = w->background;
    return s;
}

// Positions count from 1 here and from 0 in the cell functions: At(3, 5) leads to row 2, column 4.
std::string At(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

TEST_F(TerminalTest, CaptureClearAndRestoreGiveTheSameWindow) {
    struct Case {
        const char* name;
        bool ownWindow;
    };
    for (const Case& c : {Case{"screen", false}, Case{"window", true}}) {
        SCOPED_TRACE(c.name);
        Start();
        // Rows 5 to 14 and columns 10 to 49, both ends included, make 10 x 40 cells, so the fixed
        // positions written below fit either window.
        if (c.ownWindow) TerminalOpenWindow(256, 5, 10, 14, 49, 0);
        TerminalWindow* w = Current();
        Write("\x1b[31;44mRed on blue\x1b[30;47m" + At(3, 5) + "AB" + At(3, 30) + "CD  E");
        Write(At(5, 1) + "\x1b[42m   \x1b[47m" + At(6, 2) + "\x1b[33mx\x1b[30m y");
        // A character in the bottom-right cell, written without scrolling.
        Write("\x1b]0w" + At(w->rows, w->columns) + "\x1b[36mZ\x1b]2w");
        // Leaves the cursor away from the last text and the colours different from the base, since
        // the captured text must bring these back too.
        Write(At(8, 10) + "\x1b[32;44m");
        WindowSnapshot before = Snapshot(w);
        int scrollAtTop = w->scrollAtTop, scrollAtBottom = w->scrollAtBottom;

        std::string captured;
        TerminalCaptureWindowText(&captured);
        Write("\x1b[35;40m\x1b[2J");
        // Without a change here the comparison after the restore would prove nothing.
        ASSERT_NE(Snapshot(w), before);
        Write(captured);

        EXPECT_EQ(Snapshot(w), before);
        EXPECT_EQ(w->scrollAtTop, scrollAtTop);
        EXPECT_EQ(w->scrollAtBottom, scrollAtBottom);
        ExpectConsistent();
        TerminalDestroy();
    }
}

TEST_F(TerminalTest, BlankWindowCapturesAsOpeningAndClosingSequencesOnly) {
    Start(4, 20);
    std::string captured;
    TerminalCaptureWindowText(&captured);
    EXPECT_EQ(captured, "\x1b[0m\x1b[47m\x1b[30m\x1b[2J"
                        "\x1b[001;001H\x1b[0m\x1b[47m\x1b[30m");
}

TEST_F(TerminalTest, CaptureSkipsLongBlankRunsWithAnAbsolutePosition) {
    Start(3, 40);
    Write("AB" + At(1, 8) + "C" + At(1, 21) + "\x1b[31mD");
    std::string captured;
    TerminalCaptureWindowText(&captured);
    // The five blanks between B and C are written out, while the twelve before D, columns 9 to 20,
    // are skipped by a jump to column 21. The closing part puts the cursor after D and makes red
    // current again.
    EXPECT_EQ(captured, "\x1b[0m\x1b[47m\x1b[30m\x1b[2J"
                        "AB     C"
                        "\x1b[001;021H\x1b[31mD\x1b[30m" // the blanks after D are in the base colours again
                        "\x1b[001;022H\x1b[0m\x1b[47m\x1b[31m");
}

TEST_F(TerminalTest, RegionCopiesWriteRowsWithRelativeLineMoves) {
    Start();
    Write(At(2, 3) + "\x1b[31mab\x1b[32mc" + At(3, 3) + "\x1b[34mdef");
    std::string coloured, plain;
    // Rows 1 to 2 and columns 2 to 4, counted from 0. The first flag after the string chooses
    // whether colours are written. Going back 3 columns before the line feed, instead of naming a
    // position, lets the text be written anywhere.
    CaptureRegionText(1, 2, 2, 4, &coloured, TRUE, FALSE, FALSE, TRUE);
    CaptureRegionText(1, 2, 2, 4, &plain, FALSE, FALSE, FALSE, TRUE);
    EXPECT_EQ(coloured, "\x1b[0m\x1b[47m\x1b[31mab\x1b[32mc\x1b[003D\n\x1b[34mdef");
    EXPECT_EQ(plain, "abc\x1b[003D\ndef");

    Write(At(11, 21) + coloured);
    for (int r = 0; r < 2; r++) {
        for (int c = 0; c < 3; c++) {
            CellInfo from = CellAt(Screen(), 1 + r, 2 + c), to = CellAt(Screen(), 10 + r, 20 + c);
            EXPECT_EQ(to.character, from.character);
            EXPECT_EQ(to.foreground, from.foreground);
            EXPECT_EQ(to.background, from.background);
        }
    }
    ExpectConsistent();
}

TEST_F(TerminalTest, RectangleCoordinatesAreLimitedToTheWindowAndOrdered) {
    struct Case {
        int top, left, bottom, right;
        int wantTop, wantLeft, wantBottom, wantRight;
    };
    // Input counts from 1, output from 0. {10, 40, 2, 5} is put in order as rows 2 to 10 and
    // columns 5 to 40, giving 1, 4, 9, 39. Values below 1 give 0, and too large ones the last row
    // or column.
    const Case cases[] = {
        {0, 0, 99, 999, 0, 0, 24, 79},
        {10, 40, 2, 5, 1, 4, 9, 39},
        {-5, 3, 3, -1, 0, 0, 2, 2},
    };
    Start();
    for (const Case& c : cases) {
        int t = c.top, l = c.left, b = c.bottom, r = c.right;
        TerminalWindowRectangle(&t, &l, &b, &r);
        EXPECT_EQ(std::vector<int>({t, l, b, r}),
                  std::vector<int>({c.wantTop, c.wantLeft, c.wantBottom, c.wantRight}));
    }
    // The limit is the current window, here 5 x 10 cells, and no longer the whole screen.
    TerminalOpenWindow(256, 5, 5, 9, 14, 0);
    int t = 0, l = 0, b = 99, r = 99;
    TerminalWindowRectangle(&t, &l, &b, &r);
    EXPECT_EQ(std::vector<int>({t, l, b, r}), std::vector<int>({0, 0, 4, 9}));
}

TEST_F(TerminalTest, RepaintTextNamesEveryCellWithItsColours) {
    Start(2, 3);
    Write("\x1b[31mab\x1b[44mc");
    std::string text;
    TerminalRegionText(0, 0, 1, 2, &text, TRUE, FALSE, TRUE, TRUE);
    // Blanks are written out here, and the second row is reached by an absolute position. Only a
    // colour that changes is written, so c gets 44 but no second 31.
    EXPECT_EQ(text, "\x1b[0m\x1b[47m\x1b[31mab\x1b[44mc\x1b[002;001H\x1b[47m\x1b[30m   ");
}

} // namespace
