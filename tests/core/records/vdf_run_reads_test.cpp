// A scan's run reads the file in batches through the descriptor: it delivers what it delivers with
// the batches off, at every unit size and whether the records lie in key order in the file or not;
// nothing read ahead in one scan is served to a later one after another descriptor wrote; and the
// reader of batches never serves bytes the file does not hold, and leaves to the view the pages it has shown.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/records/vdf_run_reads.h"
#include "platform/base/file_view.h"
#include "platform/base/piece_reads.h"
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

// Puts the batches and piece reads back on at the end of a test that turned them off.
struct RunReadsOn {
    ~RunReadsOn() {
        vdf_set_run_reads(true);
        file_pieces_set_allowed(true);
    }
};

constexpr int kRecords = int(VDF_RUN_STEPS) + 90;

// Whether the system reads pieces of the file `fd` (some systems give no ring for them).
bool system_reads_pieces(int fd) {
    BYTE byte = 0;
    const FilePiece piece{0, 1, &byte};
    return file_read_pieces(fd, &piece, 1);
}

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
                EXPECT_EQ(plain.size(), size_t(kRecords));
                for (bool pieces : {true, false}) {
                    file_pieces_set_allowed(pieces);
                    key.clear();
                    EXPECT_TRUE(scan(h.block(), first, then, &key) == plain)
                        << (pieces ? "pieces" : "no pieces");
                }
            }
        }
}

// A batch of whole units is read by read calls or through the view, whichever this machine does at less
// cost, and by turns while the process finds that out: every way gives the scan of a file just opened the
// same records, and the trials end in a choice.
TEST(VdfRunReads, ScansDeliverTheSameWhicheverWayBatchesAreRead) {
    RunReadsOn restore;
    for (DWORD unitSize : {256u, 1024u}) {
        SCOPED_TRACE("unit " + std::to_string(unitSize));
        TempDir dir;
        create_file(dir, "t.vdf", description(unitSize));
        std::vector<std::vector<BYTE>> plain;
        {
            Handle h;
            ASSERT_EQ(h.open(dir / "t.vdf"), 0);
            for (int i = 0; i < kRecords; ++i)
                ASSERT_EQ(h.insert(record(i, 'a')), 0);
            std::vector<BYTE> key;
            vdf_set_run_reads(false);
            plain = scan(h.block(), VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, &key);
            vdf_set_run_reads(true);
        }
        ASSERT_EQ(plain.size(), size_t(kRecords));
        struct Way {
            const char* name;
            VdfRunReadWay way;
        };
        for (const Way& w : {Way{"trying", VdfRunReadWay::Trying},
                             Way{"read calls", VdfRunReadWay::ReadCalls}, Way{"view", VdfRunReadWay::View}}) {
            SCOPED_TRACE(w.name);
            vdf_set_run_read_way(w.way);
            // Scans of the file opened afresh, until the trials (for "trying") are over.
            for (int round = 0; round < 2 * VDF_RUN_TRIAL_BATCHES; ++round) {
                Handle h;
                ASSERT_EQ(h.open(dir / "t.vdf"), 0);
                std::vector<BYTE> key;
                ASSERT_TRUE(scan(h.block(), VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, &key) == plain) << round;
                if (w.way != VdfRunReadWay::Trying) {
                    EXPECT_EQ(vdf_run_read_way(), w.way);
                }
            }
            EXPECT_NE(vdf_run_read_way(), VdfRunReadWay::Trying);
        }
        vdf_set_run_read_way(VdfRunReadWay::Trying);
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
    dir.write("units", std::string(bytes.begin(), bytes.end()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct Case {
        const char* name;
        DWORD unitSize;
        uint64_t lastStart; // where the read before began
        uint64_t lastEnd;   // and ended (0: none)
        uint64_t offset;
        size_t size;
        uint64_t fileLength; // as the block last saw it
        bool served;
        bool backwards = false; // the scan goes backwards
    };
    const Case cases[] = {
        {"a lone unit that shares pages goes through the view", 1024, 0, 0, 2048, 1024, bytes.size(), false},
        {"a lone unit of a page is read by itself", 4096, 0, 0, 3 * 4096, 4096, bytes.size(), true},
        {"a unit after the last read reads a batch", 1024, 0, 1024, 2048, 1024, bytes.size(), true},
        {"a unit a little after the last read reads a batch", 256, 0, 256, 4096, 256, bytes.size(), true},
        {"a unit past the length last seen goes the usual way", 4096, 0, 4096, 8 * 4096, 4096, bytes.size(),
         false},
        {"a lone unit past the length last seen too", 4096, 0, 0, 5 * 4096, 4096, 5 * 4096, false},
        {"a batch ends at the length last seen", 1024, 0, 1024, 2048, 1024, 3 * 1024, true},
        {"a unit before the last read reads the batch that ends with it", 4096, 6 * 4096, 7 * 4096, 5 * 4096,
         4096, bytes.size(), true, true},
        {"a unit a little before the last read too", 256, 6 * 4096, 6 * 4096 + 256, 5 * 4096, 256,
         bytes.size(), true, true},
        {"a unit after the last read of a scan backwards is read by itself", 4096, 5 * 4096, 6 * 4096,
         6 * 4096, 4096, bytes.size(), true, true},
        {"a unit before the last read of a scan forwards that shares pages goes through the view", 1024,
         6 * 4096, 7 * 4096, 5 * 4096, 1024, bytes.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VdfRunReads reads;
        reads.lastStart = c.lastStart;
        reads.lastEnd = c.lastEnd;
        reads.backwards = c.backwards;
        const VdfRunFile file{fd, nullptr, c.fileLength, c.unitSize};
        std::vector<BYTE> out(c.size, 0xEE);
        EXPECT_EQ(vdf_run_read(&reads, file, c.offset, c.size, out.data()), c.served);
        if (!c.served) continue;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + long(c.offset)));
        EXPECT_LE(reads.first + reads.length, c.fileLength);
        // A batch serves the unit after the one asked for (before it, going backwards) from what it holds.
        if (c.lastEnd == 0 || (c.backwards && c.offset >= c.lastEnd)) continue;
        const bool backwards = reads.backwards;
        if (backwards ? c.offset < c.size : c.offset + 2 * c.size > c.fileLength) continue;
        const uint64_t next = backwards ? c.offset - c.size : c.offset + c.size;
        EXPECT_LE(reads.first, next);
        EXPECT_GE(reads.first + reads.length, next + c.size);
        std::vector<BYTE> more(c.size);
        EXPECT_TRUE(vdf_run_read(&reads, file, next, c.size, more.data()));
        EXPECT_TRUE(std::equal(more.begin(), more.end(), bytes.begin() + long(next)));
    }
    ::close(fd);
}

TEST(VdfRunReads, ShortReadsOfLargeUnitsHoldOnlyTheirFirstBytes) {
    RunReadsOn restore;
    TempDir dir;
    const std::string path = dir / "units";
    constexpr uint64_t kUnit = 4096, kUnits = 80;
    std::vector<BYTE> bytes(kUnits * kUnit);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = BYTE(i * 13 + i / kUnit);
    dir.write("units", std::string(bytes.begin(), bytes.end()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const VdfRunFile file{fd, nullptr, bytes.size(), DWORD(kUnit)};
    // Each step reads `size` bytes of a unit; a step that goes on from the one before is served
    // from what the batch holds, whatever its size, and only the read that starts the batch reads one.
    struct Step {
        uint64_t unit;
        size_t size;
        bool startsBatch;
    };
    struct Case {
        const char* name;
        bool backwards;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"forwards, with a whole unit and a longer read among the short ones",
         false,
         {{10, 300, true},
          {11, 300, false},
          {12, kUnit, false},
          {13, 300, false},
          {14, 900, false},
          {15, 300, false}}},
        {"forwards up to the end of the file", false, {{77, 300, true}, {78, 300, false}, {79, 300, false}}},
        {"backwards to the start of the file", true, {{2, 300, true}, {1, 300, false}, {0, kUnit, false}}},
        {"backwards, with a shorter read among them",
         true,
         {{60, 300, true}, {59, 100, false}, {58, 300, false}}},
    };
    for (bool pieces : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pieces ? ", pieces" : ", no pieces"));
            file_pieces_set_allowed(pieces);
            VdfRunReads reads;
            reads.backwards = c.backwards;
            // As if the read before had ended just before (or begun just after) the first step.
            reads.lastStart = c.backwards ? (c.steps[0].unit + 1) * kUnit : 0;
            reads.lastEnd = c.backwards ? reads.lastStart + kUnit : c.steps[0].unit * kUnit;
            uint64_t batchFirst = 0, batchLength = 0;
            for (const Step& step : c.steps) {
                SCOPED_TRACE("unit " + std::to_string(step.unit) + ", " + std::to_string(step.size) +
                             " bytes");
                std::vector<BYTE> out(step.size, 0xEE);
                ASSERT_TRUE(vdf_run_read(&reads, file, step.unit * kUnit, step.size, out.data()));
                EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + long(step.unit * kUnit)));
                EXPECT_LE(reads.first + reads.length, bytes.size());
                if (step.startsBatch) {
                    // Where the system reads pieces, the batch holds only the first bytes of each unit.
                    EXPECT_EQ(reads.stride != 0, pieces && system_reads_pieces(fd));
                    batchFirst = reads.first;
                    batchLength = reads.length;
                } else {
                    EXPECT_EQ(reads.first, batchFirst);
                    EXPECT_EQ(reads.length, batchLength);
                }
            }
        }
    ::close(fd);
}

TEST(VdfRunReads, PagesTheViewHasShownAreReadThroughIt) {
    TempDir dir;
    const std::string path = dir / "units";
    const std::vector<BYTE> bytes(128 * 4096, 0x5A);
    dir.write("units", std::string(bytes.begin(), bytes.end()));
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    FileView* view = file_view_open(fd);
    ASSERT_NE(view, nullptr);
    // The view shows the first 96 pages of the file.
    std::vector<BYTE> seen(96 * 4096);
    ASSERT_TRUE(file_view_read(view, 0, seen.data(), seen.size()));
    EXPECT_TRUE(file_view_shown(view, 0, seen.size()));
    EXPECT_FALSE(file_view_shown(view, seen.size() - 4096, 8192));
    const VdfRunFile file{fd, view, bytes.size(), 4096};
    std::vector<BYTE> out(4096);
    struct Case {
        const char* name;
        uint64_t lastStart, lastEnd, offset;
        bool served; // false: to be read through the view
    };
    const Case cases[] = {
        {"a lone unit the view has shown", 0, 0, 4 * 4096, false},
        {"a lone unit it has not", 0, 0, 100 * 4096, true},
        {"a batch the view has shown", 0, 4096, 2 * 4096, false},
        {"a batch it has shown only in part", 0, 80 * 4096, 81 * 4096, true},
        {"a batch backwards it has shown", 70 * 4096, 71 * 4096, 69 * 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VdfRunReads reads;
        reads.lastStart = c.lastStart;
        reads.lastEnd = c.lastEnd;
        reads.backwards = c.offset < c.lastStart;
        EXPECT_EQ(vdf_run_read(&reads, file, c.offset, out.size(), out.data()), c.served);
        // A unit inside a batch goes the way the batch went, without a look at the view again.
        if (reads.length != 0 && c.offset + 2 * out.size() <= reads.first + reads.length) {
            EXPECT_EQ(vdf_run_read(&reads, file, c.offset + out.size(), out.size(), out.data()), c.served);
        }
    }
    file_view_close(view);
    ::close(fd);
}

} // namespace
