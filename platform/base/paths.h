// Windows-style paths on a POSIX file system.
//
// The program builds paths the Windows way ("C:\DATA\FILE.VDF", "Backups\OLVOCAB.VDF", "..\X") in ANSI bytes.
// Here they become POSIX paths in UTF-8:
// - '\' and '/' both separate components; "." and ".." are folded away where they can be;
// - a drive letter ("C:") stands for the root folder given to it in the drive table, a setting read from the
//   environment variable OSTREL_DRIVES ("C=/srv/c;D=/mnt/d"); a drive without an entry is "/". "C:NAME"
//   without a separator is taken relative to the current directory;
// - a path that starts with a separator is absolute on the POSIX side, so POSIX paths work as given;
// - as on Windows, trailing dots and blanks of a name are dropped ("FILE." is "FILE");
// - each component that exists under its exact name is used as is; one that does not is looked up without
// regard
//   to case (ANSI letters); when several entries match, the byte-wise smallest UTF-8 name is taken. The first
//   component that cannot be found and everything after it stay as given, so a new file is created with the
//   name the program gave it, in the existing folders it named.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/types.h"

// The root folder of a drive letter ('A' to 'Z', either case). Unknown letters give "/".
std::string drive_root(char drive);
// Sets the root of a drive; an empty or null root puts the drive back to "/".
void set_drive_root(char drive, const char* posix_root);
// Forgets every entry and reads OSTREL_DRIVES again.
void reset_drive_table();

// The POSIX path (UTF-8) that an ANSI path names, resolved as described above. An empty path gives "".
std::string map_path(std::string_view ansi_path);

// The Windows form (ANSI) of an absolute POSIX path (UTF-8), as programs expect full paths to look: the drive
// whose root folder holds it (the longest root; among equals the first letter from C: on, then A: and B:, and
// a drive without an entry holds every path), ':', and the rest with '\' separators ("C:\DATA\FILE.VDF"). The
// root itself gives "C:\". When every drive has a root elsewhere, the path keeps its own form with '\'.
// map_path of the result names the same file.
std::string windows_path(std::string_view posix_path);

// Splits an ANSI path after its last separator (or after "X:"): `dir` keeps the separator ("C:\DATA\"),
// `name` is the rest ("FILE.VDF"). Either pointer may be null.
void path_split(std::string_view path, std::string* dir, std::string* name);
// Joins a folder and a name with '\' unless the folder is empty or already ends with a separator or "X:".
std::string path_join(std::string_view dir, std::string_view name);
// A path as the user reads it on this system: its '\' separators written '/' ("Backups\OLVOCAB.VDF" shows as
// "Backups/OLVOCAB.VDF"), which names the same file here. A path with a drive letter ("C:\DATA\X.VDF") is in
// the program's Windows form and is shown as it is.
std::string shown_path(std::string_view path);
// True when `name` (ANSI) matches `pattern` with '*' (any run) and '?' (any one byte), without regard to
// case. As on Windows, "*.*" matches every name, also one without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);

// File system operations in the Win32 manner: paths are ANSI, failures set the last-error value.

// The last-error value for an errno value.
DWORD error_from_errno(int err);

// Length of the current directory (ANSI, as the system gives it, POSIX form) without its NUL, copied into
// `buffer` when `size` holds it and its NUL; otherwise the size needed including the NUL. 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY when it cannot be written,
// FILE_ATTRIBUTE_HIDDEN for a name starting with '.', FILE_ATTRIBUTE_NORMAL for a plain writable file;
// INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributesA(LPCSTR path);
// True when a file or folder of that name exists.
bool file_exists(const char* path);
BOOL DeleteFileA(LPCSTR path);
// Renames a file or folder; fails with ERROR_ALREADY_EXISTS when the new name is taken by another entry. A
// change of case only is allowed.
BOOL MoveFileA(LPCSTR from, LPCSTR to);
// Copies a file's bytes; with `fail_if_exists` an existing target fails with ERROR_FILE_EXISTS.
BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists);
// The security attributes are not used and must be null.
BOOL CreateDirectoryA(LPCSTR path, LPVOID security);
BOOL RemoveDirectoryA(LPCSTR path);

// Directory listing. The pattern is a folder plus a last component with '*' and '?'; "." and ".." are listed
// like other entries when the pattern matches them. Entries come sorted by name so that listings are
// repeatable.
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};

// INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND (nothing matches) or ERROR_PATH_NOT_FOUND (no such folder).
HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
BOOL FindClose(HANDLE find);
