// Opening the program's own record files (the message file, the standards file and the vocab): a
// first open without the type check raises a file type of 0 or 1 to 2 and refuses types above 3;
// the second open checks the type and the application byte of the header. These files are used with
// network locking off.
#pragma once

#include <string>

#include "platform/base/types.h"

struct VdfHandle;
struct ValueCell;

// Texts of a language other than 0 are stored under their number + language x 100000.
constexpr LONG PROGRAM_FILE_LANGUAGE_STEP = 100000;

// Opens `path` into `handle` (zeroed by the caller): 1 when the file is open with an application
// byte from `lowestApplication` to `highestApplication`; with `keepHeaderLock` the header lock stays
// taken. 0 when a step fails; the file is then closed again.
int program_file_open(VdfHandle* handle, const std::string& path, DWORD lowestApplication,
                      DWORD highestApplication, bool keepHeaderLock);
// The same for reading only (the message file and the standards file, which may lie in a folder that
// the user cannot write): nothing is written into the file or its folder. A file type of 0 or 1 is
// taken as raised without being written, and a journal that a killed writer left beside the file is
// not replayed: the file is read as it stands, and standard error says so.
int program_file_open_read_only(VdfHandle* handle, const std::string& path, DWORD lowestApplication,
                                DWORD highestApplication);

// Creates the record file `path` from a description text (written to a scratch file beside it and
// removed again) and sets the application byte of its header. The file is left closed. 1, or 0
// when the description is refused or the file cannot be made.
int program_file_create(const std::string& path, const std::string& description, DWORD applicationByte);

// Closes the open file of a handle: 1, or 0 when the close failed.
int program_file_close(VdfHandle* handle);

// Makes `cell` the stored-number key of `number` in `language`: the number itself for language 0,
// else number + language x 100000. Any number and language give a key; sums beyond 32 bits are
// kept as stored numbers, never wrapped.
void program_file_language_key(ValueCell* cell, LONG number, LONG language);
