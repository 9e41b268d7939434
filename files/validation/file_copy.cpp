#include "files/validation/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

namespace {

bool fail(std::string* error, const std::string& path, int cause) {
    *error = path + ": " + std::strerror(cause);
    return false;
}

// Opens the regular file at the system path `path` for reading: the descriptor, or -1 with errno.
int open_source(const std::string& path) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    struct stat status {};
    if (fstat(in, &status) == 0 && S_ISREG(status.st_mode)) return in;
    const int cause = errno ? errno : EINVAL;
    close(in);
    errno = cause;
    return -1;
}

// Begins `replacement` and copies everything of `in` (closed here) into it: 0 or an errno value.
int copy_into(int in, FileReplacement* replacement) {
    int err = replacement->Begin();
    if (!err) err = copy_all(in, replacement->Fd());
    close(in);
    return err;
}

} // namespace

bool copy_file_whole(const std::string& from, const std::string& to, const std::string& previous,
                     std::string* error, const std::vector<std::string>& removed) {
    // The source may be one of a set cut short (a backup with its previous generation): finished first.
    file_remove_stale_scratch(map_path(from));
    const int in = open_source(map_path(from));
    if (in < 0) return fail(error, from, errno);
    FileReplacement replacement(to);
    int err = copy_into(in, &replacement);
    // The destination's old contents become the previous generation in the same set: nothing is lost
    // whenever the copy is cut short.
    std::unique_ptr<FileReplacement> kept;
    std::string failed = to;
    if (!err && !previous.empty()) {
        const int old = open_source(replacement.Target());
        if (old < 0 && errno != ENOENT) err = errno;
        if (old >= 0) {
            kept = std::make_unique<FileReplacement>(previous);
            err = copy_into(old, kept.get());
            if (err) failed = previous;
        }
    }
    if (!err) {
        FileSet set;
        if (kept) set.Replace(kept.get());
        set.Replace(&replacement);
        for (const std::string& path : removed)
            set.Remove(path);
        size_t at = 0;
        err = set.Commit(&at);
        const size_t copy = kept ? 1 : 0;
        if (err) failed = at < copy ? previous : at == copy ? to : removed[at - copy - 1];
    }
    if (err == 0) return true;
    if (err == EBUSY || err == EEXIST) {
        *error = failed + " " + file_replace_failure_text(err) + ": it has not been replaced.";
        return false;
    }
    return fail(error, failed, err);
}
