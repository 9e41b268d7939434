// FileHandle: the run-time control block of one user file, shared by the file layer and the tools
// that open record files. It is plain data: a caller may hold one inside its own object and
// zero-fill it before an open. Its first part, the file flags and the engine block, is the record
// engine's `VdfHandle`.
#pragma once

#include "core/records/vdf_handle.h"
#include "core/values/value_cell.h"
#include "platform/base/types.h"

struct FileHandle : VdfHandle {
    BYTE openMode;      // Btrieve open mode
    BYTE fileMode;      // record-locking choice and key-lengthening switch of the file layer
    BYTE positionState; // 0 nowhere, 1 before the first record, 2 before the key, 3 on it, 4 after the last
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
