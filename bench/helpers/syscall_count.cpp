// Stand-ins for the C library's file, lock and mapping calls and for its generic system call: each
// makes the call through the generic one, which counts it. The program's own generic calls (the
// ring of piece reads) are counted the same way.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdarg>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/helpers/syscall_count.h"

namespace {

// Shared by all threads and only ever added to; users take the difference of two readings. Relaxed
// order is enough, since no other data is published through it.
std::atomic<uint64_t> g_calls{0};

long counted(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
    return syscall(number, a, b, c, d, e, f);
}

// Lets openat and newfstatat resolve a relative path against the current directory, as open and
// stat do.
constexpr long kAtFdCwd = -100;

} // namespace

// The prototypes are the C library's own, so that each stand-in takes its name exactly.
extern "C" {
ssize_t pread(int fd, void* buf, size_t n, off_t at) {
    return counted(SYS_pread64, fd, long(buf), long(n), at);
}
ssize_t pread64(int fd, void* buf, size_t n, off64_t at) {
    return counted(SYS_pread64, fd, long(buf), long(n), at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    return counted(SYS_pwrite64, fd, long(buf), long(n), at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    return counted(SYS_pwrite64, fd, long(buf), long(n), at);
}
ssize_t preadv(int fd, const struct iovec* iov, int count, off_t at) {
    // The kernel takes the offset in two halves; with a 64-bit long the low one holds it all and
    // the high one is 0.
    return counted(SYS_preadv, fd, long(iov), count, at, 0);
}
ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t at) {
    return counted(SYS_pwritev, fd, long(iov), count, at, 0);
}
ssize_t read(int fd, void* buf, size_t n) {
    return counted(SYS_read, fd, long(buf), long(n));
}
ssize_t write(int fd, const void* buf, size_t n) {
    return counted(SYS_write, fd, long(buf), long(n));
}
off_t lseek(int fd, off_t at, int whence) noexcept {
    return counted(SYS_lseek, fd, at, whence);
}
int fcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    // Taken as a long because it may be a pointer, such as the struct flock of the lock commands.
    const long arg = va_arg(args, long);
    va_end(args);
    return int(counted(SYS_fcntl, fd, cmd, arg));
}
int fcntl64(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    const long arg = va_arg(args, long);
    va_end(args);
    return fcntl(fd, cmd, arg);
}
int fstat(int fd, struct stat* st) noexcept {
    return int(counted(SYS_fstat, fd, long(st)));
}
int stat(const char* path, struct stat* st) noexcept {
    // Flags of 0 follow a symbolic link, which is what sets stat apart from lstat.
    return int(counted(SYS_newfstatat, kAtFdCwd, long(path), long(st), 0));
}
int ftruncate(int fd, off_t size) noexcept {
    return int(counted(SYS_ftruncate, fd, size));
}
int fsync(int fd) {
    return int(counted(SYS_fsync, fd));
}
int fdatasync(int fd) {
    return int(counted(SYS_fdatasync, fd));
}
int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int mode = va_arg(args, int);
    va_end(args);
    return int(counted(SYS_openat, kAtFdCwd, long(path), flags, mode));
}
int close(int fd) {
    return int(counted(SYS_close, fd));
}
void* mmap(void* at, size_t n, int protection, int flags, int fd, off_t offset) noexcept {
    // A failed call returns -1, which as a pointer is MAP_FAILED, so callers can test for it as
    // usual.
    return reinterpret_cast<void*>(syscall(SYS_mmap, at, n, protection, flags, fd, offset));
}
int munmap(void* at, size_t n) noexcept {
    return int(counted(SYS_munmap, long(at), long(n)));
}
int madvise(void* at, size_t n, int advice) noexcept {
    return int(counted(SYS_madvise, long(at), long(n), advice));
}
long syscall(long number, ...) noexcept {
    // No guarded static: a thread that waits on a guard does so through this very function.
    using Generic = long (*)(long, ...);
    static std::atomic<Generic> s_library{nullptr};
    Generic library = s_library.load(std::memory_order_relaxed);
    if (!library) {
        // RTLD_NEXT finds the definition after this one, the C library's; calling syscall by name
        // would recurse without end. Threads that race here look up and store the same pointer, so
        // no lock is needed.
        library = reinterpret_cast<Generic>(dlsym(RTLD_NEXT, "syscall"));
        s_library.store(library, std::memory_order_relaxed);
    }
    va_list arguments;
    va_start(arguments, number);
    long a[6];
    // Linux system calls take at most six arguments, and the kernel looks only at those the number
    // calls for.
    for (long& argument : a)
        argument = va_arg(arguments, long);
    va_end(arguments);
    // Counted before the call is made, so failed calls are in the total too.
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return library(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
}

SyscallCount syscall_count_now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    SyscallCount now;
    now.calls = g_calls.load(std::memory_order_relaxed);
    now.faults = uint64_t(usage.ru_minflt) + uint64_t(usage.ru_majflt);
    return now;
}

double command_syscalls(const std::string& command) {
    char path[] = "/tmp/ostrel-strace-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    close(fd);
    // The command's own redirections stay with it: strace passes its descriptors on.
    const std::string traced = "strace -f -c -o " + std::string(path) + " " + command;
    double total = -1;
    // strace ends with the command's exit status, so a command that fails gives -1 even if its
    // calls were counted.
    if (std::system(traced.c_str()) == 0) {
        if (FILE* f = std::fopen(path, "r")) {
            char line[256];
            // The last line: "100.00  seconds  usecs/call  calls  errors  total".
            while (std::fgets(line, sizeof line, f))
                if (std::strstr(line, " total")) {
                    double percent = 0, seconds = 0;
                    long usecs = 0, calls = 0;
                    // The errors column is blank when no call failed, so only the four numbers
                    // before it are read: "100.00 0.001234 5 245 total" gives 245.
                    if (std::sscanf(line, "%lf %lf %ld %ld", &percent, &seconds, &usecs, &calls) == 4)
                        total = double(calls);
                }
            std::fclose(f);
        }
    }
    unlink(path);
    return total;
}
