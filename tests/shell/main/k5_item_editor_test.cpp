// The real k5 with its item editor: a verb is made on the START window's new-verb line and typed as keys,
// saved with F3, run, copied under a new name and renamed, and the vocab holds what the user did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/values/scoped_cell.h"
#include "core/vocab/noun_record.h"
#include "files/dialogs/file_header_dlg.h"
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
    // The value of the noun of that name in the open vocab, as its text (every digit of a large number).
    std::string NounText(const std::string& name) {
        const std::vector<BYTE> record = Record(Find(name));
        ScopedCell cell;
        if (!noun_record_value(record.data(), record.size(), cell.get())) return "<none>";
        const ConvertedCell text(cell.get(), value_as_text(cell.get(), CONVERT_ALWAYS_NEW));
        return std::string(text->buffer, text->length);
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

// A verb run from the START window, then changed in the editor and run again in the same session, runs its
// new code: its loop of whole sums past the integer window counts by the new step. BEFORE keeps what the
// first run left in N.
TEST_F(K5ItemEditorTest, AVerbChangedInTheEditorRunsItsNewCode) {
    const std::string body = Line({"COPY", "1073741824", "STEP"}) + Line({"COPY", "N", "BEFORE"}) +
                             Line({"COPY", "0", "N"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "N", "STEP"}) +
                             Line({"COPY", "SUM", "N"}) + Line({"IF", "N", "\"<", "42949672960"}) + "DO\r\n" +
                             Line({"GO TO", "TOP"}) + "ELSE\r\nENDIF\r\n";
    ASSERT_FALSE(Import(VerbBlock("STEPS", body))) << result_;
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "WRITE NOUNS = YES\r\n");

    std::string script = "advance 4000\nmenu id=" + std::to_string(ID_GO_TO_START) + "\n";
    script += "type \"STEPS\"\nkey Enter\nidle\n";
    // The first line's step becomes one more.
    script += "type \"EDIT\"\nkey Enter\ntype \"STEPS\"\nkey Enter\n" + key("Ctrl+PgUp") + key("Tab") +
              key("Tab") + word("1073741825") + key("Tab") + key("F3");
    script += "idle\ntype \"STEPS\"\nkey Enter\nidle\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    // 40 rounds of 2^30, then 40 of 2^30 + 1.
    EXPECT_EQ(NounText("BEFORE"), "42949672960");
    EXPECT_EQ(NounText("N"), "42949673000");
}

// Change mode: each word typed over an offered one is stored as the same word typed on a fresh line, for
// texts, numbers, nouns and standards.
TEST_F(K5ItemEditorTest, AChangedLineStoresWhatTheSameLineTypedFreshStores) {
    const std::string twin = Line({"COPY", "\"xyz", "XA"}) + Line({"COPY", "42", "XA"}) +
                             Line({"COPY", "\"five", "XA"}) + Line({"COPY", "XC", "XA"}) +
                             Line({"SUBTRACT", "XA", "XB"});
    const std::string old = Line({"COPY", "\"abc", "XA"}) + Line({"COPY", "\"abc", "XA"}) +
                            Line({"COPY", "5", "XA"}) + Line({"COPY", "XB", "XA"}) +
                            Line({"ADD", "XA", "XB"});
    ASSERT_FALSE(Import(VerbBlock("TWIN", twin) + VerbBlock("CHANGED", old))) << result_;
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "WRITE NOUNS = YES\r\n");

    std::string script = "advance 4000\nmenu id=" + std::to_string(ID_GO_TO_START) + "\n";
    script += "type \"EDIT\"\nkey Enter\ntype \"CHANGED\"\nkey Enter\n" + key("Ctrl+PgUp");
    // Per line: Tab offers its words; the first word is kept or retyped, then the first argument, and the
    // second is kept.
    const std::pair<const char*, const char*> changes[] = {
        {nullptr, "\"xyz"}, {nullptr, "42"}, {nullptr, "\"five"}, {nullptr, "XC"}, {"SUBTRACT", nullptr}};
    for (const auto& [first, argument] : changes) {
        script += key("Tab");
        script += first ? word(first) : key("Tab");
        script += argument ? word(argument) : key("Tab");
        script += key("Tab");
    }
    script += key("F3") + "idle\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    const std::vector<std::string> lines = Lines("TWIN");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Lines("CHANGED"), lines);
}

// The file header dialog opened from the editor (Up or PgUp on the first line) shows the file's own mock
// flag, and OK keeps it.
TEST_F(K5ItemEditorTest, TheFileHeaderOpenedFromTheEditorShowsAndKeepsTheMockFlag) {
    const std::pair<int, const char*> flags[] = {{0, "0 - program generator"},
                                                 {1, "1 - one key, records locked with wait"},
                                                 {2, "2 - one key, records locked without wait"},
                                                 {16, "16 - one key per field"},
                                                 {32, "32 - ODBC table"}};
    std::string text;
    for (const auto& [flag, shown] : flags)
        text += "file=F" + std::to_string(flag) + "\r\nshortname=f" + std::to_string(flag) +
                "\r\npagesize=512\r\nmock flag=" + std::to_string(flag) + "\r\nnumber of indexes=1\r\n" +
                "significant length of index 1=8\r\nF" + std::to_string(flag) + "CODE\r\nF" +
                std::to_string(flag) + "NAME\r\n\r\n";
    ASSERT_FALSE(Import(text)) << result_;
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "WRITE NOUNS = YES\r\n");

    std::string script = "advance 4000\nmenu id=" + std::to_string(ID_GO_TO_START) + "\n";
    // Either key opens the dialog on the first line, where the editor opens: Up or PgUp at once, or Down,
    // then Up back to the first line and PgUp there.
    const std::vector<std::vector<const char*>> paths = {{"Up"}, {"PgUp"}, {"Down", "Up", "PgUp"}};
    size_t path = 0;
    for (const auto& [flag, shown] : flags)
        for (int round = 0; round < 2; ++round) {
            script += "idle\ntype \"EDIT\"\nkey Enter\ntype \"F" + std::to_string(flag) + "\"\nkey Enter\n";
            for (const char* name : paths[path++ % paths.size()])
                script += key(name);
            script += "expect-text id=" + std::to_string(IDC_HEADER_MOCK_FLAG) + " \"" + shown +
                      "\"\nkey Enter\nexpect-gone class=ComboBox id=" + std::to_string(IDC_HEADER_MOCK_FLAG) +
                      "\n" + key("F3");
        }
    script += "idle\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    for (const auto& [flag, shown] : flags) {
        SCOPED_TRACE(shown);
        ScopedVocabItem file(Read(Find("F" + std::to_string(flag))));
        ASSERT_TRUE(file);
        EXPECT_EQ(int(file->file.handle.fileMode), flag);
    }
}

} // namespace
