// Movable global memory blocks, as the clipboard hands them over: allocate, lock for a pointer, unlock, free.
// A handle is checked before use; a stale or foreign handle gives a null result.
#pragma once

#include "platform/base/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
LPVOID GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
// Frees the block; returns NULL on success and the handle itself when it was not a block.
HGLOBAL GlobalFree(HGLOBAL mem);
size_t GlobalSize(HGLOBAL mem);
// Bytes from `p` to the end of the global block that holds it (0 just past its end); SIZE_MAX when it lies
// in no block. Readers of bytes that callers hand over by pointer alone (the bits of a DIB) check their
// reads against it.
size_t global_bytes_after(const void* p);
