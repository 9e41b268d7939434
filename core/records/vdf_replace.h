// Replacing a record file by a new one: the new file is made whole under a scratch name beside the
// old one and renamed into place (platform/base/file_replace.h), so that a kill at any instant leaves
// the old file or the new one, never no file or half a file, and only while no other program has the
// old file open.
#pragma once

#include <functional>
#include <string>

// Makes the file at `path` (the program's path) anew: `make` is given the scratch name (the program's
// path too) to make the whole new file at, and answers whether it did. The scratch file is then put in
// place of `path` in one rename, while no other program has the old file open; a journal left beside
// the old file (vdf_journal.h) is removed first, since it belongs to no file then. True when the new
// file is in place; otherwise false with the reason in *error ("... is open in another program" when
// one has it open), the old file as it was and no scratch file left.
bool vdf_replace_file(const std::string& path, const std::function<bool(const std::string& scratch)>& make,
                      std::string* error);
