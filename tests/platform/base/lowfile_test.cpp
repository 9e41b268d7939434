#include "platform/base/lowfile.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "tests/support/lock_waiters.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kRwCreate = _O_RDWR | _O_CREAT | _O_BINARY;

std::string read_all(int fd) {
    std::string out;
    char buf[64];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    return out;
}

// Locks `n` bytes at `at` through `fd`; returns 0 or the errno value.
int lock_at(int fd, LONG at, LONG n, int mode = _LK_NBLCK) {
    if (_lseek(fd, at, SEEK_SET) != at) return -1;
    errno = 0;
    return _locking(fd, mode, n) == 0 ? 0 : errno;
}

} // namespace

TEST(LowFile, ReadWriteSeekAndSize) {
    TempDir dir;
    int fd = _open((dir / "data.bin").c_str(), kRwCreate, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(_write(fd, "hello world", 11), 11);
    EXPECT_EQ(_tell(fd), 11);
    EXPECT_EQ(_filelength(fd), 11);

    EXPECT_EQ(_lseek(fd, 0, SEEK_SET), 0);
    char buf[16] = {};
    EXPECT_EQ(_read(fd, buf, 5), 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_EQ(_lseek(fd, 1, SEEK_CUR), 6);
    EXPECT_EQ(_read(fd, buf, 16), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_EQ(_read(fd, buf, 16), 0);
    EXPECT_EQ(_lseek(fd, -5, SEEK_END), 6);

    // Writing past the end leaves a gap of zero bytes.
    EXPECT_EQ(_lseek(fd, 14, SEEK_SET), 14);
    EXPECT_EQ(_write(fd, "!", 1), 1);
    EXPECT_EQ(_filelength(fd), 15);

    // _chsize cuts and extends with zero bytes and keeps the position.
    EXPECT_EQ(_chsize(fd, 5), 0);
    EXPECT_EQ(_tell(fd), 15);
    EXPECT_EQ(_chsize(fd, 8), 0);
    EXPECT_EQ(_lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(read_all(fd), std::string("hello\0\0\0", 8));
    EXPECT_EQ(_commit(fd), 0);
    EXPECT_EQ(_close(fd), 0);
    EXPECT_EQ(read_file(dir / "data.bin"), std::string("hello\0\0\0", 8));
}

TEST(LowFile, BadArgumentsFailWithErrno) {
    TempDir dir;
    dir.write("f", "abc");
    int ro = _open((dir / "f").c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(ro, 0);
    int wo = _open((dir / "f").c_str(), _O_WRONLY | _O_BINARY);
    ASSERT_GE(wo, 0);
    char c;
    struct Case {
        const char* what;
        std::function<long()> call;
        int err;
    };
    const Case cases[] = {
        {"seek before the start", [&] { return _lseek(ro, -1, SEEK_SET); }, EINVAL},
        {"seek beyond 32 bits", [&] { return _lseek(ro, 0x7FFFFFFF, SEEK_END); }, EINVAL},
        {"unknown origin", [&] { return _lseek(ro, 0, 7); }, EINVAL},
        {"write on read-only", [&] { return _write(ro, "x", 1); }, EBADF},
        {"read on write-only", [&] { return _read(wo, &c, 1); }, EBADF},
        {"size of read-only", [&] { return _chsize(ro, 1); }, EACCES},
        {"negative size", [&] { return _chsize(wo, -1); }, EINVAL},
        {"unknown descriptor", [&] { return _read(9999, &c, 1); }, EBADF},
        {"unknown lock mode", [&] { return _locking(ro, 5, 1); }, EINVAL},
        {"negative lock length", [&] { return _locking(ro, _LK_NBLCK, -1); }, EINVAL},
        {"unlock of nothing", [&] { return _locking(ro, _LK_UNLCK, 1); }, EACCES},
        {"negative length of a timed lock", [&] { return _locking_within(ro, -1, 0); }, EINVAL},
    };
    for (const Case& k : cases) {
        errno = 0;
        EXPECT_EQ(k.call(), -1) << k.what;
        EXPECT_EQ(errno, k.err) << k.what;
    }
    EXPECT_EQ(_tell(ro), 0);
    EXPECT_EQ(_close(ro), 0);
    EXPECT_EQ(_close(wo), 0);
    errno = 0;
    EXPECT_EQ(_close(ro), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(LowFile, OpenFlags) {
    TempDir dir;
    std::string f = dir / "f";
    dir.write("f", "0123456789");
    struct Case {
        const char* path;
        int oflag;
        int err; // 0: opens
    };
    const Case cases[] = {
        {"missing", _O_RDONLY, ENOENT},
        {"f", _O_RDWR | _O_CREAT | _O_EXCL, EEXIST},
        {"", _O_RDONLY, EACCES}, // the folder itself
        {"f", 3, EINVAL},
        {"f", _O_RDONLY | _O_TEXT, 0},
    };
    for (const Case& k : cases) {
        errno = 0;
        int fd = _open((dir / k.path).c_str(), k.oflag);
        if (k.err == 0) {
            EXPECT_GE(fd, 0) << k.path;
            _close(fd);
        } else {
            EXPECT_EQ(fd, -1) << k.path;
            EXPECT_EQ(errno, k.err) << k.path;
        }
    }

    // Append writes at the end whatever the position; truncate empties.
    int fd = _open(f.c_str(), _O_RDWR | _O_APPEND | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(_write(fd, "AB", 2), 2);
    EXPECT_EQ(_tell(fd), 12);
    _close(fd);
    EXPECT_EQ(read_file(f), "0123456789AB");
    fd = _open(f.c_str(), _O_RDWR | _O_TRUNC | _O_BINARY);
    EXPECT_EQ(_filelength(fd), 0);
    _close(fd);

    // Without _S_IWRITE a new file is read-only.
    fd = _open((dir / "ro").c_str(), kRwCreate, _S_IREAD);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "x", 1), 1);
    _close(fd);
    struct stat st;
    ASSERT_EQ(stat((dir / "ro").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST(LowFile, PathsGoThroughTheDriveTable) {
    TempDir dir;
    dir.write("Data/File.vdf", "xyz");
    set_drive_root('Q', dir.path().c_str());
    int fd = _open("Q:\\DATA\\FILE.VDF", _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_all(fd), "xyz");
    _close(fd);
    fd = _open("q:\\data\\New.Vdf", kRwCreate);
    ASSERT_GE(fd, 0);
    _close(fd);
    EXPECT_TRUE(std::filesystem::exists(dir / "Data/New.Vdf"));
    set_drive_root('Q', nullptr);
}

TEST(LowFile, TwoDescriptorsInOneProcessExcludeEachOther) {
    TempDir dir;
    std::string f = dir / "locks";
    int a = _open(f.c_str(), kRwCreate);
    int b = _open(f.c_str(), kRwCreate);
    int c = _open(f.c_str(), kRwCreate);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);

    EXPECT_EQ(lock_at(a, 0, 10), 0);
    EXPECT_EQ(lock_at(b, 100, 10), 0);
    EXPECT_EQ(lock_at(b, 5, 10), EACCES);           // overlaps a's range
    EXPECT_EQ(lock_at(b, 10, 5), 0);                // next to it
    EXPECT_EQ(lock_at(a, 8, 1), EACCES);            // a descriptor cannot lock inside its own range again
    EXPECT_EQ(lock_at(a, 0, 5, _LK_UNLCK), EACCES); // only the exact range unlocks
    EXPECT_EQ(lock_at(c, 0, 0x7FFFFFFF, _LK_NBRLCK), EACCES);

    // Unlocking frees the range for others.
    EXPECT_EQ(lock_at(a, 0, 10, _LK_UNLCK), 0);
    EXPECT_EQ(lock_at(c, 0, 10), 0);
    EXPECT_EQ(lock_at(c, 0, 10, _LK_UNLCK), 0);
    EXPECT_EQ(lock_at(a, 0, 10), 0);

    // Closing b releases b's ranges only.
    EXPECT_EQ(_close(b), 0);
    EXPECT_EQ(lock_at(c, 100, 10), 0);
    EXPECT_EQ(lock_at(c, 10, 5), 0);
    EXPECT_EQ(lock_at(c, 0, 10), EACCES);

    // A zero length locks nothing.
    EXPECT_EQ(lock_at(c, 3, 0), 0);
    _close(a);
    _close(c);
}

// A descriptor opened for reading only takes shared locks: readers hold a range together, a writer's lock
// shuts them out and they it, and each asks whether the range is held as a lock of its own kind would.
TEST(LowFile, ReadOnlyDescriptorsTakeSharedLocks) {
    TempDir dir;
    const std::string f = dir / "locks";
    const int writer = _open(f.c_str(), kRwCreate);
    const int r1 = _open(f.c_str(), _O_RDONLY | _O_BINARY);
    const int r2 = _open(f.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(writer, 0);
    ASSERT_GE(r1, 0);
    ASSERT_GE(r2, 0);
    auto held = [](int fd, LONG at, LONG n) {
        return _lseek(fd, at, SEEK_SET) == at ? _locked_elsewhere(fd, n) : -1;
    };

    EXPECT_EQ(lock_at(r1, 0, 10), 0);
    EXPECT_EQ(lock_at(r2, 0, 10), 0);     // readers together
    EXPECT_EQ(lock_at(r1, 5, 1), EACCES); // still not inside its own range
    EXPECT_EQ(held(r2, 0, 10), 0);        // another reader's lock does not keep a reader out
    EXPECT_EQ(held(writer, 0, 10), 1);
    EXPECT_EQ(lock_at(writer, 5, 10), EACCES);
    EXPECT_EQ(_lseek(writer, 8, SEEK_SET), 8);
    EXPECT_EQ(_locking_within(writer, 4, 10), -1); // the timed wait runs out while a reader holds it

    EXPECT_EQ(lock_at(r1, 0, 10, _LK_UNLCK), 0);
    EXPECT_EQ(lock_at(r2, 0, 10, _LK_UNLCK), 0);
    EXPECT_EQ(lock_at(writer, 0, 10), 0);
    EXPECT_EQ(held(r1, 0, 10), 1);
    EXPECT_EQ(lock_at(r1, 5, 1), EACCES); // a writer's lock shuts a reader out
    EXPECT_EQ(_lseek(r1, 5, SEEK_SET), 5);
    EXPECT_EQ(_locking_within(r1, 1, 10), -1);
    EXPECT_EQ(lock_at(writer, 0, 10, _LK_UNLCK), 0);
    EXPECT_EQ(_lseek(r1, 5, SEEK_SET), 5);
    EXPECT_EQ(_locking_within(r1, 1, 10), 0);
    _close(writer);
    _close(r1);
    _close(r2);
}

TEST(LowFile, NoWaitLockFailsAtOnceAndWaitingLockGivesUp) {
    TempDir dir;
    std::string f = dir / "locks";
    int holder = _open(f.c_str(), kRwCreate);
    int other = _open(f.c_str(), kRwCreate);
    ASSERT_EQ(lock_at(holder, 0, 4), 0);

    struct Case {
        int mode;
        int err;
        bool waits;
    };
    const Case cases[] = {
        {_LK_NBLCK, EACCES, false},
        {_LK_NBRLCK, EACCES, false},
        {_LK_LOCK, EDEADLOCK, true},
        {_LK_RLCK, EDEADLOCK, true},
    };
    for (const Case& k : cases) {
        VirtualClock clock;
        ScopedClock use(clock);
        DWORD before = GetTickCount();
        EXPECT_EQ(lock_at(other, 2, 4, k.mode), k.err) << k.mode;
        // A waiting lock paused on the clock between its tries; a no-wait lock did not.
        EXPECT_EQ(GetTickCount() != before, k.waits) << k.mode;
    }
    _close(holder);
    _close(other);
}

namespace {

// A virtual clock that runs an action when something has slept on it `after` times.
class ActingClock : public VirtualClock {
public:
    ActingClock(int after, std::function<void()> action) : after_(after), action_(std::move(action)) {}
    void sleep_ms(DWORD ms) override {
        VirtualClock::sleep_ms(ms);
        if (++sleeps == after_) action_();
    }
    int sleeps = 0;

private:
    int after_;
    std::function<void()> action_;
};

} // namespace

TEST(LowFile, WaitingLockSucceedsWhenTheHolderLetsGoWhileItWaits) {
    TempDir dir;
    std::string f = dir / "locks";
    int holder = _open(f.c_str(), kRwCreate);
    int waiter = _open(f.c_str(), kRwCreate);
    ASSERT_EQ(lock_at(holder, 0, 4), 0);
    ActingClock clock(3, [&] { _close(holder); });
    ScopedClock use(clock);
    EXPECT_EQ(lock_at(waiter, 0, 4, _LK_LOCK), 0);
    EXPECT_EQ(clock.sleeps, 3);
    _close(waiter);
}

// A timed lock sleeps in the system while another descriptor holds the range and has it as soon as that one
// lets go; it gives up when its time is out, and a range of its own descriptor it refuses at once.
TEST(LowFile, TimedLockSleepsUntilTheRangeIsFreeOrTheTimeIsOut) {
    TempDir dir;
    const std::string f = dir / "locks";
    const int holder = _open(f.c_str(), kRwCreate);
    const int waiter = _open(f.c_str(), kRwCreate);
    ASSERT_GE(holder, 0);
    ASSERT_GE(waiter, 0);
    auto timed_lock_at = [](int fd, LONG at, LONG n, DWORD ms) {
        if (_lseek(fd, at, SEEK_SET) != at) return -1;
        errno = 0;
        return _locking_within(fd, n, ms) == 0 ? 0 : errno;
    };
    EXPECT_EQ(timed_lock_at(waiter, 20, 4, 0), 0);          // free: taken at once
    EXPECT_EQ(timed_lock_at(waiter, 22, 4, 60000), EACCES); // overlaps its own: refused at once
    ASSERT_EQ(lock_at(holder, 0, 10), 0);
    EXPECT_EQ(timed_lock_at(waiter, 5, 2, 10), EACCES); // held, never let go
    {
        // The holder lets go once the waiter is seen asleep for the range.
        std::atomic<bool> done{false};
        int result = -1;
        std::thread t([&] {
            result = timed_lock_at(waiter, 5, 2, 60000);
            done = true;
        });
        EXPECT_TRUE(await_lock_waiter(f, [&] { return done.load(); }));
        EXPECT_FALSE(done.load());
        EXPECT_EQ(lock_at(holder, 0, 10, _LK_UNLCK), 0);
        t.join();
        EXPECT_EQ(result, 0);
    }
    // What the timed lock took is the waiter's: it excludes the holder, and unlocks as any lock does.
    EXPECT_EQ(lock_at(holder, 5, 1), EACCES);
    EXPECT_EQ(lock_at(waiter, 5, 2, _LK_UNLCK), 0);
    EXPECT_EQ(lock_at(holder, 5, 1), 0);
    _close(holder);
    _close(waiter);
}

namespace {

// A child process that opens `path` itself, locks bytes 0-9, tells the parent, waits for the parent's word
// and then either closes its descriptor (and says so) or ends without closing anything.
pid_t start_lock_holder(const std::string& path, bool close_before_exit, int* to_child, int* from_child) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(down[1]);
        close(up[0]);
        int fd = _open(path.c_str(), _O_RDWR | _O_BINARY);
        char r = (fd >= 0 && _locking(fd, _LK_NBLCK, 10) == 0) ? 'L' : 'F';
        if (write(up[1], &r, 1) != 1) _exit(2);
        char go;
        if (read(down[0], &go, 1) != 1) _exit(3);
        if (close_before_exit) {
            _close(fd);
            r = 'C';
            if (write(up[1], &r, 1) != 1) _exit(2);
            if (read(down[0], &go, 1) != 1) _exit(3);
        }
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    *to_child = down[1];
    *from_child = up[0];
    return pid;
}

char receive(int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1 ? c : 0;
}

void send(int fd) {
    char c = 'g';
    ASSERT_EQ(write(fd, &c, 1), 1);
}

} // namespace

TEST(LowFile, LockOfAnotherProcessExcludesUntilItClosesOrEnds) {
    for (bool close_first : {true, false}) {
        SCOPED_TRACE(close_first ? "closes" : "ends");
        TempDir dir;
        std::string f = dir / "shared";
        dir.write("shared", std::string(32, 'x'));
        int fd = _open(f.c_str(), _O_RDWR | _O_BINARY);
        ASSERT_GE(fd, 0);
        int to_child, from_child;
        pid_t pid = start_lock_holder(f, close_first, &to_child, &from_child);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(receive(from_child), 'L');

        EXPECT_EQ(lock_at(fd, 5, 2), EACCES);
        EXPECT_EQ(lock_at(fd, 10, 5), 0);
        EXPECT_EQ(lock_at(fd, 10, 5, _LK_UNLCK), 0);

        send(to_child);
        if (close_first) {
            ASSERT_EQ(receive(from_child), 'C');
            EXPECT_EQ(lock_at(fd, 0, 10), 0); // released although the child still runs
            send(to_child);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (!close_first) {
            EXPECT_EQ(lock_at(fd, 0, 10), 0);
        }
        close(to_child);
        close(from_child);
        _close(fd);
    }
}

TEST(LowFile, LockOfThisProcessExcludesAnotherProcess) {
    TempDir dir;
    std::string f = dir / "shared";
    dir.write("shared", "");
    int fd = _open(f.c_str(), _O_RDWR | _O_BINARY);
    ASSERT_EQ(lock_at(fd, 0, 10), 0);
    int to_child, from_child;
    pid_t pid = start_lock_holder(f, false, &to_child, &from_child);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(receive(from_child), 'F');
    send(to_child);
    int status = 0;
    waitpid(pid, &status, 0);
    close(to_child);
    close(from_child);
    _close(fd);
}
