// Whole-file copies for the vocab backup and restore: the copy is written to a temporary file beside the
// destination and renamed into place only when it is complete, so that a failed copy leaves both the
// source and the destination as they were.
#pragma once

#include <string>

// Copies `from` (a program path) to `to`. With `previous` not empty, an existing destination is kept
// under that name (one generation, replacing an older one). False with the reason in *error.
bool copy_file_whole(const std::string& from, const std::string& to, const std::string& previous,
                     std::string* error);
