#include "platform/base/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/base/paths.h"
#include "platform/base/regular_file.h"

namespace {

// One OFD lock request of `type` over the one byte `byte`: sets or clears it without waiting
// (F_OFD_SETLK), or asks what stands in its way (F_OFD_GETLK). False when the system refused it.
bool byte_request(int fd, int command, struct flock* fl, off_t byte, short type) {
    *fl = {};
    fl->l_type = type;
    fl->l_whence = SEEK_SET;
    fl->l_start = byte;
    fl->l_len = 1;
    while (fcntl(fd, command, fl) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Sets or clears the lock of one byte without waiting: true when it was had.
bool lock_byte(int fd, off_t byte, short type) {
    struct flock fl;
    return byte_request(fd, F_OFD_SETLK, &fl, byte, type);
}

// Whether another open file description holds a lock that an exclusive lock of `byte` would meet.
bool byte_locked_elsewhere(int fd, off_t byte) {
    struct flock fl;
    return !byte_request(fd, F_OFD_GETLK, &fl, byte, F_WRLCK) || fl.l_type != F_UNLCK;
}

} // namespace

std::function<void()>& file_change_hook() {
    static std::function<void()> hook;
    return hook;
}

void file_sync_folder(const std::string& path) {
    const int dfd = open(file_folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    fsync(dfd);
    close(dfd);
}

bool file_scratch_hold(int fd) {
    return lock_byte(fd, FILE_SCRATCH_BYTE, F_WRLCK);
}

bool file_named_by(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
           held.st_dev == named.st_dev;
}

std::string file_folder_of(const std::string& path) {
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

long file_wait_clock_ms() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void file_wait_pause_ms(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int write_all(int fd, const void* bytes, size_t size, int64_t offset) {
    if (file_change_hook()) file_change_hook()();
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = offset < 0 ? write(fd, at, size) : pwrite(fd, at, size, off_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        at += n;
        size -= size_t(n);
        if (offset >= 0) offset += n;
    }
    return 0;
}

int copy_all(int in, int out) {
    std::vector<char> block(size_t(1) << 16);
    for (;;) {
        const ssize_t got = read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        if (const int err = write_all(out, block.data(), size_t(got))) return err;
    }
}

bool file_open_share(int fd) {
    return lock_byte(fd, FILE_OPEN_BYTE, F_RDLCK);
}

bool file_open_alone(int fd) {
    return lock_byte(fd, FILE_OPEN_BYTE, F_WRLCK);
}

void file_open_release(int fd) {
    lock_byte(fd, FILE_OPEN_BYTE, F_UNLCK);
}

int file_open_shared(const std::string& path, const std::function<int()>& open,
                     const std::function<void(int)>& close, long waitMs) {
    const long deadline = file_wait_clock_ms() + waitMs;
    long pause = 1;
    for (;;) {
        const int fd = open();
        if (fd < 0) return -1;
        const bool shared = file_open_share(fd);
        // Held shared, the file cannot be replaced any more; it must still be the one the path names.
        if (shared && file_named_by(fd, path)) return fd;
        close(fd);
        if (file_wait_clock_ms() >= deadline) {
            errno = EBUSY;
            return -1;
        }
        if (!shared) {
            file_wait_pause_ms(pause);
            if (pause < 16) pause *= 2;
        }
    }
}

bool file_open_by_another(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool another = byte_locked_elsewhere(fd, FILE_OPEN_BYTE);
    close(fd);
    return another;
}

int file_hold_alone(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 || file_open_alone(fd)) return fd;
    close(fd);
    errno = EBUSY;
    return -1;
}

int file_hold_for_replacement(const std::string& path) {
    const int held = file_hold_alone(path);
    if (held >= 0 || errno != EACCES) return held;
    // A target that may not be written can still be renamed over; whether it is open is then asked only.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!byte_locked_elsewhere(fd, FILE_OPEN_BYTE)) return fd;
    close(fd);
    errno = EBUSY;
    return -1;
}

void file_remove_stale_scratch(const std::string& path) {
    // What belongs to a set is the set's until it is finished.
    if (!file_set_settle(path)) return;
    // A scratch file's maker holds its byte for as long as it works on it; a kept old file is held
    // alone by the replacement that keeps it, and by nobody once that replacement has ended.
    for (const auto& [suffix, byte] :
         {std::pair{FILE_SCRATCH_SUFFIX, FILE_SCRATCH_BYTE}, std::pair{FILE_KEPT_SUFFIX, FILE_OPEN_BYTE}}) {
        // Only a regular file is a scratch file: anything else under its name is never opened for use.
        const std::string side = path + suffix;
        const int fd = open_regular_file(side.c_str(), O_RDWR | O_NOFOLLOW);
        if (fd < 0) continue;
        if (lock_byte(fd, byte, F_WRLCK) && file_named_by(fd, side)) unlink(side.c_str());
        close(fd);
    }
}

void file_remove_stale_scratches_in(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> targets;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        for (const char* suffix : {FILE_SCRATCH_SUFFIX, FILE_KEPT_SUFFIX, FILE_SET_SUFFIX}) {
            const size_t n = std::strlen(suffix);
            if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0)
                targets.push_back(folder + "/" + name.substr(0, name.size() - n));
        }
    }
    closedir(dir);
    for (const std::string& target : targets)
        file_remove_stale_scratch(target);
}

std::string file_scratch_blocked(const std::string& path, const char** kind) {
    for (const char* suffix : {FILE_SCRATCH_SUFFIX, FILE_KEPT_SUFFIX}) {
        const std::string side = path + suffix;
        if (const char* found = non_regular_kind(side.c_str())) {
            if (kind) *kind = found;
            return side;
        }
    }
    return {};
}

std::string file_replace_failure_text(int err) {
    switch (err) {
    case EBUSY:
        return "is open in another program";
    case EEXIST:
        return "is being replaced by another program";
    default:
        return std::string("cannot be replaced: ") + std::strerror(err);
    }
}

FileReplacement::FileReplacement(const std::string& target, FilePathKind kind)
    : target_(kind == FilePathKind::Program ? map_path(target) : target),
      scratch_(target_ + FILE_SCRATCH_SUFFIX), programScratch_(target + FILE_SCRATCH_SUFFIX), kind_(kind) {}

FileReplacement::~FileReplacement() {
    Discard();
}

int FileReplacement::Begin() {
    Discard();
    // A scratch file of an unfinished set holds a member's new contents: it is never taken over.
    if (!file_set_settle(target_)) return EEXIST;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Something that is not a regular file under the scratch file's name is left as it is.
        fd_ = open_regular_file(scratch_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
        if (fd_ < 0) return errno;
        if (!file_scratch_hold(fd_)) {
            close(fd_);
            fd_ = -1;
            return EEXIST;
        }
        // A cleaner that took the file for a stale one between the open and the lock removed it. The
        // program's name of it must name it too.
        if (kind_ == FilePathKind::Program && map_path(programScratch_) != scratch_) {
            Discard();
            return ENOENT;
        }
        if (file_named_by(fd_, scratch_)) {
            if (ftruncate(fd_, 0) == 0) return 0;
            const int err = errno;
            Discard();
            return err;
        }
        close(fd_);
        fd_ = -1;
    }
    return EEXIST;
}

int FileReplacement::HoldTarget() {
    if (targetFd_ >= 0) return 0;
    targetFd_ = file_hold_for_replacement(target_);
    return targetFd_ >= 0 || errno == ENOENT ? 0 : errno;
}

void FileReplacement::ReleaseTarget() {
    if (targetFd_ >= 0) close(targetFd_);
    targetFd_ = -1;
}

int FileReplacement::Seal() {
    if (fd_ < 0) return EBADF;
    struct stat old;
    mode_t mode = 0;
    if (stat(target_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode = umask(0);
        umask(mode);
        mode = 0666 & ~mode;
    }
    return fchmod(fd_, mode) == 0 && fsync(fd_) == 0 ? 0 : errno;
}

int FileReplacement::Rename() {
    if (fd_ < 0) return EBADF;
    return rename(scratch_.c_str(), target_.c_str()) == 0 ? 0 : errno;
}

int FileReplacement::Place() {
    int err = Seal();
    if (!err) err = Rename();
    if (!err) file_sync_folder(target_);
    Discard();
    return err;
}

int FileReplacement::PlaceAsNew(const std::string& path) {
    if (fd_ < 0) return EBADF;
    if (fsync(fd_) != 0) return errno;
    if (link(scratch_.c_str(), path.c_str()) != 0) return errno;
    file_sync_folder(path);
    Discard();
    return 0;
}

int FileReplacement::Commit(const std::function<void()>& whileAlone) {
    const int err = HoldTarget();
    if (err) {
        Discard();
        return err;
    }
    if (whileAlone) whileAlone();
    return Place();
}

void FileReplacement::Discard() {
    if (fd_ >= 0) {
        // Once in place the scratch name no longer names it (a set that was put back names it again).
        if (file_named_by(fd_, scratch_)) unlink(scratch_.c_str());
        close(fd_);
        fd_ = -1;
    }
    if (targetFd_ >= 0) close(targetFd_);
    targetFd_ = -1;
}
