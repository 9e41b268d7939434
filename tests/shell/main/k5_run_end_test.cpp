// How a program that runs a verb at start ends, in run mode ("OSTRUN") and in console mode ("OSTRUN K4"),
// through the real k5 driven by a script: only a run that reached its own end is a normal end (exit code 30,
// status 0); the end-program statement ends with 0; a runtime error stopped in the Debug dialog ends with its
// number, and a number out of the numbers' range with 3; a run stopped at an item it could not find, or a
// name that is no program, with the vocab's error 21; a stop the user chose in the Debug dialog (after a
// break statement or Ctrl+Break) with 4. The log says each.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/values/scoped_cell.h"
#include "shell/app/startup.h"
#include "tests/shell/main/k5_run_fixture.h"

namespace {

constexpr const char* kLoop = "LOOPING";

struct RunEnd {
    const char* name;
    const char* item;   // the item "OSTRUN" names
    const char* script; // the steps that drive the run to its end
    int code;           // the program's exit code
    int status;         // the process's exit status
    bool consoleOnly;   // Ctrl+Break reaches the run through the terminal window
    long logMessage;    // a message the log holds before the closing text (0: none)
};

const RunEnd kRunEnds[] = {
    {"TheVerbsOwnEnd", "PLAIN", "expect-exit 30\n", EXIT_RUN_ENDED, 0, false, 0},
    {"AnEndRunStatement", "ENDING", "expect-exit 30\n", EXIT_RUN_ENDED, 0, false, 0},
    {"TheEndProgramStatement", "QUITTING", "expect-exit 0\n", EXIT_NORMAL, 0, false, 0},
    {"ARuntimeErrorStopped", "ADDING",
     "expect-window text=\"Debug\"\nclick id=1 in=\"Debug\"\nanswer OK\nexpect-exit 3\n", 3, 3, false, 0},
    // A number out of the numbers' range ends the program at once, with the closing box.
    {"ANumberOutOfRange", "OVERFLOWING", "answer OK\nexpect-exit 3\n", 3, 3, false, 0},
    // The Debug dialog's text for a word that cannot be found goes to the log first.
    {"AMissingItemStopped", "CALLING",
     "expect-window text=\"Debug\"\nclick id=1 in=\"Debug\"\nanswer OK\nexpect-exit 21\n", EXIT_VOCAB, 21,
     false, 55710},
    {"AMissingItemContinued", "CALLING",
     "expect-window text=\"Debug\"\nclick id=2 in=\"Debug\"\nexpect-exit 30\n", EXIT_RUN_ENDED, 0, false,
     55710},
    {"ABreakStopped", "BREAKING",
     "expect-window text=\"Debug\"\nclick id=1 in=\"Debug\"\nanswer OK\nexpect-exit 4\n",
     EXIT_TERMINATED_BY_OPERATOR, 4, false, 0},
    {"CtrlBreakStopped", kLoop,
     "key Ctrl+Break Ctrl+Break\nexpect-window text=\"Debug\"\nclick id=1 in=\"Debug\"\nanswer OK\n"
     "expect-exit 4\n",
     EXIT_TERMINATED_BY_OPERATOR, 4, true, 0},
    // The box that says so (51101 or 409), then the closing box.
    {"NoSuchItem", "ABSENT", "answer OK\nanswer OK\nexpect-exit 21\n", EXIT_VOCAB, 21, false, 0},
    {"AnItemThatIsNoProgram", "COUNTER", "answer OK\nanswer OK\nexpect-exit 21\n", EXIT_VOCAB, 21, false, 0},
};

// How the program is started: by the settings file's keys, or by a host with its four arguments.
enum class Start { Run, Console, HostedRun, HostedConsole };

struct RunEndCase {
    RunEnd end;
    Start start;
};

std::string case_name(const ::testing::TestParamInfo<RunEndCase>& info) {
    static const char* const kStarts[] = {"Run", "Console", "HostedRun", "HostedConsole"};
    return kStarts[static_cast<int>(info.param.start)] + std::string(info.param.end.name);
}

std::vector<RunEndCase> run_end_cases() {
    std::vector<RunEndCase> cases;
    for (const RunEnd& end : kRunEnds)
        for (Start start : {Start::Run, Start::Console, Start::HostedRun, Start::HostedConsole}) {
            const bool console = start == Start::Console || start == Start::HostedConsole;
            if (console || !end.consoleOnly) cases.push_back({end, start});
        }
    return cases;
}

// Starts k5 as a host does, in `work` (which then holds vastorn.des and the message file), with the item, a
// title, the working folder and the mode as its arguments, on the headless display driven by `script`. The
// pid, or -1.
pid_t start_hosted(const TempDir& work, const std::string& item, const char* mode,
                   const std::string& script) {
    work.write("vastorn.des", "MIREL = host1\r\n");
    // A host's start finds the message file in the folder it starts in.
    std::filesystem::copy_file(work / "bin/OLMSG.VDF", work / "OLMSG.VDF");
    work.write("script.txt", script);
    ScopedEnv scriptEnv("OSTREL_SCRIPT", work / "script.txt");
    ScopedEnv display("OSTREL_DISPLAY", "headless");
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    KeepCurrentDirectory keep;
    std::filesystem::current_path(work.path());
    const std::string exe = work / "bin/k5";
    const std::string folder = work.path();
    const char* argv[] = {exe.c_str(), item.c_str(), "Accounts", folder.c_str(), mode, nullptr};
    return start_with_errors_to(argv, work / "stderr.txt");
}

void PrintTo(const RunEndCase& c, std::ostream* out) {
    *out << c.end.name << " (start " << static_cast<int>(c.start) << ")";
}

class K5RunEnd : public K5RunModeTest, public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(K5RunEnd, EndsWithTheExitCodeOfHowTheRunEnded) {
    const RunEnd& c = GetParam().end;
    ASSERT_FALSE(Import(VerbBlock("PLAIN", Line({"COPY", "1", "COUNTER"})) +
                        VerbBlock("ENDING", Line({"COPY", "2", "COUNTER"}) + Line({"END RUN"}) +
                                                Line({"COPY", "3", "COUNTER"})) +
                        VerbBlock("QUITTING", Line({"END PROGRAM"})) +
                        VerbBlock("ADDING", Line({"COPY", "\"abc", "PRICE"}) + Line({"ADD", "PRICE", "1"})) +
                        VerbBlock("OVERFLOWING", Line({"EXPONENTIAL", "300", "PRICE"})) +
                        VerbBlock("BREAKING", Line({"BREAK"}) + Line({"COPY", "4", "COUNTER"})) +
                        VerbBlock(kLoop, Line({"LABEL", "TOP"}) + Line({"ADD", "COUNTER", "1"}) +
                                             Line({"COPY", "SUM", "COUNTER"}) + Line({"GO TO", "TOP"})) +
                        VerbBlock("LATE", Line({"COPY", "5", "COUNTER"})) +
                        VerbBlock("CALLING", Line({"LATE"}) + Line({"COPY", "6", "COUNTER"}))))
        << result_;
    // LATE goes, and CALLING's call of it names no item any more.
    ScopedCell late;
    value_set_text(late.get(), "LATE");
    ASSERT_EQ(DeleteItemByKey(vocab(), late.get()), 1);

    TempDir work;
    const Start start = GetParam().start;
    int status = -1;
    std::string errors;
    if (start == Start::Run || start == Start::Console) {
        const std::string key = start == Start::Console ? "OSTRUN K4" : "OSTRUN";
        give_vocab_to_k5(vocab_path_, work, key + " = " + c.item + "\r\n");
        status = run_k5(work, c.script, &errors);
    } else {
        // A host's start ignores the start keys of the settings file.
        give_vocab_to_k5(vocab_path_, work, "OSTRUN = PLAIN\r\n");
        const pid_t pid = start_hosted(work, c.item, start == Start::HostedConsole ? "2" : "1", c.script);
        status = pid < 0 ? -1 : process_wait(pid);
        errors = read_file(work / "stderr.txt");
    }
    EXPECT_EQ(status, c.status) << errors;

    const std::string log = read_file(work / "ostrel.log");
    const std::string closing = CMessageFile().ExitCodeText(c.code);
    const size_t closed = log.rfind(closing);
    EXPECT_NE(closed, std::string::npos) << closing << " in:\n" << log;
    if (c.code != EXIT_RUN_ENDED) {
        EXPECT_EQ(log.find(CMessageFile().ExitCodeText(EXIT_RUN_ENDED)), std::string::npos) << log;
    }
    if (c.logMessage) {
        const size_t said = log.find(CMessageFile().LoadText(c.logMessage));
        EXPECT_NE(said, std::string::npos) << log;
        EXPECT_LT(said, closed) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, K5RunEnd, ::testing::ValuesIn(run_end_cases()), case_name);

} // namespace
