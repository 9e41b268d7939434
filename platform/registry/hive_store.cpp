/*
 * Loads and saves the two registry hives as text files, keeping the last parse of each hive in a
 * process-wide slot. Loading compares the file's current identity with the kept one and parses
 * again only when they differ; the caller gets a shared, read-only hive. Updating bypasses the
 * kept copy: the text is parsed afresh inside the rewrite_file callback, handed to the caller's
 * function, and formatted back only if that reports a change. An update drops the kept hive on
 * entry and again after the rewrite.
 */
#include "platform/registry/hive_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/file_rewrite.h"
#include "platform/base/regular_file.h"

namespace {

// Falls back from HOME to the password entry of the real user id, then to "/". The C library owns
// the text behind these pointers, so it is copied into a string at once.
std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

LONG error_of_errno(int err) {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case ENOENT:
        return ERROR_PATH_NOT_FOUND;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Each damaged file is reported once per run, not at every write.
void report_damage(const std::string& path, const HiveParseResult& parse) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr,
                 "ostrel: the registry file %s is damaged at line %d (%s); settings are not saved to it "
                 "until it is repaired\n",
                 path.c_str(), parse.bad_line, parse.problem.c_str());
}

// What tells one state of a file from another without reading it.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    // The status change time also moves when a program sets the modification time back, so such a
    // file still counts as changed.
    timespec changed;
};

FileIdentity identity_of(const struct stat& st) {
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_file(const FileIdentity& kept, const struct stat& st) {
    const FileIdentity now = identity_of(st);
    return kept.device == now.device && kept.inode == now.inode && kept.size == now.size &&
           same_time(kept.modified, now.modified) && same_time(kept.changed, now.changed);
}

// The hive last read from a hive's file, and that file's identity when it was read.
struct HiveCache {
    std::mutex mutex;
    std::string path;
    FileIdentity identity{};
    std::shared_ptr<const Hive> hive; // nullptr: nothing kept
    HiveParseResult parse;
};

HiveCache& hive_cache(HiveId id) {
    static HiveCache caches[2];
    return caches[id == HiveId::current_user ? 0 : 1];
}

// Takes the slot's mutex, which is not recursive, so it must not be called with that mutex held.
// Callers that already share the hive keep it alive through their own shared_ptr.
void forget_kept_hive(HiveId id) {
    HiveCache& cache = hive_cache(id);
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.hive.reset();
}

// Reads the file and the identity of what was read (through the same descriptor, so that the two
// belong together). Returns 0 or an errno value.
int read_hive_file(const std::string& path, std::string* text, FileIdentity* identity) {
    text->clear();
    const int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) return errno;
    struct stat st;
    // The identity is taken before the bytes. If the file is altered in between, the older
    // identity is kept, the next comparison fails and the file is read again.
    int err = fstat(fd, &st) == 0 ? 0 : errno;
    if (!err) {
        *identity = identity_of(st);
        err = read_whole_descriptor(fd, text);
    }
    close(fd);
    return err;
}

} // namespace

const char* hive_root_name(HiveId id) {
    return id == HiveId::current_user ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string registry_directory() {
    const char* dir = std::getenv("OSTREL_REGISTRY_DIR");
    if (dir && *dir) return dir;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ostrel";
    return home_directory() + "/.config/ostrel";
}

std::string hive_file_path(HiveId id) {
    return registry_directory() + (id == HiveId::current_user ? "/user.reg" : "/machine.reg");
}

LONG hive_load(HiveId id, std::shared_ptr<const Hive>* out, HiveParseResult* parse) {
    HiveCache& cache = hive_cache(id);
    const std::string path = hive_file_path(id);
    std::lock_guard<std::mutex> lock(cache.mutex);
    struct stat st;
    // The path is compared too, because the environment variables behind it are read at each call
    // and may name another folder by now.
    if (cache.hive && cache.path == path && stat(path.c_str(), &st) == 0 && same_file(cache.identity, st)) {
        *out = cache.hive;
        if (parse) *parse = cache.parse;
        return ERROR_SUCCESS;
    }
    cache.hive.reset();

    std::string text;
    FileIdentity identity{};
    int err = read_hive_file(path, &text, &identity);
    // With ENOENT or ENOTDIR the text is still empty, so the parse below yields the empty hive of
    // a missing file. Other errors end here.
    if (err && err != ENOENT && err != ENOTDIR) {
        *out = std::make_shared<const Hive>();
        if (parse) *parse = HiveParseResult();
        return error_of_errno(err);
    }
    auto hive = std::make_shared<Hive>();
    // Damage is no load error: the result stays ERROR_SUCCESS, and the parse result is kept beside
    // the hive so that later hits report the same damage.
    HiveParseResult result = hive_parse(text, hive_root_name(id), hive.get());
    *out = hive;
    if (parse) *parse = result;
    // A missing file is not kept: it costs nothing to find missing again.
    if (!err) {
        cache.path = path;
        cache.identity = identity;
        cache.hive = hive;
        cache.parse = result;
    }
    return ERROR_SUCCESS;
}

bool hive_writable(HiveId id) {
    return file_is_rewritable(hive_file_path(id));
}

LONG hive_update(HiveId id, const std::function<LONG(Hive&, bool*)>& change) {
    forget_kept_hive(id);
    std::string path = hive_file_path(id);
    // Checked before the folder is made, so an update refused here creates nothing on disk.
    if (!file_is_rewritable(path)) return ERROR_ACCESS_DENIED;
    int err = make_directories(registry_directory());
    if (err) return error_of_errno(err);
    // result carries the verdict of the callback, err that of the file handling. err wins at the
    // end, because a change that was accepted but not written has failed.
    LONG result = ERROR_SUCCESS;
    err = rewrite_file(path, true, 0600, [&](std::string* text, bool) {
        Hive hive;
        HiveParseResult parse = hive_parse(*text, hive_root_name(id), &hive);
        if (parse.damaged) {
            report_damage(path, parse);
            result = ERROR_BADDB;
            return RewriteChoice::keep;
        }
        bool changed = false;
        result = change(hive, &changed);
        if (result != ERROR_SUCCESS || !changed) return RewriteChoice::keep;
        *text = hive_format(hive, hive_root_name(id));
        return RewriteChoice::write;
    });
    // A hive read while the change was under way may be older than the change.
    forget_kept_hive(id);
    if (err) return error_of_errno(err);
    return result;
}
