/*
 * Puts the numbered-descriptor calls on top of POSIX files, with one table entry for a descriptor,
 * indexed by the system's own descriptor number. _open fills the entry, and later calls look it up
 * through find under the table's mutex, which guards the open mode, the position and the list of
 * held ranges. Reads and writes start at the entry's position and advance it by what was moved;
 * the lock calls turn the same position into a byte range, ask the kernel for it and record it.
 * Waits for a lock run with the mutex released.
 */
#include "platform/base/lowfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/paths.h"
#include "platform/base/regular_file.h"
#include "platform/base/thread_alarm.h"

namespace {

// A range in absolute file offsets. The lock calls return early for a length of 0, because the
// kernel would read it as everything up to the end of the file.
struct Range {
    off_t start;
    off_t length;
};

// A default-built entry means a closed slot, so assigning one resets the position and forgets the
// ranges in a single step.
struct Descriptor {
    bool open = false;
    bool readable = false;
    bool writable = false;
    bool append = false;
    off_t position = 0;
    std::vector<Range> locks; // the ranges this descriptor holds, none overlapping
};

// The vector grows in _open and may then move its entries, so a pointer from find must not be used
// after the mutex is released.
struct Table {
    std::mutex lock;
    std::vector<Descriptor> fds;
};

Table& table() {
    static Table t;
    return t;
}

// The descriptor `fd` of the table (held locked by the caller), or null with errno EBADF.
Descriptor* find(Table& t, int fd) {
    if (fd < 0 || static_cast<size_t>(fd) >= t.fds.size() || !t.fds[fd].open) {
        errno = EBADF;
        return nullptr;
    }
    return &t.fds[fd];
}

int fail(int err) {
    errno = err;
    return -1;
}

// Descriptors 0 to 2 exist from the start of the process without an entry here; _read and _write
// let them through, while calls that need an entry fail with EBADF.
bool is_std_stream(int fd) {
    return fd >= 0 && fd <= 2;
}

// The request of an OFD lock of `type` over `r`.
struct flock lock_request(short type, const Range& r) {
    struct flock fl = {};
    fl.l_type = type;
    // Offsets count from the start of the file, because pread and pwrite leave the kernel's own
    // offset alone and SEEK_CUR would measure from a stale place.
    fl.l_whence = SEEK_SET;
    fl.l_start = r.start;
    fl.l_len = r.length;
    fl.l_pid = 0;
    return fl;
}

// Sets or clears one OFD lock without waiting. Returns 0, or the errno value.
int ofd_lock(int fd, short type, const Range& r) {
    struct flock fl = lock_request(type, r);
    while (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Ranges are half-open. With 10 bytes held from 10, a request from 20 does not overlap (20 < 20
// fails), while one from 19 does.
bool overlaps(const Descriptor& d, const Range& r) {
    for (const Range& h : d.locks)
        if (r.start < h.start + h.length && h.start < r.start + r.length) return true;
    return false;
}

// Notes `r` among the ranges the descriptor holds, in the order of their starts.
void add_range(Descriptor& d, const Range& r) {
    // The binary search needs a list sorted by start, which holds because ranges enter only here
    // and erasing keeps the order.
    auto at = std::lower_bound(d.locks.begin(), d.locks.end(), r.start,
                               [](const Range& a, off_t s) { return a.start < s; });
    d.locks.insert(at, r);
}

// The kind of lock a descriptor takes: one opened for reading only cannot hold a lock that shuts others
// out (the system refuses it there), so its locks are shared ones, which shut out only the exclusive
// locks of descriptors that may write.
short lock_type(const Descriptor& d) {
    return d.writable ? F_WRLCK : F_RDLCK;
}

// The `nbytes` bytes from the descriptor's position, and the kind of lock it takes: 0, or -1 with errno
// (EINVAL for a length below 0, EBADF for a descriptor not open).
int range_at_position(int fd, LONG nbytes, Range* r, short* type) {
    if (nbytes < 0) return fail(EINVAL);
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1;
    *r = Range{d->position, nbytes};
    *type = lock_type(*d);
    return 0;
}

// One attempt to lock `r` for descriptor `fd`: 0, EACCES when the range is taken, or another errno value.
int try_lock(int fd, const Range& r) {
    Table& t = table();
    // Held from the overlap test until the range is noted, so two threads cannot both take
    // overlapping ranges through one descriptor.
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return EBADF;
    // The kernel would grant this by merging or converting the descriptor's own locks, so the
    // refusal has to come from the table.
    if (overlaps(*d, r)) return EACCES;
    int err = ofd_lock(fd, lock_type(*d), r);
    if (err == EAGAIN || err == EACCES) return EACCES;
    if (err) return err;
    add_range(*d, r);
    return 0;
}

} // namespace

int _open(const char* path, int oflag, int pmode) {
    if (!path) return fail(EINVAL);
    if (!*path) return fail(ENOENT);
    int flags;
    switch (oflag & 3) {
    case _O_RDONLY:
        flags = O_RDONLY;
        break;
    case _O_WRONLY:
        flags = O_WRONLY;
        break;
    case _O_RDWR:
        flags = O_RDWR;
        break;
    default:
        return fail(EINVAL);
    }
    // _O_APPEND is not passed on: Linux lets pwrite on an O_APPEND descriptor ignore its offset.
    // _write finds the end itself.
    if (oflag & _O_CREAT) flags |= O_CREAT;
    if (oflag & _O_TRUNC) flags |= O_TRUNC;
    if (oflag & _O_EXCL) flags |= O_EXCL;
    flags |= O_CLOEXEC;
    mode_t mode = (pmode & _S_IWRITE) ? 0666 : 0444;

    std::string posix = map_path(path);
    int fd;
    if (oflag & _O_REGULAR_ONLY) {
        fd = open_regular_file(posix.c_str(), flags, mode);
        if (fd < 0) return errno == EISDIR ? fail(EACCES) : -1;
    } else {
        fd = open(posix.c_str(), flags, mode);
        if (fd < 0) return -1;
        struct stat st;
        // POSIX opens a folder for reading without complaint, so it is caught only after the open,
        // and the descriptor is given back.
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            close(fd);
            return fail(EACCES);
        }
    }

    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (static_cast<size_t>(fd) >= t.fds.size()) t.fds.resize(static_cast<size_t>(fd) + 1);
    Descriptor& d = t.fds[fd];
    d = Descriptor();
    d.open = true;
    d.readable = (oflag & 3) != _O_WRONLY;
    d.writable = (oflag & 3) != _O_RDONLY;
    // The position starts at 0 even when appending; it moves to the end at a _write, so a read
    // before that begins at the start of the file.
    d.append = (oflag & _O_APPEND) != 0;
    return fd;
}

int _close(int fd) {
    Table& t = table();
    // The entry is cleared before the system frees the number, all under the mutex. Another
    // thread's _open may get the same number at once, and its new entry must not be wiped.
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1;
    *d = Descriptor();
    // Closing the only descriptor of the open file description releases its locks.
    if (close(fd) != 0 && errno != EINTR) return -1;
    // EINTR counts as closed, since Linux has already freed the number and a second close could
    // hit a file opened meanwhile.
    return 0;
}

int _read(int fd, void* buffer, unsigned int count) {
    if (count > INT_MAX) return fail(EINVAL);
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) {
        if (!is_std_stream(fd)) return -1;
        ssize_t n;
        do
            n = read(fd, buffer, count);
        while (n < 0 && errno == EINTR);
        return static_cast<int>(n);
    }
    if (!d->readable) return fail(EBADF);
    if (!buffer && count) return fail(EINVAL);
    size_t done = 0;
    // Repeats after short reads: if 60 of 100 bytes arrive, the next pread asks for 40 at position
    // + 60. An error after some bytes ends the loop and the count so far is returned.
    while (done < count) {
        ssize_t n = pread(fd, static_cast<char*>(buffer) + done, count - done,
                          d->position + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (done == 0) return -1;
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    d->position += static_cast<off_t>(done);
    return static_cast<int>(done);
}

int _write(int fd, const void* buffer, unsigned int count) {
    if (count > INT_MAX) return fail(EINVAL);
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) {
        if (!is_std_stream(fd)) return -1;
        ssize_t n;
        do
            n = write(fd, buffer, count);
        while (n < 0 && errno == EINTR);
        return static_cast<int>(n);
    }
    if (!d->writable) return fail(EBADF);
    if (!buffer && count) return fail(EINVAL);
    // The end is looked up afresh on each call, so an earlier _lseek has no effect on where
    // appended data goes.
    if (d->append) {
        struct stat st;
        if (fstat(fd, &st) != 0) return -1;
        d->position = st.st_size;
    }
    size_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(fd, static_cast<const char*>(buffer) + done, count - done,
                           d->position + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (done == 0) return n == 0 ? fail(ENOSPC) : -1;
            break;
        }
        done += static_cast<size_t>(n);
    }
    d->position += static_cast<off_t>(done);
    return static_cast<int>(done);
}

LONG _lseek(int fd, LONG offset, int origin) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1;
    int64_t base;
    switch (origin) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = d->position;
        break;
    case SEEK_END: {
        struct stat st;
        if (fstat(fd, &st) != 0) return -1;
        base = st.st_size;
        break;
    }
    default:
        return fail(EINVAL);
    }
    // Summed in 64 bits, so 0x7FFFFFFF plus 1 becomes 0x80000000 and is refused instead of
    // wrapping. A refused move leaves the position as it was.
    int64_t target = base + offset;
    if (target < 0 || target > 0x7FFFFFFF) return fail(EINVAL);
    d->position = static_cast<off_t>(target);
    return static_cast<LONG>(target);
}

LONG _tell(int fd) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1;
    // _read and _write do not cap the position, so it can pass what this call is able to report.
    if (d->position > 0x7FFFFFFF) return fail(EINVAL);
    return static_cast<LONG>(d->position);
}

LONG _filelength(int fd) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (!find(t, fd)) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    if (st.st_size > 0x7FFFFFFF) return fail(EOVERFLOW);
    return static_cast<LONG>(st.st_size);
}

int _chsize(int fd, LONG size) {
    if (size < 0) return fail(EINVAL);
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1;
    if (!d->writable) return fail(EACCES);
    while (ftruncate(fd, size) != 0) {
        if (errno != EINTR) return -1;
    }
    return 0;
}

int _commit(int fd) {
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    if (!find(t, fd)) return -1;
    if (fsync(fd) != 0) return -1;
    return 0;
}

int _locking(int fd, int mode, LONG nbytes) {
    if (mode < _LK_UNLCK || mode > _LK_NBRLCK || nbytes < 0) return fail(EINVAL);
    Range r;
    {
        Table& t = table();
        std::lock_guard<std::mutex> g(t.lock);
        Descriptor* d = find(t, fd);
        if (!d) return -1;
        // Tested after the lookup, so a closed descriptor fails even for a length of 0.
        if (nbytes == 0) return 0;
        r = Range{d->position, nbytes};
        if (mode == _LK_UNLCK) {
            // The kernel would let part of a lock go and split the rest; comparing start and
            // length with the table is what enforces the exact match.
            auto it = std::find_if(d->locks.begin(), d->locks.end(), [&](const Range& h) {
                return h.start == r.start && h.length == r.length;
            });
            if (it == d->locks.end()) return fail(EACCES);
            // The kernel goes first: if it refuses, the table still lists the range as held.
            if (int err = ofd_lock(fd, F_UNLCK, r)) return fail(err);
            d->locks.erase(it);
            return 0;
        }
    }
    bool wait = mode == _LK_LOCK || mode == _LK_RLCK;
    int attempts = wait ? kLockAttempts : 1;
    for (int attempt = 1;; ++attempt) {
        int err = try_lock(fd, r);
        if (err == 0) return 0;
        if (err != EACCES) return fail(err);
        // Ten attempts mean nine pauses, so about 9 seconds at most. An overlap with the
        // descriptor's own range also comes back as EACCES and is retried in the same way.
        if (attempt >= attempts) break;
        Sleep(kLockRetryMs);
    }
    return fail(wait ? EDEADLOCK : EACCES);
}

int _locking_within(int fd, LONG nbytes, DWORD ms) {
    Range r;
    short type = F_WRLCK;
    if (range_at_position(fd, nbytes, &r, &type) != 0) return -1;
    if (nbytes == 0) return 0;
    const int err = try_lock(fd, r);
    if (err != EACCES) return err ? fail(err) : 0;
    {
        // A range of this descriptor's own is refused, not waited for.
        Table& t = table();
        std::lock_guard<std::mutex> g(t.lock);
        Descriptor* d = find(t, fd);
        if (!d) return -1;
        if (overlaps(*d, r)) return fail(EACCES);
    }
    // The wait sleeps in the system, without the table's lock, and wakes when the range is free.
    ThreadAlarm alarm(ms);
    if (!alarm.Armed()) return fail(EAGAIN);
    struct flock fl = lock_request(type, r);
    // EINTR may come from the alarm or from another signal. Unless the alarm has expired the wait
    // resumes, and the alarm set before the loop is not renewed.
    while (fcntl(fd, F_OFD_SETLKW, &fl) != 0) {
        if (errno != EINTR) return -1;
        if (alarm.Expired()) return fail(EACCES);
    }
    Table& t = table();
    std::lock_guard<std::mutex> g(t.lock);
    Descriptor* d = find(t, fd);
    if (!d) return -1; // closed meanwhile, which let the lock go again
    // Until the range is noted here, _locking would not find it and could not unlock it.
    add_range(*d, r);
    return 0;
}

int _locked_elsewhere(int fd, LONG nbytes) {
    Range r;
    short type = F_WRLCK;
    if (range_at_position(fd, nbytes, &r, &type) != 0) return -1;
    if (nbytes == 0) return 0;
    struct flock fl = lock_request(type, r);
    while (fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        if (errno != EINTR) return -1;
    }
    // The kernel has overwritten the request with a conflicting lock, or set its type to F_UNLCK
    // when there is none. The descriptor's own locks do not count as conflicts.
    return fl.l_type == F_UNLCK ? 0 : 1;
}
