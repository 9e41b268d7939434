#include "platform/registry/hive_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <set>
#include <unistd.h>

#include "platform/base/file_rewrite.h"

namespace {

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

LONG hive_load(HiveId id, Hive* out, HiveParseResult* parse) {
    std::string text;
    int err = read_whole_file(hive_file_path(id), &text);
    if (err == ENOENT || err == ENOTDIR)
        text.clear();
    else if (err) {
        out->keys.clear();
        out->preamble.clear();
        return error_of_errno(err);
    }
    HiveParseResult result = hive_parse(text, hive_root_name(id), out);
    if (parse) *parse = result;
    return ERROR_SUCCESS;
}

bool hive_writable(HiveId id) {
    return file_is_rewritable(hive_file_path(id));
}

LONG hive_update(HiveId id, const std::function<LONG(Hive&, bool*)>& change) {
    std::string path = hive_file_path(id);
    if (!file_is_rewritable(path)) return ERROR_ACCESS_DENIED;
    int err = make_directories(registry_directory());
    if (err) return error_of_errno(err);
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
    if (err) return error_of_errno(err);
    return result;
}
