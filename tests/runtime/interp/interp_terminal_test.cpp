// A verb run through the interpreter works on the terminal screen: the cursor verbs take and give
// the position through the cursor row and column standard nouns, and what the screen verbs draw
// reaches the terminal's view.
#include "runtime/terminal/headless_terminal_view.h"
#include "runtime/terminal/terminal.h"
#include "tests/runtime/interp/interp_fixture.h"

namespace {

constexpr DWORD STD_RESET_SCREEN = 25, STD_READ_CURSOR = 75, STD_CURSOR_FORWARD = 98,
                STD_POSITION_CURSOR = 124, STD_SET_BACKGROUND = 123, STD_ERASE_LINE_END = 242,
                STD_COPY_REGION_TEXT = 217;

class InterpTerminalTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        view = std::make_unique<HeadlessTerminalView>(25, 80);
        TerminalCreate(view.get(), 25, 80, 0, 7);
    }
    void TearDown() override {
        InterpTest::TearDown();
        TerminalDestroy();
    }
    std::unique_ptr<HeadlessTerminalView> view;
};

TEST_F(InterpTerminalTest, VerbDrawsOnTheScreenAndLeavesTheCursorInItsNouns) {
    terminal_set_cursor(2, 0);
    TerminalWrite(10, reinterpret_cast<const BYTE*>("ABCDEFGHIJ"));
    DWORD copy = vocab.Add(VerbAssembler::TextNoun("COPY", ""));

    VerbAssembler v;
    v.Builtin(STD_COPY).Number(3).StandardNoun(STD_CURSOR_ROW);
    v.Builtin(STD_COPY).Number(5).StandardNoun(STD_CURSOR_COLUMN);
    v.Builtin(STD_POSITION_CURSOR);
    v.Builtin(STD_SET_BACKGROUND).Number(4);
    v.Builtin(STD_ERASE_LINE_END);
    v.Builtin(STD_CURSOR_FORWARD).Number(2);
    v.Builtin(STD_READ_CURSOR);
    v.Builtin(STD_COPY_REGION_TEXT).Number(3).Number(1).Number(3).Number(4).Noun(copy);
    v.Builtin(STD_NOTE).Noun(copy);
    EXPECT_EQ(RunVerb(vocab.Add(v.Record())), RUN_DONE);
    EXPECT_TRUE(host.stops.empty());

    // Row 3 keeps its first four characters; from column 5 on it is erased in the new background.
    EXPECT_EQ(view->RowText(2).substr(0, 10), "ABCD      ");
    EXPECT_EQ(view->Cell(2, 3).background, TerminalPalette[7]);
    EXPECT_EQ(view->Cell(2, 4).background, TerminalPalette[4]);
    EXPECT_EQ(view->Cell(2, 79).background, TerminalPalette[4]);
    EXPECT_EQ(view->Cell(3, 4).background, TerminalPalette[7]);
    // The cursor moved two columns on, and the read-cursor verb put it into the standard nouns.
    EXPECT_EQ(view->CaretRow(), 2);
    EXPECT_EQ(view->CaretColumn(), 6);
    EXPECT_EQ(value_to_long(cursor_row_cell), 3);
    EXPECT_EQ(value_to_long(cursor_column_cell), 7);
    ASSERT_EQ(trace().size(), 1u);
    EXPECT_NE(trace()[0].find("ABCD"), std::string::npos) << trace()[0];
}

// Windows that verbs open (id 256) are closed by the reset at the end of the run.
TEST_F(InterpTerminalTest, ResetClosesTheWindowsOfVerbs) {
    DWORD number = vocab.Add(VerbAssembler::NumberNoun("W", 0));
    VerbAssembler v;
    v.Builtin(221).Number(5).Number(5).Number(10).Number(40).Number(0).Noun(number);
    v.Builtin(STD_NOTE).Noun(number);
    auto verb_windows = [] {
        int n = 0;
        for (TerminalWindow* w : TerminalGetState()->stack)
            n += w->id == kTerminalVerbWindowId;
        return n;
    };
    EXPECT_EQ(RunKeepingCaches(vocab.Add(v.Record())), RUN_DONE);
    ASSERT_EQ(trace().size(), 1u);
    EXPECT_NE(trace()[0], "0");
    EXPECT_EQ(verb_windows(), 1);
    EndRun();
    EXPECT_EQ(verb_windows(), 0);
}

} // namespace
