// Opening a file that is meant to hold data. A FIFO, a device or a socket under the name of a data file
// (the settings file, a registry file, a record file, the journal or scratch file beside one) would block
// the open or the reads for ever, or read without end; such a name is refused without being opened for
// use, as a name that cannot be opened.
#pragma once

#include <sys/types.h>

// open(2) of `path` (a POSIX path) with `flags` and `mode`, never waiting: what is there must be a
// regular file. With O_NOFOLLOW in `flags` a link is refused too, without being followed. Returns the
// descriptor (close-on-exec, blocking again for its reads and writes), or -1 with errno: EISDIR for a
// folder, ELOOP for a link that is not followed, EACCES for anything else that is not a regular file,
// else the error of the open.
int open_regular_file(const char* path, int flags, mode_t mode = 0);

// What lies at `path` (a POSIX path, a link not followed) when it is neither a regular file nor
// nothing: "a named pipe", "a folder", "a device", "a socket" or "a link". Null for a regular file,
// for nothing, and for a name that cannot be looked at.
const char* non_regular_kind(const char* path);
