#include "core/records/vdf_replace.h"

#include <unistd.h>

#include <cstdio>

#include "core/records/vdf_journal.h"
#include "platform/base/paths.h"

namespace {

void remove_with_journal(const std::string& path) {
    const std::string journal = vdf_journal_path(path);
    const std::string old = vdf_old_journal_path(path, journal);
    unlink(journal.c_str());
    if (!old.empty()) unlink(old.c_str());
    unlink(map_path(path).c_str());
}

} // namespace

bool vdf_replace_file(const std::string& path, const std::function<bool(const std::string& scratch)>& make,
                      std::string* error) {
    const std::string scratch = path + ".new";
    // A scratch file that an earlier kill left is no file of anyone's.
    remove_with_journal(scratch);
    if (!make(scratch)) {
        remove_with_journal(scratch);
        *error = scratch + " cannot be made";
        return false;
    }
    const std::string journal = vdf_journal_path(path);
    const std::string old = vdf_old_journal_path(path, journal);
    unlink(journal.c_str());
    if (!old.empty()) unlink(old.c_str());
    if (std::rename(map_path(scratch).c_str(), map_path(path).c_str()) != 0) {
        remove_with_journal(scratch);
        *error = path + " cannot be put in place";
        return false;
    }
    return true;
}
