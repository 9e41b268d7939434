// Two programs on one vocab: the real k5 runs a verb (MAINLOOP) that it has loaded, waits, and then calls
// LATE, which it has not loaded yet; meanwhile this test, as the other program, changes the vocab with the
// tools' own code through its own open of the file. The running program never runs an item other than the one
// its loaded verb names: it runs LATE as it is when it calls it, or it stops with an error that names LATE.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "core/values/scoped_cell.h"
#include "core/vocab/item_references.h"
#include "runtime/interp/item_identity.h"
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

} // namespace
