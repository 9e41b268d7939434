// Damaged files and failing disks end the program with the fatal exit codes, after the station's
// locks are released.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "core/records/vdf_engine_internal.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

const char* kTyped = "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

std::vector<BYTE> record(int number, const std::string& text) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field(text)});
}

void patch_word(const std::string& path, uint64_t offset, DWORD value) {
    const int fd = _open(path.c_str(), _O_RDWR | _O_BINARY, 0);
    BYTE bytes[4];
    write_le32(bytes, value);
    ASSERT_EQ(_lseek(fd, LONG(offset), SEEK_SET), LONG(offset));
    ASSERT_EQ(_write(fd, bytes, 4), 4);
    _close(fd);
}

// Each case damages a file in its own way and runs the operation that finds the damage.
struct FatalCase {
    const char* name;
    int code;
    std::function<void(const std::string& path, Handle& h)> damage;
    std::function<void(Handle& h)> operation;
};

class Fatal : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "t.vdf", kTyped);
        path_ = dir_ / "t.vdf";
        ASSERT_EQ(h_.open(path_), 0);
        ASSERT_EQ(other_.open(path_), 0);
        for (int i = 1; i <= 60; ++i)
            ASSERT_EQ(h_.insert(record(i, "text " + std::to_string(i))), 0);
        ASSERT_EQ(h_.insert(typed_record(
                      {number_field("100"), text_field("long"), text_field(std::string(600, 'l'))})),
                  0);
    }
    // The first data page of the record with number key `n`.
    DWORD address_of(int n) {
        Cell key;
        key.setNumber(std::to_string(n).c_str());
        DWORD address = 0;
        EXPECT_EQ(h_.run(VDF_OP_FIND_ADDRESS, key.get(), 0, nullptr, &address), 0);
        return address;
    }
    uint64_t offset_of_page(DWORD page) { return vdf_unit_of_page(page, 2048) * 256; }

    TempDir dir_;
    std::string path_;
    Handle h_, other_;
};

TEST_F(Fatal, DamageEndsTheProgramWithItsCode) {
    std::string secondLeafKey;
    const FatalCase cases[] = {
        {"a page to free that is free", VDF_FATAL_BITMAP, nullptr,
         [](Handle& h) {
             VdfEngineCore().PageOperation(h.block(), VDF_PAGE_FREE, 2000, 1, nullptr, nullptr, nullptr, 0);
         }},
        {"a page to mark that is used", VDF_FATAL_BITMAP, nullptr,
         [](Handle& h) {
             VdfEngineCore().PageOperation(h.block(), VDF_PAGE_MARK_USED, 1, 1, nullptr, nullptr, nullptr, 0);
         }},
        {"a data page whose back link is broken", VDF_FATAL_LINK,
         [this](const std::string& path, Handle&) {
             patch_word(path, offset_of_page(address_of(100) + 1) + 4, 7);
         },
         [](Handle& h) {
             Cell key;
             key.setNumber("100");
             std::vector<BYTE> d;
             h.get(VDF_OP_GET_EQUAL, key, 0, &d);
         }},
        {"an index leaf whose neighbour does not point back", VDF_FATAL_LINK,
         [&](const std::string& path, Handle& h) {
             // The second leaf of index 1, named by the root's second entry.
             VdfEngineCore e;
             e.ReadHeader(h.block());
             const DWORD root = h.block()->header.desc(1, VDF_D_ROOT_PAGE);
             std::vector<BYTE> page(1024);
             e.PageOperation(h.block(), VDF_PAGE_READ, root, VDF_KIND_INDEX, page.data(), nullptr, nullptr,
                             0);
             ASSERT_EQ(read_le32(&page[8]), 1u); // the root is one level above the leaves
             secondLeafKey.assign(reinterpret_cast<const char*>(&page[16 + 28 + 4 + 1]));
             patch_word(path, vdf_unit_of_page(read_le32(&page[16 + 28]), 2048) * 256 + 4, 3);
         },
         [&](Handle& h) {
             // The record before the second leaf's first key lies across the damaged link.
             Cell key(secondLeafKey);
             std::vector<BYTE> d;
             h.get(VDF_OP_GET_LESS, key, 1, &d);
         }},
        {"a chain that runs beyond the end of the file", VDF_FATAL_READ,
         [this](const std::string& path, Handle&) {
             patch_word(path, offset_of_page(address_of(100)), 1500);
         },
         [](Handle& h) {
             Cell key;
             key.setNumber("100");
             std::vector<BYTE> d;
             h.get(VDF_OP_GET_EQUAL, key, 0, &d);
         }},
        {"a key missing from the second index, which names the record under another key",
         VDF_FATAL_KEY_MISSING,
         [this](const std::string& path, Handle& h) {
             // Index 1's entry of record 7 is given another key: the entry stays, its key is gone.
             std::vector<BYTE> key(21, 0);
             std::memcpy(key.data() + 1, "text 7", 6);
             ASSERT_EQ(VdfEngineCore().PageOperation(h.block(), VDF_PAGE_DELETE_KEY, 1, 0, key.data(),
                                                     nullptr, nullptr, 0),
                       0);
             std::memcpy(key.data() + 1, "text 7a", 7);
             VdfEngineCore e;
             e.ReadHeader(h.block());
             ASSERT_EQ(e.IndexInsert(h.block(), 1, key.data(), address_of(7)), 0);
             e.FinishChange(h.block());
             (void)path;
         },
         [](Handle& h) {
             Cell key;
             key.setNumber("7");
             h.del(key);
         }},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A record lock held when the damage is found is released with everything else.
        Cell key;
        key.setNumber("50");
        std::vector<BYTE> data;
        ASSERT_EQ(h_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0);
        if (c.damage) c.damage(path_, h_);
        EXPECT_EQ(run_guarded([&] {
                      c.operation(h_);
                      return 0;
                  }),
                  c.code);
        EXPECT_EQ(h_.block()->headerLockCount, 0u);
        EXPECT_TRUE(h_.block()->heldLocks.empty());
        VirtualClock clock;
        ScopedClock scoped(clock);
        key.setNumber("50");
        EXPECT_EQ(other_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0);
        BYTE at[4];
        write_le32(at, other_.block()->heldLocks.at(0));
        EXPECT_EQ(other_.run(VDF_OP_UNLOCK, nullptr, 0, at), 0);
        EXPECT_EQ(other_.run(VDF_OP_LOCK_HEADER), 0);
        EXPECT_EQ(other_.run(VDF_OP_UNLOCK_HEADER), 0);
        // Start again from a sound file.
        h_.close();
        other_.close();
        dir_.write("t.vdf", "");
        SetUp();
    }
}

TEST_F(Fatal, StaleOwnerByteAndNestingUnderNetworkLocking) {
    VirtualClock clock;
    ScopedClock scoped(clock);
    vdf_set_station(3);
    // Left behind by a station that stopped: it holds no lock of its station's byte, and the byte is
    // taken back at once (a station that is there is waited for: vdf_dead_station_test.cpp).
    VdfEngineCore().SetOwnerStation(h_.block(), 9);
    EXPECT_EQ(run_guarded([&] { return h_.insert(record(200, "x"), 1); }), 0);
    EXPECT_EQ(clock.tick_count(), 0u);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 0);
    EXPECT_EQ(h_.block()->headerLockCount, 0u);
    EXPECT_EQ(other_.run(VDF_OP_LOCK_HEADER), 0); // the byte-range lock went too
    EXPECT_EQ(other_.run(VDF_OP_UNLOCK_HEADER), 0);
    VdfEngineCore().SetOwnerStation(h_.block(), 0);
    // Under network locking the header lock does not nest.
    ASSERT_EQ(h_.run(VDF_OP_LOCK_HEADER, nullptr, 0, nullptr, nullptr, 1), 0);
    EXPECT_EQ(run_guarded([&] { return h_.insert(record(200, "x"), 1); }), VDF_FATAL_HEADER_LOCK);
    EXPECT_EQ(unit_bytes(path_, 0, 256)[7], 0); // this station's mark is cleared
    EXPECT_EQ(other_.insert(record(201, "y")), 0);
    // Releasing a lock this station does not hold.
    EXPECT_EQ(run_guarded([&] { return h_.run(VDF_OP_UNLOCK_HEADER, nullptr, 0, nullptr, nullptr, 1); }),
              VDF_FATAL_HEADER_LOCK);
    vdf_set_station(0);
}

TEST_F(Fatal, WriteFailureEndsWithItsCode) {
    // A child whose files may not grow: the next insert cannot write its new units.
    const std::string path = path_;
    ChildProcess child([&](int, int) {
        Handle h;
        if (h.open(path) != 0) return 10;
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = rlim_t(read_file(path).size());
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        for (int i = 0; i < 100; ++i)
            h.insert(record(1000 + i, "grow " + std::to_string(i)));
        return 12;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(), VDF_FATAL_WRITE);
    // The child released its locks as it ended: the file is usable.
    VirtualClock clock;
    ScopedClock scoped(clock);
    EXPECT_EQ(h_.insert(record(999, "after")), 0);
}

} // namespace
