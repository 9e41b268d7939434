// Whole-file copies for the vocab backup and restore: the copy is written beside the destination and
// renamed into place only when it is complete (platform/base/file_replace.h), so that a failed copy
// leaves both the source and the destination as they were, and a destination that another program
// has open is not replaced at all.
#pragma once

#include <string>
#include <vector>

// Copies `from` (a program path) to `to`. With `previous` not empty, an existing destination is kept
// under that name (one generation, replacing an older one); the files `removed` (system paths) go with
// the destination's old contents. The destination, its previous generation and those change as one
// (FileSet, platform/base/file_replace.h). False with the reason in *error (the file's name and "is open
// in another program" when one has it open; nothing is changed then).
bool copy_file_whole(const std::string& from, const std::string& to, const std::string& previous,
                     std::string* error, const std::vector<std::string>& removed = {});
