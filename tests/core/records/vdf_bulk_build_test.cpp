// The one-sweep builder against the engine's inserts: the same records go into a file built by the
// builder and into one filled by inserts, and the two must give every record the same outcome, pass the
// structural walk without a problem or a leftover, and hold the same records in the same order along
// every index. A built file must also take further inserts and deletes as any file does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>

#include "core/records/vdf_bulk_build.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

using Records = std::vector<std::vector<BYTE>>;

// Typed records of a number (field 0, index 0) and a text (field 1, index 1), with `extra` more bytes.
const char* kTypedTwoKeys =
    "page=128\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";
// One text key of 8 bytes at unit 1024, as the recovery copy's benchmark files have.
const char* kTypedOneKey = "page=1024\nkey=1\nposition=0\nlength=8\nsegment=n\n";

std::vector<BYTE> typed(const std::string& number, const std::string& text, size_t extra = 0) {
    std::vector<Field> fields = {number_field(number.c_str()), text_field(text)};
    if (extra) fields.push_back(text_field(std::string(extra, char('a' + extra % 26))));
    return typed_record(fields);
}

// Untyped records of the vocab's layout: a kind byte at 0, a 32-byte name at 4.
std::vector<BYTE> untyped(BYTE kind, const std::string& name, size_t extra = 0) {
    std::vector<BYTE> r(4 + 32 + extra, 0);
    r[0] = kind;
    std::copy(name.begin(), name.end(), r.begin() + 4);
    for (size_t i = 0; i < extra; ++i)
        r[36 + i] = BYTE(i * 7);
    return r;
}

// The number 5 as a stored decimal with its first digit at `shift` (the same value in other bytes).
std::vector<BYTE> five_shifted(int shift, const std::string& text) {
    std::vector<BYTE> number(8, 0);
    number[0] = BYTE(1 + shift);
    number[1 + shift / 2] = BYTE(shift % 2 ? 0x05 : 0x50);
    return typed_record({{VDF_TAG_NUMBER, number}, text_field(text)});
}

Records shuffled(Records records, unsigned seed) {
    std::shuffle(records.begin(), records.end(), std::mt19937(seed));
    return records;
}

Records numbered(int n, const std::function<std::vector<BYTE>(int)>& make) {
    Records r;
    for (int i = 0; i < n; ++i)
        r.push_back(make(i));
    return r;
}

struct Case {
    std::string name;
    const char* description;
    Records records;
    size_t memoryBound = VDF_BULK_MEMORY_BOUND;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back(
        {"typed, two indexes, random order", kTypedTwoKeys,
         shuffled(
             numbered(700, [](int i) { return typed(std::to_string(i - 300), "t" + std::to_string(i)); }),
             1)});
    c.push_back({"typed, in key order", kTypedOneKey, numbered(3000, [](int i) {
                     char key[16];
                     std::snprintf(key, sizeof key, "K%07d", i);
                     return typed_record({text_field(key), number_field(std::to_string(i).c_str())});
                 })});
    c.push_back(
        {"untyped, two indexes", kVocabDescription,
         shuffled(numbered(600, [](int i) { return untyped(BYTE(i % 5), "name" + std::to_string(i * 37)); }),
                  2)});
    c.push_back({"long records spanning pages", kTypedTwoKeys,
                 shuffled(numbered(120,
                                   [](int i) {
                                       return typed(std::to_string(i), "long" + std::to_string(i),
                                                    size_t(i * 13 % 700));
                                   }),
                          3)});
    // Keys that an index already holds, in either index, also as the same number in other bytes and as
    // the same text under another tag: each such record is refused, and what it would have taken stays free.
    Records dup =
        numbered(300, [](int i) { return typed(std::to_string(i % 200), "d" + std::to_string(i % 170)); });
    dup.push_back(five_shifted(0, "five a"));
    dup.push_back(five_shifted(1, "five b"));
    dup.push_back(five_shifted(3, "five c"));
    dup.push_back(typed_record({number_field("-0"), text_field("zero")}));
    dup.push_back(typed_record({number_field("9001"), {VDF_TAG_BINARY, {'d', '7'}}}));
    c.push_back({"duplicates refused", kTypedTwoKeys, shuffled(dup, 4)});
    c.push_back({"empty source", kTypedTwoKeys, {}});
    c.push_back({"one record", kTypedTwoKeys, {typed("1", "one")}});
    // At unit 128 an index page of 512 bytes holds 31 entries of a 9-byte key (the number index) and 17 of
    // a 21-byte one: one full leaf, and full leaves under a full root.
    c.push_back(
        {"exactly one full leaf", "page=128\nkey=1\nposition=0\nlength=8\nsegment=n\n",
         shuffled(numbered(31, [](int i) { return typed_record({text_field("k" + std::to_string(i))}); }),
                  5)});
    c.push_back({"exactly full leaves under a full root",
                 "page=128\nkey=1\nposition=0\nlength=8\nsegment=n\n",
                 shuffled(numbered(31 * 31,
                                   [](int i) { return typed_record({text_field("k" + std::to_string(i))}); }),
                          6)});
    c.push_back(
        {"sorted in runs on the disk", kTypedTwoKeys,
         shuffled(
             numbered(900, [](int i) { return typed(std::to_string(i * 7 % 901), "r" + std::to_string(i)); }),
             7),
         4096});
    c.push_back(
        {"runs on the disk with duplicates", kVocabDescription,
         shuffled(numbered(500, [](int i) { return untyped(BYTE(i % 3), "n" + std::to_string(i % 350)); }),
                  8),
         2048});
    // Keys in ascending order that then come again, or fall below the last one, after the first keys went to
    // runs on the disk: the keys there count as much as those in memory.
    Records late = numbered(400, [](int i) { return typed(std::to_string(i * 2), "a" + std::to_string(i)); });
    for (int i : {10, 3, 399, 0, 150})
        late.push_back(typed(std::to_string(i * 2), "b" + std::to_string(i)));
    for (int i : {11, 1, 397})
        late.push_back(typed(std::to_string(i), "c" + std::to_string(i)));
    late.push_back(typed("5001", "a7"));
    c.push_back({"ascending keys, then old and lower ones, in runs on the disk", kTypedTwoKeys, late, 3000});
    c.push_back({"ascending keys, then old and lower ones, in memory", kTypedTwoKeys, late});
    // More than the builder's two write buffers of 8 MB, so that each is filled again after its write, with
    // chains of many lengths whose pages end in zeros whatever the buffer held before.
    c.push_back({"records across many write buffers", kTypedOneKey,
                 shuffled(numbered(1500,
                                   [](int i) {
                                       char key[16];
                                       std::snprintf(key, sizeof key, "W%07d", i);
                                       return typed_record({text_field(key), text_field(std::string(
                                                                                 size_t(9000 + i * 37 % 7000),
                                                                                 char('A' + i % 26)))});
                                   }),
                          9)});
    return c;
}

// The records of a file along each index, as the structural walk reads them, after a sound walk.
std::vector<Records> records_along_indexes(const std::string& path) {
    VdfCheckReport report;
    expect_sound_file(path, &report);
    std::vector<Records> along(report.leaves.size());
    for (size_t i = 0; i < report.leaves.size(); ++i)
        for (const VdfCheckEntry& e : report.leaves[i])
            along[i].push_back(report.records[e.address]);
    return along;
}

class BulkBuildTest : public ::testing::TestWithParam<Case> {};

TEST_P(BulkBuildTest, GivesWhatTheInsertsGive) {
    const Case& c = GetParam();
    TempDir dir;
    create_file(dir, "inserted.vdf", c.description);
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir, c.description, &buffer), 0);
    const VdfHeader layout = header_of_buffer(buffer);

    const std::string built = dir / "built.vdf";
    const int fd = ::open(built.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    VdfBulkBuilder builder(layout, fd, dir.path(), c.memoryBound);
    Handle inserted;
    ASSERT_EQ(inserted.open(dir / "inserted.vdf"), 0);
    int refused = 0;
    for (size_t r = 0; r < c.records.size(); ++r) {
        const int expected = inserted.insert(c.records[r]);
        ASSERT_EQ(builder.Add(c.records[r].data(), DWORD(c.records[r].size())), expected) << "record " << r;
        refused += expected != 0;
    }
    ASSERT_EQ(builder.Finish(), 0);
    ::close(fd);
    ASSERT_EQ(inserted.close(), 0);
    EXPECT_EQ(builder.SortedOnDisk(), c.memoryBound < VDF_BULK_MEMORY_BOUND);
    if (c.name.find("duplicates") != std::string::npos) {
        EXPECT_GT(refused, 0);
    }

    const std::vector<Records> want = records_along_indexes(dir / "inserted.vdf");
    const std::vector<Records> got = records_along_indexes(built);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        EXPECT_EQ(got[i].size(), c.records.size() - size_t(refused));
        EXPECT_TRUE(got[i] == want[i]);
    }

    // The built file takes what any file takes: an insert into a full page splits it, and a delete of a
    // page's only key frees it.
    Handle more;
    ASSERT_EQ(more.open(built), 0);
    EXPECT_EQ(more.recordCount(), DWORD(c.records.size() - size_t(refused)));
    const std::vector<BYTE> added = layout.typed() ? typed("123456", "added") : untyped(9, "added");
    EXPECT_EQ(more.insert(added), 0);
    if (!c.records.empty()) {
        EXPECT_EQ(more.insert(c.records[0]), VDF_DUPLICATE);
        const std::vector<BYTE>& first = got[0][0];
        Cell key;
        if (layout.typed()) {
            if (first[0] == VDF_TAG_NUMBER) {
                key->type = VALUE_BCD;
                key->length = 8;
                value_fit_buffer(key.get());
                std::memcpy(key->buffer, &first[3], 8);
            } else {
                key.setText(std::string(first.begin() + 3, first.begin() + 3 + ((first[1] << 8) | first[2])));
            }
        } else {
            key.setText(std::string(first.begin() + 4, std::find(first.begin() + 4, first.begin() + 36, 0)));
        }
        EXPECT_EQ(more.del(key), 0);
    }
    ASSERT_EQ(more.close(), 0);
    expect_sound_file(built);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulkBuildTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return test_name_of(info.param.name); });

// A write that fails (a descriptor that takes none) is reported by Finish, and every Add after it refuses.
TEST(BulkBuild, AFailedWriteIsReported) {
    TempDir dir;
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir, kTypedTwoKeys, &buffer), 0);
    dir.write("readonly.vdf", "");
    const int fd = ::open((dir / "readonly.vdf").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    VdfBulkBuilder builder(header_of_buffer(buffer), fd, dir.path());
    const std::vector<BYTE> record = typed("1", "w", 100);
    ASSERT_EQ(builder.Add(record.data(), DWORD(record.size())), 0);
    EXPECT_EQ(builder.Finish(), EBADF);
    const std::vector<BYTE> later = typed("2", "x");
    EXPECT_EQ(builder.Add(later.data(), DWORD(later.size())), VDF_INVALID);
    ::close(fd);
}

} // namespace
