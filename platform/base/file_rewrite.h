// Whole-file reads and the safe way of changing a file that other programs read and change too:
// the file is locked, read, changed in memory, written to a temporary file in the same folder and
// renamed into place. A reader therefore always sees either the old or the new contents, and two
// writers never lose each other's changes (each one reads the file only after it holds the lock).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

// Reads the whole file, of at most `max_bytes`. Returns 0, or the errno value of the failure
// (ENOENT when it is missing; EACCES when the name is not a regular file, EISDIR for a folder;
// EFBIG when it holds more than `max_bytes`, and then `out` is left empty).
int read_whole_file(const std::string& path, std::string* out, size_t max_bytes = SIZE_MAX);

// Reads everything an open file holds, from its start, of at most `max_bytes` (else EFBIG).
// Returns 0 or an errno value.
int read_whole_descriptor(int fd, std::string* out, size_t max_bytes = SIZE_MAX);

// Reads up to `size` bytes at `offset`, going on after an interrupted or short read: how many it read (fewer
// only at the end of the file), or -1 on a failure (errno says which), whatever it read before.
int64_t read_up_to(int fd, void* out, size_t size, uint64_t offset);

// What a failure of read_whole_file means, as the end of a sentence about the file ("is a folder").
std::string read_failure_text(int err);

// True when the file may be rewritten: it is not marked read-only (some write permission bit is
// set) and the process may write to it and to its folder. A missing file counts as writable when
// its folder (or the nearest folder above it that exists) is.
bool file_is_rewritable(const std::string& path);

// Creates `dir` and any missing folders above it (mode 0700). Returns 0 or an errno value.
int make_directories(const std::string& dir);

// What the change function decided.
enum class RewriteChoice {
    write, // write the changed contents
    keep,  // leave the file as it is
};

// Locks `path` (waiting at most 10 seconds for another writer), reads it and calls `change` with
// its contents and whether it existed. When `change` chooses `write`, the new contents replace
// the file atomically; a new file gets `new_mode` (less the umask), a replaced one keeps its mode. A missing
// file is created only when `create` is true (else ENOENT). Returns 0, or the errno value of the failure
// (EACCES for a file that is marked read-only, ETIMEDOUT when the lock was not had in time).
int rewrite_file(const std::string& path, bool create, mode_t new_mode,
                 const std::function<RewriteChoice(std::string* contents, bool existed)>& change);
