// The real k5 ends when it is told to, whatever it is doing: a script's `quit`, the end of a script on the
// headless display (where nothing else can come) and a TERM signal each end it from the item editor waiting
// for a key, from the editor's save question, from a run waiting for a key (once or in a loop), from a dialog
// and from the idle development environment, from a box of a run and from a running form; what was saved
// before stays in the vocab, and the log notes the end, not a run stopped by the user.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "shell/app/ide_commands.h"
#include "shell/start/start_dlg.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/xvfb.h"

namespace {

// A state the program is brought into by a script, and the settings it starts with.
struct State {
    const char* name;
    const char* settings;
    std::string script;
};

std::string start_line(int n) {
    return "id=" + std::to_string(START_LINE_INPUTS[n - 1]);
}

std::vector<State> states() {
    const std::string ide = "advance 4000\n";
    const std::string start =
        ide + "menu id=" + std::to_string(ID_GO_TO_START) + "\nexpect-window " + start_line(1) + "\n";
    const std::string editor = start + "type \"EDIT\"\nkey Enter\ntype \"ASKING\"\nkey Enter\nwait-input\n";
    return {
        {"the idle development environment", "", ide + "expect-text id=59393 \"For Help, press F1\"\n"},
        {"the item editor waiting for a key", "", editor},
        {"the item editor's save question", "", editor + "key Esc\nexpect-window text=\"&Copy...\"\n"},
        {"a dialog", "", ide + "menu id=" + std::to_string(ID_RUN) + "\nexpect-window text=\"Run\"\n"},
        {"a run of the START window waiting for a key", "",
         start + "type \"ASKING\"\nkey Enter\nwait-input\n"},
        {"a run of OSTRUN waiting for a key", "OSTRUN = ASKING\r\n", "wait-input\n"},
        {"a run of OSTRUN K4 waiting for a key", "OSTRUN K4 = ASKING\r\n", "wait-input\n"},
        {"a message box of a run", "OSTRUN = BOXING\r\n", "expect-window class=#32770 text=\"Waiting\"\n"},
        {"a running form", "OSTRUN = ENTRY\r\n", "expect-window text=\"Entry\"\n"},
        {"a run of OSTRUN reading keys in a loop", "OSTRUN = LOOPING\r\n",
         "wait-input\ntype \"a\"\nwait-input\n"},
        {"a run of OSTRUN K4 reading keys in a loop", "OSTRUN K4 = LOOPING\r\n", "wait-input\n"},
        {"a run of the START window reading keys in a loop", "",
         start + "type \"LOOPING\"\nkey Enter\nwait-input\n"},
    };
}

// A verb that asks for a key, one that shows a box, a form, and a verb saved before the program started,
// which must still be there after.
const std::string kVocab =
    VerbBlock("ASKING", Line({"DISPLAY", "\"Press a key"}) + Line({"WAIT FOR KEY", "K"})) +
    VerbBlock("BOXING", Line({"MESSAGE BOX", "\"Waiting", "\"A box of a run", "0", "R"})) +
    VerbBlock("LOOPING", Line({"LABEL", "TOP"}) + Line({"WAIT FOR KEY", "K"}) + Line({"GO TO", "TOP"})) +
    VerbBlock("KEPT", Line({"COPY", "\"kept", "STATE"})) +
    "form=ENTRY\r\nnumber of objects=0\r\nWidth=200\r\nHeight=80\r\nText=Entry\r\n\r\n"
    "element=Edit field\r\nelement name=AMOUNT\r\nparent form=ENTRY\r\nHorizontal position=10\r\n"
    "Vertical position=10\r\nWidth=80\r\nHeight=12\r\nTab stop=1\r\n\r\n";

// Waits for the process to end, at most `seconds`; its exit status, or -1 when it did not end (it is then
// killed).
int wait_for_end(pid_t pid, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int raw = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t got = waitpid(pid, &raw, WNOHANG);
        if (got == pid) return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        // Waiting for another process: poll on nothing wakes as soon as a signal (the child's end) comes.
        poll(nullptr, 0, 20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

class K5EndingTest : public K5RunModeTest, public ::testing::WithParamInterface<size_t> {
protected:
    void Prepare(const TempDir& work) {
        ASSERT_NO_FATAL_FAILURE(
            PrepareRun(kVocab, work, std::string(Param().settings) + "WRITE NOUNS = YES\r\n"));
    }
    const State& Param() {
        static const std::vector<State> all = states();
        return all[GetParam()];
    }
    // The saved verb is still in the vocab, and the log says the program ended.
    void ExpectNothingLost(const TempDir& work) {
        ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
        EXPECT_NE(Find("KEPT"), 0u);
        const std::string log = read_file(work / "ostrel.log");
        const size_t started = log.find("Ostrel started.");
        ASSERT_NE(started, std::string::npos) << log;
        EXPECT_NE(log.find_first_not_of("\r\n", started + 15), std::string::npos) << log;
        // Nobody stopped a run: the program was told to end.
        EXPECT_EQ(log.find("Terminated by operator"), std::string::npos) << log;
    }
};

std::string state_name(const ::testing::TestParamInfo<size_t>& info) {
    return "state_" + std::to_string(info.param);
}

} // namespace

// `quit` ends the program's message loop from the state; the program then ends by its own exit path.
TEST_P(K5EndingTest, QuitEndsTheProgram) {
    SCOPED_TRACE(Param().name);
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(Prepare(work));
    work.write("script.txt", Param().script + "quit 0\n");
    const pid_t pid = start_k5(work, "headless", work / "script.txt");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_for_end(pid, 120), 0) << read_file(work / "stderr.txt");
    ExpectNothingLost(work);
}

// On the headless display nothing can come once the script is over: the program ends.
TEST_P(K5EndingTest, TheEndOfTheScriptOnTheHeadlessDisplayEndsTheProgram) {
    SCOPED_TRACE(Param().name);
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(Prepare(work));
    work.write("script.txt", Param().script);
    const pid_t pid = start_k5(work, "headless", work / "script.txt");
    ASSERT_GT(pid, 0);
    EXPECT_NE(wait_for_end(pid, 120), -1) << read_file(work / "stderr.txt");
    EXPECT_NE(read_file(work / "stderr.txt").find("waiting for input that can never come"), std::string::npos)
        << read_file(work / "stderr.txt");
    ExpectNothingLost(work);
}

// A TERM signal, while the program waits on the sdl display of an X server with the real clock, ends it by
// its exit path, not by the forced end after the grace period.
TEST_P(K5EndingTest, ATermSignalEndsTheWaitingProgram) {
    SCOPED_TRACE(Param().name);
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(Prepare(work));
    // The script's last step writes into a pipe that the test reads: the program is then in the state.
    const std::string reached = work / "reached";
    ASSERT_EQ(mkfifo(reached.c_str(), 0600), 0);
    const int fifo = open(reached.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifo, 0);
    work.write("script.txt", Param().script + "dump " + reached + "\n");
    XServer x;
    ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
    pid_t pid = -1;
    {
        ScopedEnv display("DISPLAY", x.Name());
        // The X libraries keep buffers until the process ends; leaks are not what this looks at.
        ScopedEnv asan("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        pid = start_k5(work, "sdl", work / "script.txt");
    }
    ASSERT_GT(pid, 0);
    pollfd p{fifo, POLLIN, 0};
    const bool inState = poll(&p, 1, 120000) > 0;
    close(fifo);
    EXPECT_TRUE(inState) << read_file(work / "stderr.txt");
    kill(pid, SIGTERM);
    EXPECT_NE(wait_for_end(pid, 120), -1);
    const std::string errors = read_file(work / "stderr.txt");
    EXPECT_NE(errors.find("SIGTERM received"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("did not end after the signal"), std::string::npos) << errors;
    ExpectNothingLost(work);
}

INSTANTIATE_TEST_SUITE_P(EveryState, K5EndingTest, ::testing::Range<size_t>(0, 12), state_name);
