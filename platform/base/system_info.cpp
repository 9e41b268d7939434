/*
 * Answers the Win32 name and volume queries from the host name, the password database, statvfs and
 * the mount table. The two name calls build the whole text first and copy it only if it fits with
 * its terminator, else they report the size needed. The volume call maps the root to a POSIX path
 * that serves all its lookups, and cuts its texts to fit.
 */
#include "platform/base/system_info.h"

#include <mntent.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/paths.h"
#include "platform/base/volume_label.h"

namespace {

// Copies a text and its terminator into an output of `size` bytes, cut to fit.
void copy_cut(const std::string& text, LPSTR out, DWORD size) {
    // GetVolumeInformationA relies on this when its file system output is null.
    if (!out || size == 0) return;
    // One byte is held back for the terminator: "ext4" in 4 bytes becomes "ext", in 5 it is whole.
    const size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string user_name() {
    long room = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(room > 0 ? static_cast<size_t>(room) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A zero result with a null entry means there is no such user, so both are tested. pw_name
    // points into buffer; the returned string copies it before buffer goes away.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable)) return value;
    return std::string();
}

// The type of the mounted file system that holds `path` (the longest mount point above it).
std::string file_system_of(const std::string& path) {
    std::string type;
    size_t best = 0;
    FILE* mounts = setmntent("/proc/self/mounts", "r");
    if (!mounts) return type;
    while (const mntent* m = getmntent(mounts)) {
        const std::string dir = m->mnt_dir;
        // The match must end at a folder boundary: /mnt/data holds /mnt/data/x but not
        // /mnt/database.
        const bool above = path.compare(0, dir.size(), dir) == 0 &&
                           (dir == "/" || path.size() == dir.size() || path[dir.size()] == '/');
        // Equal lengths win too, so of two mounts on one folder the later listed is taken, as it
        // covers the earlier.
        if (above && dir.size() >= best) {
            best = dir.size();
            type = m->mnt_type;
        }
    }
    endmntent(mounts);
    return type;
}

} // namespace

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    std::string name = ascii_upper(std::string(host, std::strcspn(host, ".")));
    if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
    // HOST7 needs 6 bytes: a smaller buffer gets 6 back in the size, a successful call 5.
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    copy_cut(name, buffer, *size);
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = user_name();
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    copy_cut(name, buffer, *size);
    *size = static_cast<DWORD>(name.size() + 1);
    return TRUE;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR label, DWORD labelSize, LPDWORD serial, LPDWORD maxComponent,
                           LPDWORD flags, LPSTR fileSystem, DWORD fileSystemSize) {
    const std::string path = map_path(root ? root : "\\");
    struct statvfs facts {};
    if (path.empty() || statvfs(path.c_str(), &facts) != 0) {
        SetLastError(error_from_errno(errno));
        return FALSE;
    }
    if (label) copy_cut(volume_label_of(path), label, labelSize);
    // f_fsid can be wider than a DWORD; its low 32 bits are kept.
    if (serial) *serial = static_cast<DWORD>(facts.f_fsid);
    if (maxComponent) *maxComponent = static_cast<DWORD>(facts.f_namemax);
    if (flags) *flags = FILE_CASE_SENSITIVE_SEARCH | FILE_CASE_PRESERVED_NAMES;
    copy_cut(file_system_of(path), fileSystem, fileSystemSize);
    return TRUE;
}
