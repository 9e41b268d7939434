/*
 * Exercises the setup's file operations on real files in temporary folders: copying, expanding
 * SZDD data, checking and marking targets, recognising a floppy source, and placing several staged
 * files as one group. The tests build their sources, call the operation, then judge it by its
 * result, the bytes in the target and often a folder listing, where a leftover scratch file would
 * show. FileHeldElsewhere keeps a target open during a call, and run_killed_before_step cuts an
 * install short at a chosen step. A group is staged file by file before it is placed, and after a
 * refusal the same group can be placed again.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/base/file_replace.h"
#include "platform/devices/lz_expand.h"
#include "platform/devices/szdd_pack.h"
#include "setup/setup_files.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The names in a folder, sorted, to see that no temporary file was left behind.
std::string listing(const std::string& dir) {
    // The set puts the names in order, because directory_iterator promises none. Subfolders are
    // named but not entered. Every name is followed by a space, so one file gives "OLMSG.VDF " and
    // an empty folder gives an empty string.
    std::set<std::string> sorted;
    for (const auto& entry : fs::directory_iterator(dir))
        sorted.insert(entry.path().filename().string());
    std::string names;
    for (const std::string& name : sorted)
        names += name + " ";
    return names;
}

} // namespace

// Sends each content through a plain copy and through packing and expansion, and expects the same
// bytes from both. The copy goes over an existing target, the expansion to a name that does not
// exist yet.
TEST(SetupFiles, CopiesAndExpansionsComeOutWhole) {
    std::string big;
    // The numbers jump about (0, 919, 838, ...) and repeat only after 1000 lines, so neighbouring
    // lines differ. A line has 8 to 10 bytes, which makes some 20000 lines; the product stays far
    // below the limit of an int.
    for (int i = 0; big.size() < 200000; ++i)
        big += "line " + std::to_string(i * 7919 % 1000) + "\r\n";
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {{"empty file", ""}, {"one chunk", "OLVOCAB"}, {"across chunks", big}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("SRC.VDF", c.data);
        dir.write("SRC.VD_", szdd_pack(c.data, 'F'));
        // These 12 bytes are longer than the first two contents (0 and 7 bytes), so a copy that
        // wrote over the old file without shortening it would leave a visible tail.
        dir.write("copied.vdf", "old contents");
        EXPECT_EQ(CopyFileContents((dir / "SRC.VDF").c_str(), (dir / "copied.vdf").c_str()), 1);
        EXPECT_EQ(read_file(dir / "copied.vdf"), c.data);
        // The result is the expanded size: 0 for the empty file, 7 for "OLVOCAB". Zero therefore
        // means success here, and failure has to be tested as a negative number, unlike
        // CopyFileContents, which gives 1 or 0.
        EXPECT_EQ(LzExpandFile((dir / "SRC.VD_").c_str(), (dir / "expanded.vdf").c_str()),
                  static_cast<LONG>(c.data.size()));
        EXPECT_EQ(read_file(dir / "expanded.vdf"), c.data);
        struct stat st;
        ASSERT_EQ(stat((dir / "expanded.vdf").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// A failed copy or expansion leaves the old target as it was and no partial file beside it.
TEST(SetupFiles, FailuresLeaveTheOldFile) {
    // The text is 24 bytes long and repeats itself, so the packed form holds back references as
    // well as plain letters. Cutting the last three bytes leaves the header's size of 24 intact
    // while the data falls short of it.
    const std::string packed = szdd_pack("hello hello hello, world", 'F');
    struct Case {
        const char* what;
        std::string source; // written as SRC.VD_ unless empty
        bool expand;
    } cases[] = {
        {"damaged stream", packed.substr(0, packed.size() - 3), true},
        {"stream of another method", std::string("SZDD\x88\xF0\x27\x33") + "BF\x03\0\0\0abc", true},
        {"missing source, expanded", "", true},
        {"missing source, copied", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.mkdir("dest");
        dir.write("dest/OLMSG.VDF", "the old message file");
        if (!c.source.empty()) dir.write("SRC.VD_", c.source);
        const std::string target = dir / "dest/OLMSG.VDF";
        if (c.expand)
            EXPECT_LT(LzExpandFile((dir / "SRC.VD_").c_str(), target.c_str()), 0);
        else
            EXPECT_EQ(CopyFileContents((dir / "SRC.VD_").c_str(), target.c_str()), 0);
        // The contents show that the target was not touched, and the listing shows that nothing
        // was left next to it; either check alone would miss the other kind of damage.
        EXPECT_EQ(read_file(target), "the old message file");
        EXPECT_EQ(listing(dir / "dest"), "OLMSG.VDF ");
    }
}

// A vocab that a running program has open is not replaced by a copy or an expansion; once it is closed it is.
TEST(SetupFiles, AReinstallLeavesAVocabAnotherProgramHasOpen) {
    TempDir dir;
    dir.mkdir("dest");
    dir.write("dest/OLVOCAB.VDF", "the vocab in use");
    dir.write("SRC.VDF", "the new vocab");
    dir.write("SRC.VD_", szdd_pack("the new vocab", 'F'));
    const std::string target = dir / "dest/OLVOCAB.VDF";
    {
        // The callback opens the vocab for reading and writing through file_open_shared and leaves
        // the descriptor open. The hold lasts until this object goes out of scope, so the inner
        // block marks the time the vocab is in use.
        FileHeldElsewhere program([&] {
            return file_open_shared(
                       target, [&] { return ::open(target.c_str(), O_RDWR | O_CLOEXEC); },
                       [](int fd) { ::close(fd); }) >= 0;
        });
        // Without this check, a failed open would show up below as copies that wrongly succeed.
        ASSERT_TRUE(program.Holding());
        EXPECT_EQ(CopyFileContents((dir / "SRC.VDF").c_str(), target.c_str()), 0);
        EXPECT_LT(LzExpandFile((dir / "SRC.VD_").c_str(), target.c_str()), 0);
        EXPECT_EQ(read_file(target), "the vocab in use");
        EXPECT_EQ(listing(dir / "dest"), "OLVOCAB.VDF ");
    }
    EXPECT_EQ(CopyFileContents((dir / "SRC.VDF").c_str(), target.c_str()), 1);
    EXPECT_EQ(read_file(target), "the new vocab");
}

// A target that cannot be written fails without touching what is there.
TEST(SetupFiles, UnwritableTargetsFail) {
    struct Case {
        const char* what;
        const char* target;
    } cases[] = {{"a folder stands at the target", "dest/HELP"},
                 {"the target's folder is a file", "dest/FILE/A.VDF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.mkdir("dest");
        dir.mkdir("dest/HELP");
        dir.write("dest/FILE", "a file");
        dir.write("SRC.VDF", "data");
        EXPECT_EQ(CopyFileContents((dir / "SRC.VDF").c_str(), (dir / c.target).c_str()), 0);
        EXPECT_LT(LzExpandFile((dir / "SRC.VDF").c_str(), (dir / c.target).c_str()), 0);
        // The listing also proves that the folder still stands, since directory_iterator throws on
        // a missing one.
        EXPECT_EQ(listing(dir / "dest/HELP"), "");
        EXPECT_EQ(read_file(dir / "dest/FILE"), "a file");
    }
}

// A target need not exist to be allowed, but its folder must. A link as the last part of the path
// is refused and reported wherever it leads; a linked folder is reported only when it leads inside
// the destination. Other refusals leave the reported link empty. The path through .. begins with
// the destination's own text, so comparing prefixes would let it pass.
TEST(SetupFiles, TargetsStayInsideTheDestination) {
    TempDir dir;
    dir.mkdir("dest");
    dir.mkdir("dest/HELP");
    dir.mkdir("elsewhere");
    dir.mkdir("dest/inner");
    fs::create_directory_symlink(dir / "elsewhere", dir / "dest/TUTORIAL");
    fs::create_directory_symlink(dir / "dest/inner", dir / "dest/LINKED");
    fs::create_symlink(dir / "elsewhere/x", dir / "dest/k5");
    fs::create_symlink(dir / "dest/OLMSG.VDF", dir / "dest/inner/SAME.VDF");
    const std::string dest = dir / "dest/";
    struct Case {
        const char* what;
        std::string target;
        bool allowed;
        std::string link; // the link that refuses it
    } cases[] = {
        {"a file of the destination", dest + "OLMSG.VDF", true, ""},
        {"a file of its HELP folder", dest + "HELP/OSTVAR.CHM", true, ""},
        {"a folder linked elsewhere", dest + "TUTORIAL/OLVOCAB.VDF", false, ""},
        {"a folder linked inside the destination", dest + "LINKED/OLVOCAB.VDF", false, dest + "LINKED"},
        {"a target that is a link", dest + "k5", false, dest + "k5"},
        {"a target linked to a file inside", dest + "inner/SAME.VDF", false, dest + "inner/SAME.VDF"},
        {"a folder that does not exist", dest + "MISSING/A.VDF", false, ""},
        {"a folder outside", dir / "elsewhere/A.VDF", false, ""},
        {"a way out through ..", dest + "HELP/../../elsewhere/A.VDF", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string link;
        EXPECT_EQ(setup_target_inside(dest, c.target, &link), c.allowed);
        EXPECT_EQ(link, c.link);
    }
}

// Covers both ways a link can lead out: the target itself is a link (BIN/k5), or a plain file is
// reached through a linked folder (OUT/secret). An ordinary chmod would follow either one and
// change the file elsewhere.
TEST(SetupFiles, TheProgramIsMadeExecutableNeverThroughALink) {
    TempDir dir;
    dir.mkdir("dest");
    dir.mkdir("elsewhere");
    dir.write("dest/k5", "the program");
    dir.write("elsewhere/secret", "not the setup's");
    fs::permissions(dir / "dest/k5", fs::perms(0644));
    fs::permissions(dir / "elsewhere/secret", fs::perms(0600));
    dir.mkdir("dest/BIN");
    fs::create_symlink(dir / "elsewhere/secret", dir / "dest/BIN/k5");
    fs::create_directory_symlink(dir / "elsewhere", dir / "dest/OUT");
    const std::string dest = dir / "dest/";
    EXPECT_TRUE(setup_make_executable(dest, dest + "k5"));
    EXPECT_EQ(fs::status(dir / "dest/k5").permissions(), fs::perms(0755));
    for (const std::string& target : {dest + "BIN/k5", dest + "OUT/secret"}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(setup_make_executable(dest, target));
        EXPECT_EQ(fs::status(dir / "elsewhere/secret").permissions(), fs::perms(0600));
    }
}

// A floppy is the letter A or B in either case, then a colon, then a slash of either kind or the
// end of the text. So "A:" counts, while "A:SETUP" and the relative folder "bdisks/" do not.
TEST(SetupFiles, OnlyADriveIsAFloppy) {
    const struct {
        const char* source;
        bool floppy;
    } cases[] = {
        {"A:", true},       {"a:\\", true},      {"B:\\SETUP\\", true}, {"b:/disks/", true},
        {"bdisks/", false}, {"adisks\\", false}, {"A", false},          {"C:\\", false},
        {"AB:\\", false},   {"A:SETUP", false},  {"", false},           {"/media/a/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(setup_source_is_floppy(c.source), c.floppy);
    }
}

// The files of one step put in place as one: the setup killed before any step of staging or placing them
// leaves the step's old files or its new ones, as the next look (a setup's start cleaning the folders, the
// opener of one of them) finds them; a file another program has open leaves the group, the others go in.
class SetupFileGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("media/OLMSG.VD_", szdd_pack("new messages", 'F'));
        dir_.write("media/OLVOCAB.VDF", "new vocab");
        dir_.write("media/OSTVAR.CHM", "new help");
        PutOld();
    }
    // Removing the whole folder also clears scratch files and the new help file of an earlier run.
    // HELP starts empty, so the help file has no old version to fall back to.
    void PutOld() const {
        fs::remove_all(dir_ / "dest");
        dir_.write("dest/OLMSG.VDF", "old messages");
        dir_.write("dest/OLVOCAB.VDF", "old vocab");
        dir_.mkdir("dest/HELP");
    }
    // Stages the step's three files, two of them over old ones and one new in a folder below: the result of
    // placing them.
    int Install(std::string* refused) const {
        // Staging stops at the first file that fails and gives -1, which stays apart from the
        // results of Place: 0 or an error number such as EBUSY. The last argument of Stage is true
        // for a packed source.
        SetupFileGroup group;
        const bool staged = group.Stage(dir_ / "media/OLMSG.VD_", dir_ / "dest/OLMSG.VDF", true) &&
                            group.Stage(dir_ / "media/OLVOCAB.VDF", dir_ / "dest/OLVOCAB.VDF", false) &&
                            group.Stage(dir_ / "media/OSTVAR.CHM", dir_ / "dest/HELP/OSTVAR.CHM", false);
        return staged ? group.Place(refused) : -1;
    }
    // Puts contents and folder listings into one string, with "-" for a missing file. A scratch
    // file left in either folder changes the listing, so the string then matches neither expected
    // state.
    std::string State() const {
        std::string state;
        for (const char* name : {"OLMSG.VDF", "OLVOCAB.VDF", "HELP/OSTVAR.CHM"})
            state += fs::exists(dir_ / ("dest/" + std::string(name)))
                         ? read_file(dir_ / ("dest/" + std::string(name))) + "|"
                         : "-|";
        return state + listing(dir_ / "dest") + listing(dir_ / "dest/HELP");
    }
    TempDir dir_{memory_temp_parent()};
};

TEST_F(SetupFileGroupTest, ASetupKilledAtAnyStepLeavesTheOldFilesOrTheNewOnes) {
    const std::string before = "old messages|old vocab|-|HELP OLMSG.VDF OLVOCAB.VDF ";
    const std::string after = "new messages|new vocab|new help|HELP OLMSG.VDF OLVOCAB.VDF OSTVAR.CHM ";
    auto install = [&](int killAt) {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            file_change_hook() = step;
            std::string refused;
            return Install(&refused) == 0;
        });
    };
    // With 0 nothing is killed: the install runs to its end and the result is the number of steps,
    // which bounds the loop below.
    const int steps = install(0);
    ASSERT_GT(steps, 0);
    ASSERT_EQ(State(), after);
    int afters = 0;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt) + " of " + std::to_string(steps));
        PutOld();
        ASSERT_EQ(install(killAt), -1);
        // Odd steps are followed by a sweep of the folders, even ones first by a look at the help
        // file alone, as its opener would do. Both orders must end in the same two states.
        if (killAt % 2) {
            file_remove_stale_scratches_in(dir_ / "dest");
            file_remove_stale_scratches_in(dir_ / "dest/HELP");
        } else {
            file_remove_stale_scratch(dir_ / "dest/HELP/OSTVAR.CHM");
            file_remove_stale_scratches_in(dir_ / "dest");
            file_remove_stale_scratches_in(dir_ / "dest/HELP");
        }
        const std::string state = State();
        EXPECT_TRUE(state == before || state == after) << state;
        afters += state == after;
        // Stops at the first bad step, as the later ones would mostly repeat the same failure.
        if (HasFailure()) return;
    }
    // Some kills must come late enough to end in the new files and some early enough to keep the
    // old ones; otherwise the loop would have tested only one side of the change.
    EXPECT_GT(afters, 0);
    EXPECT_LT(afters, steps);
}

TEST_F(SetupFileGroupTest, AFileAnotherProgramHasOpenLeavesTheGroupAndTheOthersGoIn) {
    const std::string vocab = dir_ / "dest/OLVOCAB.VDF";
    FileHeldElsewhere program([&] {
        return file_open_shared(
                   vocab, [&] { return ::open(vocab.c_str(), O_RDWR | O_CLOEXEC); },
                   [](int fd) { ::close(fd); }) >= 0;
    });
    ASSERT_TRUE(program.Holding());
    SetupFileGroup group;
    ASSERT_TRUE(group.Stage(dir_ / "media/OLMSG.VD_", dir_ / "dest/OLMSG.VDF", true));
    ASSERT_TRUE(group.Stage(dir_ / "media/OLVOCAB.VDF", vocab, false));
    std::string refused;
    // The first call changes nothing and names the file in use, so the message file still has its
    // old text. The second call, with no new staging, places what remains in the group.
    EXPECT_EQ(group.Place(&refused), EBUSY);
    EXPECT_EQ(refused, vocab);
    EXPECT_EQ(read_file(dir_ / "dest/OLMSG.VDF"), "old messages");
    EXPECT_EQ(group.Place(&refused), 0);
    EXPECT_EQ(read_file(dir_ / "dest/OLMSG.VDF"), "new messages");
    EXPECT_EQ(read_file(vocab), "old vocab");
    // The group is still in scope here, so the staged copy of the refused vocab must be gone
    // without waiting for the destructor.
    EXPECT_EQ(listing(dir_ / "dest"), "HELP OLMSG.VDF OLVOCAB.VDF ");
}
