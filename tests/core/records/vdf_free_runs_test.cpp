// Freeing many pages in one operation: a record's chain of thousands of pages, in any order of its
// pages and across bitmap groups, leaves the file, byte for byte, as freeing the same pages one
// operation each does, and its journal holds just the header and the bitmaps it changed; a page
// freed twice within one operation is fatal however the runs lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

const char* kSmallUntyped = "nouns=n\npage=256\nkey=1\nposition=1\nlength=8\nsegment=n\n";
constexpr DWORD kUnit = 256;
constexpr DWORD kPagesPerBitmap = kUnit * 8;

// Takes pages 1 to `taken` of a fresh file and links `chain` (pages among them, in chain order)
// as one record, each page's payload marked with its place; the last page's `next` is `lastNext`.
void write_chain(const std::string& path, DWORD taken, const std::vector<DWORD>& chain, DWORD lastNext = 0) {
    OpenFile f(path);
    ASSERT_NE(f.block(), nullptr);
    VdfEngineCore e;
    for (DWORD n = 1; n <= taken; ++n)
        ASSERT_EQ(e.AllocatePages(f.block(), 1, false), n);
    const DWORD D = f->header.dataBytes();
    const DWORD length = DWORD(chain.size()) * D;
    std::vector<BYTE> unit(kUnit);
    for (size_t i = 0; i < chain.size(); ++i) {
        std::fill(unit.begin(), unit.end(), BYTE(i * 31 + 7));
        write_le32(&unit[VDF_P_NEXT], i + 1 < chain.size() ? chain[i + 1] : lastNext);
        write_le32(&unit[VDF_P_PREV], i > 0 ? chain[i - 1] : 0);
        write_le32(&unit[VDF_P_REMAINING], length - DWORD(i) * D);
        e.WriteDataPage(f.block(), chain[i], unit.data());
    }
    e.WriteHeader(f.block());
}

std::vector<DWORD> journal_unit_numbers(const std::string& journal) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(journal.data());
    const DWORD count = read_le32(bytes + 12);
    std::vector<DWORD> units(count);
    for (DWORD i = 0; i < count; ++i)
        units[i] = read_le32(bytes + 40 + 4 * i);
    return units;
}

struct ChainOrder {
    const char* name;
    std::vector<DWORD> (*pages)(DWORD taken);
};

// The pages of the chain: all but every ninth of the pages taken, so that bits stay set beside
// the freed ones, in three orders.
std::vector<DWORD> every_page_but_each_ninth(DWORD taken) {
    std::vector<DWORD> pages;
    for (DWORD p = 1; p <= taken; ++p)
        if (p % 9 != 0) pages.push_back(p);
    return pages;
}

std::vector<DWORD> descending(DWORD taken) {
    std::vector<DWORD> pages = every_page_but_each_ninth(taken);
    std::reverse(pages.begin(), pages.end());
    return pages;
}

std::vector<DWORD> shuffled(DWORD taken) {
    std::vector<DWORD> pages = every_page_but_each_ninth(taken);
    std::shuffle(pages.begin(), pages.end(), std::mt19937(7));
    return pages;
}

TEST(VdfFreeRuns, AChainOfThousandsOfPagesFreedInOneOperationAsPageByPage) {
    const ChainOrder orders[] = {
        {"ascending", every_page_but_each_ninth}, {"descending", descending}, {"shuffled", shuffled}};
    // Two bitmap groups and part of a third.
    const DWORD taken = 2 * kPagesPerBitmap + 300;
    for (const ChainOrder& order : orders) {
        SCOPED_TRACE(order.name);
        TempDir dir;
        create_file(dir, "one.vdf", kSmallUntyped);
        const std::vector<DWORD> chain = order.pages(taken);
        write_chain(dir / "one.vdf", taken, chain);
        std::filesystem::copy_file(dir / "one.vdf", dir / "each.vdf");
        const std::string before = read_file(dir / "one.vdf");
        VdfEngineCore e;
        std::string journal; // of the one operation, read before the close removes it
        {
            OpenFile f(dir / "one.vdf");
            ASSERT_EQ(
                e.PageOperation(f.block(), VDF_PAGE_FREE_CHAIN, chain[0], 0, nullptr, nullptr, nullptr, 0),
                0);
            EXPECT_EQ(f->header.at(VDF_H_PAGES_IN_USE), taken - DWORD(chain.size()));
            // The search for a free page starts again at the lowest page freed.
            EXPECT_EQ(f->header.at(VDF_H_HINT_GROUP), 0u);
            EXPECT_EQ(f->header.at(VDF_H_HINT_BYTE), 0u);
            journal = read_file(vdf_journal_path(dir / "one.vdf"));
        }
        {
            OpenFile f(dir / "each.vdf");
            for (const DWORD page : chain)
                ASSERT_EQ(e.PageOperation(f.block(), VDF_PAGE_FREE, page, 1, nullptr, nullptr, nullptr, 0),
                          0);
        }
        const std::string one = read_file(dir / "one.vdf");
        ASSERT_EQ(one.size(), before.size());
        EXPECT_TRUE(one == read_file(dir / "each.vdf"));
        // Every data page stays as it was; only the header and the three bitmaps changed.
        const std::vector<DWORD> changed = {0, DWORD(vdf_unit_of_bitmap(0, kPagesPerBitmap)),
                                            DWORD(vdf_unit_of_bitmap(1, kPagesPerBitmap)),
                                            DWORD(vdf_unit_of_bitmap(2, kPagesPerBitmap))};
        for (size_t u = 0; u < one.size() / kUnit; ++u) {
            if (std::find(changed.begin(), changed.end(), DWORD(u)) != changed.end()) continue;
            ASSERT_EQ(one.compare(u * kUnit, kUnit, before, u * kUnit, kUnit), 0) << "unit " << u;
        }
        // The journal of the one operation, spent, holds those units as the file now has them.
        ASSERT_GE(journal.size(), 40u + changed.size() * (4 + kUnit));
        EXPECT_EQ(journal.substr(0, 8), std::string(8, '\0'));
        ASSERT_EQ(journal_unit_numbers(journal), changed);
        const size_t units = 40 + 4 * changed.size();
        for (size_t i = 0; i < changed.size(); ++i)
            EXPECT_EQ(journal.compare(units + i * kUnit, kUnit, one, changed[i] * kUnit, kUnit), 0) << i;
        // Every freed page is taken again, lowest first.
        OpenFile f(dir / "one.vdf");
        std::vector<DWORD> sorted = chain;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < 20; ++i)
            ASSERT_EQ(e.AllocatePages(f.block(), 1), sorted[i]);
    }
}

TEST(VdfFreeRuns, APageFreedTwiceInOneOperationIsFatal) {
    struct Run {
        DWORD page, count;
    };
    const struct {
        const char* name;
        std::vector<Run> runs;
        int code;
        BYTE byte1; // bitmap byte 1 (pages 9 to 16) after the operation: a fatal error frees nothing
    } cases[] = {
        {"a page inside an earlier run", {{9, 4}, {11, 1}}, VDF_FATAL_BITMAP, 0xFF},
        {"a run over an earlier page after its start", {{12, 1}, {9, 4}}, VDF_FATAL_BITMAP, 0xFF},
        {"two runs from one page", {{9, 4}, {9, 1}}, VDF_FATAL_BITMAP, 0xFF},
        {"a run that ends inside a later one", {{11, 2}, {9, 3}}, VDF_FATAL_BITMAP, 0xFF},
        {"one page twice among others", {{16, 1}, {2, 1}, {10, 1}, {5, 1}, {10, 1}}, VDF_FATAL_BITMAP, 0xFF},
        {"runs that touch", {{11, 2}, {9, 2}, {13, 2}}, 0, 0xC0},
        {"runs on both sides of a byte", {{8, 1}, {9, 1}, {16, 1}, {17, 1}}, 0, 0x7E},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        create_file(dir, "f.vdf", kSmallUntyped);
        const std::string path = dir / "f.vdf";
        {
            OpenFile f(path);
            VdfEngineCore e;
            ASSERT_EQ(e.AllocatePages(f.block(), 8), 1u);
            ASSERT_EQ(e.AllocatePages(f.block(), 8), 9u);
            ASSERT_EQ(e.AllocatePages(f.block(), 8), 17u);
            e.WriteHeader(f.block());
            const int code = run_guarded([&] {
                for (const Run& r : c.runs)
                    e.FreePages(f.block(), r.page, r.count);
                e.FinishChange(f.block());
                return 0;
            });
            EXPECT_EQ(code, c.code);
        }
        EXPECT_EQ(unit_bytes(path, 1, kUnit)[1], c.byte1);
    }
}

TEST(VdfFreeRuns, ALongChainThatComesBackToItselfIsDamage) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    std::vector<DWORD> chain(3000);
    std::iota(chain.begin(), chain.end(), 1);
    write_chain(path, 3000, chain, 1500); // the last page leads back into the middle
    const std::string before = read_file(path);
    OpenFile f(path);
    VdfEngineCore e;
    std::vector<BYTE> record(100, 0x41);
    DWORD length = 100;
    EXPECT_EQ(run_guarded([&] {
                  return e.PageOperation(f.block(), VDF_PAGE_WRITE_CHAIN, 1, 0, record.data(), nullptr,
                                         &length, 0);
              }),
              VDF_FATAL_LINK);
    EXPECT_NE(vdf_state().lastDamage.find("page 1500 is reached twice"), std::string::npos)
        << vdf_state().lastDamage;
    EXPECT_TRUE(read_file(path) == before);
}

TEST(VdfFreeRuns, ARecordOfThousandsOfPagesRewrittenAndDeletedGivesItsPagesBack) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    Handle h;
    ASSERT_EQ(h.open(path), 0);
    const DWORD D = h.block()->header.dataBytes();
    std::vector<BYTE> record(size_t(3000) * D, 'x');
    std::memcpy(record.data(), "LONGREC1", 8);
    ASSERT_EQ(h.insert(record), 0);
    const DWORD indexPages = h.block()->header.at(VDF_H_PAGES_IN_USE) - 3000;
    // Rewritten at the same length, shorter, and longer again: every old page but the first comes
    // back each time.
    for (const DWORD pages : {3000u, 1u, 4500u}) {
        SCOPED_TRACE(pages);
        Cell key("LONGREC1");
        std::vector<BYTE> data;
        ASSERT_EQ(h.get(VDF_OP_GET_EQUAL, key, 0, &data, DWORD(record.size())), 0);
        ASSERT_TRUE(data == record);
        record.assign(size_t(pages) * D, BYTE('a' + pages % 26));
        std::memcpy(record.data(), "LONGREC1", 8);
        ASSERT_EQ(h.update(record), 0);
        EXPECT_EQ(h.block()->header.at(VDF_H_PAGES_IN_USE), indexPages + pages);
        expect_sound_file(path);
    }
    Cell key("LONGREC1");
    ASSERT_EQ(h.del(key), 0);
    expect_sound_file(path);
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(path.c_str(), &report), 0);
    EXPECT_EQ(report.header.at(VDF_H_PAGES_IN_USE), 0u);
}

} // namespace
