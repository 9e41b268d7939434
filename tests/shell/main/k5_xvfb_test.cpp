// The real k5 on the sdl display of an X server of the test's own, driven by key events of the X server as
// a keyboard sends them, without a script.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "shell/app/startup.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/xvfb.h"

namespace {

// Starts k5 in `work` on the sdl display of `display`, without a script.
pid_t start_k5_on(const std::string& display, const TempDir& work) {
    ScopedEnv x("DISPLAY", display);
    // The X and system-bus libraries keep buffers until the process ends; leaks are not what this looks at.
    ScopedEnv asan("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
    return start_k5(work, "sdl", "");
}

// Runs xdotool on `display`.
bool xdotool_on(const std::string& display, const std::vector<std::string>& commands) {
    ScopedEnv x("DISPLAY", display);
    return xdotool(commands);
}

} // namespace

// A verb that loops for ever in the terminal window is stopped by Ctrl+Break pressed twice on the keyboard:
// the Debug dialog comes, Enter takes its Stop, and the console program ends as terminated by its user, after
// the closing box of that code, which Enter closes too.
TEST_F(K5RunModeTest, CtrlBreakOnTheKeyboardStopsALoopingVerbOnTheSdlDisplay) {
    const std::string text = VerbBlock(
        "LOOPING", Line({"COPY", "0", "COUNTER"}) + Line({"LABEL", "TOP"}) + Line({"ADD", "COUNTER", "1"}) +
                       Line({"COPY", "SUM", "COUNTER"}) + Line({"GO TO", "TOP"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN K4 = LOOPING\r\nWRITE NOUNS = YES\r\n"));
    XServer x;
    ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
    const pid_t k5 = start_k5_on(x.Name(), work);
    ASSERT_GT(k5, 0);
    // Without a window manager the keyboard goes to the window under the pointer: the program's, once shown.
    // (The pointer starts at the screen's centre; a move there would wait for ever.)
    ASSERT_TRUE(xdotool_on(x.Name(), {"search", "--sync", "--onlyvisible", "--name", ".*"}));
    ASSERT_TRUE(xdotool_on(x.Name(), {"mousemove", "--sync", "300", "200"}));
    // Ctrl+Break twice while the verb runs brings the Debug dialog, which the log notes. Presses that come
    // before the run has begun are no break, so they are repeated until it notes one. The bound only ends a
    // run that never breaks; it is wide, as the sanitizers' k5 starts slowly on a loaded machine.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    bool interrupted = false;
    while (!interrupted && std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(
            xdotool_on(x.Name(), {"key", "--delay", "100", "ctrl+Pause", "ctrl+Pause", "sleep", "0.3"}));
        interrupted =
            read_file(work / "ostrel.log").find("The run was interrupted by the user.") != std::string::npos;
    }
    ASSERT_TRUE(interrupted) << read_file(work / "stderr.txt");
    // Enter chooses the dialog's default, Stop; the console program then ends once Enter closes the closing
    // box, which comes a moment later.
    ASSERT_TRUE(xdotool_on(x.Name(), {"key", "Return"}));
    int status = -1;
    while (status == -1 && std::chrono::steady_clock::now() < end) {
        int raw = 0;
        if (waitpid(k5, &raw, WNOHANG) == k5)
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
        else
            xdotool_on(x.Name(), {"key", "Return", "sleep", "0.3"});
    }
    if (status == -1) {
        kill(k5, SIGKILL);
        waitpid(k5, nullptr, 0);
    }
    // The user's stop is no normal end of the process.
    EXPECT_EQ(status, EXIT_TERMINATED_BY_OPERATOR)
        << read_file(work / "stderr.txt") << read_file(work / "ostrel.log");
    const std::string log = read_file(work / "ostrel.log");
    EXPECT_NE(log.find(CMessageFile().ExitCodeText(EXIT_TERMINATED_BY_OPERATOR),
                       log.find("The run was interrupted by the user.")),
              std::string::npos)
        << log;
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_NE(Noun("COUNTER"), "0");
}

// "OSTRUN" runs a verb that asks for a text: the terminal window comes with the run's first output, and the
// keys pressed on the X server's keyboard are what the verb gets, which it writes into a file.
TEST_F(K5RunModeTest, AVerbOfOstrunGetsTheKeysTypedOnTheSdlDisplay) {
    const std::string text =
        VerbBlock("ASKING", Line({"DISPLAY", "\"Your name:"}) + Line({"CREATE OUTPUT FILE", "\"ASKED.TXT"}) +
                                Line({"CLOSE OUTPUT FILE"}) + Line({"INPUT TEXT", "NAME"}) +
                                Line({"CREATE OUTPUT FILE", "\"GOT.TXT"}) +
                                Line({"WRITE OUTPUT FILE", "NAME"}) + Line({"CLOSE OUTPUT FILE"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "OSTRUN = ASKING\r\n"));
    XServer x;
    ASSERT_FALSE(x.Name().empty()) << "Xvfb did not start";
    const pid_t k5 = start_k5_on(x.Name(), work);
    ASSERT_GT(k5, 0);
    ASSERT_TRUE(xdotool_on(x.Name(), {"search", "--sync", "--onlyvisible", "--name", ".*"}));
    ASSERT_TRUE(xdotool_on(x.Name(), {"mousemove", "--sync", "300", "200"}));
    // The verb notes in a file that it is about to ask; the bound only ends a run that never asks.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!std::filesystem::exists(work / "ASKED.TXT") && std::chrono::steady_clock::now() < end)
        xdotool_on(x.Name(), {"sleep", "0.1"});
    ASSERT_TRUE(std::filesystem::exists(work / "ASKED.TXT")) << read_file(work / "stderr.txt");
    ASSERT_TRUE(xdotool_on(x.Name(), {"type", "--delay", "50", "Ann"}));
    ASSERT_TRUE(xdotool_on(x.Name(), {"key", "Return"}));
    int status = -1;
    while (status == -1 && std::chrono::steady_clock::now() < end) {
        int raw = 0;
        if (waitpid(k5, &raw, WNOHANG) == k5)
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
        else
            xdotool_on(x.Name(), {"sleep", "0.1"});
    }
    if (status == -1) {
        kill(k5, SIGKILL);
        waitpid(k5, nullptr, 0);
    }
    EXPECT_EQ(status, 0) << read_file(work / "stderr.txt");
    EXPECT_EQ(read_file(work / "GOT.TXT"), "Ann");
}
