// Every way a run ends, through the real k5 driven by a script, in run mode ("OSTRUN") and from the
// development environment (the Run dialog and the START window): the program's end goes through its one
// shutdown, whatever ended it. Each verb first takes a record lock of a user file and changes a noun ("WRITE
// NOUNS = YES"); then the end shows its final box with the closing text (for every exit code but 0 and 30),
// the log ends with the closing text after the start entry, the process ends with the code's status, the user
// file is closed (no other program finds it held, and its journal is gone) and the noun is written back. A
// run that the development environment lives on after (its own end, a word it cannot find, a stop of the
// user) leaves the file free at once.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/runtime_error.h"
#include "core/values/scoped_cell.h"
#include "platform/base/exit_seam.h"
#include "platform/base/file_replace.h"
#include "shell/app/ide_commands.h"
#include "shell/app/startup.h"
#include "shell/start/start_dlg.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/keyed_user_file.h"
#include "tests/support/script_meeting.h"

namespace {

constexpr const char* kVerb = "ENDING";

// How the run ends: the verb's statements after it took the lock, the steps that answer what the end asks,
// and the exit code.
struct Ending {
    const char* name;
    std::string statements;
    std::string answers;
    int code;
    // Started from the development environment only the run ends (the program lives on), as when the verb
    // ends by itself, or the Debug dialog stops it at a word it cannot find or at a break.
    bool onlyTheRunEndsInTheIde;
};

const char* const kStop = "expect-window text=\"Debug\"\nclick id=1 in=\"Debug\"\n";

// "5" and 94 zeros: 5 x 10^94, still a number of the range (its largest lies just below 10^95); ten times it,
// or the text with one more zero, is not.
std::string big_number() {
    return "5" + std::string(94, '0');
}

std::vector<Ending> endings() {
    return {
        {"TheVerbsOwnEnd", "", "", EXIT_RUN_ENDED, true},
        {"TheEndProgramStatement", Line({"END PROGRAM"}), "", EXIT_NORMAL, false},
        {"AnAddOfANonNumberStopped", Line({"COPY", "\"abc", "PRICE"}) + Line({"ADD", "PRICE", "1"}), kStop,
         RUNTIME_ERROR_NOT_A_NUMBER, false},
        {"AProductOutOfTheNumbersRange",
         Line({"CONVERT TEXT", "\"" + big_number(), "6", "BIG"}) + Line({"MULTIPLY", "BIG", "10"}), "",
         RUNTIME_ERROR_NOT_A_NUMBER, false},
        {"AnExponentialOutOfTheNumbersRange", Line({"EXPONENTIAL", "300", "BIG"}), "",
         RUNTIME_ERROR_NOT_A_NUMBER, false},
        {"ATextConvertedOutOfTheNumbersRange", Line({"CONVERT TEXT", "\"" + big_number() + "0", "6", "BIG"}),
         "", RUNTIME_ERROR_NOT_A_NUMBER, false},
        {"AFileErrorStopped", Line({"COPY", "999", "CODE"}) + Line({"GET", "CODE", "PEOPLE"}), kStop,
         RUNTIME_ERROR_FILE, false},
        {"BinaryDataStopped",
         Line({"READ WHOLE FILE", "\"ostrel.des", "CONTENTS"}) + Line({"SET EXTERNAL PATH", "CONTENTS"}),
         kStop, RUNTIME_ERROR_BINARY_DATA, false},
        {"AMissingItemStopped", Line({"LATE"}), kStop, EXIT_VOCAB, true},
        {"ABreakStopped", Line({"BREAK"}), kStop, EXIT_TERMINATED_BY_OPERATOR, true},
    };
}

enum class Start { RunMode, RunDialog, StartWindow };

struct ExitCase {
    Ending ending;
    Start start;
};

std::string case_name(const ::testing::TestParamInfo<ExitCase>& info) {
    static const char* const kStarts[] = {"RunMode", "RunDialog", "StartWindow"};
    return kStarts[static_cast<int>(info.param.start)] + std::string(info.param.ending.name);
}

void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << c.ending.name << " (start " << static_cast<int>(c.start) << ")";
}

std::vector<ExitCase> exit_cases() {
    std::vector<ExitCase> cases;
    for (const Ending& ending : endings())
        for (Start start : {Start::RunMode, Start::RunDialog, Start::StartWindow})
            cases.push_back({ending, start});
    return cases;
}

// A text as a script's quoted text writes it.
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

class K5ExitCodes : public K5RunModeTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    // The steps that start the verb: none in run mode, else the Run dialog or the START window.
    static std::string StartSteps(Start start) {
        const std::string name = quoted(kVerb);
        switch (start) {
        case Start::RunDialog:
            return "advance 4000\nmenu id=" + std::to_string(ID_RUN) +
                   "\nexpect-window text=\"Run\"\nclick class=Edit in=\"Run\"\ntype " + name +
                   "\nkey Enter\n";
        case Start::StartWindow:
            return "advance 4000\nmenu id=" + std::to_string(ID_GO_TO_START) +
                   "\nexpect-window id=" + std::to_string(START_LINE_INPUTS[0]) + "\ntype " + name +
                   "\nkey Enter\n";
        case Start::RunMode:
            break;
        }
        return "";
    }
    // The step that finds the development environment back after the run.
    static std::string BackSteps(Start start) {
        if (start == Start::StartWindow)
            return "expect-window id=" + std::to_string(START_LINE_INPUTS[1]) + "\n";
        return "expect-text id=59393 \"For Help, press F1\"\n";
    }

    TempDir work_;
};

TEST_P(K5ExitCodes, TheEndGoesThroughTheShutdown) {
    const Ending& e = GetParam().ending;
    const Start start = GetParam().start;
    const bool programEnds = start == Start::RunMode || !e.onlyTheRunEndsInTheIde;
    const int code = programEnds ? e.code : EXIT_NORMAL;

    // The verb changes a noun, inserts a record and keeps it locked, says so in a box, and then ends.
    const std::string verb =
        Line({"COPY", "7", "COUNTER"}) + Line({"COPY", "1001", "CODE"}) + Line({"COPY", "\"Ann", "NAME"}) +
        Line({"INSERT", "CODE", "PEOPLE"}) + Line({"GET FIRST AND LOCK", "PEOPLE"}) +
        Line({"MESSAGE BOX", "\"Holding", "\"The record is locked", "0", "ANSWER"}) + e.statements;
    ASSERT_FALSE(Import("file=PEOPLE\r\nshortname=PEOPLE\r\nbtrieve open mode=0\r\npagesize=1024\r\nmock "
                        "flag=1\r\nnumber of indexes=1\r\nsignificant length of index 1=20\r\nPEOPLE "
                        "INDEX\r\nCODE\r\nNAME\r\n\r\n" +
                        VerbBlock("LATE", Line({"COPY", "5", "COUNTER"})) + VerbBlock(kVerb, verb)))
        << result_;
    // LATE goes, and the verb's call of it names no item any more.
    ScopedCell late;
    value_set_text(late.get(), "LATE");
    ASSERT_EQ(DeleteItemByKey(vocab(), late.get()), 1);
    ASSERT_TRUE(create_keyed_record_file(work_.path() + "/", "PEOPLE"));
    const std::string records = work_ / "PEOPLE.VDF";
    const std::string journal = records + ".journal";
    for (const char* pipe : {"held", "held-seen", "after", "after-seen"})
        ASSERT_TRUE(make_meeting(work_ / pipe)) << pipe;

    // At a meeting the program waits until the test has looked.
    auto meeting = [&](const char* name) {
        return "dump " + work_ / name + "\ndump " + work_ / name + "-seen\n";
    };
    std::string script = StartSteps(start) + "expect-window class=#32770 text=\"Holding\"\n" +
                         meeting("held") + "answer OK\n" + e.answers;
    const std::string closing = CMessageFile().ExitCodeText(code);
    // The development environment then ends as the user's Exit does, with code 0 and without a box.
    if (!programEnds) script += BackSteps(start) + meeting("after") + "quit 0\nexpect-exit 0\n";
    if (code != EXIT_NORMAL && code != EXIT_RUN_ENDED)
        script += "expect-window text=" + quoted(closing) + "\nanswer OK\n";
    if (programEnds) script += "expect-exit " + std::to_string(code) + "\n";
    work_.write("script.txt", script);
    give_vocab_to_k5(vocab_path_, work_,
                     (start == Start::RunMode ? "OSTRUN = " + std::string(kVerb) + "\r\n" : std::string()) +
                         "WRITE NOUNS = YES\r\n");

    const pid_t pid = start_k5(work_, "headless", work_ / "script.txt");
    ASSERT_GT(pid, 0);
    // Looks at the files while the program waits at the meeting; false (the program is ended) when it never
    // came there.
    auto look_at_meeting = [&](const std::string& name, const std::function<void()>& look) {
        if (meet(work_ / name)) {
            look();
            if (meet(work_ / (name + "-seen"))) return true;
        }
        kill(pid, SIGKILL);
        process_wait(pid);
        return false;
    };
    // While the verb holds its record, the file is open: the looks below see a file left open.
    ASSERT_TRUE(look_at_meeting("held", [&] {
        EXPECT_TRUE(file_open_by_another(records));
        EXPECT_TRUE(std::filesystem::exists(journal));
    })) << read_file(work_ / "stderr.txt");
    // The run is over and the development environment waits: the file is closed.
    if (!programEnds) {
        ASSERT_TRUE(look_at_meeting("after", [&] {
            EXPECT_FALSE(file_open_by_another(records));
            EXPECT_FALSE(std::filesystem::exists(journal));
        })) << read_file(work_ / "stderr.txt");
    }
    const int status = process_wait(pid);
    const std::string errors = read_file(work_ / "stderr.txt");
    EXPECT_EQ(status, exit_status_of(code)) << errors;

    // The log's last entry is the closing text, after the start entry.
    const std::string log = read_file(work_ / "ostrel.log");
    const std::string last = "\r\n" + closing + "\r\n";
    ASSERT_GE(log.size(), last.size()) << log;
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
    EXPECT_LT(log.rfind("Ostrel started."), log.size() - last.size()) << log;
    // The user file was closed (the last to close it takes its journal away) and the noun written back.
    EXPECT_FALSE(std::filesystem::exists(journal));
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work_));
    EXPECT_EQ(Noun("COUNTER"), "7");
}

INSTANTIATE_TEST_SUITE_P(EveryEnd, K5ExitCodes, ::testing::ValuesIn(exit_cases()), case_name);

} // namespace
