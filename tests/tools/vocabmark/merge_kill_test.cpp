// A merge killed at any instant: a child process runs the merge and is killed (SIGKILL) before its Nth
// write of units to either vocab, N chosen from a seed over all the merge's writes; the next open of the
// current vocab then finds it as it was before the merge or as a whole merge leaves it, item for item (the
// exports of every item compared), and with no record marked. Each duplicate handling mode is killed many
// times over: renaming (copies beside the current items), manual handling (one clash overwritten, one
// form kept) and substitution (a verb, a noun and a form with event verbs overwritten).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "core/records/vdf_engine.h"
#include "core/records/vdf_journal.h"
#include "core/vocab/merge_journal.h"
#include "tests/tools/vocabmark/marking_fixture.h"
#include "tools/vocabmark/marked_items.h"
#include "tools/vocabmark/vocab_merge.h"

namespace {

constexpr int kKillsPerMode = 70;

// Overwrites every clash of alike items and keeps the form: the manual mode's answers.
class OverwriteVerbsKeepForms : public MergeDuplicatesPrompt {
public:
    int Ask(const std::string& text, bool same, std::string* workingName) override {
        if (!same) return DUPLICATE_RENAME_AUTOMATICALLY;
        (void)workingName;
        return text.find("form") != std::string::npos ? DUPLICATE_SKIP : DUPLICATE_OVERWRITE;
    }
};

const std::string kShop = "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                          "element=Pushbutton\r\nelement name=SELL\r\nparent form=SHOP\r\n\r\n"
                          "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=SELL\r\n" +
                          Line({"MAIN"}) + "\r\n";
const std::string kSource =
    VerbBlock("MAIN", Line({"HELPER"}) + Line({"COPY", "1", "COUNT"}) + Line({"INSERT", "CODE", "PEOPLE"})) +
    VerbBlock("HELPER", Line({"COPY", "\"source", "STATE"})) +
    "file=PEOPLE\r\nshortname=people\r\npagesize=512\r\nCODE\r\nNAME\r\n\r\n" + kShop;
const std::string kCurrent = VerbBlock("LOCAL", Line({"COPY", "9", "STATE"})) +
                             VerbBlock("HELPER", Line({"COPY", "\"mine", "MINE"})) +
                             "form=SHOP\r\nnumber of objects=0\r\n\r\n"
                             "element=Pushbutton\r\nelement name=BUY\r\nparent form=SHOP\r\n\r\n"
                             "eventverb=Button clicked\r\nparent form=SHOP\r\nparent element=BUY\r\n" +
                             Line({"LOCAL"}) + "\r\n" + "eventverb=Initialization\r\nparent form=SHOP\r\n" +
                             Line({"COPY", "1", "N"}) + "\r\n";

class MergeKillTest : public MarkingTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MarkingTest::SetUp();
        source_ = OpenSecond();
        ImportInto(source_, kSource);
        ASSERT_FALSE(Import(kCurrent)) << result_;
        ASSERT_TRUE(ResetItemMarks(source_, 0));
        ASSERT_TRUE(ResetItemMarks(vocab(), 0));
        WalkItemReferences(source_, Position(source_, "SHOP"));
        CloseBoth();
        sourceBytes_ = read_file(path("source.vdf"));
        currentBytes_ = read_file(vocab_path_);
        before_ = CurrentState();
    }

    void OpenBoth() {
        CVocab current;
        ASSERT_TRUE(current.Open(vocab_path_, 0));
        set_vocab_handle(current.m_handle);
        set_vocab_open_flag(false);
        CVocab source;
        ASSERT_TRUE(source.Open(path("source.vdf"), 1));
        set_vocab_open_flag(true);
        source_ = second_ = source.m_handle;
    }
    void CloseBoth() {
        CloseSecond();
        CloseVocab(vocab_handle());
    }
    // Both files as they were before the merge, without the journal a killed writer leaves beside each.
    void Restore() {
        for (const std::string& file : {path("source.vdf"), vocab_path_})
            std::remove(vdf_journal_path(file).c_str());
        std::remove(merge_journal_path(vocab_path_).c_str());
        std::ofstream(path("source.vdf"), std::ios::binary) << sourceBytes_;
        std::ofstream(vocab_path_, std::ios::binary) << currentBytes_;
    }

    // The current vocab as the next open finds it: the export of every item in name order, the number of
    // event verbs, and whether any record keeps a mark.
    std::string CurrentState() {
        CVocab current;
        EXPECT_TRUE(current.Open(vocab_path_, 0));
        set_vocab_handle(current.m_handle);
        int eventVerbs = 0;
        std::string state;
        for (const std::string& name : Names(vocab(), &eventVerbs))
            state += ExportOf(vocab(), {name});
        state += "event verbs " + std::to_string(eventVerbs);
        bool marked = false;
        ListVocabItems(vocab(), [&](const ListedItem& item) {
            marked = marked || item_is_marked(item.kindWord);
            return true;
        });
        if (marked) state += ", some marked";
        CloseVocab(vocab_handle());
        return state;
    }

    // Runs the merge in a child process, killed before its `killAt`th write of units (0: never). The number
    // of writes the merge made when it was not killed, or -1 when it was.
    int MergeInChild(int killAt) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ends[0]);
            int writes = 0;
            const int code = run_guarded([&] {
                OpenBoth();
                vdf_state().beforeUnitWrite = [&] {
                    if (++writes == killAt) raise(SIGKILL);
                };
                CVocabMerge merge(source_, vocab());
                merge.m_mode = GetParam();
                merge.m_vocabPath = vocab_path_;
                OverwriteVerbsKeepForms prompt;
                return merge.Run(prompt) ? 0 : 1;
            });
            if (write(ends[1], &writes, sizeof writes) != sizeof writes) _exit(3);
            _exit(code);
        }
        close(ends[1]);
        int writes = -1;
        const bool told = read(ends[0], &writes, sizeof writes) == sizeof writes;
        close(ends[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        EXPECT_TRUE(told && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the merge did not end well";
        return writes;
    }

    // Runs the merge in a child process that stops once the journal is in place (before the references are
    // rewritten) until `whileStopped` has run here. Whether the child's merge then ended well.
    bool MergeInChildStoppedWhile(const std::function<void()>& whileStopped) {
        int up[2], down[2];
        EXPECT_EQ(pipe(up), 0);
        EXPECT_EQ(pipe(down), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(up[0]);
            close(down[1]);
            const int code = run_guarded([&] {
                OpenBoth();
                CVocabMerge merge(source_, vocab());
                merge.m_mode = GetParam();
                merge.m_vocabPath = vocab_path_;
                merge.m_referencesPass = [&] {
                    char byte = 's';
                    if (write(up[1], &byte, 1) != 1 || read(down[0], &byte, 1) != 1) _exit(4);
                };
                OverwriteVerbsKeepForms prompt;
                return merge.Run(prompt) ? 0 : 1;
            });
            _exit(code);
        }
        close(up[1]);
        close(down[0]);
        char byte = 0;
        const bool stopped = read(up[0], &byte, 1) == 1;
        EXPECT_TRUE(stopped) << "the merge did not reach its journal";
        if (stopped) whileStopped();
        byte = 'g';
        EXPECT_EQ(write(down[1], &byte, 1), 1);
        close(up[0]);
        close(down[1]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    FileHandle* source_ = nullptr;
    std::string sourceBytes_, currentBytes_, before_;
};

TEST_P(MergeKillTest, AKilledMergeLeavesTheVocabAsBeforeOrAsAfterAWholeMerge) {
    const int writes = MergeInChild(0);
    ASSERT_GT(writes, 0);
    const std::string after = CurrentState();
    ASSERT_NE(after, before_);
    EXPECT_EQ(after.find("some marked"), std::string::npos);

    std::mt19937 random(20261224u + unsigned(GetParam()));
    int asAfter = 0;
    for (int kill = 0; kill < kKillsPerMode; ++kill) {
        const int killAt = 1 + int(random() % unsigned(writes));
        SCOPED_TRACE("killed before write " + std::to_string(killAt) + " of " + std::to_string(writes));
        Restore();
        ASSERT_EQ(MergeInChild(killAt), -1);
        const std::string state = CurrentState();
        EXPECT_TRUE(state == before_ || state == after) << state;
        asAfter += state == after;
        // The next open finished the merge and removed its journal.
        EXPECT_FALSE(std::ifstream(merge_journal_path(vocab_path_)).good());
        if (HasFailure()) break;
    }
    // Every write of units comes after the journal is in place, so each kill is finished by the next open.
    EXPECT_EQ(asAfter, kKillsPerMode);
}

TEST_P(MergeKillTest, AnotherProgramOpeningTheVocabLeavesAMergeStillGoingOnToTheProgramThatRunsIt) {
    ASSERT_GT(MergeInChild(0), 0);
    const std::string after = CurrentState();
    Restore();
    bool journalKept = false;
    bool secondMerged = true;
    // Another program opens the vocab while the merge is under way, and starts a merge of its own.
    const bool ended = MergeInChildStoppedWhile([&] {
        CurrentState();
        boxes_.boxes.clear();
        journalKept = std::ifstream(merge_journal_path(vocab_path_)).good();
        CVocab current;
        ASSERT_TRUE(current.Open(vocab_path_, 0));
        set_vocab_handle(current.m_handle);
        set_vocab_open_flag(false);
        // Its source is a vocab of its own: the running merge keeps its source to itself.
        ASSERT_EQ(vocab_create_empty(path("other.vdf")), 1);
        CVocab source;
        ASSERT_TRUE(source.Open(path("other.vdf"), 0));
        set_vocab_open_flag(true);
        source_ = second_ = source.m_handle;
        CVocabMerge merge(source_, vocab());
        merge.m_mode = GetParam();
        merge.m_vocabPath = vocab_path_;
        OverwriteVerbsKeepForms prompt;
        secondMerged = merge.Run(prompt);
        CloseBoth();
    });
    EXPECT_TRUE(journalKept);
    EXPECT_FALSE(secondMerged);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The merge journal " + merge_journal_path(vocab_path_) +
                                                " could not be written. Nothing has been merged."});
    EXPECT_TRUE(ended) << "the merge did not end well";
    EXPECT_EQ(CurrentState(), after);
    EXPECT_FALSE(std::ifstream(merge_journal_path(vocab_path_)).good());
}

INSTANTIATE_TEST_SUITE_P(Modes, MergeKillTest,
                         ::testing::Values(MERGE_AUTOMATIC_RENAMING, MERGE_MANUAL_HANDLING,
                                           MERGE_AUTOMATIC_SUBSTITUTION));

} // namespace
