// The unit-level operations offered to the file tools and the vocab store.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/records/vdf_engine_internal.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

class PageOps : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "v.vdf", kVocabDescription);
        path_ = dir_ / "v.vdf";
        ASSERT_EQ(h_.open(path_), 0);
        // Vocab-like records: a kind byte, three bytes, a 32-byte name, then the item.
        for (const char* name : {"ALPHA", "BETA", "GAMMA"})
            ASSERT_EQ(h_.insert(item(name, 300)), 0);
    }
    static std::vector<BYTE> item(const char* name, size_t size) {
        std::vector<BYTE> r(size, 0x5A);
        r[0] = 12;
        std::memset(&r[4], 0, 32);
        std::memcpy(&r[4], name, std::strlen(name));
        return r;
    }
    int page(int op, DWORD page, DWORD kind, void* buffer = nullptr, BYTE** fresh = nullptr,
             DWORD* value = nullptr) {
        return CVdfEngine().PageOperation(h_.block(), op, page, kind, buffer, fresh, value, 0);
    }

    TempDir dir_;
    std::string path_;
    Handle h_;
};

TEST_F(PageOps, ReadAndWriteUnitsByKind) {
    std::vector<BYTE> unit(1024);
    ASSERT_EQ(page(VDF_PAGE_READ, 0, VDF_KIND_HEADER, unit.data()), 0);
    EXPECT_EQ(read_le32(&unit[4 * VDF_H_RECORD_COUNT]), 3u);
    ASSERT_EQ(page(VDF_PAGE_READ, 0, VDF_KIND_BITMAP, unit.data()), 0);
    EXPECT_NE(unit[0], 0);
    ASSERT_EQ(page(VDF_PAGE_READ, 1, VDF_KIND_DATA, unit.data()), 0);
    EXPECT_EQ(read_le32(&unit[VDF_P_REMAINING]), 300u);
    const DWORD root = h_.block()->header.desc(0, VDF_D_ROOT_PAGE);
    ASSERT_EQ(page(VDF_PAGE_READ, root, VDF_KIND_INDEX, unit.data()), 0);
    EXPECT_EQ(read_le32(&unit[VDF_P_COUNT]), 3u);
    // Units the file does not hold, and kinds and pages that do not exist, are refused.
    EXPECT_EQ(page(VDF_PAGE_READ, 1, VDF_KIND_BITMAP, unit.data()), VDF_INVALID);
    EXPECT_EQ(page(VDF_PAGE_READ, 0, VDF_KIND_DATA, unit.data()), VDF_INVALID);
    EXPECT_EQ(page(VDF_PAGE_READ, 2000, VDF_KIND_DATA, unit.data()), VDF_INVALID);
    EXPECT_EQ(page(VDF_PAGE_READ, 5000, VDF_KIND_DATA, unit.data()), VDF_INVALID);
    EXPECT_EQ(page(VDF_PAGE_READ, 1, 4, unit.data()), VDF_INVALID);
    EXPECT_EQ(page(13, 1, 0, unit.data()), VDF_INVALID);
    // A header written through the tools changes the open file's image too; a damaged one is not taken.
    ASSERT_EQ(page(VDF_PAGE_READ, 0, VDF_KIND_HEADER, unit.data()), 0);
    unit[6] = 4;
    ASSERT_EQ(page(VDF_PAGE_WRITE, 0, VDF_KIND_HEADER, unit.data()), 0);
    EXPECT_EQ(h_.block()->header.applicationByte(), 4u);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[6], 4);
    write_le32(&unit[4 * VDF_H_INDEX_COUNT], 50);
    EXPECT_EQ(page(VDF_PAGE_WRITE, 0, VDF_KIND_HEADER, unit.data()), VDF_INVALID);
    EXPECT_EQ(h_.recordCount(), 3u);
}

TEST_F(PageOps, AUnitAnotherHandleAddedSinceThisOneLookedIsReadNotRefused) {
    Handle other;
    ASSERT_EQ(other.open(path_), 0);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(other.insert(item(("NEW" + std::to_string(i)).c_str(), 300)), 0);
    const DWORD last = other.block()->header.at(VDF_H_PAGES_IN_USE);
    std::vector<BYTE> unit(1024);
    EXPECT_EQ(page(VDF_PAGE_READ, last, VDF_KIND_DATA, unit.data()), 0);
    EXPECT_EQ(page(VDF_PAGE_READ, last + 50, VDF_KIND_DATA, unit.data()), VDF_INVALID);
}

TEST_F(PageOps, FlagsAndApplicationByte) {
    DWORD value = 5 + (9 << 8);
    ASSERT_EQ(page(VDF_PAGE_SET_UPPER_FLAGS, 0, 0, nullptr, nullptr, &value), 0);
    EXPECT_EQ(read_le32(unit_bytes(path_, 0, 256).data() + 4), 0x09054003u);
    value = 0;
    ASSERT_EQ(page(VDF_PAGE_GET_APP_BYTE, 0, 0, nullptr, nullptr, &value), 0);
    EXPECT_EQ(value, 5u);
    ASSERT_EQ(page(VDF_PAGE_GET_LOWER_FLAGS, 0, 0, nullptr, nullptr, &value), 0);
    EXPECT_EQ(value, 0x4003u);
    // Setting the lower half keeps the application byte and clears the owner station.
    value = 0x4002;
    ASSERT_EQ(page(VDF_PAGE_SET_LOWER_FLAGS, 0, 0, nullptr, nullptr, &value), 0);
    EXPECT_EQ(read_le32(unit_bytes(path_, 0, 256).data() + 4), 0x00054002u);
}

TEST_F(PageOps, ChainsThroughTheTools) {
    BYTE* fresh = nullptr;
    DWORD length = 0;
    ASSERT_EQ(page(VDF_PAGE_READ_CHAIN, 1, 0, nullptr, &fresh, &length), 0);
    ASSERT_EQ(length, 300u);
    EXPECT_EQ(std::memcmp(fresh, item("ALPHA", 300).data(), 300), 0);
    std::free(fresh);
    BYTE at[4];
    ASSERT_EQ(h_.run(VDF_OP_POSITION, nullptr, 0, at), 0);
    EXPECT_EQ(read_le32(at), 1u); // the record read is the current record
    // Rewriting the chain grows and shrinks it; the current record can then be updated.
    std::vector<BYTE> longer = item("ALPHA", 700);
    length = 700;
    ASSERT_EQ(page(VDF_PAGE_WRITE_CHAIN, 1, 0, longer.data(), nullptr, &length), 0);
    ASSERT_EQ(h_.update(item("ALPHA", 40)), 0);
    Cell key("ALPHA");
    std::vector<BYTE> data;
    ASSERT_EQ(h_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(data, item("ALPHA", 40));
    // Deleting a key, freeing a chain and marking pages, as a repair tool does.
    std::vector<BYTE> name(33, 0);
    name[0] = 12;
    std::memcpy(&name[1], "BETA", 4);
    ASSERT_EQ(page(VDF_PAGE_DELETE_KEY, 1, 0, name.data()), 0);
    EXPECT_EQ(page(VDF_PAGE_DELETE_KEY, 2, 0, name.data()), VDF_INVALID);
    key.setText("BETA");
    DWORD address = 0;
    ASSERT_EQ(h_.run(VDF_OP_FIND_ADDRESS, key.get(), 0, nullptr, &address), 0);
    const DWORD inUse = h_.block()->header.at(VDF_H_PAGES_IN_USE);
    ASSERT_EQ(page(VDF_PAGE_FREE_CHAIN, address, 0), 0);
    EXPECT_EQ(h_.block()->header.at(VDF_H_PAGES_IN_USE), inUse - 2);
    ASSERT_EQ(page(VDF_PAGE_MARK_USED, address, 1), 0);
    ASSERT_EQ(page(VDF_PAGE_FREE, address, 1), 0);
    EXPECT_EQ(page(VDF_PAGE_FREE, address, 0), VDF_INVALID);
    EXPECT_EQ(page(VDF_PAGE_FREE, address, 9), VDF_INVALID);
    // The header image as the block holds it is written as it stands.
    h_.block()->header.at(VDF_H_FLAGS) |= 0x00070000;
    ASSERT_EQ(page(VDF_PAGE_WRITE_HEADER, 0, 0), 0);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[6], 7);
}

} // namespace
