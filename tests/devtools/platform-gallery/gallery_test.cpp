/*
 * Runs the gallery program as a child process that saves a picture of one page as a PNG file, then
 * checks the exit status and the bytes of that file. Pages are drawn twice and the two files must
 * match byte for byte, so anything that varies between runs, such as a clock, would fail. Several
 * tests also compare the picture with that of another page, which shows that the requested page
 * was really drawn. The files live in temporary folders made by each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/process.h"
#include "platform/base/types.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

// Waits for the program before returning, so the picture can be read straight afterwards. Gives -1
// when the process cannot be started, otherwise what process_wait reports.
int run_gallery(const std::string& png, const char* page = "dialogs") {
    std::string exe = gallery_program();
    const char* argv[] = {exe.c_str(), "--page", page, "--screenshot", png.c_str(), nullptr};
    pid_t pid = process_start(argv);
    if (pid < 0) return -1;
    return process_wait(pid);
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 04 00 gives 1024. The casts to
// BYTE keep a char above 0x7f from being extended with sign bits. The caller must make sure that
// at + 3 lies inside the string.
DWORD be32(const std::string& s, size_t at) {
    return (static_cast<DWORD>(static_cast<BYTE>(s[at])) << 24) | (static_cast<BYTE>(s[at + 1]) << 16) |
           (static_cast<BYTE>(s[at + 2]) << 8) | static_cast<BYTE>(s[at + 3]);
}

// The screenshot of `page`, taken twice: both runs must succeed and give the same picture of the whole
// desktop.
std::string repeatable_screenshot(const TempDir& dir, const char* page) {
    std::string first = dir / (std::string(page) + "-1.png"), second = dir / (std::string(page) + "-2.png");
    EXPECT_EQ(run_gallery(first, page), 0);
    EXPECT_EQ(run_gallery(second, page), 0);
    std::string one = read_file(first);
    // ASSERT macros cannot be used in a function that returns a value, hence the separate test of
    // the size below. The picture's width is at byte 16 and its height at byte 20, so both lie
    // within the first 24 bytes.
    EXPECT_GT(one.size(), 24u);
    if (one.size() > 24) {
        EXPECT_EQ(be32(one, 16), 1024u);
    }
    EXPECT_EQ(one, read_file(second));
    return one;
}

} // namespace

TEST(Gallery, ScreenshotOfBothDialogsIsWrittenAndRepeatable) {
    TempDir dir;
    ASSERT_EQ(run_gallery(dir / "one.png"), 0);
    ASSERT_EQ(run_gallery(dir / "two.png"), 0);
    std::string one = read_file(dir / "one.png"), two = read_file(dir / "two.png");
    ASSERT_GT(one.size(), 24u);
    EXPECT_EQ(one.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(be32(one, 16), 1024u); // the whole desktop
    EXPECT_EQ(be32(one, 20), 640u);
    EXPECT_EQ(one, two);
    // A file that cannot be written fails the run.
    EXPECT_NE(run_gallery(dir / "no/such/folder/x.png"), 0);
}

TEST(Gallery, FramePageWithAnOpenMenuIsWrittenAndRepeatable) {
    TempDir dir;
    std::string one = repeatable_screenshot(dir, "frame");
    // Not the dialogs page.
    ASSERT_EQ(run_gallery(dir / "dialogs.png"), 0);
    // A program that ignored the page argument would still repeat itself perfectly; only this
    // comparison would notice.
    EXPECT_NE(read_file(dir / "dialogs.png"), one);
}

TEST(Gallery, CommonControlsPageIsWrittenAndRepeatable) {
    TempDir dir;
    std::string one = repeatable_screenshot(dir, "common");
    ASSERT_EQ(run_gallery(dir / "dialogs.png"), 0);
    EXPECT_NE(read_file(dir / "dialogs.png"), one);
}

TEST(Gallery, BarsPageWithATipUpIsWrittenAndRepeatable) {
    TempDir dir;
    std::string one = repeatable_screenshot(dir, "bars");
    ASSERT_EQ(run_gallery(dir / "frame.png", "frame"), 0);
    EXPECT_NE(read_file(dir / "frame.png"), one);
}

TEST(Gallery, GridPageIsWrittenAndRepeatable) {
    TempDir dir;
    std::string one = repeatable_screenshot(dir, "grid");
    ASSERT_EQ(run_gallery(dir / "bars.png", "bars"), 0);
    EXPECT_NE(read_file(dir / "bars.png"), one);
}

TEST(Gallery, CommonDialogsPageShowsTheColourDialogRepeatably) {
    TempDir dir;
    ASSERT_EQ(run_gallery(dir / "one.png", "commdlg"), 0);
    ASSERT_EQ(run_gallery(dir / "two.png", "commdlg"), 0);
    EXPECT_EQ(read_file(dir / "one.png"), read_file(dir / "two.png"));
    // Two empty files would also be equal, so the signature is looked at as well, from its second
    // byte.
    EXPECT_EQ(read_file(dir / "one.png").substr(1, 3), "PNG");
}

TEST(Gallery, PicturesPageIsWrittenAndRepeatableAndLeavesNoPrintedFile) {
    TempDir dir;
    // Kept apart from the folder of the screenshots, which would otherwise spoil the check for
    // emptiness at the end.
    TempDir spool;
    ScopedEnv tmp{"TMPDIR", spool.path()};
    // CUPS clients take their print server from this variable; here it names a socket that the
    // test never creates.
    ScopedEnv no_server{"CUPS_SERVER", dir / "no-print-server.sock"};
    ScopedEnv registry{"OSTREL_REGISTRY_DIR", dir / "registry"};
    ASSERT_EQ(run_gallery(dir / "one.png", "pictures"), 0);
    ASSERT_EQ(run_gallery(dir / "two.png", "pictures"), 0);
    std::string one = read_file(dir / "one.png"), two = read_file(dir / "two.png");
    ASSERT_GT(one.size(), 24u);
    EXPECT_EQ(be32(one, 16), 1024u);
    EXPECT_EQ(one, two);
    // The printed page was only previewed: nothing is left in the temporary folder.
    EXPECT_TRUE(std::filesystem::is_empty(spool.path()));
}
