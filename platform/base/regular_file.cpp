#include "platform/base/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int refused(const struct stat& st) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EACCES;
    return -1;
}

} // namespace

int open_regular_file(const char* path, int flags, mode_t mode) {
    // Looked at first, so that a device is not even opened (opening some has effects of its own).
    struct stat st;
    const int looked = (flags & O_NOFOLLOW) ? lstat(path, &st) : stat(path, &st);
    if (looked == 0 && !S_ISREG(st.st_mode)) return refused(st);
    // Without waiting, in case something else was put under the name meanwhile: a FIFO would wait
    // here for a writer.
    const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return refused(st);
    }
    if (!(flags & O_NONBLOCK)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

const char* non_regular_kind(const char* path) {
    struct stat st;
    if (lstat(path, &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISLNK(st.st_mode)) return "a link";
    return "not a file";
}
