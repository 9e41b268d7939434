// Two processes on one record file: record locks that refuse or make the other wait, header
// locks that serialise concurrent inserts, locks that end with their process, and walks by
// get-next and get-previous while the other station changes the file between two steps.
#include <gtest/gtest.h>

#include "core/records/vdf_check.h"
#include "platform/base/file_view.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"
#include "tests/support/lock_waiters.h"

namespace {

const char* kTyped = "page=256\nkey=2\nposition=0\nlength=8\nsegment=n\nposition=0\nlength=20\nsegment=n\n";

std::vector<BYTE> record(int number, const std::string& text) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field(text)});
}

TEST(VdfStations, HeldRecordLockRefusesOrMakesTheOtherWait) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle mine;
    ASSERT_EQ(mine.open(path), 0);
    ASSERT_EQ(mine.insert(record(1, "before")), 0);
    Cell key;
    key.setNumber("1");
    std::vector<BYTE> data;
    ASSERT_EQ(mine.get(VDF_OP_GET_EQUAL | VDF_LOCK_WAIT_KEEP, key, 0, &data), 0);

    ChildProcess child([&](int in, int out) {
        Handle other;
        if (other.open(path) != 0) return 10;
        Cell k;
        std::vector<BYTE> d;
        for (DWORD bits : {VDF_LOCK_KEEP, VDF_NO_WAIT}) {
            k.setNumber("1");
            if (other.get(VDF_OP_GET_EQUAL | bits, k, 0, &d) != VDF_LOCKED) return 11;
        }
        ChildProcess::send_to(out, 'N');
        // This get waits until the parent lets go, and then reads the record as it is then.
        HandshakeClock clock(in, out);
        ScopedClock scoped(clock);
        k.setNumber("1");
        if (other.get(VDF_OP_GET_EQUAL, k, 0, &d) != VDF_OK) return 12;
        if (d != record(1, "after")) return 13;
        return 0;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.receive(), 'N');
    EXPECT_EQ(child.receive(), 'W');               // the child is waiting now
    ASSERT_EQ(mine.update(record(1, "after")), 0); // the update lets go of the lock
    child.send('G');
    EXPECT_EQ(child.wait(), 0);
}

struct InsertRace {
    const char* name;
    BYTE networkLocking;
};

TEST(VdfStations, ConcurrentInsertsUnderTheHeaderLockLoseNothing) {
    for (InsertRace race : {InsertRace{"byte-range locks", 0}, InsertRace{"network locking", 1}}) {
        SCOPED_TRACE(race.name);
        // Under network locking the stations read through their descriptors, as they do on a
        // network file system, where files get no view.
        file_view_set_allowed(race.networkLocking == 0);
        TempDir dir;
        create_file(dir, "t.vdf", kTyped);
        const std::string path = dir / "t.vdf";
        constexpr int kEach = 250;
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (int id = 0; id < 2; ++id) {
            children.push_back(std::make_unique<ChildProcess>([&, id](int in, int) {
                vdf_set_station(DWORD(id + 1));
                Handle h;
                if (h.open(path) != 0) return 10;
                ChildProcess::receive_from(in); // start together
                int failures = 0;
                for (int i = 0; i < kEach; ++i)
                    if (h.insert(record(2 * i + id, "s" + std::to_string(id) + "-" + std::to_string(i)),
                                 race.networkLocking) != 0)
                        ++failures;
                return failures ? 1 : 0;
            }));
            ASSERT_TRUE(children.back()->started());
        }
        for (auto& c : children)
            c->send('G');
        for (auto& c : children)
            EXPECT_EQ(c->wait(), 0);

        VdfCheckReport report;
        expect_sound_file(path, &report);
        EXPECT_EQ(report.records.size(), size_t(2 * kEach));
        EXPECT_EQ(report.header.at(VDF_H_RECORD_COUNT), DWORD(2 * kEach));
        EXPECT_EQ(report.header.ownerStation(), 0u);
    }
    file_view_set_allowed(true);
}

TEST(VdfStations, LocksEndWithTheirProcess) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle mine;
    ASSERT_EQ(mine.open(path), 0);
    ASSERT_EQ(mine.insert(record(1, "one")), 0);
    ChildProcess child([&](int, int out) {
        Handle h;
        Cell k;
        k.setNumber("1");
        std::vector<BYTE> d;
        if (h.open(path) != 0 || h.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &d) != 0) return 10;
        if (h.run(VDF_OP_LOCK_HEADER) != 0) return 11;
        ChildProcess::send_to(out, 'L');
        _exit(0); // ends holding both locks, without closing anything
    });
    EXPECT_EQ(child.receive(), 'L');
    EXPECT_EQ(child.wait(), 0);
    VirtualClock clock; // nothing is waited for: the locks went with the process
    ScopedClock scoped(clock);
    Cell key;
    key.setNumber("1");
    std::vector<BYTE> data;
    EXPECT_EQ(mine.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, key, 0, &data), 0);
    EXPECT_EQ(mine.insert(record(2, "two")), 0);
}

// A virtual clock that tells the other process once a wait's whole limit has passed on it.
class TellingClock : public VirtualClock {
public:
    explicit TellingClock(int out) : out_(out) {}
    void sleep_ms(DWORD ms) override {
        VirtualClock::sleep_ms(ms);
        if (!told_ && tick_count() >= VDF_LOCK_WAIT_LIMIT_MS) ChildProcess::send_to(out_, 'W');
        told_ = told_ || tick_count() >= VDF_LOCK_WAIT_LIMIT_MS;
    }

private:
    int out_;
    bool told_ = false;
};

// A program whose clock is virtual (as in the tests) runs a wait's limit out in a few quick tries; the other
// station's hold is real, so the wait still lasts long enough for a lock held a moment to be let go.
TEST(VdfStations, AWaitOnAVirtualClockOutlastsAShortHold) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle mine;
    ASSERT_EQ(mine.open(path), 0);
    ASSERT_EQ(mine.run(VDF_OP_LOCK_HEADER), 0);
    ChildProcess child([&](int, int out) {
        TellingClock clock(out);
        ScopedClock scoped(clock);
        Handle h;
        if (h.open(path) != 0) return 10;
        return h.insert(record(1, "one")) == 0 ? 0 : 11;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.receive(), 'W'); // the child's clock has run the whole limit out
    ASSERT_EQ(mine.run(VDF_OP_UNLOCK_HEADER), 0);
    EXPECT_EQ(child.wait(), 0);
}

} // namespace

// One change the other station makes between two steps of a walk, and what the next step finds.
struct ChangeBetweenSteps {
    const char* name;
    std::function<bool(Handle&)> change; // made by the other station
    DWORD step;                          // get-next or get-previous
    int expected;                        // the number the step finds
    const char* text;                    // and the text of its record
};

bool insert_numbers(Handle& h, int from, int to) {
    for (int n = from; n <= to; ++n)
        if (h.insert(record(n, "r" + std::to_string(n))) != 0) return false;
    return true;
}

// Deletes the records of `from` to `to` that the file holds.
bool delete_numbers(Handle& h, int from, int to) {
    for (int n = from; n <= to; ++n) {
        Cell k;
        k.setNumber(std::to_string(n).c_str());
        const int status = h.del(k);
        if (status != 0 && status != VDF_NOT_FOUND) return false;
    }
    return true;
}

bool update_number(Handle& h, int n, const std::string& text) {
    Cell k;
    k.setNumber(std::to_string(n).c_str());
    std::vector<BYTE> d;
    return h.get(VDF_OP_GET_EQUAL, k, 0, &d) == 0 && h.update(record(n, text)) == 0;
}

TEST(VdfStations, WalksSeeWhatTheOtherStationChangedBetweenTwoSteps) {
    const ChangeBetweenSteps steps[] = {
        {"the next record deleted", [](Handle& h) { return delete_numbers(h, 20, 20); }, VDF_OP_GET_GREATER,
         30, "r30"},
        {"a record inserted just after", [](Handle& h) { return insert_numbers(h, 35, 35); },
         VDF_OP_GET_GREATER, 35, "r35"},
        {"one record deleted and another inserted, the count unchanged",
         [](Handle& h) { return delete_numbers(h, 40, 40) && insert_numbers(h, 45, 45); }, VDF_OP_GET_GREATER,
         45, "r45"},
        {"the next record updated", [](Handle& h) { return update_number(h, 50, "r50 new"); },
         VDF_OP_GET_GREATER, 50, "r50 new"},
        {"records inserted that split the leaf", [](Handle& h) { return insert_numbers(h, 51, 59); },
         VDF_OP_GET_GREATER, 51, "r51"},
        {"records deleted that empty a leaf", [](Handle& h) { return delete_numbers(h, 52, 60); },
         VDF_OP_GET_GREATER, 70, "r70"},
        {"nothing changed", [](Handle&) { return true; }, VDF_OP_GET_GREATER, 80, "r80"},
        {"the record before deleted", [](Handle& h) { return delete_numbers(h, 70, 70); }, VDF_OP_GET_LESS,
         51, "r51"},
        {"the record before replaced by another",
         [](Handle& h) { return delete_numbers(h, 50, 50) && insert_numbers(h, 48, 48); }, VDF_OP_GET_LESS,
         48, "r48"},
    };
    for (bool views : {true, false}) {
        SCOPED_TRACE(views ? "files seen in memory" : "reads through the descriptor");
        file_view_set_allowed(views);
        TempDir dir;
        create_file(dir, "t.vdf", kTyped);
        const std::string path = dir / "t.vdf";
        Handle mine;
        ASSERT_EQ(mine.open(path), 0);
        for (int n = 10; n <= 200; n += 10)
            ASSERT_EQ(mine.insert(record(n, "r" + std::to_string(n))), 0);
        ChildProcess child([&](int in, int out) {
            Handle other;
            if (other.open(path) != 0) return 10;
            for (const ChangeBetweenSteps& s : steps) {
                if (ChildProcess::receive_from(in) != 'C') return 11;
                if (!s.change(other)) return 12;
                ChildProcess::send_to(out, 'D');
            }
            return 0;
        });
        ASSERT_TRUE(child.started());
        Cell key;
        std::vector<BYTE> data;
        ASSERT_EQ(mine.get(VDF_OP_GET_FIRST, key, 0, &data), 0);
        ASSERT_EQ(data, record(10, "r10"));
        for (const ChangeBetweenSteps& s : steps) {
            SCOPED_TRACE(s.name);
            child.send('C');
            ASSERT_EQ(child.receive(), 'D');
            ASSERT_EQ(mine.get(s.step, key, 0, &data), 0);
            EXPECT_EQ(data, record(s.expected, s.text));
        }
        EXPECT_EQ(child.wait(), 0);
    }
    file_view_set_allowed(true);
}

namespace {

// A lock one station holds and the operation of another that has to wait for it.
struct HeldLock {
    const char* name;
    std::function<int(Handle&)> take;   // the holder, on a file holding record 1 "before"
    std::function<int(Handle&)> letGo;  // the holder again
    std::function<int(Handle&)> waiter; // its status; it checks what it read itself
};

int get_one_waiting(Handle& h) {
    Cell k;
    k.setNumber("1");
    std::vector<BYTE> d;
    const int status = h.get(VDF_OP_GET_EQUAL | VDF_WAIT, k, 0, &d);
    return status == VDF_OK && d != record(1, "after") ? 99 : status;
}

const HeldLock kHeldLocks[] = {
    {"the header lock, and an insert", [](Handle& h) { return h.run(VDF_OP_LOCK_HEADER); },
     [](Handle& h) { return h.run(VDF_OP_UNLOCK_HEADER); },
     [](Handle& h) { return h.insert(record(2, "two")); }},
    {"the header lock under network locking, and an insert",
     [](Handle& h) { return h.run(VDF_OP_LOCK_HEADER, nullptr, 0, nullptr, nullptr, 1); },
     [](Handle& h) { return h.run(VDF_OP_UNLOCK_HEADER, nullptr, 0, nullptr, nullptr, 1); },
     [](Handle& h) { return h.insert(record(2, "two"), 1); }},
    {"a record lock, and a get that waits",
     [](Handle& h) {
         Cell k;
         k.setNumber("1");
         std::vector<BYTE> d;
         return h.get(VDF_OP_GET_EQUAL | VDF_LOCK_KEEP, k, 0, &d);
     },
     [](Handle& h) { return h.update(record(1, "after")); }, // the update lets go of the lock
     get_one_waiting},
};

// A virtual clock on which a wait's whole limit runs out at its first pause.
class RunOutClock : public VirtualClock {
public:
    void sleep_ms(DWORD) override { advance(VDF_LOCK_WAIT_LIMIT_MS); }
};

// A station that opens the file, says so, and on the word 'G' runs `c.waiter` (on `clock` when one is
// given) and tells when it is done; it ends with the waiter's status.
int run_waiter(const std::string& path, const HeldLock& c, Clock* clock, int in, int out) {
    Handle other;
    if (other.open(path) != 0) return 10;
    ChildProcess::send_to(out, 'O');
    if (ChildProcess::receive_from(in) != 'G') return 11;
    if (clock) set_clock(clock);
    const int status = c.waiter(other);
    set_clock(nullptr);
    ChildProcess::send_to(out, 'D');
    return status;
}

// The holder takes `c`'s lock and the waiter is seen asleep in the system for it, having done nothing.
// When `letGoWhileWaiting`, the holder lets go then, and the waiter (on the system clock) goes on at once;
// otherwise the waiter's clock runs its limit out at the first pause, and the rest of its least real wait
// it sleeps in the system before it gives up. The waiter ends with `expected`.
void expect_handover(const HeldLock& c, bool letGoWhileWaiting, int expected) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    Handle mine;
    ASSERT_EQ(mine.open(path), 0);
    ASSERT_EQ(mine.insert(record(1, "before")), 0);
    ChildProcess child([&](int in, int out) {
        RunOutClock clock;
        return run_waiter(path, c, letGoWhileWaiting ? nullptr : &clock, in, out);
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), 'O');
    ASSERT_EQ(c.take(mine), 0);
    child.send('G');
    EXPECT_TRUE(await_lock_waiter(path, [&] { return child.HasWord(); }));
    if (letGoWhileWaiting) {
        EXPECT_FALSE(child.HasWord()); // nothing done while the lock is held
        EXPECT_EQ(c.letGo(mine), 0);
    }
    EXPECT_EQ(child.receive(), 'D');
    EXPECT_EQ(child.wait(), expected);
    if (!letGoWhileWaiting) {
        EXPECT_EQ(c.letGo(mine), 0);
    }
}

} // namespace

// The waiter sleeps in the system while the other station holds the lock, and has it once that one lets go.
TEST(VdfStations, AWaiterSleepsUntilTheHolderLetsGoAndThenHasTheLock) {
    for (const HeldLock& c : kHeldLocks) {
        SCOPED_TRACE(c.name);
        expect_handover(c, true, VDF_OK);
    }
}

// A holder that never lets go: the waiter sleeps in the system until its time is out, then reports the lock.
TEST(VdfStations, AWaiterWhoseHolderKeepsTheLockReportsItLocked) {
    for (const HeldLock& c : kHeldLocks) {
        SCOPED_TRACE(c.name);
        expect_handover(c, false, VDF_LOCKED);
    }
}
