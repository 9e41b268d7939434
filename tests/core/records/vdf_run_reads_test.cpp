// A scan's run reads the file in batches through the descriptor: it delivers what it delivers with
// the batches off, at every unit size and whether the records lie in key order in the file or not;
// nothing read ahead in one scan is served to a later one after another descriptor wrote; and the
// reader of batches never serves bytes the file does not hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/records/vdf_run_reads.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

std::string description(DWORD unitSize) {
    return "page=" + std::to_string(unitSize) +
           "\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";
}

std::vector<BYTE> record(int n, char version) {
    return typed_record(
        {number_field(std::to_string(n).c_str()),
         text_field(std::to_string(n) + ":" + std::string(50 + size_t(n % 5) * 40, version))});
}

std::vector<std::vector<BYTE>> scan(VdfFileBlock* block, DWORD first, DWORD then, std::vector<BYTE>* key,
                                    size_t stopAfter = 0) {
    std::vector<std::vector<BYTE>> records;
    std::vector<BYTE> data(4096), found;
    DWORD length = DWORD(data.size());
    CVdfEngine().Scan(
        block, first, then, 0, key, data.data(), &length, &found,
        [&](const BYTE* r, DWORD n, const std::vector<BYTE>&) {
            records.emplace_back(r, r + n);
            return stopAfter == 0 || records.size() < stopAfter;
        },
        0);
    return records;
}

// Puts the batches back on at the end of a test that turned them off.
struct RunReadsOn {
    ~RunReadsOn() { vdf_set_run_reads(true); }
};

constexpr int kRecords = int(VDF_RUN_STEPS) + 90;

TEST(VdfRunReads, ScansDeliverTheSameWithAndWithoutBatches) {
    RunReadsOn restore;
    for (DWORD unitSize : {256u, 1024u, 4096u})
        for (bool scattered : {false, true}) {
            SCOPED_TRACE("unit " + std::to_string(unitSize) + (scattered ? ", scattered" : ", in order"));
            TempDir dir;
            create_file(dir, "t.vdf", description(unitSize));
            Handle h;
            ASSERT_EQ(h.open(dir / "t.vdf"), 0);
            for (int i = 0; i < kRecords; ++i)
                ASSERT_EQ(h.insert(record(scattered ? i * 89 % kRecords : i, 'a')), 0);
            for (const auto& [first, then] : {std::pair{VDF_OP_GET_FIRST, VDF_OP_GET_GREATER},
                                              std::pair{VDF_OP_GET_LAST, VDF_OP_GET_LESS}}) {
                std::vector<BYTE> key;
                vdf_set_run_reads(false);
                const auto plain = scan(h.block(), first, then, &key);
                vdf_set_run_reads(true);
                key.clear();
                const auto batched = scan(h.block(), first, then, &key);
                EXPECT_EQ(plain.size(), size_t(kRecords));
                EXPECT_TRUE(batched == plain);
            }
        }
}

TEST(VdfRunReads, AScanThatGoesOnSeesWhatAnotherDescriptorWrote) {
    for (DWORD unitSize : {256u, 4096u}) {
        SCOPED_TRACE("unit " + std::to_string(unitSize));
        TempDir dir;
        create_file(dir, "t.vdf", description(unitSize));
        Handle reader, writer;
        ASSERT_EQ(reader.open(dir / "t.vdf"), 0);
        ASSERT_EQ(writer.open(dir / "t.vdf"), 0);
        for (int i = 0; i < kRecords; ++i)
            ASSERT_EQ(writer.insert(record(i, 'a')), 0);
        // The reader stops after ten records, with the units after them read ahead; the writer
        // rewrites the records after them in place; the reader goes on from the key it stood on.
        std::vector<BYTE> key;
        ASSERT_EQ(scan(reader.block(), VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, &key, 10).size(), 10u);
        for (int i = 10; i < 20; ++i) {
            Cell k;
            k.setNumber(std::to_string(i).c_str());
            std::vector<BYTE> old;
            ASSERT_EQ(writer.get(VDF_OP_GET_EQUAL, k, 0, &old), 0);
            ASSERT_EQ(writer.update(record(i, 'b')), 0);
        }
        const auto rest = scan(reader.block(), VDF_OP_GET_GREATER, VDF_OP_GET_GREATER, &key);
        ASSERT_EQ(rest.size(), size_t(kRecords - 10));
        for (int i = 10; i < kRecords; ++i)
            EXPECT_TRUE(rest[size_t(i - 10)] == record(i, i < 20 ? 'b' : 'a')) << i;
    }
}

TEST(VdfRunReads, ServesOnlyWhatTheFileHolds) {
    TempDir dir;
    const std::string path = dir / "units";
    std::vector<BYTE> bytes(8 * 4096);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 7 + i / 4096);
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Case {
        const char* name;
        DWORD unitSize;
        uint64_t lastEnd; // where the read before ended (0: none)
        uint64_t offset;
        size_t size;
        uint64_t fileLength; // as the block last saw it
        bool served;
    };
    const Case cases[] = {
        {"a lone unit that shares pages goes through the view", 1024, 0, 2048, 1024, bytes.size(), false},
        {"a lone unit of a page is read by itself", 4096, 0, 3 * 4096, 4096, bytes.size(), true},
        {"a unit after the last read reads a batch", 1024, 1024, 2048, 1024, bytes.size(), true},
        {"a unit a little after the last read reads a batch", 256, 256, 4096, 256, bytes.size(), true},
        {"a unit past the length last seen goes the usual way", 4096, 4096, 8 * 4096, 4096, bytes.size(),
         false},
        {"a lone unit past the length last seen too", 4096, 0, 5 * 4096, 4096, 5 * 4096, false},
        {"a batch ends at the length last seen", 1024, 1024, 2048, 1024, 3 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VdfRunReads reads;
        reads.lastEnd = c.lastEnd;
        std::vector<BYTE> out(c.size, 0xEE);
        EXPECT_EQ(vdf_run_read(&reads, fd, c.fileLength, c.unitSize, c.offset, c.size, out.data()), c.served);
        if (!c.served) continue;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + long(c.offset)));
        EXPECT_LE(reads.first + reads.length, c.fileLength);
        // A batch serves the unit after the one asked for from what it holds.
        if (c.lastEnd != 0 && c.offset + 2 * c.size <= c.fileLength) {
            EXPECT_GE(reads.first + reads.length, c.offset + 2 * c.size);
            std::vector<BYTE> next(c.size);
            EXPECT_TRUE(
                vdf_run_read(&reads, fd, c.fileLength, c.unitSize, c.offset + c.size, c.size, next.data()));
            EXPECT_TRUE(std::equal(next.begin(), next.end(), bytes.begin() + long(c.offset + c.size)));
        }
    }
    ::close(fd);
}

} // namespace
