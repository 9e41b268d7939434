// vdftool's commands as the developers run them: usage, refusing to replace files, numbers that
// cannot be stored exactly, records with an empty first field, the header's zero bytes, files
// too large for the format, and what list and get show of a damaged file.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "platform/base/lowfile.h"
#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/test_paths.h"

namespace {

const char* kTyped = "page=256\nkey=1\nposition=0\nlength=20\nsegment=n\n";

class Vdftool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("t.des", kTyped);
        ASSERT_EQ(run_vdftool({"create", des(), vdf()}).status, 0);
    }
    std::string des() const { return dir_ / "t.des"; }
    std::string vdf() const { return dir_ / "t.vdf"; }
    ToolRun insert(const std::string& format, const std::string& lines) {
        return run_vdftool({"insert", vdf(), format}, lines);
    }

    TempDir dir_;
};

TEST_F(Vdftool, HelpGoesToStandardOutputAndBadArgumentsToStandardError) {
    const ToolRun help = run_vdftool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: vdftool", 0), 0u);
    EXPECT_TRUE(help.err.empty());
    const ToolRun bad = run_vdftool({"list"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_EQ(bad.err.rfind("usage: vdftool", 0), 0u);
}

TEST_F(Vdftool, CreateAndEmptyVocabReplaceAFileOnlyWhenForced) {
    ASSERT_EQ(insert("T", "kept\n").status, 0);
    struct Case {
        const char* name;
        std::vector<std::string> refused, forced;
    };
    const Case cases[] = {
        {"create", {"create", des(), vdf()}, {"create", "--force", des(), vdf()}},
        {"empty-vocab", {"empty-vocab", vdf()}, {"empty-vocab", "--force", vdf()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = read_file(vdf());
        const ToolRun refused = run_vdftool(c.refused);
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("exists already"), std::string::npos);
        EXPECT_EQ(read_file(vdf()), before);
        EXPECT_EQ(run_vdftool(c.forced).status, 0);
        const ToolRun list = run_vdftool({"list", vdf()});
        EXPECT_EQ(list.status, 0);
        EXPECT_TRUE(list.out.empty()); // a new, empty file
    }
}

TEST_F(Vdftool, CreateWithForceRefusesAFileAnotherProgramHasOpen) {
    ASSERT_EQ(insert("T", "kept\n").status, 0);
    const std::string before = read_file(vdf());
    {
        // Another program with the file open, as the engine opens it.
        FileHeldElsewhere other([&] { return vdf_open_shared(vdf().c_str(), _O_RDWR) >= 0; });
        ASSERT_TRUE(other.Holding());
        const ToolRun refused = run_vdftool({"create", "--force", des(), vdf()});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(vdf() + " is open in another program"), std::string::npos) << refused.err;
        EXPECT_EQ(read_file(vdf()), before);
    }
    EXPECT_EQ(run_vdftool({"create", "--force", des(), vdf()}).status, 0);
    EXPECT_NE(read_file(vdf()), before);
}

TEST_F(Vdftool, InsertRefusesNumbersItCannotStoreExactly) {
    dir_.write("n.des", "page=256\nkey=1\nposition=0\nlength=8\nsegment=n\n");
    ASSERT_EQ(run_vdftool({"create", "--force", dir_ / "n.des", vdf()}).status, 0);
    struct Case {
        const char* number;
        bool stored;
    };
    const Case cases[] = {
        {"12345678901234", true},
        {"-0.0000012345678901234", true},
        {"007.500", true},
        {"123456789012345", false},
        {"1.00000000000001", false},
        {"1234567890123456789", false},
        {"0.00000000000000000000000000000000000000001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const ToolRun run = insert("N", std::string(c.number) + "\n");
        EXPECT_EQ(run.status, c.stored ? 0 : 1);
        if (!c.stored) {
            EXPECT_NE(run.err.find("cannot be stored exactly"), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(run_vdftool({"list", vdf()}).out, "-0.0000012345678901234\n7.5\n12345678901234\n");
}

TEST_F(Vdftool, AnEmptyFirstFieldKeepsItsSeparator) {
    ASSERT_EQ(insert("TT", "\tsecond\nfirst\t\n").status, 0);
    EXPECT_EQ(run_vdftool({"list", vdf()}).out, "\tsecond\nfirst\t\n");
}

TEST_F(Vdftool, CheckReportsBytesThatMustBeZeroInTheHeader) {
    EXPECT_EQ(run_vdftool({"check", vdf()}).status, 0);
    std::string bytes = read_file(vdf());
    bytes[200] = 1; // after the one descriptor and segment
    dir_.write("t.vdf", bytes);
    const ToolRun run = run_vdftool({"check", vdf()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("header: byte 200 after the segment table is not zero"), std::string::npos)
        << run.out;
}

// The check's status tells a sound file (0) from one with only what an operation cut short leaves, such as
// a page marked used that nothing names (1), and from a damaged one (2).
TEST_F(Vdftool, CheckTellsLeftoversFromDamageInItsStatus) {
    // The standards file has pages and so a bitmap; the last page its first bitmap counts is far beyond them.
    const std::string standards = read_file(test_data_dir() + "/OLSTD.VDF");
    dir_.write("t.vdf", standards);
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(vdf().c_str(), &report), 0);
    ASSERT_GT(report.header.at(VDF_H_BITMAP_COUNT), 0u);
    const DWORD U = report.header.unitSize();
    const uint64_t lastBitmapByte = vdf_unit_of_bitmap(0, report.header.pagesPerBitmap()) * U + U - 1;
    ASSERT_LT(lastBitmapByte, standards.size());
    ASSERT_EQ(standards[lastBitmapByte], 0);
    struct Case {
        const char* name;
        uint64_t at;
        char value;
        int status;
    };
    const Case cases[] = {
        {"sound", 0, standards[0], 0},
        {"a leaked page", lastBitmapByte, char(0x80), 1},
        {"a broken index page link", 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = standards;
        if (c.status == 2) {
            // The first index page's first word (its link or level) made impossible.
            for (const auto& [page, role] : report.roles)
                if (role.kind == VdfPageRole::INDEX) {
                    const uint64_t at = vdf_unit_of_page(page, report.header.pagesPerBitmap()) * U;
                    for (int k = 0; k < 4; ++k)
                        bytes[at + k] = char(0xFF);
                    break;
                }
        } else {
            bytes[c.at] = c.value;
        }
        dir_.write("t.vdf", bytes);
        const ToolRun run = run_vdftool({"check", vdf()});
        EXPECT_EQ(run.status, c.status) << run.out;
    }
}

// --reclaim gives a file without damage back what operations cut short left: leaked pages are freed and
// the header's counters set, after which the check finds the file sound, lists the same records and a
// new record takes a freed page. A damaged file is left byte for byte as it was.
TEST_F(Vdftool, CheckReclaimsLeftoversOfAFileWithoutDamageOnly) {
    const std::string standards = read_file(test_data_dir() + "/OLSTD.VDF");
    dir_.write("t.vdf", standards);
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(vdf().c_str(), &report), 0);
    ASSERT_TRUE(report.problems.empty() && report.leftovers.empty());
    const DWORD U = report.header.unitSize();
    const uint64_t lastBitmapByte = vdf_unit_of_bitmap(0, report.header.pagesPerBitmap()) * U + U - 1;
    const std::string listed = run_vdftool({"list", vdf()}).out;
    // The header with one counter changed, as a writer killed between its writes leaves it.
    auto with_header_word = [&](std::string bytes, DWORD word, DWORD value) {
        VdfHeader h;
        vdf_header_from_bytes(&h, reinterpret_cast<const BYTE*>(bytes.data()), U);
        h.at(word) = value;
        vdf_header_to_bytes(h, reinterpret_cast<BYTE*>(bytes.data()));
        return bytes;
    };
    std::string leaked = standards;
    leaked[lastBitmapByte] = char(0x80);
    leaked = with_header_word(leaked, VDF_H_PAGES_IN_USE, report.header.at(VDF_H_PAGES_IN_USE) + 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said; // what the reclaim says it did
    };
    const Case cases[] = {
        {"a leaked page counted in use", leaked, "reclaimed: bitmaps: 1 leaked pages freed"},
        {"a lagging index-unit counter",
         with_header_word(standards, VDF_H_INDEX_UNITS, report.header.at(VDF_H_INDEX_UNITS) + 2),
         "reclaimed: header: pages in use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("t.vdf", c.bytes);
        EXPECT_EQ(run_vdftool({"check", vdf()}).status, 1);
        const ToolRun reclaim = run_vdftool({"check", "--reclaim", vdf()});
        EXPECT_EQ(reclaim.status, 0) << reclaim.out;
        EXPECT_NE(reclaim.out.find(c.said), std::string::npos) << reclaim.out;
        const ToolRun after = run_vdftool({"check", vdf()});
        EXPECT_EQ(after.status, 0) << after.out;
        EXPECT_EQ(run_vdftool({"list", vdf()}).out, listed);
    }
    // The freed page is used again: the file stays sound with one record more.
    CVdfEngine engine;
    int status = 0;
    VdfFileBlock* block = engine.Open(vdf().c_str(), false, &status);
    ASSERT_NE(block, nullptr) << status;
    std::vector<BYTE> record(report.header.desc(0, VDF_D_KEY_LENGTH) + 8, 'z');
    EXPECT_EQ(engine.Insert(block, record.data(), DWORD(record.size())), 0);
    engine.CloseBlock(block);
    EXPECT_EQ(run_vdftool({"check", vdf()}).status, 0);

    // A damaged file: nothing is written.
    std::string damaged = leaked;
    for (const auto& [page, role] : report.roles)
        if (role.kind == VdfPageRole::INDEX) {
            const uint64_t at = vdf_unit_of_page(page, report.header.pagesPerBitmap()) * U;
            for (int k = 0; k < 4; ++k)
                damaged[at + k] = char(0xFF);
            break;
        }
    dir_.write("t.vdf", damaged);
    EXPECT_EQ(run_vdftool({"check", "--reclaim", vdf()}).status, 2);
    EXPECT_EQ(read_file(vdf()), damaged);
}

// Inserts and deletes reach the file whole, so an index that misses a record the others hold, or a
// record count that the indexes do not hold, is damage (2), not something an operation cut short
// left over.
TEST_F(Vdftool, CheckCallsAnIndexThatMissesARecordDamage) {
    dir_.write("two.des",
               "page=256\nkey=2\nposition=0\nlength=20\nsegment=n\nposition=0\nlength=20\nsegment=n\n");
    const std::string two = dir_ / "two.vdf";
    ASSERT_EQ(run_vdftool({"create", dir_ / "two.des", two}).status, 0);
    ASSERT_EQ(run_vdftool({"insert", two, "TT"}, "a\tz\nb\ty\nc\tx\n").status, 0);
    EXPECT_EQ(run_vdftool({"check", two}).status, 0);
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(two.c_str(), &report), 0);
    ASSERT_EQ(report.leaves.size(), 2u);
    ASSERT_EQ(report.leaves[1].size(), 3u);
    const std::string sound = read_file(two);
    struct Case {
        const char* name;
        bool dropEntry; // else the header's record count is raised by one
        const char* found;
    };
    const Case cases[] = {
        {"index 1 holds one record fewer", true, "index 1 holds 2 records, the header counts 3"},
        {"the header counts one record more", false, "index 0 holds 3 records, the header counts 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("two.vdf", sound);
        if (c.dropEntry) {
            // The entry of the first record of index 1 taken out, as a tool takes out a key.
            CVdfEngine engine;
            int status = 0;
            VdfFileBlock* block = engine.Open(two.c_str(), true, &status);
            ASSERT_NE(block, nullptr);
            std::vector<BYTE> key = report.leaves[1][0].key;
            EXPECT_EQ(engine.PageOperation(block, VDF_PAGE_DELETE_KEY, 1, 0, key.data(), nullptr, nullptr, 0),
                      0);
            engine.CloseBlock(block);
        } else {
            std::string bytes = sound;
            bytes[4 * VDF_H_RECORD_COUNT] = char(bytes[4 * VDF_H_RECORD_COUNT] + 1);
            dir_.write("two.vdf", bytes);
        }
        const ToolRun run = run_vdftool({"check", two});
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find(c.found), std::string::npos) << run.out;
    }
}

TEST_F(Vdftool, AFileBeyondTwoGibibytesIsTooLarge) {
    ASSERT_EQ(truncate(vdf().c_str(), 0x80000001), 0); // sparse: nothing is written
    for (const char* command : {"header", "check", "list", "units"}) {
        SCOPED_TRACE(command);
        const ToolRun run = run_vdftool({command, vdf()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("too large for a record file"), std::string::npos) << run.err;
    }
}

TEST_F(Vdftool, ListAndGetShowWhatTheyReadBeforeTheDamage) {
    const std::string longText(600, 'x'); // three pages
    ASSERT_EQ(insert("TT", "a\tone\nb\t" + longText + "\nc\tthree\n").status, 0);
    ASSERT_EQ(run_vdftool({"list", vdf()}).out, "a\tone\nb\t" + longText + "\nc\tthree\n");
    // Break the back link of the long record's third page.
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(vdf().c_str(), &report), 0);
    std::string bytes = read_file(vdf());
    auto offset_of = [](DWORD page) { return vdf_unit_of_page(page, 2048) * 256; };
    auto word = [&](uint64_t at) { return read_le32(reinterpret_cast<const BYTE*>(bytes.data() + at)); };
    const DWORD page1 = report.leaves[0][1].address, page2 = word(offset_of(page1)),
                page3 = word(offset_of(page2));
    ASSERT_EQ(word(offset_of(page3) + 4), page2);
    bytes[offset_of(page3) + 4] ^= 0x40;
    dir_.write("t.vdf", bytes);

    const ToolRun list = run_vdftool({"list", vdf()});
    EXPECT_EQ(list.status, 1);
    const std::vector<std::string> lines = lines_of(list.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a\tone");
    EXPECT_EQ(lines[1].substr(0, 10), "b\txxxxxxxx");
    // The two pages before the broken link: 488 bytes, of which 7 are the field heads and "b".
    EXPECT_EQ(lines[1], "b\t" + std::string(2 * (256 - 12) - 7, 'x') + "<cut>");
    EXPECT_NE(list.err.find("damage found"), std::string::npos) << list.err;

    const ToolRun get = run_vdftool({"get", vdf(), "0", "b"});
    EXPECT_EQ(get.status, 1);
    EXPECT_EQ(get.out, lines[1] + "\n");
    EXPECT_NE(get.err.find("damage found"), std::string::npos) << get.err;
}

} // namespace
