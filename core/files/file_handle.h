// FileHandle: the run-time control block of one user file, shared by the file layer, the record
// engine and the tools that open record files. It is plain data: a caller may hold one inside its
// own object and zero-fill it before an open.
#pragma once

#include "core/values/value_cell.h"
#include "platform/base/types.h"

// File systems in the low bits of `fileFlags`.
constexpr BYTE FILE_SYSTEM_NONE = 0;
constexpr BYTE FILE_SYSTEM_BTRIEVE = 1;
constexpr BYTE FILE_SYSTEM_OWN = 2;
constexpr BYTE FILE_FLAGS_SYSTEM_MASK = 0x7F;
constexpr BYTE FILE_FLAGS_KEEP = 0x80; // kept when the file is closed

struct FileHandle {
    BYTE fileFlags;     // bits 0-6 the file system of the open file (0 not open); bit 7 kept on close
    BYTE openMode;      // Btrieve open mode
    BYTE fileMode;      // record-locking choice and key-lengthening switch of the file layer
    BYTE positionState; // 0 nowhere, 1 before the first record, 2 before the key, 3 on it, 4 after the last
    void* engineBlock;  // the VdfFileBlock of an own-format file, or the Btrieve position block
    DWORD heldKeyCount;
    DWORD* heldAddresses;
    ValueCell* heldKeys;
    DWORD* heldKeyNumbers;
    DWORD minimumKeyLength;
    DWORD fieldCount;
    ValueCell keyCell;      // the path while opening; the key of an operation; the record count
    ValueCell fileNameCell; // the file's short name
    ValueCell itemNameCell; // the user file's item name
    ValueCell* keyNumberCell;
    ValueCell** fieldCells;
};
