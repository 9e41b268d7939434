// Two programs on one vocab: the real k5 runs a verb (MAINLOOP) that it has loaded, waits, and then calls
// LATE, which it has not loaded yet; meanwhile this test, as the other program, changes the vocab with the
// tools' own code through its own open of the file. The running program never runs an item other than the one
// its loaded verb names: it runs LATE as it is when it calls it, or it stops with an error that names LATE.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/base/memory.h"
#include "core/values/scoped_cell.h"
#include "core/vocab/item_references.h"
#include "runtime/interp/item_identity.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/trace/item_trace.h"
#include "tools/vocabmark/marked_items.h"
#include "tools/vocabmark/vocab_merge.h"

namespace {

// A verb that makes the file `name` in the working folder when it runs.
std::string making(const std::string& verb, const std::string& name) {
    return VerbBlock(verb, Line({"CREATE OUTPUT FILE", "\"" + name}) + Line({"CLOSE OUTPUT FILE"}));
}

// MAINLOOP says that it runs (loaded.flag), waits for go.flag and then calls LATE.
const std::string kMainLoop =
    making("LATE", "late.ran") +
    VerbBlock("MAINLOOP", Line({"CREATE OUTPUT FILE", "\"loaded.flag"}) + Line({"CLOSE OUTPUT FILE"}) +
                              Line({"LABEL", "WAIT"}) + Line({"SLEEP", "5"}) +
                              Line({"DOS FILE EXISTS", "\"go.flag"}) +
                              Line({"IF", "ERROR CODE", "\">", "0"}) + "DO\r\n" + Line({"GO TO", "WAIT"}) +
                              "ELSE\r\n" + Line({"COPY", "1", "STATE"}) + "ENDIF\r\n" + Line({"LATE"}));

// Forty new verbs, each making new.ran: the first inserts take the records that were freed.
std::string new_verbs() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "NEW%03d", i);
        text += making(name, "new.ran");
    }
    return text;
}

// How the running program must end once the other program has done its part.
enum class Outcome {
    RunsLate,       // it runs LATE as the vocab now holds it (the file that LATE makes, a normal end)
    StopsNamingLate // it stops with the error that names LATE (vocab error 21), running nothing else
};

class K5SharedVocab;

struct Change {
    const char* name;
    // What the other program does; `late` is LATE's record position. It says which outcome it expects.
    std::function<Outcome(K5SharedVocab&, DWORD late)> apply;
};

// Each change prints as its name in a failure.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class K5SharedVocab : public K5RunModeTest, public ::testing::WithParamInterface<Change> {
public:
    // The other program's steps, through its own open of the vocab.
    void ImportHere(const std::string& text) { ASSERT_FALSE(Import(text)) << result_; }
    FileHandle* Vocab() { return vocab(); }
    DWORD FindHere(const std::string& name) { return Find(name); }
    std::string PathHere(const std::string& name) { return path(name); }
    // The file LATE makes when the running program runs it as the vocab holds it then.
    std::string lateFile = "late.ran";
};

// Waits until `path` exists or the program `pid` has ended; a wide bound only ends a program that hangs.
bool await_file(const std::string& path, pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path)) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        sched_yield();
    }
    return false;
}

TEST_P(K5SharedVocab, ARunningProgramRunsOnlyTheItemsItsLoadedVerbsName) {
    ASSERT_FALSE(Import(kMainLoop)) << result_;
    const DWORD late = Find("LATE");
    ASSERT_NE(late, 0u);
    TempDir work;
    give_vocab_to_k5(vocab_path_, work, "OSTRUN = MAINLOOP\r\n");

    const pid_t running = start_k5(work, "headless", "");
    ASSERT_GT(running, 0);
    if (!await_file(work / "loaded.flag", running)) {
        // A program that never came so far is not left running.
        kill(running, SIGKILL);
        waitpid(running, nullptr, 0);
        FAIL() << read_file(work / "stderr.txt");
    }
    // The other program opens the vocab that the running one has open.
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    const Outcome expected = GetParam().apply(*this, late);
    CloseVocab(vocab());
    set_vocab_handle(nullptr);
    work.write("go.flag", "");
    const int status = process_wait(running);

    const std::string log = read_file(work / "ostrel.log");
    EXPECT_FALSE(std::filesystem::exists(work / "new.ran")) << "ran a verb its loaded code does not name";
    if (expected == Outcome::RunsLate) {
        EXPECT_EQ(status, 0) << log << read_file(work / "stderr.txt");
        EXPECT_TRUE(std::filesystem::exists(work / lateFile)) << log;
    } else {
        EXPECT_EQ(status, 21) << log << read_file(work / "stderr.txt");
        EXPECT_FALSE(std::filesystem::exists(work / "late.ran"));
        ItemIdentity lateItem;
        lateItem.kindWord = ITEM_USER_VERB;
        std::memcpy(lateItem.name, "LATE", 4);
        EXPECT_NE(log.find(removed_item_text(lateItem, late)), std::string::npos) << log;
    }
}

const Change kChanges[] = {
    {"ForgetThenNewVerbsTakeItsRecord",
     [](K5SharedVocab& t, DWORD) {
         CItemTrace(t.Vocab()).Forget("LATE");
         t.ImportHere(new_verbs());
         return Outcome::StopsNamingLate;
     }},
    {"RemoveNamesKeepsItsPosition",
     [](K5SharedVocab& t, DWORD late) {
         SetItemMarks(t.Vocab(), late, ITEM_MARK_BIT);
         EXPECT_EQ(RemoveMarkedNames(t.Vocab(), false), 1u);
         return Outcome::RunsLate;
     }},
    {"ImportOverItsNameAfterAForget",
     [](K5SharedVocab& t, DWORD late) {
         CItemTrace(t.Vocab()).Forget("LATE");
         t.ImportHere(making("LATE", "again.ran") + new_verbs());
         t.lateFile = "again.ran";
         // The new LATE is what the running program calls when it took the old one's record; otherwise the
         // record the program names is gone, and it stops.
         return t.FindHere("LATE") == late ? Outcome::RunsLate : Outcome::StopsNamingLate;
     }},
    {"MergeOverwritingItInPlace",
     [](K5SharedVocab& t, DWORD) {
         // A source vocab whose LATE replaces the current one: mode 2 overwrites an item of the same kind and
         // object count in place.
         const std::string sourcePath = t.PathHere("source.vdf");
         EXPECT_EQ(vocab_create_empty(sourcePath), 1);
         FileHandle* current = t.Vocab();
         set_vocab_open_flag(false);
         CVocab source;
         EXPECT_TRUE(source.Open(sourcePath, 0));
         set_vocab_handle(source.m_handle);
         t.ImportHere(making("LATE", "merged.ran"));
         t.lateFile = "merged.ran";
         SetItemMarks(source.m_handle, t.FindHere("LATE"), ITEM_MARK_BIT);
         set_vocab_handle(current);
         struct Overwrite : MergeDuplicatesPrompt {
             int Ask(const std::string&, bool, std::string*) override { return DUPLICATE_OVERWRITE; }
         } prompt;
         {
             CVocabMerge merge(source.m_handle, current);
             merge.m_mode = MERGE_AUTOMATIC_SUBSTITUTION;
             EXPECT_TRUE(merge.Run(prompt));
         }
         CloseVocab(source.m_handle);
         set_vocab_open_flag(true);
         return Outcome::RunsLate;
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, K5SharedVocab, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

// A menu form lives on through its menu bar, and each entry looks the form up again by its name. While the
// real k5 runs MAINMENU, an entry's verb shows a box, and this test, as the other program, renames the form
// then. The next entry chosen finds no menu form to come back to: a program run by "OSTRUN" ends with the
// vocab's error, whether that entry ends the program or would have built the bar again; a run from the
// development environment gives it back its menus.
TEST_F(K5RunModeTest, AMenuFormThatAnotherProgramRenamedEndsItsProgramWithTheVocabsError) {
    const std::string fixture =
        read_file(test_source_dir() + "/tests/tools/vocabtext/fixtures/menu_form.txt");
    const size_t verbAt = fixture.find("eventverb=");
    ASSERT_NE(verbAt, std::string::npos);
    ASSERT_FALSE(Import(fixture.substr(0, verbAt) +
                        "eventverb=Menu item chosen\r\nparent form=MAINMENU\r\nparent element=OPEN\r\n" +
                        Line({"MESSAGE BOX", "\"Waiting", "\"Another program renames the menu", "0", "R"}) +
                        "\r\n"))
        << result_;
    const std::string development = "For Help, press F1";
    const struct {
        const char* name;
        const char* settings;
        std::string start; // the steps that start the menu form
        std::string steps; // from the entry chosen after the rename to the end
        int status;
        bool vocabError; // the log closes with the vocab's error
    } rows[] = {
        // Open's run looks the form up and says that there is no such item; then the closing box.
        {"OSTRUN, an entry that runs its verb", "OSTRUN = MAINMENU\r\n", "",
         "menu \"&File|&Open\"\nanswer OK\nanswer OK\nexpect-exit 21\n", 21, true},
        {"OSTRUN, the ending entry", "OSTRUN = MAINMENU\r\n", "", "menu id=1004\nanswer OK\nexpect-exit 21\n",
         21, true},
        // The development environment comes back with its menus.
        {"the Run dialog, an entry that runs its verb", "Last Run Type = Form\r\n",
         "advance 4000\nmenu id=" + std::to_string(ID_RUN) +
             "\nexpect-window text=\"Run\"\nclick class=Edit in=\"Run\"\ntype \"MAINMENU\"\nkey Enter\n",
         "menu \"&File|&Open\"\nanswer OK\nexpect-text id=59393 \"" + development +
             "\"\nmenu id=" + std::to_string(ID_RUN) + "\nexpect-window text=\"Run\"\nquit 0\n",
         0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir work;
        give_vocab_to_k5(vocab_path_, work, row.settings);
        // The script's dumps go into pipes this test reads: the first says the box is up, the second waits
        // until this test has renamed the form.
        const std::string reached = work / "reached", go = work / "go";
        ASSERT_EQ(mkfifo(reached.c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
        const int reachedFd = open(reached.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reachedFd, 0);
        work.write("script.txt", "timeout 600000\n" + row.start +
                                     "expect-window text=\"Main menu\"\nmenu \"&File|&Open\"\n"
                                     "expect-window class=#32770 text=\"Waiting\"\ndump " +
                                     reached + "\ndump " + go + "\nanswer OK\n" + row.steps);
        const pid_t running = start_k5(work, "headless", work / "script.txt");
        ASSERT_GT(running, 0);
        pollfd p{reachedFd, POLLIN, 0};
        const bool inBox = poll(&p, 1, 120000) > 0;
        close(reachedFd);
        if (!inBox) {
            kill(running, SIGKILL);
            waitpid(running, nullptr, 0);
            FAIL() << read_file(work / "stderr.txt");
        }
        ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
        const DWORD form = Find("MAINMENU");
        ASSERT_NE(form, 0u);
        DWORD length = 0;
        BYTE* record = ReadPackedItem(vocab(), form, &length);
        ASSERT_NE(record, nullptr);
        VocabItem* item = UnpackVocabItem(record, length);
        ASSERT_NE(item, nullptr);
        std::memset(item->name, 0, ITEM_NAME_SIZE);
        std::memcpy(item->name, "RENAMED", 7);
        record = PackVocabItem(item, &length);
        EXPECT_EQ(UpdateItemRecord(vocab(), form, record, length), 1);
        mem_free(record);
        CloseVocab(vocab());
        set_vocab_handle(nullptr);
        // The program goes on once its dump finds this end of the pipe open.
        const int goFd = open(go.c_str(), O_RDONLY);
        ASSERT_GE(goFd, 0);
        char sink[4096];
        while (read(goFd, sink, sizeof sink) > 0) {
        }
        close(goFd);
        EXPECT_EQ(process_wait(running), row.status) << read_file(work / "stderr.txt");
        EXPECT_EQ(read_file(work / "ostrel.log").find(CMessageFile().ExitCodeText(21)) != std::string::npos,
                  row.vocabError);
    }
}

} // namespace
