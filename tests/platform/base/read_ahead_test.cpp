// Reads ahead of a forward walk over a real file: every read gives the file's bytes wherever it lies
// (inside a batch, across its end, before it, far after it, at and past the end of the file), and a
// batch holds the file as it was when it was read until a read outside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/read_ahead.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr size_t kBatch = 8192;

// A file whose every byte tells its position, opened for reading and writing.
struct PatternFile {
    TempDir dir;
    std::string bytes;
    int fd = -1;

    explicit PatternFile(size_t size) {
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(char(i * 31 + i / 4096));
        dir.write("file", bytes);
        fd = ::open((dir / "file").c_str(), O_RDWR);
    }
    ~PatternFile() { ::close(fd); }
};

} // namespace

TEST(ReadAhead, EveryReadGivesTheFilesBytesWhereverItLies) {
    PatternFile file(100000);
    struct Read {
        uint64_t offset;
        size_t size;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
    };
    const Case cases[] = {
        {"forwards, page by page", {{0, 1024}, {1024, 1024}, {2048, 1024}, {9000, 1024}, {10024, 1024}}},
        {"across the end of a batch", {{0, 100}, {100, 1000}, {8000, 1000}, {8800, 2000}}},
        {"backwards", {{50000, 1024}, {51024, 1024}, {40000, 1024}, {30000, 512}}},
        {"far ahead", {{0, 16}, {16, 16}, {60000, 1024}, {61024, 1024}}},
        {"larger than a batch", {{0, 16}, {16, 20000}, {20016, 16}}},
        {"up to the end of the file", {{90000, 1000}, {91000, 8000}, {99000, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadAhead reads(kBatch);
        reads.Reset(file.fd);
        for (const Read& r : c.reads) {
            SCOPED_TRACE(r.offset);
            std::vector<char> out(r.size, '\0');
            ASSERT_TRUE(reads.Read(r.offset, out.data(), r.size));
            EXPECT_EQ(std::string(out.data(), r.size), file.bytes.substr(size_t(r.offset), r.size));
        }
    }
}

TEST(ReadAhead, AReadPastTheEndFailsAndTheNextStillReads) {
    PatternFile file(10000);
    ReadAhead reads(kBatch);
    reads.Reset(file.fd);
    std::vector<char> out(2000);
    ASSERT_TRUE(reads.Read(0, out.data(), 1000));
    // Inside a batch that the end of the file cut short, and then by itself.
    EXPECT_FALSE(reads.Read(9000, out.data(), 2000));
    EXPECT_FALSE(reads.Read(20000, out.data(), 10));
    ASSERT_TRUE(reads.Read(9000, out.data(), 1000));
    EXPECT_EQ(std::string(out.data(), 1000), file.bytes.substr(9000, 1000));
    ReadAhead closed(kBatch);
    EXPECT_FALSE(closed.Read(0, out.data(), 10));
}

TEST(ReadAhead, ABatchIsReadAgainOnlyOutsideWhatItHolds) {
    PatternFile file(50000);
    ReadAhead reads(kBatch);
    reads.Reset(file.fd);
    std::vector<char> out(100);
    ASSERT_TRUE(reads.Read(0, out.data(), 100));
    ASSERT_TRUE(reads.Read(100, out.data(), 100)); // a batch from 100 on
    const std::string changed(100, 'z');
    ASSERT_EQ(::pwrite(file.fd, changed.data(), changed.size(), 1000), 100);
    ASSERT_TRUE(reads.Read(1000, out.data(), 100));
    EXPECT_EQ(std::string(out.data(), 100), file.bytes.substr(1000, 100)) << "as the batch read it";
    ASSERT_TRUE(reads.Read(0, out.data(), 100)); // before the batch: read by itself
    ASSERT_TRUE(reads.Read(1000, out.data(), 100));
    EXPECT_EQ(std::string(out.data(), 100), changed);
    // A Reset forgets the batch.
    reads.Reset(file.fd);
    ASSERT_TRUE(reads.Read(1000, out.data(), 100));
    EXPECT_EQ(std::string(out.data(), 100), changed);
}
