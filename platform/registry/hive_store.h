// Where the two hives live and how they are read and changed. HKEY_CURRENT_USER is user.reg and
// HKEY_LOCAL_MACHINE machine.reg, both in $OSTREL_REGISTRY_DIR when that is set, else in
// $XDG_CONFIG_HOME/ostrel (or ~/.config/ostrel). Every read takes the file as it is on disk; every
// change re-reads it under the file's lock and replaces it atomically, so programs running at the
// same time see each other's values and never lose them.
//
// A read keeps the hive it parsed, with the file's identity (device, inode, size, modification and
// change times); the next read whose file has the same identity takes the kept hive without reading
// the file again. A change made here forgets it; one made by another program replaces the file and
// so changes its identity.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/paths.h"
#include "platform/base/types.h"
#include "platform/registry/hive_format.h"

enum class HiveId { current_user, local_machine };

// "HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE", as the file's key lines name the root.
const char* hive_root_name(HiveId id);

// The folder of the hive files and the file of one hive.
std::string registry_directory();
std::string hive_file_path(HiveId id);

// Reads a hive. A missing file is an empty hive. Returns ERROR_SUCCESS, or a Win32 error code when
// the file exists but cannot be read (ERROR_ACCESS_DENIED also for a name that is not a regular file);
// *out is then an empty hive. A damaged file gives what could be read of it; `parse` (optional) tells
// where it is damaged. The hive is shared with later reads of the unchanged file and must not change.
LONG hive_load(HiveId id, std::shared_ptr<const Hive>* out, HiveParseResult* parse = nullptr);

// True when the hive's file may be written.
bool hive_writable(HiveId id);

// Re-reads the hive under its lock and calls `change`; when `change` returns ERROR_SUCCESS and
// sets *changed, the hive is written back. A damaged file is never rewritten: the result is then
// ERROR_BADDB and a note saying which file and line is printed on standard error (once per file).
// Failures to write give ERROR_ACCESS_DENIED (read-only file or folder), ERROR_DISK_FULL,
// ERROR_TIMEOUT (another program kept the lock) or ERROR_WRITE_FAULT.
LONG hive_update(HiveId id, const std::function<LONG(Hive& hive, bool* changed)>& change);

// Win32 error codes of the registry beyond those of platform/base.
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_TIMEOUT = 1460;
