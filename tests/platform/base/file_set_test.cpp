// Files replaced as one set: a maker killed before any of its steps leaves the old set or, once its record is
// whole, a set that whoever looks next (the opener of any member, a folder's cleaner, a new replacement)
// finishes, also when that one is killed in turn; a set is left alone while another program has a member
// open; a rename that fails, or a new file that went missing, puts every old file back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/base/file_replace.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/killed_child.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kOld = "A=a-old B=- C=c-old";
constexpr const char* kNew = "A=a-new B=b-new C=-";

// A and C in the folder, B in a folder below it: A is replaced, B made, C removed, as one set.
class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override { PutOldSet(); }

    std::string A() const { return dir_ / "A"; }
    std::string B() const { return dir_ / "sub/B"; }
    std::string C() const { return dir_ / "C"; }

    void PutOldSet() const {
        fs::remove_all(dir_.path());
        fs::create_directories(dir_ / "sub");
        dir_.write("A", "a-old");
        dir_.write("C", "c-old");
    }

    // The set's replacement: its result.
    int ReplaceSet() const {
        FileReplacement a(A(), FilePathKind::System), b(B(), FilePathKind::System);
        for (auto [replacement, text] : {std::pair{&a, "a-new"}, std::pair{&b, "b-new"}}) {
            if (const int err = replacement->Begin()) return err;
            if (const int err = write_all(replacement->Fd(), text, 5)) return err;
        }
        FileSet set;
        set.Replace(&a);
        set.Replace(&b);
        set.Remove(C());
        return set.Commit();
    }

    // What the three names hold.
    std::string State() const {
        std::string state;
        for (auto [name, path] : {std::pair{"A", A()}, std::pair{"B", B()}, std::pair{"C", C()}})
            state += std::string(state.empty() ? "" : " ") + name + "=" +
                     (fs::exists(path) ? read_file(path) : "-");
        return state;
    }
    // The names beside the members that replacements make, sorted.
    std::string SideFiles() const { return replacement_side_files(dir_.path(), true); }
    void CleanBothFolders() const {
        file_remove_stale_scratches_in(dir_.path());
        file_remove_stale_scratches_in(dir_ / "sub");
    }

    // The maker killed before its `killAt`th step: -1 when it was.
    int KilledMaker(int killAt) const {
        return run_killed_before_step(killAt, [&](const KillStep& step) {
            file_change_hook() = step;
            return ReplaceSet() == 0;
        });
    }

    // The number of steps of a whole replacement, which leaves the new set and nothing beside it.
    int StepsOfAWholeSet() {
        const int steps = KilledMaker(0);
        EXPECT_GT(steps, 0);
        EXPECT_EQ(State(), kNew);
        EXPECT_EQ(SideFiles(), "");
        PutOldSet();
        return steps;
    }

    // The state is the old set or the new one, and so it is once every folder is cleaned, with nothing left
    // beside it (a new set stays new; an old one with a whole record becomes the new one).
    void ExpectAWholeSet() const {
        const std::string state = State();
        EXPECT_TRUE(state == kOld || state == kNew) << state;
        CleanBothFolders();
        const std::string cleaned = State();
        EXPECT_TRUE(cleaned == state || cleaned == kNew) << cleaned;
        EXPECT_EQ(SideFiles(), "");
    }

    TempDir dir_{memory_temp_parent()};
};

TEST_F(FileSetTest, AMakerKilledBeforeAnyStepLeavesASetThatTheNextLookFindsWhole) {
    struct Look {
        const char* what;
        std::function<void()> look;
    };
    const Look looks[] = {
        {"the opener of the first member", [&] { file_remove_stale_scratch(A()); }},
        {"the opener of the second member", [&] { file_remove_stale_scratch(B()); }},
        {"the cleaner of the folders", [&] { CleanBothFolders(); }},
        {"a new replacement of the second member",
         [&] { EXPECT_EQ(FileReplacement(B(), FilePathKind::System).Begin(), 0); }},
    };
    const int steps = StepsOfAWholeSet();
    int newSets = 0;
    for (const Look& look : looks) {
        for (int killAt = 1; killAt <= steps; ++killAt) {
            SCOPED_TRACE(std::string(look.what) + ", killed before step " + std::to_string(killAt) + " of " +
                         std::to_string(steps));
            PutOldSet();
            ASSERT_EQ(KilledMaker(killAt), -1);
            look.look();
            newSets += State() == kNew;
            ExpectAWholeSet();
            if (HasFailure()) return;
        }
    }
    // The early kills leave the old set, the later ones (after the record) the new one.
    EXPECT_GT(newSets, 0);
    EXPECT_LT(newSets, steps * int(std::size(looks)));
}

TEST_F(FileSetTest, AFinisherKilledInTurnLeavesTheSetForTheNextOne) {
    const int steps = StepsOfAWholeSet();
    for (int makerAt = 1; makerAt <= steps; ++makerAt) {
        for (int finisherAt = 1;; ++finisherAt) {
            SCOPED_TRACE("maker killed before step " + std::to_string(makerAt) +
                         ", its finisher before step " + std::to_string(finisherAt));
            PutOldSet();
            ASSERT_EQ(KilledMaker(makerAt), -1);
            const int finished = run_killed_before_step(finisherAt, [&](const KillStep& step) {
                file_change_hook() = step;
                file_remove_stale_scratch(B());
                return true;
            });
            ASSERT_NE(finished, -2);
            // The next look after the finisher's.
            file_remove_stale_scratch(C());
            ExpectAWholeSet();
            if (HasFailure() || finished >= 0) break;
        }
        if (HasFailure()) return;
    }
}

// The maker killed once its record is whole, before its first rename.
class PendingSetTest : public FileSetTest {
protected:
    void SetUp() override {
        FileSetTest::SetUp();
        const int steps = StepsOfAWholeSet();
        for (int killAt = 1; killAt <= steps; ++killAt) {
            PutOldSet();
            ASSERT_EQ(KilledMaker(killAt), -1);
            if (fs::exists(A() + FILE_SET_SUFFIX) && fs::file_size(A() + FILE_SET_SUFFIX) > 0 &&
                read_file(A()) == "a-old")
                return;
        }
        FAIL() << "no kill point left a whole record before the renames";
    }
};

TEST_F(PendingSetTest, ASetIsLeftAsItStandsWhileAnotherProgramHasAMemberOpen) {
    {
        FileHeldElsewhere other([&] {
            return file_open_shared(
                       A(), [&] { return ::open(A().c_str(), O_RDWR | O_CLOEXEC); },
                       [](int fd) { ::close(fd); }) >= 0;
        });
        ASSERT_TRUE(other.Holding());
        EXPECT_FALSE(file_set_settle(B()));
        CleanBothFolders();
        // The other program goes on with the old set; the new files wait beside it.
        EXPECT_EQ(State(), kOld);
        EXPECT_TRUE(fs::exists(A() + FILE_SCRATCH_SUFFIX));
        EXPECT_TRUE(fs::exists(B() + FILE_SCRATCH_SUFFIX));
        EXPECT_EQ(FileReplacement(B(), FilePathKind::System).Begin(), EEXIST);
    }
    EXPECT_TRUE(file_set_settle(B()));
    EXPECT_EQ(State(), kNew);
    CleanBothFolders();
    EXPECT_EQ(SideFiles(), "");
}

TEST_F(FileSetTest, AFileUnderASetsRecordNameThatIsNoRecordIsLeftAlone) {
    dir_.write(std::string("A") + FILE_SET_SUFFIX, "someone's own file");
    EXPECT_TRUE(file_set_settle(A()));
    CleanBothFolders();
    EXPECT_EQ(read_file(A() + FILE_SET_SUFFIX), "someone's own file");
    EXPECT_EQ(State(), kOld);
}

TEST_F(PendingSetTest, ASetThatLostANewFileGoesBackWhole) {
    fs::remove(B() + FILE_SCRATCH_SUFFIX);
    EXPECT_TRUE(file_set_settle(A()));
    EXPECT_EQ(State(), kOld);
    CleanBothFolders();
    EXPECT_EQ(SideFiles(), "");
}

TEST_F(FileSetTest, ARenameThatFailsPutsTheOldSetBackAndKeepsTheNewFiles) {
    FileReplacement a(A(), FilePathKind::System), b(B(), FilePathKind::System);
    for (auto [replacement, text] : {std::pair{&a, "a-new"}, std::pair{&b, "b-new"}}) {
        ASSERT_EQ(replacement->Begin(), 0);
        ASSERT_EQ(write_all(replacement->Fd(), text, 5), 0);
    }
    // Just before the second rename, the second new file goes.
    file_change_hook() = [&] {
        if (read_file(A()) == "a-new" && !fs::exists(B())) fs::remove(B() + FILE_SCRATCH_SUFFIX);
    };
    FileSet set;
    set.Replace(&a);
    set.Replace(&b);
    set.Remove(C());
    size_t failed = 99;
    EXPECT_EQ(set.Commit(&failed), ENOENT);
    file_change_hook() = nullptr;
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(State(), kOld);
    // The first new file is the caller's again, under its scratch name; nothing else is left.
    EXPECT_EQ(SideFiles(), "A.k5new ");
    a.Discard();
    EXPECT_EQ(SideFiles(), "");
}

TEST_F(FileSetTest, ASetIsRefusedWhileAnotherProgramHasATargetOpen) {
    FileReplacement a(A(), FilePathKind::System), b(B(), FilePathKind::System);
    for (FileReplacement* replacement : {&a, &b})
        ASSERT_EQ(replacement->Begin(), 0);
    FileHeldElsewhere other([&] {
        return file_open_shared(
                   C(), [&] { return ::open(C().c_str(), O_RDWR | O_CLOEXEC); },
                   [](int fd) { ::close(fd); }) >= 0;
    });
    ASSERT_TRUE(other.Holding());
    FileSet set;
    set.Replace(&a);
    set.Replace(&b);
    set.Remove(C());
    size_t failed = 99;
    EXPECT_EQ(set.Commit(&failed), EBUSY);
    EXPECT_EQ(failed, 2u);
    EXPECT_EQ(State(), kOld);
    EXPECT_EQ(SideFiles(), "A.k5new B.k5new ");
}

} // namespace
