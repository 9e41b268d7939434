// The real k5 (EDIT, on the headless display) with something that is not one of the files it keeps beside
// the vocab, the message file or the standards file in that file's place: a FIFO that nobody writes (which
// made the start wait for ever), a folder, a device, a socket, a link that leads elsewhere, a file of
// somebody else's. It ends at once with the file's exit code, after a box that names the path and what is
// there, and leaves the file and the thing as they were. A journal of an earlier build that another vocab
// left beside the vocab is set aside and said once, and the vocab opens as it is.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/records/vdf_journal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/things_in_place.h"

namespace {

// Starts k5 with "EDIT" in `work` on the headless display, driven by `script`; waits for its end within a
// wide bound (it is killed when the bound runs out). Its exit status, or -1 when it did not end.
int run_k5_edit(const TempDir& work, const std::string& script) {
    work.write("script.txt", script);
    ScopedEnv script_env("OSTREL_SCRIPT", work / "script.txt");
    ScopedEnv display_env("OSTREL_DISPLAY", "headless");
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    KeepCurrentDirectory keep;
    std::filesystem::current_path(work.path());
    const std::string exe = work / "bin/k5";
    const char* argv[] = {exe.c_str(), "EDIT", nullptr};
    const pid_t pid = start_with_errors_to(argv, work / "stderr.txt");
    if (pid < 0) return -1;
    // Where the system gives no descriptor to watch a process by, the wait has no bound of its own.
    const int watch = int(syscall(SYS_pidfd_open, pid, 0));
    struct pollfd p = {watch, POLLIN, 0};
    const bool ended = watch < 0 || poll(&p, 1, 60000) == 1;
    if (watch >= 0) close(watch);
    if (!ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Place {
    const char* name;
    const char* file;   // the file whose side file it is, in the working folder
    const char* suffix; // the side file's
    const char* what;   // how the box names the side file
    int exitCode;       // the file's exit code
    const char* other;  // the words for a regular file there ("": a regular file is what belongs there)
};

const Place kPlaces[] = {
    {"TheVocabsJournal", "OLVOCAB.VDF", ".journal", "its journal", 21, "a file that is not a journal"},
    {"TheVocabsScratchFile", "OLVOCAB.VDF", ".k5new", "a scratch file of its replacement", 21, ""},
    {"TheVocabsKeptOldFile", "OLVOCAB.VDF", ".k5old", "a scratch file of its replacement", 21, ""},
    {"TheVocabsMergeJournal", "OLVOCAB.VDF", ".merge", "its merge journal", 21,
     "a file that is not a merge journal"},
    {"TheMessageFilesJournal", "bin/OLMSG.VDF", ".journal", "its journal", 20,
     "a file that is not a journal"},
    {"TheStandardsFilesJournal", "bin/OLSTD.VDF", ".journal", "its journal", 22,
     "a file that is not a journal"},
};

struct Case {
    Place place;
    Thing thing;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Place& place : kPlaces) {
        // Every kind in the vocab's journal; a FIFO (the one that waited) in every other place.
        const bool everyKind = place.exitCode == 21 && place.suffix == std::string(".journal");
        for (const Thing& thing : kNotRegularThings)
            if (everyKind || thing.kind == ThingKind::PIPE) all.push_back({place, thing});
        if (*place.other) all.push_back({place, {kOtherFile.name, kOtherFile.kind, place.other}});
    }
    return all;
}

class K5SideFilesTest : public ::testing::TestWithParam<size_t> {};

TEST_P(K5SideFilesTest, TheStartEndsAtOnceWithABoxThatNamesWhatLiesThere) {
    const Case c = cases()[GetParam()];
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    const std::string file = work / c.place.file;
    const std::string place = file + c.place.suffix;
    ASSERT_TRUE(put_thing(c.thing.kind, place, work / "elsewhere"));
    const std::string bytes = read_file(file), look = look_of_thing(place);
    // The box that names the path, then the box of the exit code.
    const std::string script = "expect-window class=#32770\ndump " + work / "box.txt" +
                               "\nanswer OK\nexpect-window class=#32770\nanswer OK\nexpect-exit " +
                               std::to_string(c.place.exitCode) + "\n";
    EXPECT_EQ(run_k5_edit(work, script), c.place.exitCode) << read_file(work / "stderr.txt");
    const std::string box = read_file(work / "box.txt");
    EXPECT_NE(box.find(" cannot be used while " + place + ", where " + c.place.what + " belongs, is " +
                       c.thing.words + ": move it away, then try again."),
              std::string::npos)
        << box;
    EXPECT_EQ(read_file(file), bytes);
    EXPECT_EQ(look_of_thing(place), look);
}

std::string case_name(const ::testing::TestParamInfo<size_t>& info) {
    const Case c = cases()[info.param];
    std::string name = std::string(c.place.name) + "_";
    for (const char* at = c.thing.name; *at; ++at)
        if (std::isalnum(static_cast<unsigned char>(*at))) name += *at;
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, K5SideFilesTest, ::testing::Range<size_t>(0, cases().size()), case_name);

// The journal of an insert into another vocab, in the layout of earlier builds, as its writer left it when
// it was killed before it wrote into that vocab.
std::string another_vocabs_journal(const TempDir& work) {
    work.mkdir("other");
    const std::string other = work / "other/OLVOCAB.VDF";
    std::filesystem::copy_file(work / "OLVOCAB.VDF", other);
    {
        vdftest::Handle h;
        EXPECT_EQ(h.open(other), VDF_OK);
        std::vector<BYTE> item(64, 0);
        const std::string name = "ANOTHER";
        std::copy(name.begin(), name.end(), item.begin() + 5);
        item[1] = 12;
        int left = 2;
        vdf_state().beforeUnitWrite = [&] {
            if (--left == 0) exit_unwind(99);
        };
        EXPECT_EQ(run_guarded([&] { return h.insert(item); }), 99);
        vdf_state().beforeUnitWrite = nullptr;
    }
    const std::string journal = read_file(vdf_journal_path(other));
    return "VDFJRNL1" + journal.substr(8, 8) + journal.substr(40);
}

TEST(K5SideFiles, AJournalOfAnotherVocabIsSetAsideSaidOnceAndTheVocabOpensAsItIs) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    const std::string journal = another_vocabs_journal(work);
    work.write("OLVOCAB.VDF.journal", journal);
    const std::string vocab = read_file(work / "OLVOCAB.VDF");
    const std::string aside = work / "OLVOCAB.VDF.journal.not-replayed";
    const std::string script =
        "expect-window class=#32770\ndump " + work / "box.txt" +
        "\nanswer OK\nadvance 4000\nexpect-text id=59393 \"For Help, press F1\"\nquit\n";
    EXPECT_EQ(run_k5_edit(work, script), 0) << read_file(work / "stderr.txt");
    const std::string box = read_file(work / "box.txt");
    EXPECT_NE(box.find("The journal " + work / "OLVOCAB.VDF.journal" + " was written by an earlier build"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("it is kept as " + aside + "."), std::string::npos) << box;
    EXPECT_EQ(read_file(aside), journal);
    EXPECT_EQ(read_file(work / "OLVOCAB.VDF"), vocab);
    // Once: the next start has nothing to say, and the vocab checks sound.
    EXPECT_EQ(run_k5_edit(work, "advance 4000\nexpect-text id=59393 \"For Help, press F1\"\nquit\n"), 0)
        << read_file(work / "stderr.txt");
    const vdftooltest::ToolRun check = vdftooltest::run_vdftool({"check", work / "OLVOCAB.VDF"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find(", 0 problems, 0 left over"), std::string::npos) << check.out;
}

} // namespace
