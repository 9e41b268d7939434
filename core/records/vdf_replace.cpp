#include "core/records/vdf_replace.h"

#include <unistd.h>

#include "core/records/vdf_journal.h"
#include "platform/base/file_replace.h"

bool vdf_replace_file(const std::string& path, const std::function<bool(const std::string& scratch)>& make,
                      std::string* error) {
    // Something that is not a journal or a scratch file in the place of one beside the file stays as it
    // is: the file is not replaced while it is there.
    *error = vdf_side_files_problem(path);
    if (!error->empty()) return false;
    FileReplacement replacement(path);
    const std::string& scratch = replacement.ProgramScratchPath();
    int err = replacement.Begin();
    if (err != 0) {
        *error = path + " " + file_replace_failure_text(err);
        return false;
    }
    // A journal that an earlier kill left beside the scratch file belongs to no file.
    vdf_remove_journals(scratch);
    if (!make(scratch)) {
        replacement.Discard();
        vdf_remove_journals(scratch);
        *error = scratch + " cannot be made";
        return false;
    }
    err = replacement.Commit([&] {
        vdf_remove_journals(path);
        vdf_remove_journals(scratch);
    });
    if (err != 0) {
        vdf_remove_journals(scratch);
        *error = path + " " + file_replace_failure_text(err);
        return false;
    }
    return true;
}
