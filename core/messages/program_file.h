// Opening the program's own record files (the message file, the standards file and the vocab): a
// first open without the type check raises a file type of 0 or 1 to 2 and refuses types above 3;
// the second open checks the type and the application byte of the header. These files are used with
// network locking off.
#pragma once

#include <string>

#include "platform/base/types.h"

struct FileHandle;

// Opens `path` into `handle` (zeroed by the caller): 1 when the file is open with an application
// byte from `lowestApplication` to `highestApplication`; with `keepHeaderLock` the header lock stays
// taken. 0 when a step fails; the file is then closed again.
int program_file_open(FileHandle* handle, const std::string& path, DWORD lowestApplication,
                      DWORD highestApplication, bool keepHeaderLock);

// Creates the record file `path` from a description text (written to a scratch file beside it and
// removed again) and sets the application byte of its header. The file is left closed. 1, or 0
// when the description is refused or the file cannot be made.
int program_file_create(const std::string& path, const std::string& description, DWORD applicationByte);

// Closes an open file of a handle and frees its key cell's buffer: 1, or 0 when the close failed.
int program_file_close(FileHandle* handle);
