// Replacing a file beside and renaming it into place: refused while another process has the target open
// (and nothing changed), done when none has; a scratch file whose maker was killed is removed by the next
// cleaner, one whose maker still works is not; an opener that raced a replacement ends up with the new file.
#include "platform/base/file_replace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "tests/support/file_held_elsewhere.h"
#include "tests/support/temp_dir.h"
#include "tests/support/things_in_place.h"

namespace {

int open_shared(const std::string& path) {
    return file_open_shared(
        path, [&] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC); }, [](int fd) { ::close(fd); });
}

// Replaces `path` with `text`: the replacement's result.
int replace_with(const std::string& path, const std::string& text) {
    FileReplacement replacement(path, FilePathKind::System);
    int err = replacement.Begin();
    if (!err) err = write_all(replacement.Fd(), text.data(), text.size());
    return err ? err : replacement.Commit();
}

TEST(FileReplace, AFileAnotherProcessHasOpenIsNotReplaced) {
    TempDir dir;
    const std::string target = dir / "OLVOCAB.VDF";
    dir.write("OLVOCAB.VDF", "old contents");
    {
        FileHeldElsewhere other([&] { return open_shared(target) >= 0; });
        ASSERT_TRUE(other.Holding());
        EXPECT_TRUE(file_open_by_another(target));
        EXPECT_EQ(replace_with(target, "new contents"), EBUSY);
        EXPECT_EQ(read_file(target), "old contents");
        EXPECT_FALSE(std::filesystem::exists(target + FILE_SCRATCH_SUFFIX));
        EXPECT_EQ(file_replace_failure_text(EBUSY), "is open in another program");
    }
    EXPECT_FALSE(file_open_by_another(target));
    EXPECT_EQ(replace_with(target, "new contents"), 0);
    EXPECT_EQ(read_file(target), "new contents");
    EXPECT_FALSE(std::filesystem::exists(target + FILE_SCRATCH_SUFFIX));
    // A new file is made just the same.
    EXPECT_EQ(replace_with(dir / "fresh.txt", "made"), 0);
    EXPECT_EQ(read_file(dir / "fresh.txt"), "made");
}

TEST(FileReplace, TwoReplacementsOfOneFileDoNotMeet) {
    TempDir dir;
    const std::string target = dir / "t.txt";
    FileReplacement first(target, FilePathKind::System);
    ASSERT_EQ(first.Begin(), 0);
    FileHeldElsewhere second([&] { return FileReplacement(target, FilePathKind::System).Begin() == EEXIST; });
    EXPECT_TRUE(second.Holding());
}

TEST(FileReplace, AScratchFileIsRemovedOnlyWhenItsMakerIsGone) {
    TempDir dir;
    const std::string target = dir / "t.txt";
    dir.write("t.txt", "old");
    const std::string scratch = target + FILE_SCRATCH_SUFFIX;
    {
        // A maker at work: its scratch file stays.
        FileHeldElsewhere maker([&] {
            static FileReplacement replacement(target, FilePathKind::System);
            return replacement.Begin() == 0;
        });
        ASSERT_TRUE(maker.Holding());
        file_remove_stale_scratches_in(dir.path());
        EXPECT_TRUE(std::filesystem::exists(scratch));
    }
    // A maker killed half way: the next cleaner removes what it left, and the target is the old one.
    const pid_t pid = fork();
    if (pid == 0) {
        FileReplacement replacement(target, FilePathKind::System);
        if (replacement.Begin() == 0) (void)!write_all(replacement.Fd(), "half", 4);
        raise(SIGKILL);
    }
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(std::filesystem::exists(scratch));
    file_remove_stale_scratch(target);
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_EQ(read_file(target), "old");
}

// What is no regular file under a scratch name (a FIFO that nobody writes, a folder, a device, a socket, a
// link) is never opened for use, replaced or removed: the cleaners pass it by, a replacement does not begin
// over it, and the target stays as it was.
TEST(FileReplace, WhatIsNoRegularFileUnderAScratchNameIsLeftAsItIs) {
    for (const char* suffix : {FILE_SCRATCH_SUFFIX, FILE_KEPT_SUFFIX}) {
        for (const Thing& thing : kNotRegularThings) {
            SCOPED_TRACE(std::string(suffix) + ": " + thing.name);
            TempDir dir;
            const std::string target = dir / "t.txt";
            dir.write("t.txt", "old");
            const std::string side = target + suffix;
            ASSERT_TRUE(put_thing(thing.kind, side, dir / "elsewhere"));
            const std::string look = look_of_thing(side);
            const char* kind = nullptr;
            EXPECT_EQ(file_scratch_blocked(target, &kind), side);
            EXPECT_STREQ(kind, thing.words);
            file_remove_stale_scratch(target);
            file_remove_stale_scratches_in(dir.path());
            if (suffix == std::string(FILE_SCRATCH_SUFFIX)) {
                EXPECT_NE(replace_with(target, "new"), 0);
            }
            EXPECT_EQ(look_of_thing(side), look);
            EXPECT_EQ(read_file(target), "old");
        }
    }
    TempDir dir;
    dir.write("t.txt", "old");
    EXPECT_EQ(file_scratch_blocked(dir / "t.txt"), "");
}

TEST(FileReplace, AnOpenThatMeetsAReplacementGetsTheNewFile) {
    TempDir dir;
    const std::string target = dir / "t.txt";
    dir.write("t.txt", "old");
    FileReplacement replacement(target, FilePathKind::System);
    ASSERT_EQ(replacement.Begin(), 0);
    ASSERT_EQ(write_all(replacement.Fd(), "new", 3), 0);
    ASSERT_EQ(replacement.HoldTarget(), 0);
    // An opener now finds the old file held alone and tries again; the rename lets it through to the new one.
    std::string seen;
    std::thread opener([&] {
        const int fd = open_shared(target);
        char bytes[3] = {};
        if (fd >= 0 && pread(fd, bytes, 3, 0) == 3) seen.assign(bytes, 3);
        if (fd >= 0) ::close(fd);
    });
    EXPECT_EQ(replacement.Place(), 0);
    opener.join();
    EXPECT_EQ(seen, "new");
}

TEST(FileReplace, ANewFileIsPutOnlyUnderAFreeName) {
    TempDir dir;
    dir.write("taken.pdf", "someone's");
    FileReplacement output(dir / ".print-1", FilePathKind::System);
    ASSERT_EQ(output.Begin(), 0);
    ASSERT_EQ(write_all(output.Fd(), "new", 3), 0);
    EXPECT_EQ(output.PlaceAsNew(dir / "taken.pdf"), EEXIST);
    EXPECT_EQ(read_file(dir / "taken.pdf"), "someone's");
    EXPECT_EQ(output.PlaceAsNew(dir / "free.pdf"), 0);
    EXPECT_EQ(read_file(dir / "free.pdf"), "new");
    EXPECT_FALSE(std::filesystem::exists(output.ScratchPath()));
}

TEST(FileReplace, WriteAllWritesEverythingAtAPlaceOrAtThePosition) {
    TempDir dir;
    const int fd = ::open((dir / "w.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string big(1 << 20, 'x');
    EXPECT_EQ(write_all(fd, big.data(), big.size()), 0);
    EXPECT_EQ(write_all(fd, "ab", 2, 4), 0);
    EXPECT_EQ(write_all(fd, "end", 3), 0);
    ::close(fd);
    const std::string bytes = read_file(dir / "w.bin");
    ASSERT_EQ(bytes.size(), big.size() + 3);
    EXPECT_EQ(bytes.substr(0, 8), "xxxxabxx");
    EXPECT_EQ(bytes.substr(big.size()), "end");
    EXPECT_EQ(write_all(-1, "a", 1), EBADF);
}

} // namespace
