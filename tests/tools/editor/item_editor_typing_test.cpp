// Verbs typed into the item editor as keys: the stored verb is the one the vocab text import makes of the
// same lines, and the flows that end a run (save, quit, copy) write what they say.
#include "platform/dialog/dialog.h"
#include "tests/support/dialog_boxes.h"
#include "tests/tools/editor/item_editor_fixture.h"

namespace {

const std::vector<int> kF3 = {EDITOR_KEY_F3};
// Down moves past the next ELSE or ENDIF line, which the editor has already put in below the typed
// IF.
const std::vector<int> kDown = {EDITOR_KEY_DOWN};

// Each case makes two verbs, one typed as keys and one imported from text, and holds them equal
// both as stored code and as export.
TEST_F(ItemEditorTest, AVerbTypedAsKeysIsItsImportedText) {
    const struct {
        const char* what;
        // In the nested case three Downs follow ADD X 1: past the inner ELSE, the inner ENDIF and
        // the outer ELSE, so RETURN lands in the outer ELSE branch.
        std::vector<int> keys;
        // Spells out DO, ELSE and ENDIF, which the keys leave out because the editor supplies them
        // for a typed IF.
        std::string body;
    } cases[] = {
        {"built-in with a new noun and a number", Words({"ADD", "X", "1"}), Line({"ADD", "X", "1"})},
        {"keyword statements keep their standard numbers",
         Words({"START AGAIN", "RETURN", "END RUN", "END PROGRAM"}),
         Line({"START AGAIN"}) + Line({"RETURN"}) + Line({"END RUN"}) + Line({"END PROGRAM"})},
        {"comment", Words({"COMMENT", "two words"}), Line({"COMMENT", "two words"})},
        {"label, a statement and a jump back", Words({"LABEL", "TOP", "ADD", "X", "1", "GO TO", "TOP"}),
         Line({"LABEL", "TOP"}) + Line({"ADD", "X", "1"}) + Line({"GO TO", "TOP"})},
        {"jump before its label", Words({"GO TO", "FINISH", "ADD", "X", "1", "LABEL", "FINISH", "RETURN"}),
         Line({"GO TO", "FINISH"}) + Line({"ADD", "X", "1"}) + Line({"LABEL", "FINISH"}) + Line({"RETURN"})},
        {"block with lines in both branches",
         Keys({Words({"IF", "X", "\"=", "1", "ADD", "X", "2"}), kDown, Words({"ADD", "X", "3"}), kDown,
               Words({"RETURN"})}),
         Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"ADD", "X", "2"}) + Line({"ELSE"}) +
             Line({"ADD", "X", "3"}) + Line({"ENDIF"}) + Line({"RETURN"})},
        {"nested block",
         Keys({Words({"IF", "X", "\"=", "1", "IF", "Y", "\"=", "2", "ADD", "X", "1"}), kDown, kDown, kDown,
               Words({"RETURN"})}),
         Line({"IF", "X", "\"=", "1"}) + Line({"DO"}) + Line({"IF", "Y", "\"=", "2"}) + Line({"DO"}) +
             Line({"ADD", "X", "1"}) + Line({"ELSE"}) + Line({"ENDIF"}) + Line({"ELSE"}) + Line({"RETURN"}) +
             Line({"ENDIF"})},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one vocab, so the counter keeps their names apart: TYPED0 and IMPORTED0,
        // then TYPED1 and IMPORTED1.
        const std::string typedName = "TYPED" + std::to_string(n),
                          importedName = "IMPORTED" + std::to_string(n);
        ++n;
        const DWORD typed = NewVerb(typedName);
        ASSERT_TRUE(Edit(typed, Keys({c.keys, kF3})));
        ASSERT_FALSE(Import(VerbBlock(importedName, c.body))) << result_;
        const DWORD imported = Find(importedName);
        // Two empty verbs would pass the comparisons below, so the typed one must hold code first.
        EXPECT_FALSE(CodeAt(typed).empty());
        EXPECT_EQ(Show(CodeAt(typed)), Show(CodeAt(imported)));
        EXPECT_EQ(ExportAt(typed), ExportAt(imported));
    }
}

// A word the vocab does not know is named in the question whether to create it, wherever it is typed.
TEST_F(ItemEditorTest, TheQuestionForAnUnknownWordNamesIt) {
    // Starts with a line break because the box puts the word on a line of its own above the
    // question.
    const std::string question = "\nThis word is unknown. Do you want to create it?";
    const struct {
        const char* what;
        std::vector<int> keys;
        const char* word;
    } cases[] = {
        {"a value", Words({"ADD", "QUUX", "1"}), "QUUX"},
        {"the first word of a line (the new verb is confirmed once more)", Words({"ZORBLE", ""}), "ZORBLE"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made afresh for each case, so that shown[0] is the first box of this case and not one
        // left from the case before.
        AnsweredBoxes boxes;
        // Yes goes to the question whether to create the word; the OKs are for boxes that may
        // follow it.
        boxes.answers = {IDYES, IDOK, IDOK};
        const DWORD verb = NewVerb("ASKS" + std::to_string(n++));
        ASSERT_TRUE(Edit(verb, Keys({c.keys, kF3})));
        // Stops the test here when no box came up, since shown[0] must not be read from an empty
        // list.
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0], c.word + question);
    }
}

} // namespace
