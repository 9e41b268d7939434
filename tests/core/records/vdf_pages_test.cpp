// Page storage on real files: unit placement around a bitmap, allocation order, data chains,
// freeing, and the header checks of an open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// The 256-byte unit keeps the numbers small: 244 data bytes per page behind a 12-byte page header,
// and 2048 pages per bitmap unit. The expected values in the tests below are worked out from
// these.
const char* kSmallUntyped = "nouns=n\npage=256\nkey=1\nposition=1\nlength=8\nsegment=n\n";

// The offset counts bytes, so a header word w is asked for as 4 * w.
DWORD word_at(const std::vector<BYTE>& unit, DWORD offset) {
    return read_le32(unit.data() + offset);
}

// Unit 0 is the header, and each group is a bitmap unit followed by its 2048 pages, so page p lies
// at unit p + 1 + (p - 1) / 2048. Page 2048 gives 2049; page 2049 gives 2051, because the bitmap
// of group 1 takes unit 2050 between them.
TEST(VdfPlacement, UnitsOfPagesAndBitmaps) {
    const DWORD B = 2048; // unit size 256
    struct {
        DWORD page;
        uint64_t unit;
    } pages[] = {{1, 2}, {2, 3}, {2047, 2048}, {2048, 2049}, {2049, 2051}, {4096, 4098}, {4097, 4100}};
    for (auto c : pages) {
        EXPECT_EQ(vdf_unit_of_page(c.page, B), c.unit) << c.page;
        DWORD back = 0;
        // The way back from a unit must agree with the way there: kind 2 is a page and hands back
        // its number, kind 1 a bitmap and its group.
        EXPECT_EQ(vdf_unit_kind(c.unit, B, &back), 2);
        EXPECT_EQ(back, c.page);
    }
    for (DWORD g = 0; g < 3; ++g) {
        // Starting at 99 makes sure that a 0 for group 0 was written by the call and not left from
        // before.
        DWORD back = 99;
        EXPECT_EQ(vdf_unit_kind(vdf_unit_of_bitmap(g, B), B, &back), 1);
        EXPECT_EQ(back, g);
    }
    EXPECT_EQ(vdf_unit_of_bitmap(1, B), 2050u);
    EXPECT_EQ(vdf_group_of_page(2049, B), 1u);
    EXPECT_EQ(vdf_byte_of_page(2049, B), 0u);
    // Page numbers start at 1, so page 2048 is bit 2047 of its group: byte 255, bit 7. Page 2049
    // starts again at byte 0 of group 1.
    EXPECT_EQ(vdf_byte_of_page(2048, B), 255u);
    EXPECT_EQ(vdf_bit_of_page(2048), 7u);
}

TEST(VdfPages, AllocationAcrossABitmapGroup) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    {
        OpenFile f(path);
        ASSERT_NE(f.block(), nullptr);
        VdfEngineCore e;
        // One page more than a bitmap has bits for. Single pages of a new file come in rising
        // order, so the counter is also the expected page number, even across the group border.
        for (DWORD n = 1; n <= 2049; ++n)
            ASSERT_EQ(e.AllocatePages(f.block(), 1), n);
        EXPECT_EQ(f->header.at(VDF_H_BITMAP_COUNT), 2u);
        EXPECT_EQ(f->header.at(VDF_H_PAGES_IN_USE), 2049u);
        EXPECT_EQ(f->header.at(VDF_H_HINT_GROUP), 1u);
        e.WriteHeader(f.block());
    }
    // Unit 2050 is the bitmap of group 1 with the first page marked; page 2049 is unit 2051.
    EXPECT_EQ(unit_bytes(path, 2050, 256)[0], 0x01);
    // Byte 255 covers pages 2041 to 2048, so 0xFF shows group 0 marked to its last page.
    EXPECT_EQ(unit_bytes(path, 1, 256)[255], 0xFF);
    // One header, two bitmaps and 2049 pages make 2052 units.
    EXPECT_EQ(read_file(path).size(), 2052u * 256);
}

TEST(VdfPages, AllocationOrderFromAFreshFile) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    OpenFile f(path);
    ASSERT_NE(f.block(), nullptr);
    VdfEngineCore e;
    VdfHeader& h = f->header;
    EXPECT_EQ(read_file(path).size(), 256u); // the header unit alone

    EXPECT_EQ(e.AllocatePages(f.block(), 1), 1u); // unit 2, writes bitmap group 0
    EXPECT_EQ(h.at(VDF_H_BITMAP_COUNT), 1u);
    // The first allocation grows the file by two units, the bitmap of group 0 and page 1.
    EXPECT_EQ(read_file(path).size(), 3u * 256);
    EXPECT_EQ(e.AllocatePages(f.block(), 4), 2u); // pages 2 to 5, units 3 to 6
    EXPECT_EQ(h.at(VDF_H_PAGES_IN_USE), 5u);
    // Pages 1 to 5 are bits 0 to 4, which gives 0x1F.
    EXPECT_EQ(unit_bytes(path, 1, 256)[0], 0x1F);
    EXPECT_EQ(read_file(path).size(), 7u * 256);
    EXPECT_EQ(e.AllocatePages(f.block(), 1), 6u);
    // Bits 6 and 7 of byte 0 cannot hold a run of four: the next big page starts in byte 1.
    EXPECT_EQ(e.AllocatePages(f.block(), 4), 9u);
    // The run of four left a gap at pages 7 and 8. A single page still goes into it, so the search
    // must not have moved past byte 0.
    EXPECT_EQ(e.AllocatePages(f.block(), 1), 7u);
    // Freeing moves the hint back at once; the bitmap bits follow when the operation ends, and
    // the freed page is taken again first.
    e.FreePages(f.block(), 1, 1);
    EXPECT_EQ(h.at(VDF_H_HINT_BYTE), 0u);
    EXPECT_EQ(unit_bytes(path, 1, 256)[0], 0x7F); // pages 1 to 7
    e.FinishChange(f.block());
    EXPECT_EQ(unit_bytes(path, 1, 256)[0], 0x7E);
    EXPECT_EQ(e.AllocatePages(f.block(), 1), 1u);
    e.FreePages(f.block(), 9, 4);
    // Eleven pages were in use. The counter drops by four at once, before FinishChange clears the
    // bits.
    EXPECT_EQ(h.at(VDF_H_PAGES_IN_USE), 7u);
    e.FinishChange(f.block());
    EXPECT_EQ(unit_bytes(path, 1, 256)[1], 0x00);
    // Unlike freeing, marking shows in the file without a FinishChange. Pages 10 and 11 are bits 1
    // and 2 of byte 1, hence 0x06, and the counter goes from 7 to 9.
    e.MarkPagesUsed(f.block(), 10, 2);
    EXPECT_EQ(unit_bytes(path, 1, 256)[1], 0x06);
    EXPECT_EQ(h.at(VDF_H_PAGES_IN_USE), 9u);
}

TEST(VdfPages, ChainOf500BytesAndItsRewrite) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    OpenFile f(path);
    VdfEngineCore e;
    std::vector<BYTE> record(500);
    // The pattern repeats after 256 bytes, not after the 244 of a page, so a page read twice or
    // out of its place would not match.
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = BYTE(i * 7 + 1);
    // The caller allocates just the first page; WriteChain takes pages 2 and 3 itself.
    const DWORD first = e.AllocatePages(f.block(), 1);
    e.WriteChain(f.block(), first, record.data(), 500);
    e.WriteHeader(f.block());
    // The third word of a page counts the bytes from that page to the end of the record, its own
    // included: 500, then 500 - 244 = 256, then 256 - 244 = 12.
    const DWORD remaining[3] = {500, 256, 12};
    const DWORD next[3] = {2, 3, 0}, prev[3] = {0, 1, 2};
    for (DWORD p = 1; p <= 3; ++p) {
        const std::vector<BYTE> unit = unit_bytes(path, vdf_unit_of_page(p, 2048), 256);
        EXPECT_EQ(word_at(unit, 0), next[p - 1]);
        EXPECT_EQ(word_at(unit, 4), prev[p - 1]);
        EXPECT_EQ(word_at(unit, 8), remaining[p - 1]);
    }
    std::vector<BYTE> back(600, 0);
    // The result is the length of the record, not the room offered.
    EXPECT_EQ(e.ReadChain(f.block(), first, back.data(), 600), 500u);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), back.begin()));
    EXPECT_EQ(e.ChainLength(f.block(), first), 500u);

    // 100 bytes fit in one page, so the rewrite cuts the chain after page 1 and gives back pages 2
    // and 3. Their bitmap bits are clear once FinishChange has run.
    e.WriteChain(f.block(), first, record.data(), 100);
    e.FinishChange(f.block());
    const std::vector<BYTE> unit = unit_bytes(path, 2, 256);
    EXPECT_EQ(word_at(unit, 0), 0u);
    EXPECT_EQ(word_at(unit, 8), 100u);
    // The rest of the page must be zeroed, or bytes of the longer record would stay behind the new
    // end.
    for (DWORD b = 12 + 100; b < 256; ++b)
        ASSERT_EQ(unit[b], 0) << b;
    EXPECT_EQ(f->header.at(VDF_H_PAGES_IN_USE), 1u);
    EXPECT_EQ(unit_bytes(path, 1, 256)[0], 0x01);
    // Growing again takes the freed pages.
    e.WriteChain(f.block(), first, record.data(), 300);
    // 300 bytes need a second page (244 + 56), and page 2 is the lowest free one, so the bitmap
    // byte becomes 0x03.
    EXPECT_EQ(f->header.at(VDF_H_PAGES_IN_USE), 2u);
    EXPECT_EQ(unit_bytes(path, 1, 256)[0], 0x03);
    EXPECT_EQ(e.ReadChain(f.block(), first, back.data(), 600), 300u);
    EXPECT_TRUE(std::equal(record.begin(), record.begin() + 300, back.begin()));
}

TEST(VdfPages, ChainsOfALargeUnitReadWholeAndInPartWithTheirLength) {
    // A record's first page is looked at in part first and read further when the record goes on: every
    // length around that first look, and across pages, reads back whole, or as far as the room goes.
    TempDir dir;
    create_file(dir, "f.vdf", "nouns=n\npage=4096\nkey=1\nposition=1\nlength=8\nsegment=n\n");
    OpenFile f(dir / "f.vdf");
    VdfEngineCore e;
    const DWORD D = f->header.dataBytes();
    // With 4096-byte units D is 4084, so D - 1, D and D + 1 lie around the end of the first page,
    // and 2 * D + 700 needs three pages.
    for (const DWORD length : {DWORD(1), DWORD(479), DWORD(480), DWORD(481), D - 1, D, D + 1, 2 * D + 700}) {
        std::vector<BYTE> record(length);
        // Adding the length gives each of these records a different first byte, so reading another
        // record's chain would show.
        for (DWORD i = 0; i < length; ++i)
            record[i] = BYTE(i * 13 + length);
        const DWORD first = e.AllocatePages(f.block(), 1);
        e.WriteChain(f.block(), first, record.data(), length);
        e.FinishChange(f.block());
        for (const DWORD room : {DWORD(10), DWORD(480), DWORD(600), length, DWORD(65535)}) {
            SCOPED_TRACE(std::to_string(length) + " into " + std::to_string(room));
            // The filler shows whether the read touches anything behind the bytes it delivers,
            // both when the record is shorter than the room and when the room is zero bytes too
            // large.
            std::vector<BYTE> back(room, 0xEE);
            // The full length comes back even when the room is smaller, so a caller can tell that
            // the record was cut.
            ASSERT_EQ(e.ReadChain(f.block(), first, back.data(), room), length);
            const DWORD got = std::min(room, length);
            EXPECT_TRUE(std::equal(record.begin(), record.begin() + got, back.begin()));
            EXPECT_TRUE(std::all_of(back.begin() + got, back.end(), [](BYTE b) { return b == 0xEE; }));
        }
    }
}

TEST(VdfPages, ShortReadStillChecksEveryBackLink) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    OpenFile f(path);
    VdfEngineCore e;
    std::vector<BYTE> record(500, 0x41);
    e.WriteChain(f.block(), e.AllocatePages(f.block(), 1), record.data(), 500);
    e.WriteHeader(f.block());
    std::vector<BYTE> back(10);
    // Ten bytes are found in the first page alone, yet the read returns 500 and must still go on
    // to pages 2 and 3 to check their links.
    EXPECT_EQ(e.ReadChain(f.block(), 1, back.data(), 10), 500u);
    // Break the back link of the third page.
    std::vector<BYTE> unit = unit_bytes(path, 4, 256);
    // Page 3 lies at unit 4, and the word at byte 4 of a page is its back link. It should name
    // page 2; now it names page 1.
    write_le32(unit.data() + 4, 1);
    ASSERT_EQ(_lseek(f->fd, 4 * 256, SEEK_SET), 4 * 256);
    ASSERT_EQ(_write(f->fd, unit.data(), 256), 256);
    // The lambda passes on the length, so a read that missed the wrong link would show up as 500
    // instead of the fatal code.
    EXPECT_EQ(run_guarded([&] { return int(e.ReadChain(f.block(), 1, back.data(), 10)); }), VDF_FATAL_LINK);
}

TEST(VdfPages, FreeingAFreePageOrMarkingAUsedOneIsFatal) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    OpenFile f(dir / "f.vdf");
    VdfEngineCore e;
    e.AllocatePages(f.block(), 1);
    // Page 2 was never allocated, so its bit is clear and there is nothing to free.
    EXPECT_EQ(run_guarded([&] {
                  e.FreePages(f.block(), 2, 1);
                  return 0;
              }),
              VDF_FATAL_BITMAP);
    EXPECT_EQ(run_guarded([&] {
                  e.MarkPagesUsed(f.block(), 1, 1);
                  return 0;
              }),
              VDF_FATAL_BITMAP);
    // A page in a group that has no bitmap yet is free as well.
    EXPECT_EQ(run_guarded([&] {
                  // Page 5000 belongs to group 2, while this file has a bitmap for group 0 alone.
                  e.FreePages(f.block(), 5000, 1);
                  return 0;
              }),
              VDF_FATAL_BITMAP);
}

TEST(VdfPages, AUnitBeyondTheEndIsFatalNotAWaitForEver) {
    TempDir dir;
    create_file(dir, "f.vdf", kSmallUntyped);
    const std::string path = dir / "f.vdf";
    OpenFile f(path);
    VdfEngineCore e;
    std::vector<BYTE> record(500, 0x41);
    e.WriteChain(f.block(), e.AllocatePages(f.block(), 1), record.data(), 500);
    // The second handle takes its header from the file, so it has to be written before that open.
    e.WriteHeader(f.block());
    // A file that ends inside the last page of the chain.
    const int fd = _open(path.c_str(), _O_RDWR | _O_BINARY, 0);
    // The 100 bytes kept of unit 4 still hold the page header and the record's last 12 bytes. The
    // read must fail all the same, because the unit is not whole.
    ASSERT_EQ(_chsize(fd, 4 * 256 + 100), 0);
    _close(fd);
    OpenFile cut(path);
    // The open itself succeeds, so the fault is met by the chain read alone.
    ASSERT_NE(cut.block(), nullptr);
    std::vector<BYTE> back(500);
    EXPECT_EQ(run_guarded([&] { return int(e.ReadChain(cut.block(), 1, back.data(), 500)); }),
              VDF_FATAL_READ);
}

// Header faults found when a file is opened.
struct HeaderDamage {
    const char* name;
    DWORD word; // word of the header unit to change
    DWORD value;
    int status;
};

TEST(VdfOpen, DamagedHeadersAreRefused) {
    // The first cases break the rules of a 256-byte unit: 244 data bytes, 2048 pages per bitmap.
    // The tables must fit 56 + 28 per index + 8 per segment: nine indexes already need more than
    // 256 bytes. A segment count of 0x20000001 times 8 would wrap to 8 in 32 bits and look like
    // one segment, so that sum needs more width.
    const HeaderDamage cases[] = {
        {"unit size below 92", VDF_H_UNIT_SIZE, 88, VDF_INVALID},
        {"unit size not a multiple of 4", VDF_H_UNIT_SIZE, 254, VDF_INVALID},
        {"unit size beyond the file", VDF_H_UNIT_SIZE, 512, VDF_INVALID},
        {"huge unit size", VDF_H_UNIT_SIZE, 0x7FFFFFF0, VDF_INVALID},
        {"data bytes per page", VDF_H_DATA_BYTES, 200, VDF_INVALID},
        {"pages per bitmap", VDF_H_PAGES_PER_BITMAP, 100, VDF_INVALID},
        {"no index", VDF_H_INDEX_COUNT, 0, VDF_INVALID},
        {"indexes beyond unit 0", VDF_H_INDEX_COUNT, 9, VDF_INVALID},
        {"segments beyond unit 0", VDF_H_SEGMENT_COUNT, 30, VDF_INVALID},
        {"huge segment count", VDF_H_SEGMENT_COUNT, 0x20000001, VDF_INVALID},
        {"bitmap groups beyond the file", VDF_H_BITMAP_COUNT, 3, VDF_INVALID},
        {"pages in use beyond the bitmaps", VDF_H_PAGES_IN_USE, 10, VDF_INVALID},
        {"key span", VDF_H_KEY_SPAN, 7, VDF_INVALID},
        {"maximum key length", VDF_H_MAX_KEY_LENGTH, 300, VDF_INVALID},
        {"entry length", VDF_H_DESCRIPTORS + VDF_D_ENTRY_LENGTH, 8, VDF_INVALID},
        {"entries per page", VDF_H_DESCRIPTORS + VDF_D_ENTRIES_PER_PAGE, 200, VDF_INVALID},
        {"key length", VDF_H_DESCRIPTORS + VDF_D_KEY_LENGTH, 12, VDF_INVALID},
        {"first segment", VDF_H_DESCRIPTORS + VDF_D_FIRST_SEGMENT, 1, VDF_INVALID},
        {"root page without depth", VDF_H_DESCRIPTORS + VDF_D_ROOT_PAGE, 1, VDF_INVALID},
        {"file type 7", VDF_H_FLAGS, 0x4007, VDF_INVALID},
        {"file type 1", VDF_H_FLAGS, 0x4001, VDF_OK},
        {"application byte and owner", VDF_H_FLAGS, 0x07054003, VDF_OK},
    };
    TempDir dir;
    create_file(dir, "good.vdf", kSmallUntyped);
    const std::string good = read_file(dir / "good.vdf");
    for (const HeaderDamage& c : cases) {
        // Each case starts from a new copy of the good header, so one word is wrong at a time.
        std::string bytes = good;
        write_le32(reinterpret_cast<BYTE*>(bytes.data()) + 4 * c.word, c.value);
        dir.write("bad.vdf", bytes);
        OpenFile f(dir / "bad.vdf");
        EXPECT_EQ(f.status(), c.status) << c.name;
        // A block exists exactly when the open reports VDF_OK.
        EXPECT_EQ(f.block() != nullptr, c.status == VDF_OK) << c.name;
    }
    // Without the type check the type does not matter, everything else still does.
    std::string bytes = good;
    // Byte 4 is the flags word, and 0x4007 is the value refused as file type 7 above.
    write_le32(reinterpret_cast<BYTE*>(bytes.data()) + 4, 0x4007);
    dir.write("type7.vdf", bytes);
    EXPECT_EQ(OpenFile(dir / "type7.vdf", false).status(), VDF_OK);
    // Files too short to hold a header, and a missing file.
    for (size_t keep : {size_t(0), size_t(2), size_t(100)}) {
        // Two bytes do not even hold the unit size; 100 bytes hold it but not the whole 256-byte
        // unit it announces.
        dir.write("short.vdf", good.substr(0, keep));
        EXPECT_EQ(OpenFile(dir / "short.vdf").status(), VDF_INVALID) << keep;
    }
    EXPECT_EQ(OpenFile(dir / "none.vdf").status(), VDF_CANNOT_OPEN);
}

TEST(VdfCreate, CreatingOverAFileWritesAFreshHeaderAndKeepsTheRest) {
    TempDir dir;
    dir.write("f.vdf", std::string(1000, 'x'));
    create_file(dir, "f.vdf", kVocabDescription);
    const std::string bytes = read_file(dir / "f.vdf");
    // Create does not cut the old file: 256 bytes are replaced and 744 stay.
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(read_le32(reinterpret_cast<const BYTE*>(bytes.data())), 256u);
    EXPECT_EQ(bytes.substr(256), std::string(744, 'x'));
    // A header template with counters and roots is created empty.
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir, kVocabDescription, &buffer), 0);
    // The header image starts 20 bytes into the description buffer, so header word w is at 20 + 4
    // * w.
    for (DWORD w = VDF_H_BITMAP_COUNT; w <= VDF_H_RECORD_COUNT; ++w)
        write_le32(&buffer[20 + 4 * w], 5);
    write_le32(&buffer[20 + 4 * (VDF_H_DESCRIPTORS + VDF_D_ROOT_PAGE)], 9);
    write_le32(&buffer[20 + 4 * (VDF_H_DESCRIPTORS + VDF_D_DEPTH)], 2);
    ASSERT_EQ(VdfEngineCore().Create((dir / "g.vdf").c_str(), buffer.data(), 0), 0);
    const std::vector<BYTE> unit = unit_bytes(dir / "g.vdf", 0, 256);
    for (DWORD w = VDF_H_BITMAP_COUNT; w <= VDF_H_RECORD_COUNT; ++w)
        EXPECT_EQ(word_at(unit, 4 * w), 0u);
    EXPECT_EQ(word_at(unit, 4 * VDF_H_DESCRIPTORS), 0u);
    // A template that does not hold together makes no file.
    write_le32(&buffer[20 + 4 * VDF_H_INDEX_COUNT], 40);
    // Forty indexes need 56 + 28 * 40 = 1176 bytes and cannot fit a 256-byte header. The template
    // has to be refused before a file appears on disk.
    EXPECT_EQ(VdfEngineCore().Create((dir / "h.vdf").c_str(), buffer.data(), 0), VDF_INVALID);
    EXPECT_FALSE(std::filesystem::exists(dir / "h.vdf"));
}

} // namespace
