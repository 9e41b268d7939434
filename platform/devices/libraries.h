// Libraries that the original program loaded while it ran, in the Win32 manner. None of them is part of this
// system: telephony (dialling and location information) reports itself as not available, so every load fails
// with ERROR_MOD_NOT_FOUND and callers take their "library not found" path.
#pragma once

#include "platform/base/types.h"

typedef INT_PTR (*FARPROC)();

constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// NULL with ERROR_MOD_NOT_FOUND for every name.
HMODULE LoadLibraryA(LPCSTR name);
// NULL: with ERROR_INVALID_HANDLE, since no module is ever loaded.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
