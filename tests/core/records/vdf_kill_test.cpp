// Writers killed in the middle of their work. A kill may come between any two writes of an
// insert, update or delete: a test stops the writer before each write of a row of operations in
// turn, another kills (SIGKILL) a writing process at random instants, again and again on the same
// file. After every stop each operation that had returned reads back, the structural walk finds
// neither damage nor anything left over (the journal makes every operation whole), the operation
// cut short is there as before it or as after it by both indexes alike, the walks by key end, and
// the next writer carries on from the file as it was left.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>

#include "core/records/vdf_check.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/devtools/vdftool/vdftool_run.h"

namespace {

// Two indexes (a number and a text) over records of one to three pages.
const char* kDescription =
    "page=1024\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

enum OpKind { INSERT, UPDATE, DELETE };
struct Op {
    OpKind kind;
    int key;
    int version; // what the record holds after the operation; 0 when it is gone
};

std::string name_of(int key) {
    return "name " + std::to_string(key);
}

std::vector<BYTE> record_of(int key, int version) {
    const size_t filler = size_t(version) * 7919 % 2600; // one to three pages
    return typed_record({number_field(std::to_string(key).c_str()), text_field(name_of(key)),
                         number_field(std::to_string(version).c_str()),
                         text_field(std::string(filler, char('a' + version % 26)))});
}

// The key and version a record holds, checked against what that version holds.
std::pair<int, int> read_record(const std::vector<BYTE>& data) {
    BYTE bcd[8];
    std::memcpy(bcd, &data[3], 8);
    const int key = bcd_to_long(bcd);
    const size_t at = 3 + 8 + 3 + name_of(key).size();
    if (data.size() < at + 11) return {key, -1};
    std::memcpy(bcd, &data[at + 3], 8);
    const int version = bcd_to_long(bcd);
    return {key, data == record_of(key, version) ? version : -1};
}

// The operations of the whole test, each made against the state the ones before leave.
std::vector<Op> schedule(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::map<int, int> live;
    std::vector<Op> ops;
    int version = 0;
    while (ops.size() < count) {
        const unsigned what = random() % 100;
        if (what < 65 || live.size() < 20) {
            const int key = int(random() % 100000);
            if (live.count(key)) continue;
            live[key] = ++version;
            ops.push_back({INSERT, key, version});
        } else {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            if (what < 82) {
                it->second = ++version;
                ops.push_back({UPDATE, it->first, version});
            } else {
                ops.push_back({DELETE, it->first, 0});
                live.erase(it);
            }
        }
    }
    return ops;
}

// Carries out one operation through a handle.
int carry_out(Handle& h, const Op& op) {
    Cell key;
    key.setNumber(std::to_string(op.key).c_str());
    if (op.kind == INSERT) return h.insert(record_of(op.key, op.version));
    if (op.kind == DELETE) return h.del(key);
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192);
    return status == VDF_OK ? h.update(record_of(op.key, op.version)) : status;
}

// The version of a key's record as index `index` finds it (0 when it finds none).
int version_in(Handle& h, int key, DWORD index) {
    Cell k;
    if (index == 0) {
        k.setNumber(std::to_string(key).c_str());
    } else {
        k.setText(name_of(key));
    }
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, k, index, &data, 8192);
    if (status == VDF_NOT_FOUND) return 0;
    EXPECT_EQ(status, VDF_OK);
    return status == VDF_OK ? read_record(data).second : -1;
}

// Every record in the order of an index, as key and version; the walk must end.
std::vector<std::pair<int, int>> walk(Handle& h, DWORD index) {
    std::vector<std::pair<int, int>> records;
    Cell key;
    std::vector<BYTE> data;
    for (DWORD op = VDF_OP_GET_FIRST; h.get(op, key, index, &data, 8192) == VDF_OK; op = VDF_OP_GET_GREATER)
        records.push_back(read_record(data));
    return records;
}

TEST(VdfKill, WritersKilledAtRandomInstantsLeaveNoDamage) {
    TempDir dir;
    create_file(dir, "k.vdf", kDescription);
    const std::string path = dir / "k.vdf";
    const std::vector<Op> ops = schedule(1000, 17);
    std::mt19937 random(5);
    std::map<int, int> live; // key -> version, as the file holds it
    size_t next = 0;
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " from operation " + std::to_string(next));
        ChildProcess child([&](int, int out) {
            Handle h;
            if (h.open(path) != VDF_OK) return 10;
            for (size_t i = next; i < ops.size(); ++i) {
                if (carry_out(h, ops[i]) != VDF_OK) return 11;
                ChildProcess::send_to(out, 'D');
            }
            return 0;
        });
        ASSERT_TRUE(child.started());
        // Let it carry out some operations, then kill it at some instant of the ones after.
        const size_t before = 1 + random() % 30;
        size_t done = 0;
        while (done < before && child.receive() == 'D')
            ++done;
        volatile unsigned spin = random() % 20000;
        while (spin > 0)
            spin = spin - 1u;
        child.kill();
        EXPECT_EQ(child.wait(), -1) << "the writer ended before it was killed";
        while (child.receive() == 'D')
            ++done; // reports already on their way
        for (size_t i = next; i < next + done; ++i) {
            if (ops[i].kind == DELETE) {
                live.erase(ops[i].key);
            } else {
                live[ops[i].key] = ops[i].version;
            }
        }
        next += done;

        expect_sound_file(path);

        // The operation the kill cut short left its record as before or as after it, in both
        // indexes alike; the next writer finds it as if the operation had been carried out.
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        const Op& cut = ops[next];
        const int was = live.count(cut.key) ? live[cut.key] : 0;
        const int by0 = version_in(h, cut.key, 0), by1 = version_in(h, cut.key, 1);
        EXPECT_TRUE(by0 == was || by0 == cut.version) << by0;
        EXPECT_EQ(by1, by0);
        if (by0 == was && was != cut.version) {
            EXPECT_EQ(carry_out(h, cut), VDF_OK);
        }
        if (cut.version) {
            live[cut.key] = cut.version;
        } else {
            live.erase(cut.key);
        }
        ++next;

        // Every operation that returned reads back, by both indexes, and the walks end.
        std::vector<std::pair<int, int>> expected(live.begin(), live.end());
        EXPECT_EQ(walk(h, 0), expected);
        std::vector<std::pair<int, int>> byName = walk(h, 1);
        std::sort(byName.begin(), byName.end());
        EXPECT_EQ(byName, expected);
        for (size_t i = next - done - 1; i < next; ++i) {
            const auto it = live.find(ops[i].key);
            EXPECT_EQ(version_in(h, ops[i].key, 1), it == live.end() ? 0 : it->second) << ops[i].key;
        }
    }
    // No damage, and nothing left over.
    const ToolRun check = run_vdftool({"check", path});
    EXPECT_EQ(check.status, 0) << check.out;
    const ToolRun list = run_vdftool({"list", path, "1"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(lines_of(list.out).size(), live.size());
}

// ---- a stop before every write ----

// Untyped records of one to four pages; index 0 holds four entries a page, index 1 many, in the
// opposite order.
const char* kSmallPages =
    "nouns=n\npage=128\nkey=2\nposition=1\nlength=100\nsegment=n\nposition=101\nlength=8\nsegment=n\n";

std::vector<BYTE> small_record(int key, int version) {
    char text[16];
    std::string r;
    std::snprintf(text, sizeof text, "%05d", key);
    r = text + std::string(95, 'x');
    std::snprintf(text, sizeof text, "%08d", 99999 - key);
    r += text;
    std::snprintf(text, sizeof text, "v%06d", version);
    r += text;
    r += std::string(size_t(version) * 37 % 300, char('a' + version % 26));
    return std::vector<BYTE>(r.begin(), r.end());
}

std::pair<int, int> read_small(const std::vector<BYTE>& data) {
    if (data.size() < 115) return {-1, -1};
    const int key = std::atoi(std::string(data.begin(), data.begin() + 5).c_str());
    const int version = std::atoi(std::string(data.begin() + 109, data.begin() + 115).c_str());
    return {key, data == small_record(key, version) ? version : -1};
}

std::vector<BYTE> small_key(int key, DWORD index) {
    const std::vector<BYTE> r = small_record(key, 0);
    return index == 0 ? std::vector<BYTE>(r.begin(), r.begin() + 100)
                      : std::vector<BYTE>(r.begin() + 100, r.begin() + 108);
}

int small_carry_out(Handle& h, const Op& op) {
    const std::vector<BYTE> k = small_key(op.key, 0);
    Cell key(std::string(k.begin(), k.end()));
    if (op.kind == INSERT) return h.insert(small_record(op.key, op.version));
    if (op.kind == DELETE) return h.del(key);
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, key, 0, &data, 8192);
    return status == VDF_OK ? h.update(small_record(op.key, op.version)) : status;
}

int small_version_in(Handle& h, int key, DWORD index) {
    const std::vector<BYTE> k = small_key(key, index);
    Cell cell(std::string(k.begin(), k.end()));
    std::vector<BYTE> data;
    const int status = h.get(VDF_OP_GET_EQUAL, cell, index, &data, 8192);
    if (status == VDF_NOT_FOUND) return 0;
    EXPECT_EQ(status, VDF_OK);
    return status == VDF_OK ? read_small(data).second : -1;
}

std::vector<std::pair<int, int>> small_walk(Handle& h, DWORD index) {
    std::vector<std::pair<int, int>> records;
    Cell key;
    std::vector<BYTE> data;
    for (DWORD op = VDF_OP_GET_FIRST; h.get(op, key, index, &data, 8192) == VDF_OK; op = VDF_OP_GET_GREATER)
        records.push_back(read_small(data));
    return records;
}

// Every record of `live` in the order of both indexes.
void expect_records(const std::string& path, const std::map<int, int>& live) {
    Handle h;
    ASSERT_EQ(h.open(path), VDF_OK);
    const std::vector<std::pair<int, int>> expected(live.begin(), live.end());
    EXPECT_EQ(small_walk(h, 0), expected);
    std::vector<std::pair<int, int>> byIndex1 = small_walk(h, 1);
    std::reverse(byIndex1.begin(), byIndex1.end());
    EXPECT_EQ(byIndex1, expected);
}

// The row of operations the stops go through: inserts that split leaves, interior pages and the
// root; updates that grow and shrink chains; deletes that empty pages and let the root give way;
// inserts again.
std::vector<Op> stop_operations() {
    std::vector<Op> ops;
    std::mt19937 random(3);
    std::vector<int> keys(24);
    for (int k = 0; k < 24; ++k)
        keys[size_t(k)] = k * 10;
    std::shuffle(keys.begin(), keys.end(), random);
    int version = 0;
    for (int k : keys)
        ops.push_back({INSERT, k, ++version});
    for (int i = 0; i < 6; ++i)
        ops.push_back({UPDATE, keys[size_t(i) * 4], ++version});
    for (size_t i = 0; i < 20; ++i)
        ops.push_back({DELETE, keys[i], 0});
    for (int k = 1; k < 40; k += 12)
        ops.push_back({INSERT, k, ++version});
    return ops;
}

// A stretch of the row whose operations are stopped in one test, so that no test runs long.
struct StopStretch {
    const char* name;
    size_t first, end;
};
const StopStretch kStopStretches[] = {{"inserts 1 to 12", 0, 12},
                                      {"inserts 13 to 24", 12, 24},
                                      {"updates", 24, 30},
                                      {"deletes", 30, 50},
                                      {"inserts after the deletes", 50, 54}};

class StopBeforeAnyWrite : public ::testing::TestWithParam<StopStretch> {};

TEST_P(StopBeforeAnyWrite, LeavesNoDamage) {
    const std::vector<Op> ops = stop_operations();
    const StopStretch& stretch = GetParam();
    // The stretches follow one another and end with the row.
    for (size_t s = 1; s < std::size(kStopStretches); ++s)
        ASSERT_EQ(kStopStretches[s].first, kStopStretches[s - 1].end);
    ASSERT_EQ(kStopStretches[0].first, 0u);
    ASSERT_EQ(std::end(kStopStretches)[-1].end, ops.size());
    TempDir dir;
    create_file(dir, "s.vdf", kSmallPages);
    const std::string path = dir / "s.vdf";
    // The file before each operation, and the writes each one makes.
    std::vector<std::string> before;
    std::vector<int> writes;
    std::map<int, int> live;
    std::vector<std::map<int, int>> liveBefore;
    {
        Handle h;
        ASSERT_EQ(h.open(path), VDF_OK);
        int count = 0;
        vdf_state().beforeUnitWrite = [&] { ++count; };
        for (size_t i = 0; i < stretch.end; ++i) {
            const Op& op = ops[i];
            before.push_back(read_file(path));
            liveBefore.push_back(live);
            count = 0;
            ASSERT_EQ(small_carry_out(h, op), VDF_OK);
            writes.push_back(count);
            if (op.version) {
                live[op.key] = op.version;
            } else {
                live.erase(op.key);
            }
        }
        vdf_state().beforeUnitWrite = nullptr;
    }
    constexpr int kStopped = 99;
    for (size_t i = stretch.first; i < stretch.end; ++i) {
        const Op& op = ops[i];
        for (int stop = 1; stop <= writes[i]; ++stop) {
            SCOPED_TRACE("operation " + std::to_string(i) + " stopped before write " + std::to_string(stop));
            dir.write("s.vdf", before[i]);
            std::map<int, int> state = liveBefore[i];
            {
                Handle h;
                ASSERT_EQ(h.open(path), VDF_OK);
                int left = stop;
                vdf_state().beforeUnitWrite = [&] {
                    if (--left == 0) exit_unwind(kStopped);
                };
                EXPECT_EQ(run_guarded([&] { return small_carry_out(h, op); }), kStopped);
                vdf_state().beforeUnitWrite = nullptr;
                // Closing lets go of the locks, as the end of a process does, and writes nothing.
            }
            expect_sound_file(path);
            if (HasFailure()) return;

            // The record of the operation is as before or as after it, in both indexes alike: after
            // it exactly when the stop came after the journal was written whole (the first write of
            // an operation that changes more than one unit); the next writer carries on from there.
            Handle h;
            ASSERT_EQ(h.open(path), VDF_OK);
            const int was = state.count(op.key) ? state[op.key] : 0;
            const int by0 = small_version_in(h, op.key, 0), by1 = small_version_in(h, op.key, 1);
            EXPECT_EQ(by0, stop > 1 ? op.version : was);
            EXPECT_EQ(by1, by0);
            if (by0 == was && was != op.version) {
                EXPECT_EQ(small_carry_out(h, op), VDF_OK);
            }
            if (op.version) {
                state[op.key] = op.version;
            } else {
                state.erase(op.key);
            }
            expect_records(path, state);
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VdfKill, StopBeforeAnyWrite, ::testing::ValuesIn(kStopStretches),
                         [](const ::testing::TestParamInfo<StopStretch>& info) {
                             return test_name_of(info.param.name);
                         });

} // namespace
