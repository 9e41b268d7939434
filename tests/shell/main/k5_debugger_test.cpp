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

class K5DebuggerTest : public VocabTextTest {};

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
         "click id=1 in=\"Debug\"\n",
         // The noun the run changed is written back as the program ends.
         3, "abc", ""},
        {"Continue at a break goes on with the next statement", "BREAKING",
         "expect-window text=\"Debug\"\n"
         "expect-text id=407 in=\"Debug\" \"2\"\n"
         "click id=2 in=\"Debug\"\n",
         0, "", "after"},
        {"a noun corrected from the error is what the retried statement adds to", "ADDING",
         "click id=402 in=\"Debug\"\n"
         "expect-text id=408 in=\"Edit Noun Value\" \"PRICE\"\n"
         "click id=1 in=\"Edit Noun Value\"\n"
         "expect-text id=200 in=\"Edit Noun Value\" \"abc\"\n"
         "type \"41\"\n"
         "click id=414 in=\"Edit Noun Value\"\n"
         "expect-text id=200 in=\"Debug\" \"41\"\n"
         "click id=2 in=\"Debug\"\n",
         0, "41", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        prepare_program(work);
        std::filesystem::copy_file(vocab_path_, work / "OLVOCAB.VDF",
                                   std::filesystem::copy_options::overwrite_existing);
        work.write("ostrel.des", std::string("OSTRUN = ") + c.verb + "\r\nWRITE NOUNS = YES\r\n");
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

} // namespace
