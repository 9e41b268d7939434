// Windows opened, closed, raised and lowered, checked against window 0's cells.
#include <vector>

#include "tests/runtime/terminal/terminal_fixture.h"

namespace {

// Joining at run time lets a test put a window number it got from an earlier call into a sequence.
std::string Esc(const std::string& body) {
    return "\x1b" + body;
}

TEST_F(TerminalTest, FirstWindowCopiesTheScreenAndClosingTheLastRemovesTheCopy) {
    Start();
    Write("Base text\x1b[10;1Hmore base");
    // The fields are id, top, left, bottom, right and flags, with coordinates counted from one.
    // This window covers rows 4 to 9 and columns 9 to 39 when counted from zero.
    Write(Esc("]7;5;10;10;40;0c"));
    EXPECT_EQ(State()->windowState, 1);
    // The first window opened brings a second one with it: number 1 is a copy of the screen with
    // id 0, and the requested window becomes number 2 with that copy as its parent.
    TerminalWindow* copy = Window(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, 0);
    EXPECT_EQ(RowText(copy, 0).substr(0, 9), "Base text");
    EXPECT_EQ(Current()->number, 2);
    EXPECT_EQ(Current()->parent, 1);
    EXPECT_EQ(Current()->id, 7);
    Write("Inside");
    EXPECT_EQ(ScreenRow(4).substr(9, 6), "Inside");
    // "more base" ends in column 8, just left of the window, so it stays visible while the blanks
    // after it belong to the window.
    EXPECT_EQ(ScreenRow(9).substr(0, 15), "more base      ");
    ExpectConsistent();

    // Closing the last requested window also removes the copy. Only the base is left on the stack,
    // and what the window covered is back in its cells.
    Write(Esc("]7;2d"));
    EXPECT_EQ(State()->windowState, 0);
    EXPECT_EQ(Window(1), nullptr);
    EXPECT_EQ(State()->stack.size(), 1u);
    EXPECT_EQ(Current(), Screen());
    EXPECT_EQ(ScreenRow(4).substr(9, 6), "      ");
    EXPECT_EQ(ScreenRow(9).substr(0, 15), "more base      ");
    ExpectConsistent();
}

TEST_F(TerminalTest, WindowCoordinatesAreClampedAndOrdered) {
    struct Case {
        const char* sequence;
        int top, left, bottom, right;
    };
    // In the first case 0 is raised to the first row and column, and 99 and 999 are cut to the
    // last. The second gives its corners in reverse and gets them swapped, so rows 10 and 2 become
    // 1 to 9. In the third, empty fields count as the first row and column.
    const Case cases[] = {
        {"]5;0;0;99;999;0c", 0, 0, 24, 79},
        {"]5;10;40;2;5;0c", 1, 4, 9, 39},
        {"]5;;;3;3;0c", 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Start();
        Write(Esc(c.sequence));
        TerminalWindow* w = Current();
        EXPECT_EQ(std::vector<int>({w->top, w->left, w->bottom, w->right}),
                  std::vector<int>({c.top, c.left, c.bottom, c.right}));
        // Both ends belong to the window, hence the + 1. The second case has 9 rows of 36 columns,
        // which makes 324 cells.
        EXPECT_EQ(w->cellCount, (c.bottom - c.top + 1) * (c.right - c.left + 1));
        ExpectConsistent();
        TerminalDestroy();
    }
}

TEST_F(TerminalTest, FramesAreDrawnAroundAnInnerWindow) {
    struct Case {
        const char* name;
        int flags;
        int top, left, bottom, right; // the window asked for (0-based)
        bool framed;
        int innerLeft, innerRight;         // columns of the window that receives output
        int borderLeft;                    // column of the left border
        BYTE corner, horizontal, vertical; // top-left, top and left border characters
    };
    // A plain frame takes one column on each side, so columns 2 to 11 leave 3 to 10. With 0x11 the
    // border moves in by one column and another blank one follows it, three columns a side in
    // total: seven columns leave just column 5 and six leave none, so that window gets no frame.
    // Two rows leave no row between the borders, and style 3 draws none. An unframed window keeps
    // the size that was asked for.
    const Case cases[] = {
        {"single", 1, 2, 2, 6, 11, true, 3, 10, 2, 218, 196, 179},
        {"double", 2, 2, 2, 6, 11, true, 3, 10, 2, 201, 205, 186},
        {"inset with 7 columns", 0x11, 2, 2, 6, 8, true, 5, 5, 3, 218, 196, 179},
        {"inset with 6 columns", 0x11, 2, 2, 6, 7, false, 2, 7, 0, 0, 0, 0},
        {"two rows", 1, 2, 2, 3, 11, false, 2, 11, 0, 0, 0, 0},
        {"other style", 3, 2, 2, 6, 11, false, 2, 11, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        int number = TerminalOpenWindow(256, c.top, c.left, c.bottom, c.right, c.flags);
        TerminalWindow* w = Current();
        EXPECT_EQ(w->number, number);
        EXPECT_EQ(w->left, c.innerLeft);
        EXPECT_EQ(w->right, c.innerRight);
        if (c.framed) {
            EXPECT_EQ(w->top, c.top + 1);
            EXPECT_EQ(w->bottom, c.bottom - 1);
            // The number is used for lookups just below, and 0 would find the base window instead
            // of a frame.
            ASSERT_NE(w->frameOwner, 0);
            EXPECT_EQ(State()->frameWindow, Window(w->frameOwner));
            EXPECT_EQ(w->parent, w->frameOwner);
            EXPECT_EQ(CellAt(Screen(), c.top, c.borderLeft).character, c.corner);
            EXPECT_EQ(CellAt(Screen(), c.top, c.borderLeft + 1).character, c.horizontal);
            EXPECT_EQ(CellAt(Screen(), c.top + 1, c.borderLeft).character, c.vertical);
            // An inset frame leaves the column at the window's own left edge blank, while a plain
            // frame has its border there.
            EXPECT_EQ(CellAt(Screen(), c.top + 1, c.left).character,
                      c.borderLeft == c.left ? c.vertical : ' ');
        } else {
            EXPECT_EQ(w->top, c.top);
            EXPECT_EQ(w->frameOwner, 0);
            EXPECT_EQ(State()->frameWindow, nullptr);
        }
        Write("\x1b[34mtext");
        ExpectConsistent();
        // Only the inner window is named, but its frame and the copy of the base have to go with
        // it, which leaves one window on the stack.
        TerminalCloseWindow(256, number);
        EXPECT_EQ(State()->stack.size(), 1u);
        ExpectConsistent();
        TerminalDestroy();
    }
}

TEST_F(TerminalTest, ClosingTheCurrentWindowSelectsItsParentAndReparentsChildren) {
    Start();
    int a = TerminalOpenWindow(256, 1, 1, 10, 40, 0);
    int b = TerminalOpenWindow(256, 3, 3, 12, 42, 0);
    int c = TerminalOpenWindow(256, 5, 5, 14, 44, 0);
    EXPECT_EQ(Window(c)->parent, b);
    // c was opened last and is current, so b is selected first to test the closing of a current
    // window that also has a child. Both the selection and the parent of c then pass to a, the
    // parent of b.
    TerminalSelectWindow(b);
    Write(Esc("]256;" + std::to_string(b) + "d"));
    EXPECT_EQ(Window(b), nullptr);
    EXPECT_EQ(Current(), Window(a));
    EXPECT_EQ(Window(c)->parent, a);
    ExpectConsistent();
    // The freed slot is taken by the next window.
    EXPECT_EQ(TerminalOpenWindow(256, 0, 0, 2, 2, 0), b);
    ExpectConsistent();
}

TEST_F(TerminalTest, CloseAllClosesOnlyTheGivenIdAndIdZeroClosesEverything) {
    Start();
    TerminalOpenWindow(256, 1, 1, 5, 20, 0);
    // This window has another id and a frame. Closing id 256 must leave both its frame and its
    // inner window, though a framed window of id 256 was opened above it.
    Write(Esc("]9;3;3;8;30;1c"));
    int other = Current()->number;
    TerminalOpenWindow(256, 10, 10, 15, 50, 2);
    TerminalCloseAllWindows(256);
    for (TerminalWindow* w : State()->stack)
        EXPECT_TRUE(w->id == 0 || w->id == 9);
    EXPECT_EQ(Window(other)->id, 9);
    EXPECT_EQ(State()->stack.size(), 4u); // base, copy, frame and inner window of id 9
    ExpectConsistent();

    // Scrolling is switched off before everything is closed, and the base window must still scroll
    // once it is current again.
    Write(Esc("]0w") + Esc("]0a"));
    EXPECT_EQ(State()->stack.size(), 1u);
    EXPECT_EQ(State()->windowState, 0);
    EXPECT_EQ(Current(), Screen());
    EXPECT_TRUE(Screen()->scrollAtBottom);
    ExpectConsistent();
}

TEST_F(TerminalTest, TheBaseWindowCannotBeClosed) {
    Start();
    TerminalOpenWindow(256, 1, 1, 5, 20, 0);
    // Closing window 0 is tried twice: here with another window open, and below when the base is
    // the only one left.
    Write(Esc("]0;0d"));
    EXPECT_EQ(Window(0), Screen());
    Write(Esc("]0a"));
    Write(Esc("]0;0d"));
    ASSERT_EQ(Window(0), Screen());
    EXPECT_EQ(State()->stack.size(), 1u);
    Write("still here");
    EXPECT_EQ(ScreenRow(0).substr(0, 10), "still here");
    ExpectConsistent();
}

TEST_F(TerminalTest, WritingIntoACoveredWindowShowsOnlyItsVisiblePartUntilRaised) {
    Start();
    int a = TerminalOpenWindow(256, 2, 2, 6, 21, 0);
    TerminalOpenWindow(256, 4, 10, 8, 30, 1);
    TerminalSelectWindow(a);
    // The third row of window a is screen row 4, which is also the top border of the second
    // window. That border starts at column 10, so eight letters, A to H, show from column 2 on
    // before its corner character. The cells of window a still take all twenty letters, which is
    // why raising it can show the rest without a new write.
    Write("\x1b[3;1H\x1b[31mABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(ScreenRow(4).substr(2, 9), "ABCDEFGH\xda");
    EXPECT_EQ(RowText(Window(a), 2), "ABCDEFGHIJKLMNOPQRST");
    ExpectConsistent();

    Write(Esc("]" + std::to_string(a) + "r"));
    EXPECT_EQ(ScreenRow(4).substr(2, 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Current(), Window(a));
    EXPECT_TRUE(Window(a)->topmost);
    ExpectConsistent();
}

TEST_F(TerminalTest, RaisingAFramedWindowBringsItsFrameAlong) {
    Start();
    int framed = TerminalOpenWindow(256, 2, 2, 8, 20, 2);
    Write("framed");
    TerminalOpenWindow(256, 0, 0, 10, 30, 0);
    Write("cover");
    // The number given is that of the inner window. If the frame stayed below, the covering window
    // would hide the double border expected in row 2.
    TerminalRaiseWindow(framed);
    EXPECT_EQ(ScreenRow(2).substr(2, 3), "\xc9\xcd\xcd");
    EXPECT_EQ(ScreenRow(3).substr(3, 6), "framed");
    EXPECT_EQ(Current(), Window(framed));
    ExpectConsistent();
}

TEST_F(TerminalTest, LoweredWindowGoesUnderTheCopyOfTheBase) {
    Start();
    Write("\x1b[4;1Hbase row");
    int b = TerminalOpenWindow(256, 10, 0, 14, 40, 0);
    int a = TerminalOpenWindow(256, 2, 0, 5, 40, 0);
    Write("window a");
    // The lowered window goes to position 1, directly above the base and below the copy. The copy
    // fills the whole screen, so no cell of the window stays visible and the copy's own text shows
    // in its place. The selection passes to b.
    TerminalLowerWindow(a);
    EXPECT_EQ(Window(a)->stackPosition, 1);
    EXPECT_EQ(Window(a)->visibleCount, 0);
    EXPECT_EQ(ScreenRow(3).substr(0, 8), "base row");
    EXPECT_EQ(ScreenRow(2).substr(0, 8), "        ");
    EXPECT_EQ(Current(), Window(b));
    ExpectConsistent();
}

TEST_F(TerminalTest, LoweringAFramedWindowKeepsTheWindowAboveItsFrame) {
    Start();
    TerminalOpenWindow(256, 0, 0, 3, 3, 0);
    int framed = TerminalOpenWindow(256, 5, 5, 12, 30, 1);
    Write("inside");
    TerminalOpenWindow(256, 10, 20, 20, 60, 0);
    // With the copy still there, the lowered windows would be hidden as a whole. Without it they
    // lie directly on the base, and their text can be checked on screen because neither of the
    // other windows reaches row 6.
    TerminalCloseWindow(0, 1); // the copy of the base goes; three windows stay above the base
    TerminalLowerWindow(framed);
    TerminalWindow* inner = Window(framed);
    TerminalWindow* frame = Window(inner->frameOwner);
    // The pair moves together and keeps its order, with the frame at position 1 and the inner
    // window right above it.
    EXPECT_EQ(frame->stackPosition, 1);
    EXPECT_EQ(inner->stackPosition, 2);
    EXPECT_EQ(ScreenRow(6).substr(6, 6), "inside");
    ExpectConsistent();
}

TEST_F(TerminalTest, ClosingAFrameBeforeItsWindowLeavesNoReferenceToIt) {
    Start();
    int inner = TerminalOpenWindow(256, 2, 2, 10, 30, 1);
    int frame = Window(inner)->frameOwner;
    // Closing the frame alone has to clear both references to it, the one in the state and the
    // number kept in the inner window, which stays open and can still be written to.
    Write(Esc("]0;" + std::to_string(frame) + "d"));
    EXPECT_EQ(State()->frameWindow, nullptr);
    EXPECT_EQ(Window(inner)->frameOwner, 0);
    Write("\x1b[32mstill writing\x1b[2J");
    // The new window gets the number the frame had. If the inner window still held that number as
    // its frame, closing it below would take this unrelated window along.
    int reuse = TerminalOpenWindow(256, 15, 0, 20, 10, 0);
    EXPECT_EQ(reuse, frame);
    TerminalCloseWindow(256, inner);
    EXPECT_NE(Window(reuse), nullptr);
    ExpectConsistent();
}

TEST_F(TerminalTest, OperationsOnMissingWindowsDoNothing) {
    Start();
    TerminalOpenWindow(256, 1, 1, 5, 20, 0);
    TerminalWindow* before = Current();
    // Number 99 does not exist. Window 0 does, but as the base it is neither raised nor lowered,
    // so the selection and the stack of base, copy and window stay the same.
    for (const char* s : {"]99s", "]99r", "]99l", "]0;99d", "]0r", "]0l"})
        Write(Esc(s));
    TerminalSelectWindow(-1);
    TerminalCloseWindow(0, -1);
    TerminalRaiseWindow(1000);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(State()->stack.size(), 3u);
    ExpectConsistent();
}

} // namespace
