/*
 * Checks whole-file rewriting against real files in a temporary folder. Both tests go through
 * append, which hands rewrite_file a callback that edits the contents in memory and then chooses
 * whether to write. Results are 0 or an errno value, and the file is read back afterwards to see
 * what reached the disk.
 */
#include "platform/base/file_rewrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FileRewriteTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return dir_ + "/" + name; }
    TempDir temp_;
    // Initialised from temp_, so it must stay declared after it: members are built in declaration
    // order.
    const std::string dir_ = temp_.path();
};

int append(const std::string& p, const std::string& text, bool create = true) {
    return rewrite_file(p, create, 0644, [&](std::string* s, bool) {
        *s += text;
        return RewriteChoice::write;
    });
}

} // namespace

TEST_F(FileRewriteTest, ReplacesContentsKeepingModeAndLinks) {
    std::string p = path("a.des");
    EXPECT_EQ(append(p, "x", false), ENOENT);
    EXPECT_FALSE(fs::exists(p));
    ASSERT_EQ(append(p, "one\r\n"), 0);
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    ASSERT_EQ(append(p, "two\r\n"), 0);
    std::string s;
    ASSERT_EQ(read_whole_file(p, &s), 0);
    EXPECT_EQ(s, "one\r\ntwo\r\n");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The 0644 that append passes did not override the 0640 set between the two writes.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Through a symbolic link the target is rewritten and the link stays.
    std::string link = path("link.des");
    ASSERT_EQ(symlink(p.c_str(), link.c_str()), 0);
    ASSERT_EQ(append(link, "three\r\n"), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    ASSERT_EQ(read_whole_file(p, &s), 0);
    EXPECT_EQ(s, "one\r\ntwo\r\nthree\r\n");

    // Keeping leaves the file alone; no temporary file stays behind.
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // An unchanged inode number shows that the name still refers to the same file, not to a
    // replacement with equal contents.
    ino_t now = st.st_ino;
    ASSERT_EQ(rewrite_file(p, false, 0644, [](std::string*, bool) { return RewriteChoice::keep; }), 0);
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, now);
    // The two entries are a.des and link.des; a leftover temporary file would make three.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(FileRewriteTest, ReadOnlyFilesAndFoldersAreRefused) {
    std::string p = path("ro.des");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // its mode changes.
    std::ofstream(p) << "keep";
    ASSERT_EQ(chmod(p.c_str(), 0444), 0);
    EXPECT_FALSE(file_is_rewritable(p));
    EXPECT_EQ(append(p, "x"), EACCES);
    std::string s;
    read_whole_file(p, &s);
    EXPECT_EQ(s, "keep");

    EXPECT_TRUE(file_is_rewritable(path("new/deeper/file")));
    // p is a regular file, so no path can exist below it, whereas missing folders alone are no
    // obstacle.
    EXPECT_FALSE(file_is_rewritable(p + "/below"));
    EXPECT_EQ(make_directories(p + "/below"), ENOTDIR);
    EXPECT_EQ(make_directories(path("new/deeper")), 0);
    EXPECT_TRUE(fs::is_directory(path("new/deeper")));
    EXPECT_EQ(read_whole_file(path("new"), &s), EISDIR);

    // A bounded read takes a file of the bound and refuses a larger one (or a device) whole.
    EXPECT_EQ(read_whole_file(p, &s, 4), 0);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(read_whole_file(p, &s, 3), EFBIG);
    // s held "keep" from the read before, so a refused read clears old contents too.
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(read_whole_file("/dev/zero", &s, 1 << 20), EACCES);
}
