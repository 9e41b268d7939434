// Scans in runs under one header lock: what they deliver is what a loop of single gets delivers;
// another process that inserts, updates and deletes during a scan never makes it deliver a torn
// record, skip a record that stood all along or give one twice; a record another process holds,
// inside a run or at its edge, is waited for or reported as a single get does.
#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "core/records/vdf_engine_internal.h"
#include "platform/base/byte_order.h"
#include "platform/base/file_view.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

// Unit 256: the records below take two or three data pages each, so a record read while another
// process rewrote it would mix the bytes of two versions.
const char* kTyped = "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

// Record `n` in version `v`: its number, then "<n>:" and a letter of the version repeated to a
// length that depends on n.
std::vector<BYTE> versioned(int n, int v) {
    const std::string text =
        std::to_string(n) + ":" + std::string(300 + size_t(n % 7) * 61, char('a' + v % 26));
    return typed_record({number_field(std::to_string(n).c_str()), text_field(text)});
}

// The number of a record that is some whole version of itself, or -1.
int whole_record_number(const std::vector<BYTE>& r) {
    const size_t textAt = 3 + 8 + 3;
    if (r.size() <= textAt) return -1;
    const std::string text(r.begin() + textAt, r.end());
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return -1;
    const int n = std::atoi(text.substr(0, colon).c_str());
    return r == versioned(n, text[colon + 1] - 'a') ? n : -1;
}

// Everything a scan delivered, with the status it ended with.
struct Delivered {
    int status = 0;
    std::vector<std::vector<BYTE>> records;
};

Delivered scan(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, BYTE networkLocking,
               DWORD bufferSize = 4096) {
    Delivered d;
    std::vector<BYTE> key, data(bufferSize), found;
    DWORD length = bufferSize;
    d.status = CVdfEngine().Scan(
        block, first, then, keyNumber, &key, data.data(), &length, &found,
        [&](const BYTE* r, DWORD n, const std::vector<BYTE>&) {
            d.records.emplace_back(r, r + n);
            return true;
        },
        networkLocking);
    return d;
}

// The same walk as a loop of single gets.
Delivered walk(VdfFileBlock* block, DWORD first, DWORD then, DWORD keyNumber, DWORD bufferSize = 4096) {
    Delivered d;
    CVdfEngine engine;
    std::vector<BYTE> key(64, 0), data(bufferSize), found;
    for (DWORD op = first;; op = then) {
        DWORD length = bufferSize;
        d.status = engine.Get(block, op, keyNumber, key.data(), data.data(), &length, &found);
        if (d.status != VDF_OK) return d;
        d.records.emplace_back(data.begin(), data.begin() + length);
        key.assign(found.begin(), found.end());
        key.resize(std::max<size_t>(key.size(), 64), 0);
    }
}

struct Direction {
    const char* name;
    DWORD first, then;
};
const Direction kDirections[] = {{"forward", VDF_OP_GET_FIRST, VDF_OP_GET_GREATER},
                                 {"backward", VDF_OP_GET_LAST, VDF_OP_GET_LESS}};

struct Locking {
    const char* name;
    BYTE networkLocking;
};
const Locking kLockings[] = {{"byte-range locks", 0}, {"network locking", 1}};

// More records than one run takes, so that every scan crosses runs.
constexpr int kRecords = int(VDF_RUN_STEPS) * 2 + 37;

TEST(VdfScan, DeliversWhatALoopOfGetsDelivers) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle h;
    ASSERT_EQ(h.open(path), 0);
    for (int n = 0; n < kRecords; ++n)
        ASSERT_EQ(h.insert(versioned(n * 7 % kRecords, n)), 0);
    // One record longer than the small buffer: both end there with status 9.
    ASSERT_EQ(h.insert(typed_record({number_field("300.5"), text_field(std::string(1000, 'z'))})), 0);
    for (const Locking& locking : kLockings)
        for (const Direction& d : kDirections)
            for (DWORD index : {0u, 1u})
                for (DWORD bufferSize : {4096u, 700u}) {
                    SCOPED_TRACE(std::string(locking.name) + ", " + d.name + ", index " +
                                 std::to_string(index) + ", buffer " + std::to_string(bufferSize));
                    const Delivered byScan =
                        scan(h.block(), d.first, d.then, index, locking.networkLocking, bufferSize);
                    const DWORD currentAfterScan = h.block()->currentRecord;
                    EXPECT_EQ(h.block()->headerLockCount, 0u);
                    const Delivered byGets = walk(h.block(), d.first, d.then, index, bufferSize);
                    EXPECT_EQ(byScan.status, byGets.status);
                    EXPECT_EQ(byScan.records.size(), byGets.records.size());
                    EXPECT_TRUE(byScan.records == byGets.records);
                    EXPECT_EQ(currentAfterScan, h.block()->currentRecord);
                }
}

// The writer's changes: it touches only odd numbers; even numbers stand through the whole scan.
bool change(Handle& h, int round, BYTE networkLocking) {
    const int n = 2 * ((round * 7919) % kRecords) + 1;
    Cell k;
    k.setNumber(std::to_string(n).c_str());
    std::vector<BYTE> d;
    switch (round % 3) {
    case 0: { // insert, or update when it is there
        const int status = h.insert(versioned(n, round), networkLocking);
        if (status == VDF_DUPLICATE)
            return h.get(VDF_OP_GET_EQUAL, k, 0, &d, 4096, networkLocking) == 0 &&
                   h.update(versioned(n, round), networkLocking) == 0;
        return status == 0;
    }
    case 1: { // update when it is there
        const int status = h.get(VDF_OP_GET_EQUAL, k, 0, &d, 4096, networkLocking);
        if (status == VDF_NOT_FOUND) return true;
        return status == 0 && h.update(versioned(n, round), networkLocking) == 0;
    }
    default: { // delete when it is there
        const int status = h.del(k, 0, networkLocking);
        return status == 0 || status == VDF_NOT_FOUND;
    }
    }
}

// A test of one case sets this station's number and whether file views are given; its end puts
// both back, also when a failed assertion ends it early.
template <typename Case> class ScanCase : public ::testing::TestWithParam<Case> {
protected:
    ~ScanCase() override {
        file_view_set_allowed(true);
        vdf_set_station(0);
    }
};

// One test a locking and direction, so that no test runs long.
class ScanBesideAWriter : public ScanCase<std::tuple<Locking, Direction>> {};

TEST_P(ScanBesideAWriter, AWriterInAnotherProcessNeverTearsSkipsOrRepeats) {
    const Locking& locking = std::get<0>(GetParam());
    const Direction& d = std::get<1>(GetParam());
    file_view_set_allowed(locking.networkLocking == 0);
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle h;
    ASSERT_EQ(h.open(path), 0);
    for (int n = 0; n < kRecords; ++n) {
        ASSERT_EQ(h.insert(versioned(2 * n, 0)), 0);
        if (n % 2) {
            ASSERT_EQ(h.insert(versioned(2 * n + 1, 0)), 0);
        }
    }
    // The writer changes the file without pause; asked, it tells once it has made one more
    // change, and it ends when told to.
    vdf_set_station(1);
    ChildProcess writer([&](int in, int out) {
        vdf_set_station(2);
        Handle w;
        if (w.open(path) != 0) return 10;
        bool asked = false;
        for (int round = 0;; ++round) {
            if (!change(w, round, locking.networkLocking)) return 11;
            if (asked) ChildProcess::send_to(out, 'C');
            asked = false;
            pollfd p{in, POLLIN, 0};
            if (poll(&p, 1, 0) == 1) {
                if (ChildProcess::receive_from(in) == 'S') return 0;
                asked = true;
            }
        }
    });
    ASSERT_TRUE(writer.started());
    // The scan goes in pieces; between two pieces the writer has made at least one change,
    // and during them it keeps changing between the runs.
    constexpr size_t kPiece = 50;
    std::vector<std::vector<BYTE>> delivered;
    std::vector<BYTE> key, data(4096), found;
    int status = VDF_OK;
    for (DWORD op = d.first; status == VDF_OK; op = d.then) {
        writer.send('P');
        EXPECT_EQ(writer.receive(), 'C');
        DWORD length = DWORD(data.size());
        size_t inPiece = 0;
        status = CVdfEngine().Scan(
            h.block(), op, d.then, 0, &key, data.data(), &length, &found,
            [&](const BYTE* r, DWORD n, const std::vector<BYTE>&) {
                delivered.emplace_back(r, r + n);
                return ++inPiece < kPiece;
            },
            locking.networkLocking);
    }
    writer.send('S');
    EXPECT_EQ(status, VDF_NOT_FOUND);
    EXPECT_EQ(writer.wait(), 0);

    std::vector<int> numbers;
    for (const std::vector<BYTE>& r : delivered) {
        numbers.push_back(whole_record_number(r));
        ASSERT_GE(numbers.back(), 0) << "a torn record after " << numbers.size() - 1 << " records";
    }
    // In key order, each at most once, and every even number there.
    if (d.first == VDF_OP_GET_LAST) std::reverse(numbers.begin(), numbers.end());
    EXPECT_TRUE(std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<int>()) ==
                numbers.end());
    const std::set<int> seen(numbers.begin(), numbers.end());
    for (int n = 0; n < kRecords; ++n)
        EXPECT_EQ(seen.count(2 * n), 1u) << 2 * n;
}

INSTANTIATE_TEST_SUITE_P(VdfScan, ScanBesideAWriter,
                         ::testing::Combine(::testing::ValuesIn(kLockings), ::testing::ValuesIn(kDirections)),
                         [](const ::testing::TestParamInfo<std::tuple<Locking, Direction>>& info) {
                             return test_name_of(std::string(std::get<0>(info.param).name) + " " +
                                                 std::get<1>(info.param).name);
                         });

// A record held by another process at a place in the scan: inside the first run, as its last
// record, as the first record of the next run.
struct HeldRecord {
    const char* name;
    int position;
};
const HeldRecord kHeldAt[] = {{"inside a run", 100},
                              {"last of a run", int(VDF_RUN_STEPS) - 1},
                              {"first of the next run", int(VDF_RUN_STEPS)}};

// A file of kRecords records, numbers 0 up in their first version, open in `h`.
void numbered_file(const TempDir& dir, const std::string& path, Handle& h) {
    create_file(dir, "t.vdf", kTyped);
    ASSERT_EQ(h.open(path), 0);
    for (int n = 0; n < kRecords; ++n)
        ASSERT_EQ(h.insert(versioned(n, 0)), 0);
}

// One test a locking and place of the held record, so that no test runs long. Each scans a file of
// kRecords numbered records, open in h_; file views are given under byte-range locks only.
class ScanOverAHeldRecord : public ScanCase<std::tuple<Locking, HeldRecord>> {
protected:
    void SetUp() override {
        file_view_set_allowed(locking_.networkLocking == 0);
        ASSERT_NO_FATAL_FAILURE(numbered_file(dir_, path_, h_));
    }

    const Locking& locking_ = std::get<0>(GetParam());
    const HeldRecord& held_ = std::get<1>(GetParam());
    TempDir dir_;
    const std::string path_ = dir_ / "t.vdf";
    Handle h_;
};

std::string held_record_name(const ::testing::TestParamInfo<std::tuple<Locking, HeldRecord>>& info) {
    return test_name_of(std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name);
}

TEST_P(ScanOverAHeldRecord, ARecordHeldElsewhereIsReportedWithoutWaiting) {
    ChildProcess holder([&](int in, int out) {
        vdf_set_station(2);
        Handle o;
        Cell k;
        k.setNumber(std::to_string(held_.position).c_str());
        std::vector<BYTE> r;
        if (o.open(path_) != 0 ||
            o.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &r, 4096, locking_.networkLocking) != 0)
            return 10;
        ChildProcess::send_to(out, 'L');
        ChildProcess::receive_from(in);
        return 0;
    });
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.receive(), 'L');
    vdf_set_station(1);
    for (DWORD bits : {VDF_NO_WAIT, VDF_LOCK_KEEP}) {
        const Delivered got =
            scan(h_.block(), VDF_OP_GET_FIRST | bits, VDF_OP_GET_GREATER | bits, 0, locking_.networkLocking);
        EXPECT_EQ(got.status, VDF_LOCKED);
        ASSERT_EQ(got.records.size(), size_t(held_.position));
        for (int n = 0; n < held_.position; ++n)
            EXPECT_EQ(whole_record_number(got.records[size_t(n)]), n);
        EXPECT_EQ(h_.block()->headerLockCount, 0u);
        // The locks the scan kept are this station's own.
        const std::vector<DWORD> kept = h_.block()->heldLocks;
        for (DWORD address : kept) {
            BYTE a[4];
            write_le32(a, address);
            EXPECT_EQ(h_.run(VDF_OP_UNLOCK, nullptr, 0, a, nullptr, locking_.networkLocking), 0);
        }
        EXPECT_EQ(kept.size(), bits == VDF_LOCK_KEEP ? size_t(held_.position) : 0u);
    }
    holder.send('G');
    EXPECT_EQ(holder.wait(), 0);
}

TEST_P(ScanOverAHeldRecord, ARecordHeldElsewhereIsWaitedForAndReadAsItIsThen) {
    vdf_set_station(1);
    Cell k;
    k.setNumber(std::to_string(held_.position).c_str());
    std::vector<BYTE> r;
    ASSERT_EQ(h_.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &r, 4096, locking_.networkLocking), 0);
    // The scanner waits on a clock that tells when the wait began and goes on once this
    // process has changed the record and let go of it.
    ChildProcess scanner([&](int in, int out) {
        vdf_set_station(2);
        HandshakeClock clock(in, out);
        ScopedClock scoped(clock);
        Handle o;
        if (o.open(path_) != 0) return 10;
        const Delivered got =
            scan(o.block(), VDF_OP_GET_FIRST, VDF_OP_GET_GREATER, 0, locking_.networkLocking);
        if (got.status != VDF_NOT_FOUND || got.records.size() != size_t(kRecords)) return 11;
        for (int n = 0; n < kRecords; ++n)
            if (got.records[size_t(n)] != versioned(n, n == held_.position ? 1 : 0)) return 12;
        return 0;
    });
    ASSERT_TRUE(scanner.started());
    EXPECT_EQ(scanner.receive(), 'W'); // the scanner waits for the record now
    ASSERT_EQ(h_.update(versioned(held_.position, 1), locking_.networkLocking), 0);
    scanner.send('G');
    EXPECT_EQ(scanner.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(VdfScan, ScanOverAHeldRecord,
                         ::testing::Combine(::testing::ValuesIn(kLockings), ::testing::ValuesIn(kHeldAt)),
                         held_record_name);

} // namespace
