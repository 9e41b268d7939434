// Piece reads copy exactly the pieces asked for, in rounds longer than the ring; refuse a piece the
// file does not hold whole; and keep each thread's, and a forked child's, ring its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/io_uring.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/piece_reads.h"
#include "tests/support/temp_dir.h"

namespace {

// Whether this system gives a process a ring of requests at all.
bool system_offers_rings() {
    io_uring_params params;
    std::memset(&params, 0, sizeof params);
    const long fd = syscall(__NR_io_uring_setup, 4, &params);
    if (fd < 0) return false;
    ::close(int(fd));
    return true;
}

// A file whose every byte tells its position, opened for reading.
struct PatternFile {
    TempDir dir;
    std::string bytes;
    int fd = -1;

    explicit PatternFile(size_t size, int seed = 0) {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(char(i * 31 + i / 4096 + size_t(seed)));
        dir.write("file", bytes);
        fd = ::open((dir / "file").c_str(), O_RDONLY);
    }
    ~PatternFile() { ::close(fd); }
};

// Pieces of `size` bytes at every `stride` bytes from `first`, `count` of them, into `out`.
std::vector<FilePiece> pieces(uint64_t first, uint64_t stride, uint32_t size, size_t count,
                              std::vector<char>* out) {
    out->assign(count * size, '\0');
    std::vector<FilePiece> list;
    for (size_t k = 0; k < count; ++k)
        list.push_back({first + k * stride, size, out->data() + k * size});
    return list;
}

// Whether each piece holds the file's bytes.
bool hold_the_file(const std::vector<FilePiece>& list, const std::string& bytes) {
    for (const FilePiece& piece : list)
        if (std::memcmp(piece.out, bytes.data() + piece.offset, piece.size) != 0) return false;
    return true;
}

TEST(PieceReads, CopyEveryPieceOrSayTheyCannot) {
    if (!system_offers_rings()) GTEST_SKIP() << "this system gives no ring of requests";
    PatternFile file(300 * 4096);
    struct Case {
        const char* name;
        uint64_t first, stride;
        uint32_t size;
        size_t count;
        bool read;
    };
    const Case cases[] = {
        {"first bytes of many units, more than a ring holds", 100, 4096, 300, 150, true},
        {"pieces that touch, up to the end of the file", 300 * 4096 - 64 * 10, 64, 64, 10, true},
        {"one byte", 12345, 1, 1, 1, true},
        {"no pieces", 0, 4096, 16, 0, true},
        {"a piece that runs past the end of the file", 299 * 4096, 4096, 4097, 1, false},
        {"pieces the last of which lies past the end", 290 * 4096, 4096, 16, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> out;
        const auto list = pieces(c.first, c.stride, c.size, c.count, &out);
        EXPECT_EQ(file_read_pieces(file.fd, list.data(), list.size()), c.read);
        if (c.read) {
            EXPECT_TRUE(hold_the_file(list, file.bytes));
        }
    }
    std::vector<char> out;
    const auto list = pieces(0, 4096, 16, 4, &out);
    EXPECT_FALSE(file_read_pieces(-1, list.data(), list.size())) << "no descriptor";
    file_pieces_set_allowed(false);
    EXPECT_FALSE(file_read_pieces(file.fd, list.data(), list.size())) << "switched off";
    file_pieces_set_allowed(true);
    EXPECT_TRUE(file_read_pieces(file.fd, list.data(), list.size())) << "switched on again";
}

constexpr size_t kPiecesInARound = 60;

// The requests each ring of this process has taken, as the system reports them.
std::vector<unsigned> requests_taken_by_rings() {
    std::vector<unsigned> taken;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error).string() != "anon_inode:[io_uring]") continue;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string word;
        while (info >> word)
            if (word == "SqHead:" && info >> taken.emplace_back()) break;
    }
    return taken;
}

TEST(PieceReads, ThreadsAndForkedChildrenReadThroughRingsOfTheirOwn) {
    if (!system_offers_rings()) GTEST_SKIP() << "this system gives no ring of requests";
    PatternFile parentFile(64 * 4096, 1), childFile(64 * 4096, 2);
    auto read_rounds = [](const PatternFile& file, int rounds, size_t count = kPiecesInARound) {
        for (int round = 0; round < rounds; ++round) {
            std::vector<char> out;
            const auto list = pieces(uint64_t(round % 7) * 100, 4096, 200, count, &out);
            if (!file_read_pieces(file.fd, list.data(), list.size()) || !hold_the_file(list, file.bytes))
                return false;
        }
        return true;
    };
    // The parent's ring has taken requests before the fork. The child's first round must go through
    // a ring of its own, which then has taken just that round's; then both read at once.
    ASSERT_TRUE(read_rounds(parentFile, 1, 30));
    ASSERT_EQ(requests_taken_by_rings().size(), 1u);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!read_rounds(childFile, 1)) _exit(1);
        if (requests_taken_by_rings() != std::vector<unsigned>{kPiecesInARound}) _exit(2);
        _exit(read_rounds(childFile, 200) ? 0 : 1);
    }
    bool parentRead = true, otherThreadRead = true;
    std::thread other([&] { otherThreadRead = read_rounds(childFile, 200); });
    parentRead = read_rounds(parentFile, 200);
    other.join();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "the child read through the parent's ring";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's reads failed";
    EXPECT_TRUE(parentRead);
    EXPECT_TRUE(otherThreadRead);
}

} // namespace
