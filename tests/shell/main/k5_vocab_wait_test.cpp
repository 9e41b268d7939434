// Two real k5 on one working folder: the first writes its nouns back ("WRITE NOUNS = YES") and so holds the
// vocab for as long as it runs. The second says so in a box that stays up while it waits: the box goes as
// soon as the first lets the vocab go, and after a Cancel or a minute without it the error names the other
// program's hold, not damage.
//
// The test and the programs meet at named pipes, so each side goes on only when the other has come that far.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/main/k5_process.h"
#include "tests/support/script_meeting.h"

namespace {

class K5VocabWaitTest : public ::testing::Test {
protected:
    TempDir work;

    void SetUp() override {
        prepare_program(work);
        work.write("ostrel.des", "WRITE NOUNS = YES\r\n");
        for (const char* pipe : {"holding", "release", "waiting", "released", "error"})
            ASSERT_TRUE(make_meeting(work / pipe)) << pipe;
    }

    // Starts a k5 driven by `script` (kept as `name`.txt), its standard error in `name`.err.
    pid_t Start(const std::string& name, const std::string& script) {
        work.write(name + ".txt", script);
        return start_k5(work, "headless", work / (name + ".txt"), name + ".err");
    }

    // The first k5: it says when it holds the vocab, and ends when the test lets it.
    pid_t StartHolder() {
        return Start("holder", "dump " + work / "holding" + "\ndump " + work / "release" + "\nquit\n");
    }

    std::string Errors(const std::string& name) { return read_file(work / (name + ".err")); }
};

const char* const kWaitBox = "expect-window class=#32770 text=\"Vocab\"\n";
const char* const kHeld =
    "is held by another program, which keeps it for as long as it runs (WRITE NOUNS = YES)";

TEST_F(K5VocabWaitTest, TheWaitGoesOnTheMomentTheOtherProgramLetsTheVocabGo) {
    const pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(meet(work / "holding")) << Errors("holder");
    // The box is up while the second waits; once the first has ended, the next look finds the vocab free.
    const pid_t waiter =
        Start("waiter", std::string(kWaitBox) + "dump " + work / "waiting" + "\ndump " + work / "released" +
                            "\nadvance 250\n"
                            "expect-gone class=#32770 text=\"Vocab\"\n"
                            "advance 4000\n"
                            "quit\n");
    ASSERT_GT(waiter, 0);
    std::string tree;
    ASSERT_TRUE(meet(work / "waiting", &tree)) << Errors("waiter");
    EXPECT_NE(tree.find(kHeld), std::string::npos) << tree;
    EXPECT_NE(tree.find("Waiting up to a minute for it; Cancel stops."), std::string::npos) << tree;
    ASSERT_TRUE(meet(work / "release"));
    EXPECT_EQ(process_wait(holder), 0) << Errors("holder");
    ASSERT_TRUE(meet(work / "released"));
    EXPECT_EQ(process_wait(waiter), 0) << Errors("waiter");
}

TEST_F(K5VocabWaitTest, ACancelOrAMinuteWithoutTheVocabNamesTheOtherProgramsHold) {
    struct Case {
        const char* name;
        const char* ends; // the steps that end the wait
        const char* why;
    };
    const Case cases[] = {
        {"cancelled", "click text=\"Cancel\" in=\"Vocab\"\n", "it cannot be opened now."},
        {"a minute", "advance 60000\n", "it was not let go within a minute."},
    };
    const pid_t holder = StartHolder();
    ASSERT_GT(holder, 0);
    ASSERT_TRUE(meet(work / "holding")) << Errors("holder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error box, then the box of the vocab's exit code.
        const pid_t waiter = Start("waiter", std::string(kWaitBox) + c.ends +
                                                 "expect-window class=#32770 text=\"Vocab\"\n"
                                                 "dump " +
                                                 work / "error" +
                                                 "\nanswer OK\n"
                                                 "expect-window class=#32770\n"
                                                 "answer OK\n"
                                                 "expect-exit 21\n");
        ASSERT_GT(waiter, 0);
        std::string tree;
        ASSERT_TRUE(meet(work / "error", &tree)) << Errors("waiter");
        EXPECT_NE(tree.find(std::string(kHeld) + ": " + c.why), std::string::npos) << tree;
        EXPECT_EQ(tree.find("Waiting up to a minute"), std::string::npos) << tree;
        EXPECT_EQ(tree.find("damaged"), std::string::npos) << tree;
        EXPECT_EQ(process_wait(waiter), 21) << Errors("waiter");
    }
    ASSERT_TRUE(meet(work / "release"));
    EXPECT_EQ(process_wait(holder), 0) << Errors("holder");
}

} // namespace
