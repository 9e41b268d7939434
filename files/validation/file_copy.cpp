#include "files/validation/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/base/paths.h"

namespace {

constexpr size_t kCopyBlock = 1 << 16;

bool fail(std::string* error, const std::string& path) {
    *error = path + ": " + std::strerror(errno);
    return false;
}

// Writes every byte of `in` to `out`; false on the first failure.
bool copy_bytes(int in, int out) {
    std::vector<char> block(kCopyBlock);
    for (;;) {
        const ssize_t got = read(in, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, block.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

} // namespace

bool copy_file_whole(const std::string& from, const std::string& to, const std::string& previous,
                     std::string* error) {
    const std::string source = map_path(from);
    const std::string target = map_path(to);
    const std::string temporary = target + ".tmp";
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(error, from);
    struct stat status {};
    if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (errno == 0) errno = EINVAL;
        close(in);
        return fail(error, from);
    }
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int cause = errno;
        close(in);
        errno = cause;
        return fail(error, to);
    }
    bool copied = copy_bytes(in, out) && fsync(out) == 0;
    const int cause = errno;
    copied = close(out) == 0 && copied;
    close(in);
    if (!copied) {
        unlink(temporary.c_str());
        errno = cause ? cause : EIO;
        return fail(error, to);
    }
    const std::string kept = previous.empty() ? std::string() : map_path(previous);
    const bool keep = !kept.empty() && access(target.c_str(), F_OK) == 0;
    if (keep) {
        if (rename(target.c_str(), kept.c_str()) != 0) {
            const int renameCause = errno;
            unlink(temporary.c_str());
            errno = renameCause;
            return fail(error, previous);
        }
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameCause = errno;
        unlink(temporary.c_str());
        if (keep) rename(kept.c_str(), target.c_str());
        errno = renameCause;
        return fail(error, to);
    }
    return true;
}
