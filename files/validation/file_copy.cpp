#include "files/validation/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/file_replace.h"
#include "platform/base/paths.h"

namespace {

bool fail(std::string* error, const std::string& path, int cause) {
    *error = path + ": " + std::strerror(cause);
    return false;
}

// Keeps the destination's old contents under `kept`: a second name of the same file, so that the
// destination itself stays in place until the new one is renamed over it.
void keep_previous(const std::string& target, const std::string& kept) {
    if (access(target.c_str(), F_OK) != 0) return;
    unlink(kept.c_str());
    if (link(target.c_str(), kept.c_str()) != 0) rename(target.c_str(), kept.c_str());
}

} // namespace

bool copy_file_whole(const std::string& from, const std::string& to, const std::string& previous,
                     std::string* error) {
    const int in = open(map_path(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(error, from, errno);
    struct stat status {};
    if (fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int cause = errno ? errno : EINVAL;
        close(in);
        return fail(error, from, cause);
    }
    FileReplacement replacement(to);
    int err = replacement.Begin();
    if (err == 0) err = copy_all(in, replacement.Fd());
    close(in);
    if (err == 0) {
        const std::string kept = previous.empty() ? std::string() : map_path(previous);
        err = replacement.Commit([&] {
            if (!kept.empty()) keep_previous(replacement.Target(), kept);
        });
    }
    if (err == 0) return true;
    replacement.Discard();
    if (err == EBUSY || err == EEXIST) {
        *error = to + " " + file_replace_failure_text(err) + ": it has not been replaced.";
        return false;
    }
    return fail(error, to, err);
}
