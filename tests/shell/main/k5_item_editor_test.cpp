// The real k5 with its item editor: a verb is made on the START window's new-verb line and typed as keys,
// saved with F3, run, copied under a new name and renamed, and the vocab holds what the user did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/walker/verb_code_walker.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

class K5ItemEditorTest : public VocabTextTest {
protected:
    // The export lines of the verb of that name in the open vocab.
    std::vector<std::string> Lines(const std::string& name) {
        ScopedVocabItem item(Read(Find(name)));
        std::vector<std::string> lines;
        if (!item) return lines;
        VerbCodeWalker walker;
        DWORD index = 0, counter = 0;
        while (index < item->verb.instructionCount)
            lines.push_back(walker.VerbToText(vocab(), item.get(), nullptr, &index, &counter));
        return lines;
    }
};

// One word typed into the editor's field once it asks, ended by Enter.
std::string word(const std::string& text) {
    std::string escaped;
    for (char c : text)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "wait-input\ntype \"" + escaped + "\"\nkey Enter\n";
}

std::string key(const std::string& name) {
    return "wait-input\nkey " + name + "\n";
}

TEST_F(K5ItemEditorTest, AVerbTypedSavedRunCopiedAndRenamed) {
    // The twin the typed verb must equal, imported; its words name the nouns the typed one uses.
    const std::string body = Line({"COMMENT", "count to three"}) + Line({"COPY", "0", "N"}) +
                             Line({"LABEL", "TOP"}) + Line({"ADD", "N", "1"}) + Line({"COPY", "SUM", "N"}) +
                             Line({"IF", "N", "\"<", "3"}) + "DO\r\n" + Line({"GO TO", "TOP"}) + "ELSE\r\n" +
                             Line({"COPY", "\"done", "STATE"}) + "ENDIF\r\n";
    ASSERT_FALSE(Import(VerbBlock("TWIN", body))) << result_;
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "WRITE NOUNS = YES\r\n");

    std::string script = "advance 4000\nmenu id=" + std::to_string(ID_GO_TO_START) + "\n";
    // The new-verb line makes the verb and opens the editor on it.
    script += "type \"NEW VERB\"\nkey Enter\ntype \"TYPED\"\nkey Enter\n";
    for (const char* w : {"COMMENT", "count to three", "COPY", "0", "N", "LABEL", "TOP", "ADD", "N", "1",
                          "COPY", "SUM", "N", "IF", "N", "\"<", "3", "GO TO", "TOP"})
        script += word(w);
    script += key("Down");
    for (const char* w : {"COPY", "\"done", "STATE"})
        script += word(w);
    script += key("F3");
    // The saved verb runs from the START window.
    script += "idle\ntype \"TYPED\"\nkey Enter\nidle\n";
    // Quit with Copy saves it under a new name.
    script += "type \"EDIT\"\nkey Enter\ntype \"TYPED\"\nkey Enter\n" + key("Esc") +
              "expect-window text=\"&Copy...\"\nclick text=\"&Copy...\"\n"
              "expect-window class=Edit\ntype \"TYPED COPY\"\nkey Enter\nidle\n";
    // Rename, from the main window, starts from the item last edited.
    script += "click id=2 in=\"START\"\nidle\nmenu id=" + std::to_string(ID_RENAME_ITEM) +
              "\nidle\ntype \"RENAMED\"\nkey Enter\nidle\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    const std::vector<std::string> twin = Lines("TWIN");
    ASSERT_FALSE(twin.empty());
    EXPECT_EQ(Find("TYPED"), 0u);
    EXPECT_EQ(Lines("RENAMED"), twin);
    EXPECT_EQ(Lines("TYPED COPY"), twin);
    EXPECT_EQ(Noun("N"), "3");
    EXPECT_EQ(Noun("STATE"), "done");
}

} // namespace
