/*
 * Offers Windows-style path and file calls over a POSIX file system. Paths arrive as ANSI text
 * with optional drive letters and either separator; map_path turns them into UTF-8 POSIX paths
 * through the drive table and a case-blind folder search, and windows_path goes the other way. The
 * file calls run the system call on the mapped path and turn errno into a last-error value. The
 * drive table and the table of open searches are shared, each under its own mutex. FindFirstFileA
 * takes the whole listing at once, and FindNextFileA steps through it until FindClose drops it.
 */
#include "platform/base/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/base/codepage.h"

namespace {

// Roots are indexed from 0 for A to 25 for Z. An empty root means the drive has none of its own
// and stands for "/".
struct DriveTable {
    std::mutex lock;
    bool loaded = false;
    std::array<std::string, 26> roots;
};

DriveTable& drives() {
    static DriveTable t;
    return t;
}

int drive_index(char drive) {
    if (drive >= 'a' && drive <= 'z') return drive - 'a';
    if (drive >= 'A' && drive <= 'Z') return drive - 'A';
    return -1;
}

// Reads "C=/srv/c;D=/mnt/d"; entries that are not a letter, '=' and a root are ignored.
void load_drives(DriveTable& t) {
    // The caller holds the table's lock. Clearing first means a reload also drops roots given
    // through set_drive_root, and marking the table loaded even without the variable keeps later
    // calls from reading it again.
    t.roots.fill(std::string());
    t.loaded = true;
    const char* env = std::getenv("OSTREL_DRIVES");
    if (!env) return;
    std::string_view rest(env);
    while (!rest.empty()) {
        size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The length test leaves out an entry with an empty root such as "C=". When a letter comes
        // twice, the later entry wins.
        if (entry.size() >= 3 && entry[1] == '=' && drive_index(entry[0]) >= 0)
            t.roots[drive_index(entry[0])] = std::string(entry.substr(2));
    }
}

bool is_sep(char c) {
    return c == '\\' || c == '/';
}

bool has_drive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && drive_index(p[0]) >= 0;
}

// An empty folder gives a relative name, and the root "/" does not get a second slash.
std::string join_posix(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string fold(std::string_view ansi) {
    return ansi_upper(std::string(ansi));
}

// The entry of `dir` whose name equals `name_ansi` without regard to case; the byte-wise smallest when
// several do.
bool find_case_insensitive(const std::string& dir, std::string_view name_ansi, std::string* found) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    // Both sides are compared as upper-case ANSI text, so each UTF-8 entry name is converted
    // before folding.
    std::string want = fold(name_ansi);
    bool any = false;
    while (struct dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (fold(utf8_to_ansi(entry)) != want) continue;
        // Makes the choice independent of the order readdir gives: for "data", with both "Data"
        // and "DATA" present, "DATA" is taken because 'A' sorts before 'a'.
        if (!any || entry < *found) *found = entry;
        any = true;
    }
    closedir(d);
    return any;
}

// Drops the trailing dots and blanks of a name, except for "." and "..".
std::string_view trim_name(std::string_view name) {
    if (name == "." || name == "..") return name;
    // "report. ." becomes "report"; a name of three dots becomes empty, and map_path then skips
    // it.
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.remove_suffix(1);
    return name;
}

// The error of a path that could not be found: its folder missing, or only the name.
DWORD missing_error(const std::string& posix) {
    // For "/srv/c/a/b.txt" the folder "/srv/c/a" is looked at: if it exists, only the name is
    // missing. A path without a slash lies in the current folder, so only its name can be missing.
    size_t slash = posix.find_last_of('/');
    if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
    std::string parent = slash == 0 ? "/" : posix.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

// ENOENT is the one value that needs the path to choose a code. The result is FALSE in every case,
// so callers can return it directly.
BOOL fail_errno(int err, const std::string& posix) {
    SetLastError(err == ENOENT ? missing_error(posix) : error_from_errno(err));
    return FALSE;
}

bool valid(LPCSTR path) {
    if (path && *path) return true;
    SetLastError(path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return false;
}

} // namespace

std::string drive_root(char drive) {
    DriveTable& t = drives();
    std::lock_guard<std::mutex> g(t.lock);
    if (!t.loaded) load_drives(t);
    int i = drive_index(drive);
    // A character that is no letter and a drive without a root both lead to "/".
    if (i < 0 || t.roots[i].empty()) return "/";
    return t.roots[i];
}

void set_drive_root(char drive, const char* posix_root) {
    DriveTable& t = drives();
    std::lock_guard<std::mutex> g(t.lock);
    // Loads before storing; otherwise the first later use would load the table and wipe this
    // setting. A null root puts the drive back to "/".
    if (!t.loaded) load_drives(t);
    int i = drive_index(drive);
    if (i >= 0) t.roots[i] = posix_root ? posix_root : "";
}

void reset_drive_table() {
    DriveTable& t = drives();
    std::lock_guard<std::mutex> g(t.lock);
    load_drives(t);
}

// Works in three steps: choose the base from the drive or leading separator, reduce the rest to a
// list of names, then join them while matching each to an existing entry. With C at /srv/c holding
// a folder "Data", "C:\DATA\New.txt" becomes "/srv/c/Data/New.txt" even when the file does not
// exist yet.
std::string map_path(std::string_view path) {
    if (path.empty()) return std::string();
    std::string base;
    bool absolute = false;
    if (has_drive(path)) {
        char drive = path[0];
        path.remove_prefix(2);
        // Without a separator after the colon the drive letter is dropped and the path is relative
        // to the process's current folder: "C:data\x" becomes "data/x".
        if (!path.empty() && is_sep(path[0])) {
            base = drive_root(drive);
            absolute = true;
        }
    } else if (is_sep(path[0])) {
        base = "/";
        absolute = true;
    }

    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && is_sep(path[i]))
            ++i;
        size_t start = i;
        while (i < path.size() && !is_sep(path[i]))
            ++i;
        std::string_view part = trim_name(path.substr(start, i - start));
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." removes the name before it as text, without asking the file system. At the
            // front of an absolute path it is dropped, so "C:\..\x" stays under the drive's root;
            // at the front of a relative path it is kept.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                continue;
            }
            if (absolute) continue;
        }
        parts.push_back(part);
    }

    std::string out = base;
    // Turned off at the first name that cannot be matched. Nothing below it can be looked up, so
    // the remaining names are taken as written.
    bool resolving = true;
    for (std::string_view part : parts) {
        std::string name = ansi_to_utf8(part);
        if (resolving && part != "..") {
            std::string exact = join_posix(out, name);
            struct stat st;
            // The exact spelling is tried first, which spares a folder scan. lstat also accepts a
            // link whose target is missing.
            if (lstat(exact.c_str(), &st) != 0) {
                std::string found;
                if (errno == ENOENT && find_case_insensitive(out, part, &found))
                    name = found;
                else
                    resolving = false;
            }
        }
        out = join_posix(out, name);
    }
    // A relative path may reduce to nothing, as "a\.." or "C:" does, and then means the current
    // folder.
    return out.empty() ? std::string(".") : out;
}

// Picks the drive with the longest root that holds the path. With C at /srv/c and D without a
// root, "/srv/c/a" becomes "C:\a" and "/tmp/x" becomes "D:\tmp\x".
std::string windows_path(std::string_view posix_path) {
    static const char kOrder[] = "CDEFGHIJKLMNOPQRSTUVWXYZAB";
    char best = 0;
    size_t best_len = 0;
    for (const char* d = kOrder; *d; ++d) {
        std::string root = drive_root(*d);
        // Trailing slashes would upset the test below, which expects a slash right after the root;
        // that slash keeps "/srv/c" from claiming "/srv/cache".
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        bool holds = root == "/" || posix_path == root ||
                     (posix_path.size() > root.size() && posix_path.substr(0, root.size()) == root &&
                      posix_path[root.size()] == '/');
        size_t len = root == "/" ? 0 : root.size();
        // A strict comparison, so among equally long roots the first letter in kOrder wins: C
        // before D, with A and B last.
        if (holds && (!best || len > best_len)) {
            best = *d;
            best_len = len;
        }
    }
    // Every drive has a root elsewhere: the path keeps its POSIX form, which map_path takes as it is.
    std::string out = best ? std::string(1, best) + ":\\" : std::string("\\");
    for (char c : utf8_to_ansi(posix_path.substr(best_len))) {
        if (c != '/')
            out += c;
        else if (out.back() != '\\')
            out += '\\';
    }
    // The length test keeps the separator of a bare root such as "C:\".
    if (out.size() > 3 && out.back() == '\\') out.pop_back();
    return out;
}

// The folder part keeps its separator, so the two parts joined give the path again: "C:\a\b.txt"
// splits into "C:\a\" and "b.txt", and "C:x" into "C:" and "x". Either result pointer may be null.
void path_split(std::string_view path, std::string* dir, std::string* name) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (is_sep(path[i])) cut = i + 1;
    if (cut == 0 && has_drive(path)) cut = 2;
    if (dir) *dir = std::string(path.substr(0, cut));
    if (name) *name = std::string(path.substr(cut));
}

std::string shown_path(std::string_view path) {
    std::string out(path);
    // A drive letter belongs to the Windows form, whose separator stays with it.
    if (has_drive(out)) return out;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string path_join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // A bare "C:" gets no separator, because "C:x" is relative while "C:\x" starts at the drive's
    // root.
    if (!out.empty() && !is_sep(out.back()) && !(out.size() == 2 && has_drive(out))) out += '\\';
    out += name;
    return out;
}

namespace {

// Matches without recursion by remembering the last star and where its text began. On a mismatch
// that star takes one more character and matching resumes after it. "*.txt" against "a.b.txt"
// first tries the dot after "a", fails at "b", and succeeds from the second dot.
bool match_plain(std::string_view p, std::string_view n) {
    size_t pi = 0, ni = 0;
    size_t star = std::string_view::npos, back = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            back = ni;
        } else if (pi < p.size() && (p[pi] == '?' || ansi_upper_char(static_cast<BYTE>(p[pi])) ==
                                                         ansi_upper_char(static_cast<BYTE>(n[ni])))) {
            ++pi;
            ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++back;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may only be stars, which match nothing.
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

} // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
    if (match_plain(pattern, name)) return true;
    // A name without a dot has an empty extension: "X.*" and "X." match it as "X" does.
    if (name.find('.') != std::string_view::npos) return false;
    // This is what lets "*.*" match "README": the pattern loses its ".*" and the remaining "*"
    // matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
        return match_plain(pattern.substr(0, pattern.size() - 2), name);
    if (!pattern.empty() && pattern.back() == '.')
        return match_plain(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

// Several errno values share one code, so the result cannot be turned back. ENOENT is taken as a
// missing file here; fail_errno is the place that tells a missing folder apart.
DWORD error_from_errno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case EIO:
        return ERROR_WRITE_FAULT;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::vector<char> cwd(4096);
    while (!getcwd(cwd.data(), cwd.size())) {
        // The buffer doubles from 4096 bytes while the path does not fit; the last size tried is 2
        // MiB.
        if (errno != ERANGE || cwd.size() > (1u << 20)) {
            SetLastError(error_from_errno(errno));
            return 0;
        }
        cwd.resize(cwd.size() * 2);
    }
    std::string ansi = utf8_to_ansi(cwd.data());
    DWORD len = static_cast<DWORD>(ansi.size());
    // A buffer that is too small gets the size needed with the terminator, a success the length
    // without it: for 10 characters, a size of 10 returns 11 and a size of 11 returns 10.
    if (!buffer || size <= len) return len + 1;
    std::memcpy(buffer, ansi.c_str(), len + 1);
    return len;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (!valid(path)) return FALSE;
    std::string p = map_path(path);
    // The current folder belongs to the whole process, so relative paths in other threads change
    // with it.
    if (chdir(p.c_str()) != 0) return fail_errno(errno, p);
    return TRUE;
}

namespace {

DWORD attributes_of(const std::string& posix, const struct stat& st, std::string_view name) {
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    // Asks whether this process may write, so a file whose mode allows others to write can still
    // show as read-only.
    if (access(posix.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

std::string base_name(const std::string& posix) {
    size_t slash = posix.find_last_of('/');
    return slash == std::string::npos ? posix : posix.substr(slash + 1);
}

} // namespace

DWORD GetFileAttributesA(LPCSTR path) {
    if (!valid(path)) return INVALID_FILE_ATTRIBUTES;
    std::string p = map_path(path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0) {
        fail_errno(errno, p);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributes_of(p, st, base_name(p));
}

// True for folders as well, and false for a link whose target is missing, since stat follows
// links. The last-error value is left alone.
bool file_exists(const char* path) {
    if (!path || !*path) return false;
    struct stat st;
    return stat(map_path(path).c_str(), &st) == 0;
}

BOOL DeleteFileA(LPCSTR path) {
    if (!valid(path)) return FALSE;
    std::string p = map_path(path);
    if (unlink(p.c_str()) != 0) return fail_errno(errno, p);
    return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) {
    if (!valid(from) || !valid(to)) return FALSE;
    std::string src = map_path(from);
    std::string dst = map_path(to);
    struct stat s1, s2;
    if (lstat(src.c_str(), &s1) != 0) return fail_errno(errno, src);
    if (lstat(dst.c_str(), &s2) == 0) {
        // map_path matches without regard to case, so moving "a.txt" to "A.TXT" finds the source
        // itself as the destination. Equal device and inode numbers tell this from a real clash.
        if (s1.st_dev != s2.st_dev || s1.st_ino != s2.st_ino) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        // The same entry under another case: rename it to the name as given.
        std::string name;
        path_split(to, nullptr, &name);
        size_t slash = dst.find_last_of('/');
        dst = (slash == std::string::npos ? std::string() : dst.substr(0, slash + 1)) +
              ansi_to_utf8(trim_name(name));
        if (rename(src.c_str(), dst.c_str()) != 0) return fail_errno(errno, dst);
        return TRUE;
    }
    // The kernel checks and renames in one step, so a file created at the destination after the
    // lstat above is not overwritten.
    if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return fail_errno(errno, dst);
        // A file system without the no-replace rename: check, then rename.
        if (lstat(dst.c_str(), &s2) == 0) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (rename(src.c_str(), dst.c_str()) != 0) return fail_errno(errno, dst);
    }
    return TRUE;
}

BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
    if (!valid(from) || !valid(to)) return FALSE;
    std::string src = map_path(from);
    std::string dst = map_path(to);
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail_errno(errno, src);
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(in);
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // O_EXCL makes the existence test part of the creation, leaving no gap between the two.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (fail_if_exists ? O_EXCL : 0);
    int out = open(dst.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        // Saved before close, which may change errno.
        int err = errno;
        close(in);
        if (err == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        return fail_errno(err, dst);
    }
    std::vector<char> buf(65536);
    int err = 0;
    for (;;) {
        ssize_t n = read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        // A write may take less than it was given: after 40000 of 65536 bytes, the next one sends
        // the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        // The break above leaves only the inner loop; this one ends the copy.
        if (err) break;
    }
    close(in);
    // Some file systems report a failed write only at close, so its result counts unless an
    // earlier error is already noted.
    if (close(out) != 0 && !err) err = errno;
    if (err) {
        unlink(dst.c_str());
        SetLastError(error_from_errno(err));
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPVOID security) {
    if (security) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!valid(path)) return FALSE;
    std::string p = map_path(path);
    if (mkdir(p.c_str(), 0777) != 0) {
        // For mkdir a missing name is the normal case, so ENOENT points to the folder above it.
        if (errno == ENOENT) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
        return fail_errno(errno, p);
    }
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path) {
    if (!valid(path)) return FALSE;
    std::string p = map_path(path);
    if (rmdir(p.c_str()) != 0) {
        // The path names something other than a folder; the general mapping would report a path
        // that was not found.
        if (errno == ENOTDIR) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        return fail_errno(errno, p);
    }
    return TRUE;
}

namespace {

struct FoundEntry {
    std::string ansi;
    WIN32_FIND_DATAA data;
};

struct FindState {
    std::vector<FoundEntry> entries;
    size_t next = 0;
};

// Numbers count up from 1 and are not handed out again after FindClose, so an old handle does not
// reach a newer search.
struct FindTable {
    std::mutex lock;
    std::map<uintptr_t, FindState> open;
    uintptr_t last = 0;
};

FindTable& finds() {
    static FindTable t;
    return t;
}

// 11644473600 is the number of seconds from 1601 to 1970, so the time 0 gives 116444736000000000.
// A time before 1970 still works, because the unsigned sum wraps back into range.
FILETIME filetime_of(const struct timespec& ts) {
    // 100-nanosecond steps since 1601-01-01.
    uint64_t v = (static_cast<uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                 static_cast<uint64_t>(ts.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(v & 0xFFFFFFFF), static_cast<DWORD>(v >> 32)};
}

} // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string dir, mask;
    // Wildcards count only in the last part; the folder part goes through map_path as ordinary
    // names.
    path_split(pattern, &dir, &mask);
    if (mask.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string posix_dir = dir.empty() ? std::string(".") : map_path(dir);
    DIR* d = opendir(posix_dir.c_str());
    if (!d) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    FindState state;
    while (struct dirent* e = readdir(d)) {
        std::string ansi = utf8_to_ansi(e->d_name);
        // A name must fit in cFileName with its terminator, so longer ones are left out of the
        // listing. The entries "." and ".." are listed when the mask matches them.
        if (ansi.size() >= MAX_PATH || !wildcard_match(mask, ansi)) continue;
        std::string full = join_posix(posix_dir, e->d_name);
        struct stat st;
        // Falls back to the link itself, so a link with a missing target is still listed.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
        FoundEntry f{};
        f.ansi = ansi;
        f.data.dwFileAttributes = attributes_of(full, st, e->d_name);
        // struct stat has no creation time, so the time of the last change to the contents is
        // given.
        f.data.ftCreationTime = filetime_of(st.st_mtim);
        f.data.ftLastAccessTime = filetime_of(st.st_atim);
        f.data.ftLastWriteTime = filetime_of(st.st_mtim);
        uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
        f.data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        f.data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
        std::memcpy(f.data.cFileName, ansi.c_str(), ansi.size() + 1);
        state.entries.push_back(f);
    }
    closedir(d);
    if (state.entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir promises no order. Sorting by folded name, then by exact name, gives the same
    // sequence for the same entries.
    std::sort(state.entries.begin(), state.entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        std::string fa = fold(a.ansi), fb = fold(b.ansi);
        return fa != fb ? fa < fb : a.ansi < b.ansi;
    });
    *data = state.entries[0].data;
    // Entry 0 has just been handed out, so FindNextFileA goes on from entry 1.
    state.next = 1;
    FindTable& t = finds();
    std::lock_guard<std::mutex> g(t.lock);
    uintptr_t id = ++t.last;
    t.open.emplace(id, std::move(state));
    return reinterpret_cast<HANDLE>(id);
}

BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    FindTable& t = finds();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.open.find(reinterpret_cast<uintptr_t>(find));
    if (it == t.open.end() || !data) {
        SetLastError(it == t.open.end() ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FindState& s = it->second;
    // The listing was taken at the start, so files created or deleted since do not change it. At
    // its end the handle stays valid until FindClose.
    if (s.next >= s.entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = s.entries[s.next++].data;
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    FindTable& t = finds();
    std::lock_guard<std::mutex> g(t.lock);
    // Erasing frees the stored listing; closing the same handle twice finds nothing and fails.
    if (t.open.erase(reinterpret_cast<uintptr_t>(find)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
