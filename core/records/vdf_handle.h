// VdfHandle: the part of an open file's handle that the record engine reads and writes. The file
// layer's `FileHandle` begins with it, so the engine takes any handle of the file layer without
// knowing the rest of it; tools that open record files directly may use a bare `VdfHandle`.
//
// The engine sets `engineBlock` and the own-format file system in `fileFlags` when it opens a
// file, and clears both (keeping only bit 7) when it closes it.
#pragma once

#include "platform/base/types.h"

// File systems in the low bits of `fileFlags`.
constexpr BYTE FILE_SYSTEM_NONE = 0;
constexpr BYTE FILE_SYSTEM_BTRIEVE = 1;
constexpr BYTE FILE_SYSTEM_OWN = 2;
constexpr BYTE FILE_FLAGS_SYSTEM_MASK = 0x7F;
constexpr BYTE FILE_FLAGS_KEEP = 0x80; // kept when the file is closed

struct VdfHandle {
    BYTE fileFlags;    // bits 0-6 the file system of the open file (0 not open); bit 7 kept on close
    void* engineBlock; // the VdfFileBlock of an own-format file, or the Btrieve position block
};
