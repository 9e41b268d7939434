// The debugger in the real k5, driven by the script runner: a verb named in "OSTRUN" meets a runtime error or
// a break, and the Debug dialog decides. Stop ends the program with the error's number; Continue goes on with
// the next statement; a noun corrected through "Edit noun value" is what the retried statement computes with.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

namespace {

class K5DebuggerTest : public VocabTextTest {
protected:
    // A working folder with the program, the vocab the test imported and a settings file that runs `verb`.
    void PrepareRun(const TempDir& work, const std::string& verb, const std::string& moreSettings) {
        prepare_program(work);
        std::filesystem::copy_file(vocab_path_, work / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        work.write("ostrel.des", "OSTRUN = " + verb + "\r\n" + moreSettings);
    }
};

TEST_F(K5DebuggerTest, TheDebugDialogStopsContinuesAndCorrectsARun) {
    // PRICE holds a text, so adding to it is runtime error 3 about that noun.
    const std::string notANumber =
        Line({"COPY", "\"abc", "PRICE"}) + Line({"ADD", "PRICE", "1"}) + Line({"COPY", "SUM", "ANSWER"});
    ASSERT_FALSE(Import(VerbBlock("ADDING", notANumber) +
                        VerbBlock("BREAKING", Line({"COPY", "\"before", "ANSWER"}) + Line({"BREAK"}) +
                                                  Line({"COPY", "\"after", "ANSWER"}))))
        << result_;
    const std::string storedPrice = Noun("PRICE"), storedAnswer = Noun("ANSWER");
    CloseVocab(vocab());
    set_vocab_handle(nullptr);

    struct Case {
        const char* name;
        const char* verb;
        std::string script;
        int status;
        std::string price, answer; // the nouns' stored values afterwards ("": as imported)
    };
    const Case cases[] = {
        {"Stop at a runtime error ends the program with its number", "ADDING",
         "expect-text id=405 in=\"Debug\" \"PRICE\"\n"
         "expect-text id=200 in=\"Debug\" \"abc\"\n"
         "click id=1 in=\"Debug\"\n"
         // The closing box of the error's exit code.
         "answer OK\n"
         "expect-exit 3\n",
         // The noun the run changed is written back as the program ends.
         3, "abc", ""},
        {"Continue at a break goes on with the next statement", "BREAKING",
         "expect-window text=\"Debug\"\n"
         "expect-text id=407 in=\"Debug\" \"2\"\n"
         "click id=2 in=\"Debug\"\n"
         "expect-exit 30\n",
         0, "", "after"},
        {"a noun corrected from the error is what the retried statement adds to", "ADDING",
         "click id=402 in=\"Debug\"\n"
         "expect-text id=408 in=\"Edit Noun Value\" \"PRICE\"\n"
         "click id=1 in=\"Edit Noun Value\"\n"
         "expect-text id=200 in=\"Edit Noun Value\" \"abc\"\n"
         "type \"41\"\n"
         "click id=414 in=\"Edit Noun Value\"\n"
         "expect-text id=200 in=\"Debug\" \"41\"\n"
         "click id=2 in=\"Debug\"\n"
         "expect-exit 30\n",
         0, "41", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        PrepareRun(work, c.verb, "WRITE NOUNS = YES\r\n");
        std::string errors;
        EXPECT_EQ(run_k5(work, c.script, &errors), c.status) << errors;

        CVocab reopened;
        ASSERT_TRUE(reopened.Open(work / "OLVOCAB.VDF", 0));
        set_vocab_handle(reopened.m_handle);
        EXPECT_EQ(Noun("PRICE"), c.price.empty() ? storedPrice : c.price);
        EXPECT_EQ(Noun("ANSWER"), c.answer.empty() ? storedAnswer : c.answer);
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
    }
}

// A run that ends while the Debug dialog is still up has not done what its script says, unless the script
// found the dialog: a script that never looks at it fails, naming the dialog.
TEST_F(K5DebuggerTest, ARunEndingWithTheDebugDialogUpFailsUnlessTheScriptExpectedIt) {
    ASSERT_FALSE(Import(VerbBlock("ADDING", Line({"COPY", "\"abc", "PRICE"}) + Line({"ADD", "PRICE", "1"})) +
                        VerbBlock("BREAKING", Line({"BREAK"}) + Line({"COPY", "\"after", "ANSWER"}))))
        << result_;
    CloseVocab(vocab());
    set_vocab_handle(nullptr);
    const char* const leftUp = "the program ended with the runtime error's dialog \"Debug\" still up";
    struct Case {
        const char* verb;
        const char* script;
        int status;
        const char* error; // "" when the run passes
    };
    const Case cases[] = {
        {"ADDING", "# nothing\n", 1, leftUp},
        {"BREAKING", "idle\n", 1, leftUp},
        // The dialog that no step answers ends as its Stop does once no input can come: the user's stop (4).
        {"BREAKING", "expect-window text=\"Debug\"\n", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb) + ": " + c.script);
        TempDir work;
        PrepareRun(work, c.verb, "");
        std::string errors;
        EXPECT_EQ(run_k5(work, c.script, &errors), c.status) << errors;
        if (*c.error)
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        else
            EXPECT_EQ(errors.find("still up"), std::string::npos) << errors;
    }
}

} // namespace
