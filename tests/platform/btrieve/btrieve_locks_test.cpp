// Record and file locks of keyed files, between two processes and between the cursors of one process.
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "platform/base/clock.h"
#include "tests/support/btrieve_helpers.h"

using namespace btrtest;

namespace {

// A second process working on the same file through its own cursor, one command at a time. Each command is
// answered with the status it got, so the test always knows what the other process holds.
class OtherProcess {
public:
    explicit OtherProcess(const std::string& path, const BYTE* inherited_block = nullptr) {
        if (pipe(to_) != 0 || pipe(from_) != 0) ADD_FAILURE() << "pipe";
        pid_ = fork();
        if (pid_ == 0) {
            close(to_[1]);
            close(from_[0]);
            serve(path, inherited_block);
            _exit(0);
        }
        close(to_[0]);
        close(from_[1]);
    }
    ~OtherProcess() {
        ask('x');
        close(to_[1]);
        close(from_[0]);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // 'o' open, 'e' open exclusively, 'c' close, 'm' lock the record of `key` (multiple, no wait),
    // 'p' probe: lock the record of `key` and let it go again at once, 'u' unlock every record,
    // 'i' a get through the position block the parent had when this process was made.
    SHORT ask(char command, const char* key = "") {
        char msg[4] = {command, 0, 0, 0};
        std::memcpy(msg + 1, key, std::min<size_t>(3, std::strlen(key)));
        if (write(to_[1], msg, sizeof msg) != sizeof msg) return -1;
        SHORT status = -1;
        if (read(from_[0], &status, sizeof status) != sizeof status) return -1;
        return status;
    }

private:
    void serve(const std::string& path, const BYTE* inherited_block) {
        Cursor c;
        char msg[4];
        while (read(to_[0], msg, sizeof msg) == sizeof msg) {
            std::string key(msg + 1, 3);
            SHORT st = -1;
            switch (msg[0]) {
            case 'o':
                st = c.open(path);
                break;
            case 'e':
                st = c.open(path, BTR_MODE_EXCLUSIVE);
                break;
            case 'c':
                st = c.close();
                break;
            case 'm':
                st = c.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, key);
                break;
            case 'p': {
                st = c.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, key);
                DWORD pos = 0;
                if (st == BTR_OK && c.position(&pos) == BTR_OK) c.unlock(BTR_UNLOCK_ONE_MULTIPLE, pos);
                break;
            }
            case 'u':
                st = c.unlock(BTR_UNLOCK_ALL_MULTIPLE);
                break;
            case 'i': {
                Cursor copy;
                memcpy(copy.block, inherited_block, sizeof copy.block);
                st = copy.get(BTR_OP_GET_FIRST);
                break;
            }
            case 'x':
                st = 0;
                break;
            }
            if (write(from_[1], &st, sizeof st) != sizeof st || msg[0] == 'x') return;
        }
    }

    int to_[2] = {-1, -1};
    int from_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// A file of three records "AAA1", "BBB2", "CCC3", keyed by their first three bytes.
struct LockFile {
    TempDir dir;
    std::string path = (dir / "LOCKS.BTR");
    LockFile() {
        EXPECT_EQ(create_file(path, file_spec(4, 512, 0, {{{1, 3}}})), BTR_OK);
        Cursor c;
        EXPECT_EQ(c.open(path), BTR_OK);
        for (const char* r : {"AAA1", "BBB2", "CCC3"})
            EXPECT_EQ(c.write(BTR_OP_INSERT, r), BTR_OK);
        EXPECT_EQ(c.close(), BTR_OK);
    }
};

// A virtual clock whose first wait has the other process let its locks go.
class ReleasingClock : public VirtualClock {
public:
    explicit ReleasingClock(OtherProcess* other) : other_(other) {}
    void sleep_ms(DWORD ms) override {
        if (!released_) {
            released_ = true;
            EXPECT_EQ(other_->ask('u'), BTR_OK);
        }
        VirtualClock::sleep_ms(ms);
    }

private:
    OtherProcess* other_;
    bool released_ = false;
};

} // namespace

TEST(BtrieveLocks, ARecordLockedByAnotherProcess) {
    LockFile f;
    OtherProcess other(f.path);
    ASSERT_EQ(other.ask('o'), BTR_OK);
    ASSERT_EQ(other.ask('m', "BBB"), BTR_OK);

    Cursor c;
    ASSERT_EQ(c.open(f.path), BTR_OK);
    struct Case {
        WORD op;
        const char* key;
        SHORT status;
    } cases[] = {
        {BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "BBB", BTR_RECORD_LOCKED},
        {BTR_OP_GET_EQUAL + BTR_SINGLE_NOWAIT_LOCK, "BBB", BTR_RECORD_LOCKED},
        {BTR_OP_GET_GREATER + BTR_MULTIPLE_NOWAIT_LOCK, "AAA", BTR_RECORD_LOCKED},
        {BTR_OP_GET_EQUAL, "BBB", BTR_OK}, // reading without a lock is free
        {BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "CCC", BTR_OK},
        {BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "AAA", BTR_OK},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.get(k.op, k.key), k.status) << k.op << " " << k.key;

    // Changing the locked record is refused; the others can be changed.
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "BBB"), BTR_OK);
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "BBB9"), BTR_RECORD_LOCKED);
    EXPECT_EQ(c.plain(BTR_OP_DELETE), BTR_RECORD_LOCKED);
    ASSERT_EQ(c.get(BTR_OP_GET_EQUAL, "CCC"), BTR_OK);
    EXPECT_EQ(c.write(BTR_OP_UPDATE, "CCC9"), BTR_OK);

    // Our locks (AAA, CCC) keep the other process out in turn, until we let them go.
    EXPECT_EQ(other.ask('p', "AAA"), BTR_RECORD_LOCKED);
    EXPECT_EQ(other.ask('p', "CCC"), BTR_RECORD_LOCKED);
    ASSERT_EQ(c.unlock(BTR_UNLOCK_ALL_MULTIPLE), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_OK);

    ASSERT_EQ(other.ask('u'), BTR_OK);
    EXPECT_EQ(c.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "BBB"), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_RECORD_LOCKED);
    // Closing the file lets every lock go.
    ASSERT_EQ(c.close(), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_OK);
}

TEST(BtrieveLocks, AWaitingLockGivesUpAtItsLimit) {
    LockFile f;
    OtherProcess other(f.path);
    ASSERT_EQ(other.ask('o'), BTR_OK);
    ASSERT_EQ(other.ask('m', "AAA"), BTR_OK);

    VirtualClock clock;
    ScopedClock use(clock);
    Cursor c;
    ASSERT_EQ(c.open(f.path), BTR_OK);
    for (WORD bias : {BTR_MULTIPLE_WAIT_LOCK, BTR_SINGLE_WAIT_LOCK}) {
        DWORD start = GetTickCount();
        EXPECT_EQ(c.get(BTR_OP_GET_FIRST + bias), BTR_RECORD_LOCKED) << bias;
        EXPECT_GE(GetTickCount() - start, BTR_LOCK_WAIT_LIMIT_MS) << "it waited on the clock";
    }
    // A no-wait lock does not wait at all.
    DWORD start = GetTickCount();
    EXPECT_EQ(c.get(BTR_OP_GET_FIRST + BTR_MULTIPLE_NOWAIT_LOCK), BTR_RECORD_LOCKED);
    EXPECT_EQ(GetTickCount(), start);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveLocks, AWaitingLockGetsTheRecordOnceItIsFree) {
    LockFile f;
    OtherProcess other(f.path);
    ASSERT_EQ(other.ask('o'), BTR_OK);
    ASSERT_EQ(other.ask('m', "AAA"), BTR_OK);

    ReleasingClock clock(&other);
    ScopedClock use(clock);
    Cursor c;
    ASSERT_EQ(c.open(f.path), BTR_OK);
    ASSERT_EQ(c.get(BTR_OP_GET_FIRST + BTR_MULTIPLE_WAIT_LOCK), BTR_OK);
    EXPECT_EQ(c.record(), "AAA1");
    EXPECT_EQ(other.ask('p', "AAA"), BTR_RECORD_LOCKED);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveLocks, AnExclusiveOpenKeepsOtherProcessesOut) {
    LockFile f;
    OtherProcess other(f.path);
    Cursor c;
    ASSERT_EQ(other.ask('e'), BTR_OK);
    EXPECT_EQ(c.open(f.path), BTR_FILE_LOCKED);
    EXPECT_EQ(c.open(f.path, BTR_MODE_EXCLUSIVE), BTR_FILE_LOCKED);
    EXPECT_EQ(create_file(f.path, file_spec(4, 512, 0, {{{1, 3}}})), BTR_FILE_LOCKED) << "nor replaced";
    ASSERT_EQ(other.ask('c'), BTR_OK);

    ASSERT_EQ(c.open(f.path), BTR_OK);
    EXPECT_EQ(other.ask('e'), BTR_FILE_LOCKED);
    EXPECT_EQ(other.ask('o'), BTR_OK);
    EXPECT_EQ(create_file(f.path, file_spec(4, 512, 0, {{{1, 3}}})), BTR_FILE_LOCKED);
    EXPECT_EQ(c.close(), BTR_OK);
}

TEST(BtrieveLocks, APositionBlockDoesNotCarryOverIntoAForkedProcess) {
    LockFile f;
    Cursor c;
    ASSERT_EQ(c.open(f.path), BTR_OK);
    ASSERT_EQ(c.get(BTR_OP_GET_FIRST + BTR_MULTIPLE_NOWAIT_LOCK), BTR_OK);
    OtherProcess other(f.path, c.block);
    EXPECT_EQ(other.ask('i'), BTR_FILE_NOT_OPEN);
    ASSERT_EQ(other.ask('o'), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_RECORD_LOCKED) << "the lock stays ours";
    ASSERT_EQ(c.close(), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_OK);
}

TEST(BtrieveLocks, LocksOfOneProcessAndItsCursors) {
    LockFile f;
    OtherProcess other(f.path);
    ASSERT_EQ(other.ask('o'), BTR_OK);
    Cursor a, b;
    ASSERT_EQ(a.open(f.path), BTR_OK);
    ASSERT_EQ(b.open(f.path), BTR_OK);

    // Cursors of one process may lock the same record; it stays locked until both let it go.
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "AAA"), BTR_OK);
    ASSERT_EQ(b.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "AAA"), BTR_OK);
    ASSERT_EQ(a.unlock(BTR_UNLOCK_ALL_MULTIPLE), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_RECORD_LOCKED);
    ASSERT_EQ(b.unlock(BTR_UNLOCK_ALL_MULTIPLE), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_OK);

    // Single and multiple record locks do not mix on one cursor.
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL + BTR_SINGLE_NOWAIT_LOCK, "AAA"), BTR_OK);
    EXPECT_EQ(a.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "BBB"), BTR_INCOMPATIBLE_LOCK_TYPE);
    // A single lock moves with the next single-locked get, and a plain get leaves it where it is.
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL + BTR_SINGLE_WAIT_LOCK, "BBB"), BTR_OK);
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL, "CCC"), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_RECORD_LOCKED);
    // An update of the record ends its single lock; an unlock with any key number does too.
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL, "BBB"), BTR_OK);
    ASSERT_EQ(a.write(BTR_OP_UPDATE, "BBB7"), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_OK);
    ASSERT_EQ(a.get(BTR_OP_GET_EQUAL + BTR_SINGLE_NOWAIT_LOCK, "CCC"), BTR_OK);
    ASSERT_EQ(a.unlock(0), BTR_OK);
    EXPECT_EQ(other.ask('p', "CCC"), BTR_OK);

    // Multiple locks stay through an update, go one by one by position, and go with a delete.
    DWORD pos_a = 0, pos_b = 0;
    ASSERT_EQ(b.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "AAA"), BTR_OK);
    ASSERT_EQ(b.position(&pos_a), BTR_OK);
    ASSERT_EQ(b.get(BTR_OP_GET_EQUAL + BTR_MULTIPLE_NOWAIT_LOCK, "BBB"), BTR_OK);
    ASSERT_EQ(b.position(&pos_b), BTR_OK);
    EXPECT_EQ(b.get(BTR_OP_GET_EQUAL + BTR_SINGLE_NOWAIT_LOCK, "CCC"), BTR_INCOMPATIBLE_LOCK_TYPE);
    ASSERT_EQ(b.write(BTR_OP_UPDATE, "BBB8"), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_RECORD_LOCKED);
    ASSERT_EQ(b.unlock(BTR_UNLOCK_ONE_MULTIPLE, pos_b), BTR_OK);
    EXPECT_EQ(other.ask('p', "BBB"), BTR_OK);
    EXPECT_EQ(other.ask('p', "AAA"), BTR_RECORD_LOCKED);
    ASSERT_EQ(b.get(BTR_OP_GET_EQUAL, "AAA"), BTR_OK);
    ASSERT_EQ(b.plain(BTR_OP_DELETE), BTR_OK);
    EXPECT_EQ(b.unlock(-3), BTR_INVALID_KEY_NUMBER);
    EXPECT_EQ(a.close(), BTR_OK);
    EXPECT_EQ(b.close(), BTR_OK);
    // The deleted record's lock went with it: nothing of ours is left to keep others out.
    EXPECT_EQ(other.ask('p', "BBB"), BTR_OK);
    EXPECT_EQ(other.ask('p', "CCC"), BTR_OK);
}
