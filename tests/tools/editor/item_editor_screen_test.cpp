// The item editor's screen, row by row against stored texts: one verb laid out in each wrap mode (prompts,
// label names on rows of their own, an IF block with DO, ELSE and ENDIF, the entry line at the top), and
// marked lines in the highlight colours.
#include <fstream>

#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"
#include "tests/tools/editor/item_editor_fixture.h"

namespace {

class ItemEditorScreenTest : public ItemEditorTest {
protected:
    // The stored screen of a case.
    static std::string Golden(const std::string& name) {
        return read_file(test_source_dir() + "/tests/tools/editor/fixtures/" + name + ".txt");
    }
    // The rows of the screen as the script runner's terminal-text gives them, and under each row that holds
    // highlighted cells a row with "#" under each of them.
    static std::string ScreenWithHighlight() {
        TerminalWindow* screen = TerminalGetState()->screen;
        std::string text;
        for (int r = 0; r < screen->rows; ++r) {
            std::string row, marks;
            for (int c = 0; c < screen->columns; ++c) {
                const int ring = terminal_ring_index(screen, r, c);
                row += static_cast<char>(terminal_cell_char(screen, ring));
                marks += kTerminalColourMap[terminal_cell_attribute(screen, ring) >> 4] == 1 ? '#' : ' ';
            }
            text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
            if (marks.find('#') != std::string::npos)
                text += marks.substr(0, marks.find_last_not_of(' ') + 1) + "\n";
        }
        return text;
    }
    static int SnapshotWithHighlight() {
        if (!ScriptedKeys::keys().empty() && ScriptedKeys::keys().front() == KEY_SNAPSHOT) {
            ScriptedKeys::keys().pop_front();
            Snapshots().push_back(ScreenWithHighlight());
        }
        return ScriptedKeys::Wait();
    }
    // A verb whose lines wrap: a call of a verb with long object prompts, a block with a label and a comment.
    DWORD ShownVerb() {
        const std::string callee =
            "verb=CALLEE\r\nnumber of objects=3\r\n"
            "name of object 1=FIRST\r\nprompt for object 1= with the first value of the call \r\n"
            "name of object 2=SECOND\r\nprompt for object 2= and then the second value \r\n"
            "name of object 3=THIRD\r\nprompt for object 3= and at last the third one \r\n" +
            Line({"RETURN"}) + "\r\n";
        EXPECT_FALSE(Import(callee)) << result_;
        EXPECT_FALSE(Import(VerbBlock("SHOWN", Line({"CALLEE", "NUMBER ONE", "NUMBER TWO", "NUMBER THREE"}) +
                                                   Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) +
                                                   Line({"LABEL", "AGAIN"}) + Line({"ADD", "X", "1"}) +
                                                   Line({"ELSE"}) + Line({"COMMENT", "nothing to do here"}) +
                                                   Line({"ENDIF"}) + Line({"GO TO", "AGAIN"}))))
            << result_;
        return Find("SHOWN");
    }

    struct WrapHost : ToolHost {
        int mode = 0;
        int WrapMode() const override { return mode; }
    } wrapHost_;
};

TEST_F(ItemEditorScreenTest, LinesLaidOutByWrapMode) {
    runtimeServices_.ToolHost(&wrapHost_);
    const DWORD verb = ShownVerb();
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        wrapHost_.mode = mode;
        Snapshots().clear();
        dialogs_.saveAnswers.push_back({SAVE_ANSWER_DISCARD, false});
        ASSERT_TRUE(Edit(verb, {KEY_SNAPSHOT, EDITOR_KEY_ESC}));
        ASSERT_EQ(Snapshots().size(), 1u);
        EXPECT_EQ(Snapshots()[0], Golden("wrap_mode_" + std::to_string(mode)));
    }
}

// Marked lines stand in the highlight colours, a block as a whole; the entry line is closed while marking.
TEST_F(ItemEditorScreenTest, MarkedLinesAreHighlighted) {
    const DWORD verb = ShownVerb();
    static const TerminalKeySource source{&SnapshotWithHighlight, &ScriptedKeys::Poll};
    TerminalSetKeySource(&source);
    dialogs_.saveAnswers.push_back({SAVE_ANSWER_DISCARD, false});
    ASSERT_TRUE(Edit(verb, {EDITOR_KEY_F8, EDITOR_KEY_DOWN, KEY_SNAPSHOT, EDITOR_KEY_F8, EDITOR_KEY_ESC}));
    ASSERT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(Snapshots()[0], Golden("marked_block"));
}

// Tab on a line opens it for change: the line as it was stays below the entry in the highlight colours (an
// IF statement with its whole block) while its words are offered, and the entry pushes it down as it grows.
TEST_F(ItemEditorScreenTest, AChangedLineIsHighlightedBelowItsEntry) {
    runtimeServices_.ToolHost(&wrapHost_);
    wrapHost_.mode = 1;
    const DWORD verb = ShownVerb();
    static const TerminalKeySource source{&SnapshotWithHighlight, &ScriptedKeys::Poll};
    const int kEnter = EDITOR_KEY_ENTER;
    const struct {
        const char* what;
        std::vector<int> keys;
        std::vector<std::string> goldens;
    } cases[] = {
        {"a call whose words are kept one by one",
         {EDITOR_KEY_TAB, KEY_SNAPSHOT, kEnter, kEnter, KEY_SNAPSHOT, kEnter, kEnter, KEY_SNAPSHOT,
          EDITOR_KEY_ESC},
         {"change_call_offered", "change_call_two_words", "change_call_done"}},
        {"an IF statement with its block",
         {EDITOR_KEY_DOWN, EDITOR_KEY_TAB, KEY_SNAPSHOT, kEnter, kEnter, kEnter, kEnter, EDITOR_KEY_ESC},
         {"change_if_block"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalSetKeySource(&source);
        Snapshots().clear();
        dialogs_.saveAnswers.push_back({SAVE_ANSWER_DISCARD, false});
        ASSERT_TRUE(Edit(verb, c.keys));
        ASSERT_EQ(Snapshots().size(), c.goldens.size());
        for (size_t i = 0; i < c.goldens.size(); ++i) {
            SCOPED_TRACE(c.goldens[i]);
            EXPECT_EQ(Snapshots()[i], Golden(c.goldens[i]));
        }
    }
}

} // namespace
