// The B+ tree of one index with four entries per page: splits, the root growing and
// collapsing, searches across leaves, and key order of typed keys.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine_internal.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Unit size 92 gives index pages of 368 bytes; a key of 84 bytes makes entries of 88 bytes, so
// four entries fill a page.
const char* kFourPerPage = "nouns=n\npage=92\nkey=1\nposition=1\nlength=84\nsegment=n\n";
// Behind the 16 header bytes that read_index_page skips, four entries end exactly at the page's
// end: 16 + 4 * 88 = 368. K is also the length of a whole test record, which is nothing but its
// key.
constexpr DWORD K = 84, E = 88;

// The first four words of an index page and then its entries. A leaf has level 0; next and prev
// link pages of one level and are 0 at either end.
struct IndexPage {
    DWORD next, prev, level, count;
    std::vector<std::string> keys;
    std::vector<DWORD> pointers;
};

// Reads the page from the file itself, not through the engine, so a test sees only what has really
// been written. A page spans four units of 92 bytes, and one bitmap unit covers 92 * 8 = 736
// pages.
IndexPage read_index_page(const std::string& path, DWORD page) {
    const std::vector<BYTE> u = unit_bytes(path, vdf_unit_of_page(page, 92 * 8), 92, 4);
    IndexPage p{read_le32(&u[0]), read_le32(&u[4]), read_le32(&u[8]), read_le32(&u[12]), {}, {}};
    // The bound of 4 keeps a damaged count from reading past the 368 bytes; p.count still shows
    // the value as stored.
    for (DWORD i = 0; i < p.count && i < 4; ++i) {
        const BYTE* entry = &u[16 + i * E];
        p.pointers.push_back(read_le32(entry));
        // The key follows the 4-byte pointer and is read as a C string, so a test key must be
        // shorter than K and end in a zero byte.
        p.keys.push_back(reinterpret_cast<const char*>(entry + 4));
    }
    return p;
}

// One open file with one four-entry index for each test. The splits and page counts the tests
// expect hold only for four entries per page, so SetUp asserts that number, and a failure there
// keeps the test body from running.
class FourPerPage : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "t.vdf", kFourPerPage);
        path_ = dir_ / "t.vdf";
        file_ = std::make_unique<OpenFile>(path_);
        ASSERT_NE(file_->block(), nullptr);
        ASSERT_EQ(block()->header.desc(0, VDF_D_ENTRIES_PER_PAGE), 4u);
    }
    VdfFileBlock* block() { return file_->block(); }
    int insert(const std::string& key) {
        std::vector<BYTE> record = text_key(key, K);
        return engine_.Insert(block(), record.data(), K);
    }
    // Length goes in as the room in data. Whatever the status, found is overwritten, so a failed
    // search cannot leave the result of an earlier one.
    DWORD get(DWORD op, const std::string& key, std::string* found) {
        std::vector<BYTE> k = text_key(key, K), data(K);
        DWORD length = K;
        std::vector<BYTE> foundKey;
        const int status = engine_.Get(block(), op, 0, k.data(), data.data(), &length, &foundKey);
        *found = status == 0 ? reinterpret_cast<const char*>(data.data()) : "";
        return status;
    }
    // Reads the header anew at each call and returns a reference into the block, not a snapshot. A
    // value to compare after a later operation has to be copied first, as unitsBefore and inUse
    // are.
    const VdfHeader& header() {
        engine_.ReadHeader(block());
        return block()->header;
    }
    void expect_sound() { expect_sound_file(path_); }

    // Members are destroyed in reverse order, so file_ is closed before dir_ goes; keep dir_
    // declared first.
    TempDir dir_;
    std::string path_;
    std::unique_ptr<OpenFile> file_;
    VdfEngineCore engine_;
};

TEST_F(FourPerPage, SplitGrowthSearchAndCollapse) {
    for (const char* k : {"10", "20", "30", "40"})
        ASSERT_EQ(insert(k), 0);
    DWORD root = header().desc(0, VDF_D_ROOT_PAGE);
    IndexPage leaf = read_index_page(path_, root);
    EXPECT_EQ(header().desc(0, VDF_D_DEPTH), 1u);
    EXPECT_EQ(leaf.count, 4u);
    EXPECT_EQ(leaf.level, 0u);

    // The fifth key does not fit the full leaf, which splits into two and three entries under a
    // new root of level 1. The root holds the first key of each leaf, here 10 and 30.
    ASSERT_EQ(insert("50"), 0);
    EXPECT_EQ(header().desc(0, VDF_D_DEPTH), 2u);
    root = header().desc(0, VDF_D_ROOT_PAGE);
    IndexPage top = read_index_page(path_, root);
    EXPECT_EQ(top.level, 1u);
    ASSERT_EQ(top.count, 2u);
    EXPECT_EQ(top.keys, (std::vector<std::string>{"10", "30"}));
    IndexPage left = read_index_page(path_, top.pointers[0]);
    IndexPage right = read_index_page(path_, top.pointers[1]);
    EXPECT_EQ(left.keys, (std::vector<std::string>{"10", "20"}));
    EXPECT_EQ(right.keys, (std::vector<std::string>{"30", "40", "50"}));
    EXPECT_EQ(left.next, top.pointers[1]);
    EXPECT_EQ(right.prev, top.pointers[0]);
    EXPECT_EQ(left.prev, 0u);
    EXPECT_EQ(right.next, 0u);
    expect_sound();

    // A key below all others goes into the left leaf and becomes its first, so the root's entry
    // must change from 10 to 05 as well.
    ASSERT_EQ(insert("05"), 0);
    top = read_index_page(path_, root);
    EXPECT_EQ(top.keys, (std::vector<std::string>{"05", "30"}));
    EXPECT_EQ(read_index_page(path_, top.pointers[0]).keys, (std::vector<std::string>{"05", "10", "20"}));

    std::string found;
    // 20 is the last key of its leaf and 30 the first of the next, so both searches have to cross
    // the leaf boundary.
    EXPECT_EQ(get(VDF_OP_GET_GREATER, "20", &found), 0);
    EXPECT_EQ(found, "30");
    EXPECT_EQ(get(VDF_OP_GET_LESS, "30", &found), 0);
    EXPECT_EQ(found, "20");
    expect_sound();

    const DWORD unitsBefore = header().at(VDF_H_INDEX_UNITS);
    // Emptying the right leaf leaves the root with a single child. The tree then drops both pages,
    // 2 * 4 units, and the left leaf, in its old place, is the root again with no next page.
    for (const char* k : {"30", "40", "50"}) {
        std::vector<BYTE> key = text_key(k, K);
        ASSERT_EQ(engine_.Delete(block(), 0, key.data()), 0) << k;
    }
    EXPECT_EQ(header().desc(0, VDF_D_DEPTH), 1u);
    EXPECT_EQ(header().desc(0, VDF_D_ROOT_PAGE), top.pointers[0]);
    EXPECT_EQ(header().at(VDF_H_INDEX_UNITS), unitsBefore - 2 * 4);
    leaf = read_index_page(path_, top.pointers[0]);
    EXPECT_EQ(leaf.keys, (std::vector<std::string>{"05", "10", "20"}));
    EXPECT_EQ(leaf.next, 0u);
    expect_sound();
}

TEST_F(FourPerPage, AbsentKeysAndDuplicates) {
    for (const char* k : {"10", "20", "30", "40", "50"})
        ASSERT_EQ(insert(k), 0);
    // Deleting a key that is not there finds nothing and writes nothing.
    const std::string before = read_file(path_);
    // 25 falls between 20, the last key of the left leaf, and 30, the first of the right one.
    std::vector<BYTE> key = text_key("25", K);
    EXPECT_EQ(engine_.IndexDelete(block(), 0, key.data()), -1);
    EXPECT_EQ(read_file(path_), before);
    // A key equal to one that stands in an interior page as well as in a leaf is refused.
    const DWORD inUse = header().at(VDF_H_PAGES_IN_USE);
    EXPECT_EQ(insert("30"), VDF_DUPLICATE);
    EXPECT_EQ(insert("10"), VDF_DUPLICATE);
    // A refused insert must not keep a page for the record it did not store.
    EXPECT_EQ(header().at(VDF_H_PAGES_IN_USE), inUse);
    EXPECT_EQ(header().at(VDF_H_RECORD_COUNT), 5u);
    EXPECT_EQ(read_file(path_).substr(92, 92), before.substr(92, 92)); // the bitmap
    // The last key removed leaves the index empty.
    for (const char* k : {"10", "20", "30", "40", "50"}) {
        std::vector<BYTE> kk = text_key(k, K);
        ASSERT_EQ(engine_.Delete(block(), 0, kk.data()), 0);
    }
    EXPECT_EQ(header().desc(0, VDF_D_ROOT_PAGE), 0u);
    EXPECT_EQ(header().desc(0, VDF_D_DEPTH), 0u);
    EXPECT_EQ(header().at(VDF_H_INDEX_UNITS), 0u);
    EXPECT_EQ(header().at(VDF_H_PAGES_IN_USE), 0u);
    expect_sound();
}

TEST_F(FourPerPage, SearchModesAtTheEdges) {
    // Twenty keys need at least five leaves. All have three digits, so their text order is also
    // their number order.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(insert(std::to_string(100 + 10 * i)), 0); // 110 .. 300
    // Status 1 means that no key fits. Keys compare as text, so "9" lies above "300" and "0" below
    // "110". GET_FIRST ignores its key: "zz" would sort after every record, yet 110 is found.
    struct {
        DWORD op;
        const char* key;
        int status;
        const char* found;
    } cases[] = {
        {VDF_OP_GET_EQUAL, "150", 0, "150"},
        {VDF_OP_GET_EQUAL, "155", 1, ""},
        {VDF_OP_GET_GREATER, "150", 0, "160"},
        {VDF_OP_GET_GREATER, "155", 0, "160"},
        {VDF_OP_GET_GREATER, "300", 1, ""},
        {VDF_OP_GET_GREATER, "0", 0, "110"},
        {VDF_OP_GET_GREATER_OR_EQUAL, "150", 0, "150"},
        {VDF_OP_GET_GREATER_OR_EQUAL, "301", 1, ""},
        {VDF_OP_GET_LESS, "150", 0, "140"},
        {VDF_OP_GET_LESS, "110", 1, ""},
        {VDF_OP_GET_LESS, "9", 0, "300"},
        {VDF_OP_GET_LESS_OR_EQUAL, "155", 0, "150"},
        {VDF_OP_GET_LESS_OR_EQUAL, "100", 1, ""},
        {VDF_OP_GET_FIRST, "zz", 0, "110"},
        {VDF_OP_GET_LAST, "", 0, "300"},
    };
    for (auto c : cases) {
        std::string found;
        EXPECT_EQ(get(c.op, c.key, &found), DWORD(c.status)) << c.op << " " << c.key;
        EXPECT_EQ(found, c.found) << c.op << " " << c.key;
    }
    // Every leaf boundary, both ways.
    std::string found = "";
    std::string at = "";
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(get(VDF_OP_GET_GREATER, at, &found), 0u);
        EXPECT_EQ(found, std::to_string(100 + 10 * i));
        at = found;
    }
    // The walk up ended at 300, so the first step down gives 290.
    for (int i = 19; i >= 1; --i) {
        ASSERT_EQ(get(VDF_OP_GET_LESS, at, &found), 0u);
        EXPECT_EQ(found, std::to_string(100 + 10 * i));
        at = found;
    }
    expect_sound();
}

TEST(VdfKeyOrder, TypedNumbersBeforeTextsAndByValue) {
    // Bytes after the tag that are not given stay zero; the key has room for nine.
    auto number = [](std::initializer_list<BYTE> bytes) {
        std::vector<BYTE> k(10, 0);
        k[0] = VDF_TAG_NUMBER;
        std::copy(bytes.begin(), bytes.end(), k.begin() + 1);
        return k;
    };
    // one and ten differ only in the byte after the tag, 0x21 against 0x22. The negative numbers
    // have 0x80 set there too, so plain byte order would put minusTen above big; the comparison
    // has to go by value.
    const std::vector<BYTE> minusOne = number({0xA1, 0x10}), zero = number({0x20}),
                            half = number({0x20, 0x50}), one = number({0x21, 0x10}),
                            ten = number({0x22, 0x10}), big = number({0x23, 0x12, 0x34, 0x50});
    const std::vector<BYTE> minusTen = number({0xA2, 0x10}), oddZero = number({0xA5}),
                            unnormalOne = number({0x22, 0x01});
    // The zero left in byte 0 is the tag of a text. As a byte it is lower than the number tag, yet
    // texts must come after all numbers.
    std::vector<BYTE> emptyText(10, 0), textA(10, 0), textB(10, 0);
    textA[1] = 'A';
    textB[1] = 'B';
    const std::vector<const std::vector<BYTE>*> ascending = {&minusTen, &minusOne,  &zero,  &half, &one, &ten,
                                                             &big,      &emptyText, &textA, &textB};
    // Each pair is compared both ways and each key with itself, so the result must be exactly -1,
    // 0 or 1 and change sign when the keys are swapped.
    for (size_t i = 0; i < ascending.size(); ++i)
        for (size_t j = 0; j < ascending.size(); ++j) {
            const int c = vdf_compare_keys(ascending[i]->data(), ascending[j]->data(), 10, true);
            EXPECT_EQ(c, i < j ? -1 : (i > j ? 1 : 0)) << i << " " << j;
        }
    // Equal values are the same key, whatever their form.
    EXPECT_EQ(vdf_compare_keys(zero.data(), oddZero.data(), 10, true), 0);
    EXPECT_EQ(vdf_compare_keys(one.data(), unnormalOne.data(), 10, true), 0);
    // Untyped keys compare as unsigned bytes.
    const BYTE a[3] = {0x7F, 0, 0}, b[3] = {0x80, 0, 0};
    // Taken as signed bytes, 0x80 would be -128 and come before 0x7F, which is 127.
    EXPECT_LT(vdf_compare_keys(a, b, 3, false), 0);
}

} // namespace
