// The copy of a recovery: the records that the walk of one index of a damaged source finds sound go into a
// destination made from the source's layout, built whole beside it and put in its place at the end, or are
// inserted into an existing destination of the same layout.
#pragma once

#include <functional>
#include <string>

#include "files/recovery/recovery_walk.h"

// How a copy ended: `copied` is false when it stopped before the walk with `message` to show (the
// destination could not be made or opened, the source could not be opened, another layout); the counts
// are those of the walk.
struct RecoveryCopyResult {
    bool copied = false;
    std::string message;
    RecoveryCounts counts;
};

// Copies the records of `source` along index `index` into `destination` (program paths); with `append`
// the destination exists and receives the records besides its own. `leafDone` hears the counts after each
// leaf.
RecoveryCopyResult recovery_copy(const std::string& source, const std::string& destination, DWORD index,
                                 bool append, const std::function<void(const RecoveryCounts&)>& leafDone);

// True when the two headers give files of one layout: unit size, flags, indexes and key segments.
bool recovery_same_layout(const VdfHeader& a, const VdfHeader& b);

// True when both paths name one existing file (the same device and inode).
bool recovery_same_file(const std::string& a, const std::string& b);
