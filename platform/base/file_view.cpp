#include "platform/base/file_view.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/file_replace.h"

struct FileView {
    int fd;
    unsigned char* base;
    bool writable;
    uint64_t length; // the file's length as last seen; a file cut shorter since is found by the copies
    std::vector<uint64_t> shown = {}; // a bit for each page of memory copied out of or into the view
};

namespace {

// Every view spans the largest file the low-level files reach, so that a file that grows stays
// inside its view without a new one.
constexpr uint64_t kViewSpan = 0x80000000ull;

// The process-wide state of views: whether they are given, and the bus-error handler that turns a
// failed copy into a result.
struct FileViewState {
    bool allowed = true;
    std::once_flag handlerOnce;
    struct sigaction previous = {};
};

FileViewState& view_state() {
    static FileViewState s;
    return s;
}

// The copy in progress on this thread, to which a bus error inside it returns.
thread_local sigjmp_buf* t_copy = nullptr;

void on_bus_error(int signal, siginfo_t* info, void* context) {
    if (t_copy) siglongjmp(*t_copy, 1);
    // Not one of our copies: whoever handled the signal before decides.
    const struct sigaction& before = view_state().previous;
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
        before.sa_sigaction(signal, info, context);
    } else if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL &&
               before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    } else {
        // Returning re-runs the faulting access, which now ends the process as it would have.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigaction(SIGBUS, &fallback, nullptr);
    }
}

void install_handler() {
    struct sigaction action = {};
    action.sa_sigaction = on_bus_error;
    // No mask is saved by the copies, so the signal must stay unblocked inside its handler.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &view_state().previous);
}

bool local_file_system(int fd) {
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool guarded_copy(void* to, const void* from, size_t size) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        t_copy = nullptr;
        return false;
    }
    t_copy = &jump;
    std::memcpy(to, from, size);
    t_copy = nullptr;
    return true;
}

// True when `size` bytes at `offset` lie inside the file, looking at its length again when the
// last one seen is too short.
bool inside(FileView* view, uint64_t offset, size_t size) {
    if (offset + size <= view->length) return true;
    struct stat st;
    if (fstat(view->fd, &st) != 0) return false;
    view->length = static_cast<uint64_t>(st.st_size);
    return offset + size <= view->length;
}

void mark_shown(FileView* view, uint64_t offset, size_t size) {
    if (size == 0) return;
    const uint64_t last = (offset + size - 1) / kMemoryPage;
    if (view->shown.size() <= last / 64) view->shown.resize(last / 64 + 1);
    for (uint64_t page = offset / kMemoryPage; page <= last; ++page)
        view->shown[page / 64] |= uint64_t(1) << (page % 64);
}

} // namespace

FileView* file_view_open(int fd) {
    FileViewState& s = view_state();
    if (!s.allowed || fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !local_file_system(fd)) return nullptr;
    const int mode = fcntl(fd, F_GETFL);
    if (mode < 0 || (mode & O_ACCMODE) == O_WRONLY) return nullptr;
    const int protection = (mode & O_ACCMODE) == O_RDWR ? PROT_READ | PROT_WRITE : PROT_READ;
    void* base = mmap(nullptr, kViewSpan, protection, MAP_SHARED, fd, 0);
    if (base == MAP_FAILED) return nullptr;
    std::call_once(s.handlerOnce, install_handler);
    return new FileView{fd,
                        static_cast<unsigned char*>(base),
                        (protection & PROT_WRITE) != 0,
                        static_cast<uint64_t>(st.st_size),
                        {}};
}

void file_view_close(FileView* view) {
    if (!view) return;
    munmap(view->base, kViewSpan);
    delete view;
}

bool file_view_read(FileView* view, uint64_t offset, void* out, size_t size) {
    if (offset > kViewSpan || size > kViewSpan - offset || !inside(view, offset, size) ||
        !guarded_copy(out, view->base + offset, size))
        return false;
    mark_shown(view, offset, size);
    return true;
}

bool file_view_write(FileView* view, uint64_t offset, const void* in, size_t size) {
    if (!view->writable || offset > kViewSpan || size > kViewSpan - offset) return false;
    if (offset + size <= view->length) {
        if (!guarded_copy(view->base + offset, in, size)) return false;
        mark_shown(view, offset, size);
        return true;
    }
    // Bytes beyond the end as last seen are written through the descriptor, which grows the file
    // where they reach beyond its end.
    if (write_all(view->fd, in, size, int64_t(offset)) != 0) return false;
    if (offset + size > view->length) view->length = offset + size;
    return true;
}

void file_view_prefetch(const FileView* view, uint64_t offset, size_t size) {
    // A hint of the processor's never faults, so the view's length as last seen is bound enough.
    constexpr uint64_t kCacheLine = 64;
    if (size == 0 || offset > kViewSpan || size > kViewSpan - offset || offset > view->length ||
        size > view->length - offset)
        return;
    for (uint64_t at = offset & ~(kCacheLine - 1); at < offset + size; at += kCacheLine)
        __builtin_prefetch(view->base + at);
}

bool file_view_shown(const FileView* view, uint64_t offset, size_t size) {
    if (size == 0) return true;
    const uint64_t last = (offset + size - 1) / kMemoryPage;
    if (view->shown.size() <= last / 64) return false;
    for (uint64_t page = offset / kMemoryPage; page <= last; ++page)
        if (!(view->shown[page / 64] & (uint64_t(1) << (page % 64)))) return false;
    return true;
}

void file_view_set_allowed(bool allowed) {
    view_state().allowed = allowed;
}
