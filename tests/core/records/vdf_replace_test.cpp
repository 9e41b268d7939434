// Replacing a record file: a kill while the new file is made leaves the old one whole and in place,
// a refused make leaves it too, a finished replacement leaves the new file, with no journal of the
// old one beside it, and a file another process has open is not replaced at all. A journal is
// replayed only into the file it was written for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "core/records/vdf_journal.h"
#include "core/records/vdf_replace.h"
#include "platform/base/file_replace.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/file_held_elsewhere.h"

namespace {

const char* kDescription = "page=256\nkey=1\nposition=0\nlength=8\nsegment=n\n";

std::vector<BYTE> record(int number) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field(std::string(300, 'n'))});
}

// Makes the new file at `scratch` through the engine, with `count` records; `beforeWrite` hears every
// unit write.
bool make_new_file(const TempDir& dir, const std::string& scratch, int count,
                   const std::function<void()>& beforeWrite) {
    std::vector<BYTE> buffer;
    if (read_description_text(dir, kDescription, &buffer) != 0) return false;
    vdf_state().beforeUnitWrite = beforeWrite;
    bool made = CVdfEngine().Create(scratch.c_str(), buffer.data(), 0) == VDF_OK;
    if (made) {
        Handle h;
        made = h.open(scratch) == VDF_OK;
        for (int i = 0; made && i < count; ++i)
            made = h.insert(record(i)) == VDF_OK;
    }
    vdf_state().beforeUnitWrite = nullptr;
    return made;
}

// The file to replace: t.vdf in `dir` with one record.
std::string make_old_file(const TempDir& dir) {
    create_file(dir, "t.vdf", kDescription);
    const std::string path = dir / "t.vdf";
    Handle h;
    EXPECT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(h.insert(record(77)), VDF_OK);
    return path;
}

TEST(VdfReplace, AKillWhileTheNewFileIsMadeLeavesTheOldOne) {
    TempDir dir;
    const std::string path = make_old_file(dir);
    const std::string old = read_file(path);
    int writes = 0;
    std::string error;
    const std::string counted = dir / "counted.vdf";
    ASSERT_TRUE(make_new_file(dir, counted, 5, [&] { ++writes; }));
    ASSERT_GT(writes, 3);
    for (int stop : {1, 2, writes / 2, writes}) {
        SCOPED_TRACE("killed before write " + std::to_string(stop));
        ChildProcess child([&](int, int) {
            int left = stop;
            return vdf_replace_file(
                       path,
                       [&](const std::string& scratch) {
                           return make_new_file(dir, scratch, 5, [&] {
                               if (--left == 0) raise(SIGKILL);
                           });
                       },
                       &error)
                       ? 0
                       : 1;
        });
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(), -1);
        EXPECT_EQ(read_file(path), old);
        expect_sound_file(path);
    }
}

TEST(VdfReplace, AFinishedReplacementLeavesTheNewFileAlone) {
    TempDir dir;
    create_file(dir, "t.vdf", kDescription);
    const std::string path = dir / "t.vdf";
    // A whole journal of the old file, which must not reach the new one.
    const std::string journal = vdf_journal_path(path);
    {
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        ASSERT_EQ(h.insert(record(77)), VDF_OK);
    }
    dir.write("t.vdf.journal", "VDFJRNL1 a journal of the old file");
    std::string error;
    ASSERT_TRUE(vdf_replace_file(
        path, [&](const std::string& scratch) { return make_new_file(dir, scratch, 3, nullptr); }, &error))
        << error;
    EXPECT_FALSE(std::filesystem::exists(journal));
    EXPECT_FALSE(std::filesystem::exists(path + FILE_SCRATCH_SUFFIX));
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(h.recordCount(), 3u);

    // A refused make: the file stays as it is, and no scratch file is left.
    const std::string now = read_file(path);
    EXPECT_FALSE(vdf_replace_file(
        path, [](const std::string&) { return false; }, &error));
    EXPECT_EQ(error, path + FILE_SCRATCH_SUFFIX + " cannot be made");
    EXPECT_EQ(read_file(path), now);
    EXPECT_FALSE(std::filesystem::exists(path + FILE_SCRATCH_SUFFIX));
}

TEST(VdfReplace, AFileAnotherProcessHasOpenIsNotReplaced) {
    TempDir dir;
    const std::string path = make_old_file(dir);
    const std::string old = read_file(path);
    std::string error;
    {
        FileHeldElsewhere other([&] {
            static Handle h;
            return h.open(path) == VDF_OK;
        });
        ASSERT_TRUE(other.Holding());
        bool made = false;
        EXPECT_FALSE(vdf_replace_file(
            path, [&](const std::string& scratch) { return made = make_new_file(dir, scratch, 3, nullptr); },
            &error));
        EXPECT_TRUE(made);
        EXPECT_EQ(error, path + " is open in another program");
        EXPECT_EQ(read_file(path), old);
        EXPECT_FALSE(std::filesystem::exists(path + FILE_SCRATCH_SUFFIX));
    }
    // Once the other has closed it, the same replacement goes through.
    EXPECT_TRUE(vdf_replace_file(
        path, [&](const std::string& scratch) { return make_new_file(dir, scratch, 3, nullptr); }, &error))
        << error;
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(h.recordCount(), 3u);
}

// Where a header keeps its application byte (the third byte of the flags word).
constexpr size_t kApplicationByte = VDF_H_FLAGS * 4 + 2;

// A whole journal (as a writer killed after writing it leaves it) that sets the application byte to 7.
void write_counting_journal(const std::string& path, const VdfFileIdentity& identity) {
    const std::string file = read_file(path);
    const DWORD U = read_le32(reinterpret_cast<const BYTE*>(file.data()));
    VdfChangedUnits units;
    units[0].assign(file.begin(), file.begin() + U);
    units[0][kApplicationByte] = 7;
    const int fd = open(vdf_journal_path(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    std::vector<BYTE> scratch;
    ASSERT_TRUE(vdf_journal_write(fd, nullptr, U, identity, units, &scratch));
    close(fd);
}

// The same journal in the first layout, without the identity of its file, as earlier builds left it, last
// written at `written`.
void write_first_layout_journal(const std::string& path, timespec written) {
    std::string file = read_file(path);
    const DWORD U = read_le32(reinterpret_cast<const BYTE*>(file.data()));
    file[kApplicationByte] = 7;
    BYTE words[12];
    write_le32(words, U);
    write_le32(words + 4, 1);
    write_le32(words + 8, 0);
    const std::string journal =
        "VDFJRNL1" + std::string(reinterpret_cast<const char*>(words), sizeof words) + file.substr(0, U);
    const int fd = open(vdf_journal_path(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write_all(fd, journal.data(), journal.size()), 0);
    const timespec times[2] = {written, written};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

VdfFileIdentity identity_of(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const VdfFileIdentity identity = vdf_file_identity(fd);
    close(fd);
    return identity;
}

TEST(VdfReplace, AJournalIsReplayedOnlyIntoTheFileItWasWrittenFor) {
    struct Case {
        const char* name;
        bool firstLayout; // the journal is of the layout without the file's identity
        bool replaced;    // a file made afterwards has taken the place of the one the journal was written for
        char application; // the application byte the next opener leaves
    };
    for (const Case c :
         {Case{"the same file", false, false, 7}, Case{"a file put in its place", false, true, 0},
          Case{"the same file, first layout", true, false, 7},
          Case{"a file put in its place, first layout", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        create_file(dir, "t.vdf", kDescription);
        const std::string path = dir / "t.vdf";
        // Where the system keeps no birth times, a journal of the first layout is taken as its file's.
        if (c.firstLayout && identity_of(path).bornSeconds == 0) continue;
        if (c.firstLayout) {
            // Written as the file was made, or (for a file that a later one replaces) a minute ago.
            const VdfFileIdentity made = identity_of(path);
            timespec written{time_t(made.bornSeconds), long(made.bornNanoseconds)};
            if (c.replaced) {
                ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &written), 0);
                written.tv_sec -= 60;
            }
            write_first_layout_journal(path, written);
        } else
            write_counting_journal(path, identity_of(path));
        create_file(dir, "other.vdf", kDescription);
        if (c.replaced) std::filesystem::rename(dir / "other.vdf", path);
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        h.close();
        EXPECT_EQ(read_file(path).at(kApplicationByte), c.application);
        EXPECT_FALSE(std::filesystem::exists(vdf_journal_path(path)));
    }
}

} // namespace
