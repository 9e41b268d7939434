/*
 * Writes files by filling a FileReplacement and committing it, either one at a time or as a
 * SetupFileGroup whose members are committed together. Both ways share expand_into and copy_into,
 * which need Begin to have succeeded and leave Commit to the caller. The path checks are separate:
 * staging does not run setup_target_inside, so a caller asks it first.
 */
#include "setup/setup_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/file_replace.h"
#include "platform/base/paths.h"
#include "platform/devices/lz_expand.h"

namespace {

// Expands the SZDD stream (or plain file) `source` into the begun `pending`: the bytes written, or a negative
// LZERROR_ value.
LONG expand_into(const char* source, FileReplacement* pending) {
    OFSTRUCT of;
    const INT in = LZOpenFileA(source, &of, OF_READ);
    if (in < 0) return in;
    // OF_WRITE opens an existing file and creates none, so Begin must have made the scratch file.
    const INT out = LZOpenFileA(pending->ProgramScratchPath().c_str(), &of, OF_WRITE);
    if (out < 0) {
        LZClose(in);
        return out;
    }
    const LONG result = LZCopy(in, out);
    LZClose(in);
    LZClose(out);
    return result;
}

// Copies the regular file `source` into the begun `pending`: true when all of it is there.
bool copy_into(const char* source, FileReplacement* pending) {
    const int in = open(map_path(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    // The type is tested on the open descriptor, so it is that of the very file being read; a
    // folder opens read-only but is turned away here.
    const bool copied = fstat(in, &st) == 0 && S_ISREG(st.st_mode) && copy_all(in, pending->Fd()) == 0;
    close(in);
    return copied;
}

} // namespace

LONG LzExpandFile(const char* source, const char* target) {
    FileReplacement pending(target);
    if (pending.Begin() != 0) return LZERROR_BADOUTHANDLE;
    LONG result = expand_into(source, &pending);
    // Zero is a valid count, that of an empty file. A failed Commit turns the count into an error,
    // as the target has not been replaced.
    if (result >= 0 && pending.Commit() != 0) result = LZERROR_WRITE;
    return result;
}

int CopyFileContents(const char* source, const char* target) {
    FileReplacement pending(target);
    return pending.Begin() == 0 && copy_into(source, &pending) && pending.Commit() == 0 ? 1 : 0;
}

bool SetupFileGroup::Stage(const std::string& source, const std::string& target, bool packed) {
    auto pending = std::make_unique<FileReplacement>(target);
    if (pending->Begin() != 0) return false;
    if (packed ? expand_into(source.c_str(), pending.get()) < 0 : !copy_into(source.c_str(), pending.get()))
        return false;
    // Only complete files get this far; after a failure above, pending is destroyed on return.
    staged_.push_back({target, std::move(pending)});
    return true;
}

// The set works on pointers into staged_, which must stay unchanged until Commit is done. Commit
// reports the failing file by its index in the order added, which is the order of staged_.
int SetupFileGroup::Place(std::string* refused) {
    if (staged_.empty()) return 0;
    FileSet set;
    for (const Staged& file : staged_)
        set.Replace(file.pending.get());
    size_t at = 0;
    const int err = set.Commit(&at);
    if (err) {
        *refused = staged_[at].target;
        staged_.erase(staged_.begin() + ptrdiff_t(at));
        return err;
    }
    staged_.clear();
    return 0;
}

// Tests twice: the resolved folder must lie in the resolved destination, then no link may stand on
// the way down. Only the folder is resolved, since the target may not exist yet. The destination
// itself may be reached through a link. When the first test refuses, `link` is left untouched.
bool setup_target_inside(const std::string& destination, const std::string& target, std::string* link) {
    const std::string base = map_path(destination);
    char* root = realpath(base.c_str(), nullptr);
    if (!root) return false;
    const std::string posix = map_path(target);
    const size_t slash = posix.rfind('/');
    char* folder = realpath(slash == std::string::npos ? "." : posix.substr(0, slash + 1).c_str(), nullptr);
    bool inside = false;
    if (folder) {
        const std::string r = root, f = folder;
        // The character after the prefix must be a slash, or "/opt/ab" would pass as inside
        // "/opt/a". A root of "/" already ends in one.
        inside = f == r ||
                 (f.size() > r.size() && f.compare(0, r.size(), r) == 0 && (r == "/" || f[r.size()] == '/'));
    }
    free(root);
    free(folder);
    if (!inside) return false;
    // Every folder from the destination down to the target, and the target last: none may be a link.
    const std::string prefix = base.empty() || base.back() == '/' ? base : base + "/";
    const bool below = posix.compare(0, prefix.size(), prefix) == 0;
    // For "/d/" and "/d/HELP/a.hlp" this checks "/d/HELP", then the whole target. A path that does
    // not exist passes.
    for (size_t next = below ? posix.find('/', prefix.size()) : std::string::npos;;
         next = posix.find('/', next + 1)) {
        const std::string path = next == std::string::npos ? posix : posix.substr(0, next);
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (link) *link = path;
            return false;
        }
        if (next == std::string::npos) break;
    }
    return true;
}

bool setup_make_executable(const std::string& destination, const std::string& target) {
    if (!setup_target_inside(destination, target)) return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO, and fchmod then changes the same file that
    // fstat checked.
    const int fd = open(map_path(target).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool done = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fchmod(fd, 0755) == 0;
    close(fd);
    return done;
}

bool setup_source_is_floppy(const std::string& source) {
    if (source.size() < 2 || source[1] != ':') return false;
    const char drive = ascii_upper_char(source[0]);
    // "a:" and "B:/x" pass, "A:x" does not; source[2] is read only when the text is longer than
    // two.
    return (drive == 'A' || drive == 'B') && (source.size() == 2 || source[2] == '\\' || source[2] == '/');
}
