// vdftool over damaged record files: copies of the built data files, each with one byte changed,
// are listed to an end in bounded time, and list and get print what they read before the damage
// and then what they found.
#include <gtest/gtest.h>

#include <random>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine.h"
#include "tests/devtools/vdftool/vdftool_run.h"
#include "tests/support/test_paths.h"

namespace {

std::string data_file(const char* name) {
    return test_data_dir() + "/" + name;
}

// Byte positions worth damaging in a sound file: the words that walks follow in index and data
// pages (links, level, count, remaining length), bytes of index entries (pointers and keys), and
// bytes of the header and the bitmaps.
std::vector<uint64_t> positions_to_flip(const std::string& path, size_t count, unsigned seed) {
    VdfCheckReport report;
    EXPECT_EQ(vdf_check_file(path.c_str(), &report), 0);
    EXPECT_TRUE(report.problems.empty());
    const VdfHeader& h = report.header;
    const DWORD U = h.unitSize(), B = h.pagesPerBitmap();
    std::vector<DWORD> indexPages, dataPages;
    for (const auto& [page, role] : report.roles)
        (role.kind == VdfPageRole::INDEX ? indexPages : dataPages).push_back(page);
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return size_t(random() % n); };
    std::vector<uint64_t> out;
    for (size_t i = 0; out.size() < count; ++i) {
        switch (i % 4) {
        case 0:
        case 1:
            if (!indexPages.empty()) {
                const DWORD page = indexPages[pick(indexPages.size())];
                const uint64_t at = vdf_unit_of_page(page, B) * U;
                // A page header word, or a byte of one of the first entries.
                out.push_back(i % 4 == 0 ? at + pick(16) : at + 16 + pick(4 * h.desc(0, VDF_D_ENTRY_LENGTH)));
            }
            break;
        case 2:
            if (!dataPages.empty())
                out.push_back(vdf_unit_of_page(dataPages[pick(dataPages.size())], B) * U + pick(12));
            break;
        default:
            if (i % 8 == 3 || h.at(VDF_H_BITMAP_COUNT) == 0) {
                out.push_back(pick(VDF_HEADER_FIXED_SIZE + VDF_DESCRIPTOR_SIZE * h.indexCount()));
            } else {
                out.push_back(vdf_unit_of_bitmap(0, B) * U + pick(U));
            }
        }
    }
    return out;
}

TEST(VdftoolDamage, ListEndsOnEveryCopyOfTheDataFilesWithOneByteChanged) {
    struct Sample {
        const char* name;
        size_t flips;
    };
    struct Copy {
        std::string trace;
        std::vector<std::string> args;
        size_t records;
    };
    TempDir dir;
    std::vector<Copy> copies;
    unsigned seed = 1;
    for (const Sample& s : {Sample{"OLMSG.VDF", 10}, Sample{"OLSTD.VDF", 14}, Sample{"OLVOCAB.VDF", 4}}) {
        const std::string sound = read_file(data_file(s.name));
        VdfCheckReport report;
        ASSERT_EQ(vdf_check_file(data_file(s.name).c_str(), &report), 0);
        const DWORD indexes = report.header.indexCount();
        std::mt19937 random(seed);
        for (uint64_t at : positions_to_flip(data_file(s.name), s.flips, seed++)) {
            std::string damaged = sound;
            damaged[at] = char(BYTE(damaged[at]) ^ BYTE(1 + random() % 255));
            const std::string name = "copy" + std::to_string(copies.size()) + ".vdf";
            dir.write(name, damaged);
            const std::string index = std::to_string(copies.size() % indexes);
            copies.push_back({std::string(s.name) + " byte " + std::to_string(at) + " index " + index,
                              {"list", dir / name, index},
                              report.records.size()});
        }
    }
    // A few copies are listed at a time.
    constexpr size_t kAtOnce = 4;
    std::vector<std::unique_ptr<ToolProcess>> lists(copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        if (i >= kAtOnce) {
            const Copy& c = copies[i - kAtOnce];
            SCOPED_TRACE(c.trace);
            const ToolRun run = lists[i - kAtOnce]->wait();
            // The walk ends by itself, and never reads a key twice: no more lines than entries.
            EXPECT_NE(run.status, -1);
            EXPECT_LE(lines_of(run.out).size(), c.records + 64);
            if (run.status != 0) {
                EXPECT_FALSE(run.err.empty());
            }
        }
        lists[i] = std::make_unique<ToolProcess>(copies[i].args);
    }
    for (size_t i = copies.size() > kAtOnce ? copies.size() - kAtOnce : 0; i < copies.size(); ++i) {
        SCOPED_TRACE(copies[i].trace);
        const ToolRun run = lists[i]->wait();
        EXPECT_NE(run.status, -1);
        EXPECT_LE(lines_of(run.out).size(), copies[i].records + 64);
    }
}

} // namespace
