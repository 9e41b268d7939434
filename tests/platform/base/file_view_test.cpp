// A file view knows which pages of memory it has shown: those a read copied out of it or a write
// copied into it, and no page of a copy that failed; a prefetch shows none and never faults.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/file_view.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint64_t kPage = 4096;

// A file of eight pages of 'x', open for reading and writing, and a view of it; both closed at the end.
struct ViewedFile {
    TempDir dir;
    int fd = -1;
    FileView* view = nullptr;

    ViewedFile() {
        const std::string path = dir / "pages";
        fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0600);
        const std::vector<char> bytes(8 * kPage, 'x');
        if (fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()))
            view = file_view_open(fd);
    }
    ~ViewedFile() {
        file_view_close(view);
        if (fd >= 0) ::close(fd);
    }
};

TEST(FileView, KnowsThePagesItHasShown) {
    ViewedFile file;
    FileView* view = file.view;
    ASSERT_NE(view, nullptr);
    std::vector<char> out(2 * kPage);
    EXPECT_FALSE(file_view_shown(view, 0, 1));
    // A read of the end of page 1 and the start of page 2; a write into page 5; a read past the end.
    ASSERT_TRUE(file_view_read(view, 2 * kPage - 10, out.data(), 20));
    ASSERT_TRUE(file_view_write(view, 5 * kPage + 100, "y", 1));
    ASSERT_FALSE(file_view_read(view, 7 * kPage, out.data(), 2 * kPage));
    struct Case {
        const char* name;
        uint64_t offset;
        size_t size;
        bool shown;
    };
    const Case cases[] = {
        {"the pages a read touched", kPage, 2 * kPage, true},
        {"a byte of a page a write touched", 5 * kPage + 4000, 1, true},
        {"a page no copy touched", 0, kPage, false},
        {"a range with one page no copy touched", 2 * kPage, 2 * kPage, false},
        {"the pages of a read that failed", 7 * kPage, kPage, false},
        {"nothing at all", 3 * kPage, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file_view_shown(view, c.offset, c.size), c.shown);
    }
}

// A prefetch is a hint: it shows nothing, and no offset ends the program, not even one in a part of the
// file that another process cut off after the view saw it, where a read fails.
TEST(FileView, PrefetchIsAHintThatNeverFaults) {
    ViewedFile file;
    FileView* view = file.view;
    ASSERT_NE(view, nullptr);
    file_view_prefetch(view, kPage, 300);
    EXPECT_FALSE(file_view_shown(view, kPage, 300));
    ASSERT_EQ(::ftruncate(file.fd, 2 * kPage), 0);
    for (const uint64_t offset : {uint64_t(5 * kPage), uint64_t(8 * kPage - 10), uint64_t(9 * kPage),
                                  uint64_t(0xFFFFFFFFFFFF0000ull)})
        file_view_prefetch(view, offset, 300);
    char out[300];
    EXPECT_FALSE(file_view_read(view, 5 * kPage, out, sizeof out));
    EXPECT_TRUE(file_view_read(view, kPage, out, sizeof out));
}

} // namespace
