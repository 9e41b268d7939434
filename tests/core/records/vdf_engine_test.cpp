// The record operations through the engine's entry: statuses, key cells, record and header
// locks between two descriptors of one process (two stations), and the operation table.
#include <gtest/gtest.h>

#include "core/records/vdf_check.h"
#include "core/records/vdf_engine_internal.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Typed, field positions: index 0 is field 0 (8 bytes), index 1 is field 1 (20 bytes).
const char* kTypedFields =
    "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "t.vdf", kTypedFields);
        path_ = dir_ / "t.vdf";
        ASSERT_EQ(a_.open(path_), 0);
        ASSERT_EQ(b_.open(path_), 0);
    }
    std::vector<BYTE> record(const char* number, const std::string& text, const std::string& extra = "") {
        std::vector<Field> fields = {number_field(number), text_field(text)};
        if (!extra.empty()) fields.push_back(text_field(extra));
        return typed_record(fields);
    }
    void expect_sound() { expect_sound_file(path_); }
    DWORD position(Handle& h) {
        BYTE at[4];
        EXPECT_EQ(h.run(VDF_OP_POSITION, nullptr, 0, at), 0);
        return read_le32(at);
    }

    TempDir dir_;
    std::string path_;
    Handle a_, b_;
};

TEST_F(Engine, GetFirstOnAnEmptyFileAndTypedKeyOrder) {
    Cell key;
    std::vector<BYTE> data;
    EXPECT_EQ(a_.get(VDF_OP_GET_FIRST, key, 0, &data), VDF_NOT_FOUND);
    EXPECT_EQ(a_.get(VDF_OP_GET_LAST, key, 1, &data), VDF_NOT_FOUND);
    // Field 0 of these records is a number or a text.
    const std::vector<std::vector<BYTE>> records = {typed_record({text_field("abc"), text_field("r1")}),
                                                    typed_record({number_field("5"), text_field("r2")}),
                                                    typed_record({text_field(""), text_field("r3")}),
                                                    typed_record({number_field("0"), text_field("r4")}),
                                                    typed_record({number_field("-1"), text_field("r5")}),
                                                    typed_record({number_field("-12.5"), text_field("r6")})};
    for (const auto& r : records)
        ASSERT_EQ(a_.insert(r), 0);
    EXPECT_EQ(a_.recordCount(), 6u);

    const char* expected[] = {"r6", "r5", "r4", "r2", "r3", "r1"};
    ASSERT_EQ(a_.get(VDF_OP_GET_FIRST, key, 0, &data), 0);
    for (int i = 0;; ++i) {
        EXPECT_EQ(std::string(data.end() - 2, data.end()), expected[i]);
        if (i == 5) break;
        ASSERT_EQ(a_.get(VDF_OP_GET_GREATER, key, 0, &data), 0) << i;
    }
    EXPECT_EQ(key->type, VALUE_TEXT);
    EXPECT_EQ(key.text(), "abc");
    EXPECT_EQ(a_.get(VDF_OP_GET_GREATER, key, 0, &data), VDF_NOT_FOUND);
    // Number keys come back as numbers.
    key.setNumber("-1");
    ASSERT_EQ(a_.get(VDF_OP_GET_LESS, key, 0, &data), 0);
    EXPECT_EQ(key->type, VALUE_BCD);
    EXPECT_EQ(std::memcmp(key->buffer, text_to_bcd("-12.5"), 8), 0);
    ASSERT_EQ(a_.get(VDF_OP_GET_LAST, key, 0, &data), 0);
    EXPECT_EQ(key.text(), "abc");
    key.setText("");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(std::string(data.end() - 2, data.end()), "r3");
    expect_sound();
}

TEST_F(Engine, FoundKeyIsTheWholeFieldAndSearchUsesItsCutForm) {
    const std::string longText = "a text of thirty characters!!!";
    ASSERT_EQ(a_.insert(record("1", longText)), 0);
    Cell key("a text of thirty characters and more");
    std::vector<BYTE> data;
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 1, &data), 0); // equal in the first 20 bytes
    EXPECT_EQ(key.text(), longText);
    key.setText(longText.substr(0, 20));
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 1, &data), 0);
    // A second record whose text differs only after 20 characters has the same key.
    EXPECT_EQ(a_.insert(record("2", longText.substr(0, 20) + "xyz")), VDF_DUPLICATE);
}

TEST_F(Engine, RecordLocksBetweenTwoStations) {
    VirtualClock virtualClock; // waits run out at once
    ScopedClock clock(virtualClock);
    ASSERT_EQ(a_.insert(record("1", "one")), 0);
    ASSERT_EQ(a_.insert(record("2", "two")), 0);
    Cell key;
    std::vector<BYTE> data;
    key.setNumber("1");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL | VDF_LOCK_WAIT_KEEP, key, 0, &data), 0);
    key.setNumber("1");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL | VDF_LOCK_WAIT_KEEP, key, 0, &data), VDF_DUPLICATE);
    key.setNumber("1");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0); // this station's own lock does not stop it
    ASSERT_EQ(a_.block()->heldLocks.size(), 1u);

    const struct {
        DWORD bits;
        int status;
    } others[] = {{VDF_LOCK_KEEP, VDF_LOCKED},
                  {VDF_NO_WAIT, VDF_LOCKED},
                  {VDF_LOCK_WAIT_KEEP, VDF_LOCKED},
                  {VDF_WAIT, VDF_LOCKED},
                  {0, VDF_LOCKED}};
    for (auto o : others) {
        key.setNumber("1");
        EXPECT_EQ(b_.get(VDF_OP_GET_EQUAL | o.bits, key, 0, &data), o.status) << o.bits;
    }
    key.setNumber("2");
    EXPECT_EQ(b_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0); // another record is free
    key.setNumber("1");
    EXPECT_EQ(b_.del(key), VDF_LOCKED);
    key.setNumber("2");
    EXPECT_EQ(a_.del(key), VDF_LOCKED);

    // An update releases the lock its station held; unlocking it afterwards finds nothing.
    const DWORD address = a_.block()->heldLocks[0];
    ASSERT_EQ(a_.update(record("1", "one again")), 0);
    BYTE at[4];
    write_le32(at, address);
    EXPECT_EQ(a_.run(VDF_OP_UNLOCK, nullptr, 0, at), VDF_NOT_FOUND);
    key.setNumber("1");
    EXPECT_EQ(b_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0);
    EXPECT_EQ(std::string(data.end() - 9, data.end()), "one again");
    // Closing releases every lock of the station.
    ASSERT_EQ(b_.close(), 0);
    key.setNumber("2");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0);
    write_le32(at, a_.block()->heldLocks[0]);
    EXPECT_EQ(a_.run(VDF_OP_UNLOCK, nullptr, 0, at), 0);
    EXPECT_TRUE(a_.block()->heldLocks.empty());
}

TEST_F(Engine, DuplicateInTheSecondIndexLeavesTheFileAsItWas) {
    ASSERT_EQ(a_.insert(record("1", "one")), 0);
    for (int i = 2; i < 40; ++i)
        ASSERT_EQ(a_.insert(record(std::to_string(i).c_str(), "t" + std::to_string(i))), 0);
    VdfCheckReport before;
    ASSERT_EQ(vdf_check_file(path_.c_str(), &before), 0);
    EXPECT_EQ(a_.insert(record("100", "one")), VDF_DUPLICATE);
    VdfCheckReport after;
    ASSERT_EQ(vdf_check_file(path_.c_str(), &after), 0);
    EXPECT_TRUE(after.problems.empty());
    EXPECT_TRUE(after.leftovers.empty());
    EXPECT_EQ(after.header.at(VDF_H_RECORD_COUNT), 39u);
    EXPECT_EQ(after.header.at(VDF_H_PAGES_IN_USE), before.header.at(VDF_H_PAGES_IN_USE));
    ASSERT_EQ(after.leaves[0].size(), before.leaves[0].size());
    for (size_t i = 0; i < after.leaves[0].size(); ++i)
        EXPECT_EQ(after.leaves[0][i].key, before.leaves[0][i].key);
    // An update that would duplicate a key of the second index is undone as well.
    Cell key;
    std::vector<BYTE> data;
    key.setNumber("5");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(a_.update(record("500", "one")), VDF_DUPLICATE);
    key.setNumber("500");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), VDF_NOT_FOUND);
    key.setNumber("5");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    expect_sound();
}

TEST_F(Engine, ShortBufferGivesStatus9AndKeepsNoLock) {
    VirtualClock virtualClock;
    ScopedClock clock(virtualClock);
    const std::vector<BYTE> r = record("7", "seven", std::string(600, 'x'));
    ASSERT_EQ(a_.insert(r), 0);
    Cell key;
    key.setNumber("7");
    std::vector<BYTE> data;
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data, 50), VDF_TOO_LONG);
    EXPECT_TRUE(std::equal(r.begin(), r.begin() + 50, data.begin()));
    EXPECT_EQ(key->type, VALUE_BCD);
    EXPECT_TRUE(a_.block()->heldLocks.empty());
    EXPECT_NE(position(a_), 0u);
    key.setNumber("7");
    EXPECT_EQ(b_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data, 50), VDF_TOO_LONG);
    key.setNumber("7");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data, 1000), 0);
    EXPECT_EQ(data, r);
}

TEST(VdfShortRecord, ShortBufferOnARecordShorterThanTheKeySpanGivesStatus9) {
    // A record shorter than the key span is stored as given; a get into a smaller buffer still
    // reports 9 and builds the key from the stored bytes.
    TempDir dir;
    create_file(dir, "s.vdf", "nouns=n\npage=128\nkey=1\nposition=3\nlength=4\nsegment=n\n");
    Handle s;
    ASSERT_EQ(s.open(dir / "s.vdf"), 0);
    ASSERT_EQ(s.insert({'a', 'b', 'c', 'd', 'e'}), 0);
    Cell key("cde");
    std::vector<BYTE> data;
    EXPECT_EQ(s.get(VDF_OP_GET_EQUAL, key, 0, &data, 2), VDF_TOO_LONG);
    EXPECT_EQ(data[0], 'a');
    EXPECT_EQ(data[1], 'b');
    EXPECT_EQ(key.text(), "cde"); // the key of the stored bytes, zero beyond them
}

TEST_F(Engine, UpdateNeverActsOnARecordDeletedMeanwhile) {
    ASSERT_EQ(a_.insert(record("1", "one")), 0);
    ASSERT_EQ(a_.insert(record("2", "two")), 0);
    Cell key;
    std::vector<BYTE> data;
    EXPECT_EQ(a_.update(record("1", "x")), VDF_NOT_FOUND); // nothing read yet
    key.setNumber("1");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    // The other station deletes it, and a new record takes its page.
    key.setNumber("1");
    ASSERT_EQ(b_.del(key), 0);
    ASSERT_EQ(b_.insert(record("3", "three")), 0);
    EXPECT_EQ(a_.update(record("1", "one changed")), VDF_NOT_FOUND);
    key.setNumber("3");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(std::string(data.end() - 5, data.end()), "three");
    // A station's own delete clears its current record.
    key.setNumber("2");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    key.setNumber("2");
    ASSERT_EQ(a_.del(key), 0);
    EXPECT_EQ(position(a_), 0u);
    EXPECT_EQ(a_.update(record("2", "two again")), VDF_NOT_FOUND);
    EXPECT_EQ(a_.recordCount(), 1u);
    expect_sound();
}

TEST_F(Engine, UpdateChangesKeysAndLength) {
    ASSERT_EQ(a_.insert(record("1", "one")), 0);
    Cell key;
    std::vector<BYTE> data;
    key.setNumber("1");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    ASSERT_EQ(a_.update(record("9", "nine", std::string(700, 'n'))), 0);
    ASSERT_EQ(a_.update(record("9", "nine again")), 0); // a second update through the new key
    key.setText("nine again");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 1, &data), 0);
    EXPECT_EQ(data, record("9", "nine again"));
    key.setNumber("1");
    EXPECT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), VDF_NOT_FOUND);
    // The same value in another stored form is the same key: no change, no duplicate.
    key.setNumber("9");
    ASSERT_EQ(a_.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    std::vector<BYTE> same = record("9", "nine again");
    same[3] = 0x22; // 9 written as 0.09 x 10^2
    same[4] = 0x09;
    EXPECT_EQ(a_.update(same), 0);
    expect_sound();
}

TEST_F(Engine, OperationTable) {
    ASSERT_EQ(a_.insert(record("1", "one")), 0);
    Cell key;
    std::vector<BYTE> data(300);
    DWORD length = 300;
    for (DWORD op : {16u, 17u, 18u, 19u, 22u, 23u, 24u, 30u, 255u})
        EXPECT_EQ(a_.run(op, key.get(), 0, data.data(), &length), VDF_INVALID) << op;
    for (DWORD op : {2u, 3u, 9u, 21u}) {
        key.setNumber("1");
        EXPECT_EQ(a_.run(op, key.get(), 2, data.data(), &length), VDF_INVALID) << op;
    }
    key.setNumber("1");
    DWORD address = 99;
    ASSERT_EQ(a_.run(VDF_OP_FIND_ADDRESS, key.get(), 0, nullptr, &address), 0);
    EXPECT_EQ(address, 1u);
    EXPECT_EQ(position(a_), 0u); // finding an address does not make a current record
    key.setNumber("2");
    EXPECT_EQ(a_.run(VDF_OP_FIND_ADDRESS, key.get(), 0, nullptr, &address), VDF_NOT_FOUND);
    EXPECT_EQ(address, 0u);
    // Stat copies the header unit after the 20-byte prefix and leaves the prefix alone.
    std::vector<BYTE> stat(20 + 256, 0xAB);
    ASSERT_EQ(a_.run(VDF_OP_STAT, nullptr, 0, stat.data()), 0);
    EXPECT_EQ(stat[0], 0xAB);
    EXPECT_EQ(read_le32(&stat[20]), 256u);
    EXPECT_EQ(read_le32(&stat[20 + 4 * VDF_H_RECORD_COUNT]), 1u);
    // Another handle that is not open, and an open handle closed twice.
    Handle none;
    EXPECT_EQ(none.run(VDF_OP_GET_FIRST, key.get(), 0, data.data(), &length), VDF_INVALID);
    EXPECT_EQ(none.close(), VDF_INVALID);
    ASSERT_EQ(b_.close(), 0);
    EXPECT_EQ(b_.close(), VDF_INVALID);
    EXPECT_EQ(b_.h.fileFlags, 0);
    // The type check of opening.
    std::string bytes = read_file(path_);
    write_le32(reinterpret_cast<BYTE*>(bytes.data()) + 4, 0xC000);
    dir_.write("type0.vdf", bytes);
    Handle c;
    EXPECT_EQ(c.open(dir_ / "type0.vdf"), VDF_INVALID);
    EXPECT_EQ(c.open(dir_ / "type0.vdf", VDF_OP_OPEN_UNCHECKED), 0);
    EXPECT_EQ(c.h.fileFlags, FILE_SYSTEM_OWN);
    EXPECT_EQ(c.open(dir_ / "missing.vdf"), VDF_CANNOT_OPEN);
}

TEST_F(Engine, KeySpanReadsStopAtTheSpan) {
    create_file(dir_, "s.vdf", "nouns=n\npage=128\nkey=1\nposition=3\nlength=4\nsegment=n\n");
    Handle s;
    ASSERT_EQ(s.open(dir_ / "s.vdf"), 0);
    std::vector<BYTE> r(300);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = BYTE('a' + i % 26);
    ASSERT_EQ(s.insert(r), 0);
    Cell key("cdef");
    std::vector<BYTE> data(400, 0xEE);
    DWORD length = 400;
    ASSERT_EQ(s.run(VDF_OP_GET_EQUAL | VDF_READ_KEY_SPAN, key.get(), 0, data.data(), &length), 0);
    EXPECT_EQ(length, 300u);
    EXPECT_TRUE(std::equal(r.begin(), r.begin() + 6, data.begin()));
    EXPECT_EQ(data[6], 0xEE);
    // A key-span read never reads past the caller's buffer.
    data.assign(8, 0xEE);
    length = 4;
    EXPECT_EQ(s.run(VDF_OP_GET_EQUAL | VDF_READ_KEY_SPAN, key.get(), 0, data.data(), &length), VDF_TOO_LONG);
    EXPECT_EQ(data[3], 'd');
    EXPECT_EQ(data[4], 0xEE);
    // A record shorter than the key span is stored as given and comes back as it went in; its
    // keys read the missing bytes as zero, also when it is updated and deleted.
    ASSERT_EQ(s.insert({'x', 'y', 'z'}), 0);
    key.setText("z");
    ASSERT_EQ(s.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(data, (std::vector<BYTE>{'x', 'y', 'z'}));
    ASSERT_EQ(s.update({'x', 'y', 'w'}), 0);
    key.setText("w");
    ASSERT_EQ(s.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_EQ(data, (std::vector<BYTE>{'x', 'y', 'w'}));
    ASSERT_EQ(s.update({}), 0);
    key.setText("");
    ASSERT_EQ(s.get(VDF_OP_GET_EQUAL, key, 0, &data), 0);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(s.del(key), 0);
    EXPECT_EQ(s.recordCount(), 1u);
}

TEST_F(Engine, HeaderLockNestsWithinAStationAndExcludesOthers) {
    VirtualClock virtualClock;
    ScopedClock clock(virtualClock);
    ASSERT_EQ(a_.run(VDF_OP_LOCK_HEADER), 0);
    EXPECT_EQ(b_.insert(record("1", "one")), VDF_LOCKED); // after the bounded wait
    EXPECT_EQ(a_.insert(record("2", "two")), 0);          // nested inside the station's own lock
    ASSERT_EQ(a_.run(VDF_OP_LOCK_HEADER), 0);
    ASSERT_EQ(a_.run(VDF_OP_UNLOCK_HEADER), 0);
    EXPECT_EQ(b_.insert(record("1", "one")), VDF_LOCKED);
    ASSERT_EQ(a_.run(VDF_OP_UNLOCK_HEADER), 0);
    EXPECT_EQ(a_.run(VDF_OP_UNLOCK_HEADER), 0); // at count 0 it does nothing
    EXPECT_EQ(b_.insert(record("1", "one")), 0);
    // Creating over a file another station holds is refused, waiting or not.
    ASSERT_EQ(a_.run(VDF_OP_LOCK_HEADER), 0);
    std::vector<BYTE> buffer;
    ASSERT_EQ(read_description_text(dir_, kTypedFields, &buffer), 0);
    EXPECT_EQ(VdfEngineCore().Create(path_.c_str(), buffer.data(), 0), VDF_LOCKED);
    EXPECT_EQ(VdfEngineCore().Create(path_.c_str(), buffer.data(), VDF_WAIT), VDF_LOCKED);
    ASSERT_EQ(a_.run(VDF_OP_UNLOCK_HEADER), 0);
    EXPECT_EQ(a_.recordCount(), 2u);
    // Closing a file lets go of a header lock still held.
    ASSERT_EQ(a_.run(VDF_OP_LOCK_HEADER), 0);
    ASSERT_EQ(a_.close(), 0);
    EXPECT_EQ(b_.insert(record("3", "three")), 0);
}

TEST_F(Engine, OwnerStationUnderNetworkLocking) {
    vdf_set_station(7);
    ASSERT_EQ(a_.run(VDF_OP_LOCK_HEADER, nullptr, 0, nullptr, nullptr, 1), 0);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 7);
    ASSERT_EQ(a_.run(VDF_OP_UNLOCK_HEADER, nullptr, 0, nullptr, nullptr, 1), 0);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 0);
    // Operations leave the byte clear behind them.
    EXPECT_EQ(a_.insert(record("1", "one"), 1), 0);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 0);
    EXPECT_EQ(VdfEngineCore().GetOwnerStation(a_.block()), 0u);
    VdfEngineCore().SetOwnerStation(a_.block(), 7); // left behind by this station itself
    EXPECT_EQ(a_.insert(record("2", "two"), 1), 0);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 0);
    vdf_set_station(0);
}

TEST_F(Engine, ResetStopsAtAFailingClose) {
    Handle c;
    ASSERT_EQ(c.open(path_), 0);
    // b_ was opened after a_ and before c: make its close fail.
    const int fd = b_.block()->fd;
    ASSERT_EQ(_close(fd), 0);
    EXPECT_EQ(a_.run(VDF_OP_RESET), VDF_INVALID);
    EXPECT_EQ(c.h.engineBlock, nullptr);
    EXPECT_EQ(b_.h.engineBlock, nullptr);
    ASSERT_NE(a_.h.engineBlock, nullptr);
    EXPECT_EQ(a_.insert(record("1", "one")), 0);
    EXPECT_EQ(a_.run(VDF_OP_RESET), 0);
    EXPECT_EQ(a_.h.engineBlock, nullptr);
    EXPECT_TRUE(vdf_state().openFiles.empty());
}

} // namespace
