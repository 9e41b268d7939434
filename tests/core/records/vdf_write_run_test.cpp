// Write runs: operations under one hold of the header lock whose changes reach the file together
// when the run ends. Inside the run every operation reads what the ones before wrote, page reads
// of the run's new pages included, also once the run has filled a bitmap group; the file holds
// none of it until the run ends; a writer killed before any write of the run's end leaves the file
// as before the run or as after it; a fatal error inside writes what the run finished before it
// and not the operation it cut short.
#include <gtest/gtest.h>

#include <map>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Two indexes (a number and a text); 256-byte units, so 2,048 pages fill a bitmap group.
const char* kDescription =
    "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

std::string name_of(int key) {
    return "name " + std::to_string(key);
}

std::vector<BYTE> record_of(int key, int version) {
    return typed_record({number_field(std::to_string(key).c_str()), text_field(name_of(key)),
                         number_field(std::to_string(version).c_str())});
}

int version_of(const std::vector<BYTE>& data) {
    // Number field (3 + 8), name field (3 + name), then the version's number field.
    const size_t nameLength = size_t(data.at(12)) << 8 | data.at(13);
    return bcd_to_long(&data.at(11 + 3 + nameLength + 3));
}

using Model = std::map<int, int>; // key -> version

// Every record in the order of index `index`, as key and version.
Model walk(Handle& h, DWORD index) {
    Model records;
    Cell key;
    std::vector<BYTE> data;
    for (DWORD op = VDF_OP_GET_FIRST; h.get(op, key, index, &data) == VDF_OK; op = VDF_OP_GET_GREATER)
        records[bcd_to_long(&data.at(3))] = version_of(data);
    return records;
}

void expect_holds(const std::string& path, const Model& expected) {
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    EXPECT_EQ(walk(h, 0), expected);
    EXPECT_EQ(walk(h, 1), expected);
    EXPECT_EQ(h.recordCount(), expected.size());
}

int version_in(Handle& h, int key) {
    Cell k;
    k.setNumber(std::to_string(key).c_str());
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, k, 0, &data);
    return status == VDF_OK ? version_of(data) : -status;
}

// Inserts, updates and deletes through `h`, as `model` follows them: keys from `first` on are
// inserted, every third one updated, every fifth one of those deleted.
void change(Handle& h, int first, int count, Model* model) {
    for (int key = first; key < first + count; ++key) {
        ASSERT_EQ(h.insert(record_of(key, 1)), VDF_OK) << key;
        (*model)[key] = 1;
        if (key % 3 != 0) continue;
        const int earlier = key - 2;
        if (!model->count(earlier)) continue;
        ASSERT_EQ(version_in(h, earlier), (*model)[earlier]);
        if (key % 5 == 0) {
            Cell k;
            k.setNumber(std::to_string(earlier).c_str());
            ASSERT_EQ(h.del(k), VDF_OK);
            model->erase(earlier);
        } else {
            ASSERT_EQ(h.update(record_of(earlier, (*model)[earlier] + 1)), VDF_OK);
            ++(*model)[earlier];
        }
    }
}

// A fresh file, open.
class VdfWriteRun : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "w.vdf", kDescription);
        ASSERT_EQ(h.open(path), VDF_OK);
    }
    TempDir dir_;
    const std::string path = dir_ / "w.vdf";
    Model model;
    Handle h;
};

TEST_F(VdfWriteRun, OperationsInsideReadWhatTheRunWroteAndTheFileGetsItAtItsEnd) {
    change(h, 1, 20, &model);
    const std::string before = read_file(path);

    ASSERT_EQ(VdfEngineCore().BeginWriteRun(h.block(), 0), VDF_OK);
    EXPECT_EQ(VdfEngineCore().BeginWriteRun(h.block(), 0), VDF_INVALID); // runs do not nest
    // More pages than one bitmap group holds: the header names a group the file does not hold yet.
    change(h, 100, 2200, &model);
    EXPECT_GT(h.block()->header.at(VDF_H_BITMAP_COUNT), 1u);
    // Page reads of a record the run made, as the vocab store makes them.
    Cell key;
    key.setNumber("2299");
    DWORD address = 0;
    ASSERT_EQ(h.run(VDF_OP_FIND_ADDRESS, key.get(), 0, nullptr, &address), VDF_OK);
    std::vector<BYTE> unit(256);
    EXPECT_EQ(VdfEngineCore().PageOperation(h.block(), VDF_PAGE_READ, address, VDF_KIND_DATA, unit.data(),
                                            nullptr, nullptr, 0),
              VDF_OK);
    BYTE* chain = nullptr;
    DWORD length = 0;
    ASSERT_EQ(VdfEngineCore().PageOperation(h.block(), VDF_PAGE_READ_CHAIN, address, 0, nullptr, &chain,
                                            &length, 0),
              VDF_OK);
    EXPECT_EQ(std::vector<BYTE>(chain, chain + length), record_of(2299, 1));
    std::free(chain);
    EXPECT_EQ(walk(h, 1), model);
    EXPECT_EQ(read_file(path), before); // nothing has reached the file

    VdfEngineCore().EndWriteRun(h.block());
    EXPECT_EQ(h.block()->headerLockCount, 0u);
    expect_sound_file(path);
    expect_holds(path, model);
}

TEST_F(VdfWriteRun, ARunInsideAHoldKeptBeyondItReachesTheFileAtItsEnd) {
    // The vocab keeps its header lock for the whole session when nouns are written back.
    ASSERT_EQ(h.run(VDF_OP_LOCK_HEADER), VDF_OK);
    const std::string before = read_file(path);
    ASSERT_EQ(VdfEngineCore().BeginWriteRun(h.block(), 0), VDF_OK);
    change(h, 1, 30, &model);
    EXPECT_EQ(read_file(path), before);
    VdfEngineCore().EndWriteRun(h.block());
    EXPECT_EQ(h.block()->headerLockCount, 1u);
    const std::string atEnd = read_file(path);
    EXPECT_NE(atEnd, before);
    ASSERT_EQ(h.run(VDF_OP_UNLOCK_HEADER), VDF_OK);
    EXPECT_EQ(read_file(path), atEnd); // nothing was left for the hold's end
    expect_sound_file(path);
    expect_holds(path, model);
}

TEST(VdfWriteRunKill, AWriterKilledBeforeAnyWriteOfTheRunsEndLeavesItWholeOrNotAtAll) {
    TempDir dir;
    create_file(dir, "base.vdf", kDescription);
    Model before;
    {
        Handle h;
        ASSERT_EQ(h.open(dir / "base.vdf"), VDF_OK);
        change(h, 1, 40, &before);
    }
    Model after = before;
    const std::string base = read_file(dir / "base.vdf");
    // The run: inserts, updates and deletes that touch many units in several places.
    auto run = [](Handle& h, Model* model) { change(h, 500, 60, model); };
    {
        // What the run leaves when nothing stops it.
        dir.write("whole.vdf", base);
        Handle h;
        ASSERT_EQ(h.open(dir / "whole.vdf"), VDF_OK);
        run(h, &after);
    }
    bool finished = false;
    for (int stop = 1; !finished && stop < 100; ++stop) {
        SCOPED_TRACE("killed before write " + std::to_string(stop));
        dir.write("k.vdf", base);
        const std::string path = dir / "k.vdf";
        ChildProcess child([&](int, int) {
            Handle h;
            if (h.open(path) != VDF_OK) return 10;
            if (VdfEngineCore().BeginWriteRun(h.block(), 0) != VDF_OK) return 11;
            Model model = before;
            run(h, &model);
            int writes = 0;
            vdf_state().beforeUnitWrite = [&] {
                if (++writes == stop) _exit(77);
            };
            VdfEngineCore().EndWriteRun(h.block());
            vdf_state().beforeUnitWrite = nullptr;
            return 0;
        });
        ASSERT_TRUE(child.started());
        const int code = child.wait();
        finished = code == 0;
        if (!finished) {
            ASSERT_EQ(code, 77);
        }
        expect_sound_file(path);
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        const Model found = walk(h, 0);
        EXPECT_TRUE(found == before || found == after) << found.size();
        EXPECT_EQ(walk(h, 1), found);
        if (finished) {
            EXPECT_EQ(found, after);
        }
    }
    EXPECT_TRUE(finished);
}

TEST_F(VdfWriteRun, AFatalErrorInsideWritesWhatTheRunFinishedBeforeIt) {
    change(h, 1, 10, &model);
    // Index 1's entry of record 7 gets another key: a delete of record 7 removes its key from
    // index 0 and then misses it in index 1 (fatal 17).
    std::vector<BYTE> key(21, 0);
    std::memcpy(key.data() + 1, "name 7", 6);
    ASSERT_EQ(
        VdfEngineCore().PageOperation(h.block(), VDF_PAGE_DELETE_KEY, 1, 0, key.data(), nullptr, nullptr, 0),
        VDF_OK);
    Cell seven;
    seven.setNumber("7");
    DWORD address = 0;
    ASSERT_EQ(h.run(VDF_OP_FIND_ADDRESS, seven.get(), 0, nullptr, &address), VDF_OK);
    std::memcpy(key.data() + 1, "name 7a", 7);
    {
        VdfEngineCore e;
        ASSERT_EQ(e.LockHeader(h.block()), VDF_OK);
        e.ReadHeader(h.block());
        ASSERT_EQ(e.IndexInsert(h.block(), 1, key.data(), address), 0);
        e.FinishChange(h.block());
        e.UnlockHeader(h.block());
    }

    ASSERT_EQ(VdfEngineCore().BeginWriteRun(h.block(), 0), VDF_OK);
    change(h, 100, 12, &model);
    EXPECT_EQ(run_guarded([&] { return h.del(seven); }), VDF_FATAL_KEY_MISSING);
    EXPECT_EQ(h.block()->headerLockCount, 0u);
    EXPECT_EQ(h.block()->writeRunLevel, 0u);
    // Another station takes the header at once and finds what the run finished, and record 7
    // in index 0 as the delete found it.
    Handle other;
    ASSERT_EQ(other.open(path), VDF_OK);
    EXPECT_EQ(walk(other, 0), model);
    EXPECT_EQ(version_in(other, 7), model.at(7));
}

} // namespace
