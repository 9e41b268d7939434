// Stand-ins for the C library's file, lock and mapping calls: each counts and makes the call. No
// system header with the C library's prototypes is included, so that these definitions take the
// names without clashing with them; every argument is passed as the register-sized word it is.
#include <sys/resource.h>
#include <sys/syscall.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/helpers/syscall_count.h"

extern "C" long syscall(long number, ...) noexcept;

namespace {

std::atomic<uint64_t> g_calls{0};

long counted(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0) {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return syscall(number, a, b, c, d, e, f);
}

constexpr long kAtFdCwd = -100;

} // namespace

// Arguments: descriptors and flags as int, sizes and offsets as long, addresses as void*.
extern "C" long pread(int fd, void* buf, long n, long at) noexcept {
    return counted(SYS_pread64, fd, long(buf), n, at);
}
extern "C" long pread64(int fd, void* buf, long n, long at) noexcept {
    return counted(SYS_pread64, fd, long(buf), n, at);
}
extern "C" long pwrite(int fd, const void* buf, long n, long at) noexcept {
    return counted(SYS_pwrite64, fd, long(buf), n, at);
}
extern "C" long pwrite64(int fd, const void* buf, long n, long at) noexcept {
    return counted(SYS_pwrite64, fd, long(buf), n, at);
}
extern "C" long preadv(int fd, const void* iov, int count, long at) noexcept {
    return counted(SYS_preadv, fd, long(iov), count, at, 0);
}
extern "C" long preadv64(int fd, const void* iov, int count, long at) noexcept {
    return counted(SYS_preadv, fd, long(iov), count, at, 0);
}
extern "C" long pwritev(int fd, const void* iov, int count, long at) noexcept {
    return counted(SYS_pwritev, fd, long(iov), count, at, 0);
}
extern "C" long pwritev64(int fd, const void* iov, int count, long at) noexcept {
    return counted(SYS_pwritev, fd, long(iov), count, at, 0);
}
extern "C" long read(int fd, void* buf, long n) noexcept {
    return counted(SYS_read, fd, long(buf), n);
}
extern "C" long write(int fd, const void* buf, long n) noexcept {
    return counted(SYS_write, fd, long(buf), n);
}
extern "C" long lseek(int fd, long at, int whence) noexcept {
    return counted(SYS_lseek, fd, at, whence);
}
extern "C" long lseek64(int fd, long at, int whence) noexcept {
    return counted(SYS_lseek, fd, at, whence);
}
extern "C" int fcntl(int fd, int cmd, long arg) noexcept {
    return int(counted(SYS_fcntl, fd, cmd, arg));
}
extern "C" int fcntl64(int fd, int cmd, long arg) noexcept {
    return int(counted(SYS_fcntl, fd, cmd, arg));
}
extern "C" int fstat(int fd, void* st) noexcept {
    return int(counted(SYS_fstat, fd, long(st)));
}
extern "C" int fstat64(int fd, void* st) noexcept {
    return int(counted(SYS_fstat, fd, long(st)));
}
extern "C" int stat(const char* path, void* st) noexcept {
    return int(counted(SYS_newfstatat, kAtFdCwd, long(path), long(st), 0));
}
extern "C" int stat64(const char* path, void* st) noexcept {
    return int(counted(SYS_newfstatat, kAtFdCwd, long(path), long(st), 0));
}
extern "C" int ftruncate(int fd, long size) noexcept {
    return int(counted(SYS_ftruncate, fd, size));
}
extern "C" int ftruncate64(int fd, long size) noexcept {
    return int(counted(SYS_ftruncate, fd, size));
}
extern "C" int fsync(int fd) noexcept {
    return int(counted(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) noexcept {
    return int(counted(SYS_fdatasync, fd));
}
extern "C" int open(const char* path, int flags, int mode) noexcept {
    return int(counted(SYS_openat, kAtFdCwd, long(path), flags, mode));
}
extern "C" int open64(const char* path, int flags, int mode) noexcept {
    return int(counted(SYS_openat, kAtFdCwd, long(path), flags, mode));
}
extern "C" int openat(int dir, const char* path, int flags, int mode) noexcept {
    return int(counted(SYS_openat, dir, long(path), flags, mode));
}
extern "C" int openat64(int dir, const char* path, int flags, int mode) noexcept {
    return int(counted(SYS_openat, dir, long(path), flags, mode));
}
extern "C" int close(int fd) noexcept {
    return int(counted(SYS_close, fd));
}
extern "C" int unlink(const char* path) noexcept {
    return int(counted(SYS_unlinkat, kAtFdCwd, long(path), 0));
}
extern "C" int rename(const char* from, const char* to) noexcept {
    return int(counted(SYS_renameat, kAtFdCwd, long(from), kAtFdCwd, long(to)));
}
extern "C" void* mmap(void* at, long n, int protection, int flags, int fd, long offset) noexcept {
    g_calls.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<void*>(syscall(SYS_mmap, at, n, protection, flags, fd, offset));
}
extern "C" void* mmap64(void* at, long n, int protection, int flags, int fd, long offset) noexcept {
    return mmap(at, n, protection, flags, fd, offset);
}
extern "C" int munmap(void* at, long n) noexcept {
    return int(counted(SYS_munmap, long(at), n));
}
extern "C" int madvise(void* at, long n, int advice) noexcept {
    return int(counted(SYS_madvise, long(at), n, advice));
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
    if (std::system(traced.c_str()) == 0) {
        if (FILE* f = std::fopen(path, "r")) {
            char line[256];
            // The last line: "100.00  seconds  usecs/call  calls  errors  total".
            while (std::fgets(line, sizeof line, f))
                if (std::strstr(line, " total")) {
                    double percent = 0, seconds = 0;
                    long usecs = 0, calls = 0;
                    if (std::sscanf(line, "%lf %lf %ld %ld", &percent, &seconds, &usecs, &calls) == 4)
                        total = double(calls);
                }
            std::fclose(f);
        }
    }
    unlink(path);
    return total;
}
