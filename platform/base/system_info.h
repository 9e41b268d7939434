// Facts of the machine in the Win32 manner: the computer's name, the user's name and the volume
// facts of a drive. Texts are ANSI.
#pragma once

#include "platform/base/types.h"

// The longest computer name (without its terminator).
constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;

// Volume flags.
constexpr DWORD FILE_CASE_SENSITIVE_SEARCH = 0x00000001;
constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x00000002;

// The computer's name: the host name up to its first dot, in upper case, at most 15 characters.
// `*size` holds the buffer's size; on success the name's length, else FALSE with
// ERROR_BUFFER_OVERFLOW and the size needed.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
// The name of the user the program runs as. `*size` holds the buffer's size; on success the length
// with the terminator, else FALSE with ERROR_INSUFFICIENT_BUFFER and the size needed.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);
// Facts of the volume that holds a drive's root ("C:\", through the drive table): the label, the
// serial number, the longest name component, the flags and the file system's name; any output may
// be null. The label is that of the file system holding the drive's folder (volume_label.h), empty
// when it has none.
// FALSE with the last-error value when the root does not exist.
BOOL GetVolumeInformationA(LPCSTR root, LPSTR label, DWORD labelSize, LPDWORD serial, LPDWORD maxComponent,
                           LPDWORD flags, LPSTR fileSystem, DWORD fileSystemSize);
