/*
 * Reads whole files through one positional read loop and rewrites a file by swapping in a new one
 * while holding a lock on the old. Reads pass from the path to a descriptor and then to the
 * chunked loop, with failures coming back as errno values. A rewrite resolves links first, takes
 * the lock, checks that the path still names the locked inode, and only then reads and hands the
 * contents to the callback. The descriptor stays open until the replacement is committed, because
 * closing it gives up the lock.
 */
#include "platform/base/file_rewrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/file_replace.h"
#include "platform/base/regular_file.h"

namespace {

constexpr long lock_wait_limit_ms = 10000;

// Follows a symbolic link so that the link stays and its target is rewritten.
std::string resolve(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path.c_str(), real)) return real;
    }
    // Also reached when the link's target cannot be resolved: the caller then works with the name
    // as given.
    return path;
}

int write_replacement(const std::string& path, const std::string& contents) {
    FileReplacement replacement(path, FilePathKind::System);
    int err = replacement.Begin();
    // Each step runs only if the one before succeeded, so a partial write is not committed over
    // the target.
    if (!err) err = write_all(replacement.Fd(), contents.data(), contents.size());
    if (!err) err = replacement.Commit();
    return err;
}

} // namespace

int64_t read_up_to(int fd, void* out, size_t size, uint64_t offset) {
    char* bytes = static_cast<char*>(out);
    size_t done = 0;
    while (done < size) {
        // pread leaves the descriptor's own position alone. If 10 bytes are wanted and 6 arrive,
        // the next call asks for 4 at offset + 6.
        const ssize_t n = pread(fd, bytes + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return int64_t(done);
}

int read_whole_descriptor(int fd, std::string* out, size_t max_bytes) {
    out->clear();
    char buf[65536];
    for (;;) {
        const int64_t n = read_up_to(fd, buf, sizeof buf, out->size());
        if (n < 0) return errno;
        // The size of `out` does not exceed the limit here, so the subtraction cannot wrap. With a
        // limit of 100000, a first chunk of 65536 leaves 34464, and a second of 40000 gives EFBIG.
        if (static_cast<size_t>(n) > max_bytes - out->size()) {
            out->clear();
            return EFBIG;
        }
        out->append(buf, static_cast<size_t>(n));
        // A short chunk means the end of the file. A file of exactly 65536 bytes takes a second
        // read, which returns 0.
        if (static_cast<size_t>(n) < sizeof buf) return 0;
    }
}

int read_whole_file(const std::string& path, std::string* out, size_t max_bytes) {
    out->clear();
    int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) return errno;
    int err = read_whole_descriptor(fd, out, max_bytes);
    close(fd);
    return err;
}

std::string read_failure_text(int err) {
    switch (err) {
    case ENOENT:
        return "does not exist";
    case EISDIR:
        return "is a folder";
    case EACCES:
        return "is no plain file or may not be read";
    case EFBIG:
        return "is too large";
    default:
        return std::string("cannot be read: ") + std::strerror(err);
    }
}

bool file_is_rewritable(const std::string& given) {
    std::string path = resolve(given);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        // The mode bits are tested apart from access(), which can grant root writing to a file
        // that has none of them set.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return false;
        if (access(path.c_str(), W_OK) != 0) return false;
    }
    std::string dir = file_folder_of(path);
    for (;;) {
        if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK) == 0;
        // Climbs only past missing folders: if just /a exists, /a/b/c/f is decided by /a. The root
        // and "." end the climb.
        if (errno != ENOENT || dir == "/" || dir == ".") return false;
        dir = file_folder_of(dir);
    }
}

int make_directories(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    std::string parent = file_folder_of(dir);
    // A folder that is its own parent ends the recursion.
    if (parent != dir) {
        int err = make_directories(parent);
        if (err) return err;
    }
    // EEXIST is accepted because another process may create the folder after the stat above.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    return 0;
}

int rewrite_file(const std::string& given, bool create, mode_t new_mode,
                 const std::function<RewriteChoice(std::string*, bool)>& change) {
    std::string path = resolve(given);
    long deadline = file_wait_clock_ms() + lock_wait_limit_ms;
    long pause = 1;
    for (;;) {
        struct stat st;
        bool existed = stat(path.c_str(), &st) == 0;
        if (existed && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)) return EACCES;
        if (!existed && !create) return ENOENT;
        int fd = open_regular_file(path.c_str(), O_RDWR | (create ? O_CREAT : 0), new_mode);
        if (fd < 0) return errno;
        // A non-blocking attempt lets the loop keep its deadline, which a blocking flock could
        // overrun. The pauses between attempts are 1, 2, then 4 ms.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            close(fd);
            if (err != EWOULDBLOCK && err != EINTR) return err;
            if (file_wait_clock_ms() >= deadline) return ETIMEDOUT;
            file_wait_pause_ms(pause);
            if (pause < 4) pause *= 2;
            continue;
        }
        // The lock is on this inode; another writer may have renamed a new file into place while
        // we waited. Then start again on the new one.
        struct stat held, now;
        if (fstat(fd, &held) != 0 || stat(path.c_str(), &now) != 0 || held.st_ino != now.st_ino ||
            held.st_dev != now.st_dev) {
            close(fd);
            if (file_wait_clock_ms() >= deadline) return ETIMEDOUT;
            continue;
        }
        std::string contents;
        int err = read_whole_descriptor(fd, &contents);
        if (!err) {
            // `existed` was sampled before the open, so a file that another writer created and
            // filled in between is recognised by its size.
            bool had_contents = existed || held.st_size > 0;
            if (change(&contents, had_contents) == RewriteChoice::write) {
                // The new file takes the mode of the old one (for a file made just now, new_mode
                // less the umask, as open gave it).
                err = write_replacement(path, contents);
            }
        }
        close(fd); // releases the lock, after the new file is in place
        return err;
    }
}
