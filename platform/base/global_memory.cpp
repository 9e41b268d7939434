#include "platform/base/global_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Each block is a header followed by its bytes; the handle is the address of the bytes, so that a fixed
// block's handle is also its pointer, as callers of GMEM_FIXED expect.
struct Block {
    size_t size;
    int locks;
};

// Ordered by address, so that the block holding any pointer can be found.
std::map<void*, Block, std::less<>>& blocks() {
    static std::map<void*, Block, std::less<>> table;
    return table;
}

Block* find(HGLOBAL mem) {
    auto it = blocks().find(mem);
    return it == blocks().end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (flags & GMEM_ZEROINIT) std::memset(p, 0, bytes ? bytes : 1);
    blocks()[p] = Block{bytes, 0};
    return p;
}

LPVOID GlobalLock(HGLOBAL mem) {
    Block* b = find(mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++b->locks;
    return mem;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* b = find(mem);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    return b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    if (!mem) return nullptr;
    auto it = blocks().find(mem);
    if (it == blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    blocks().erase(it);
    std::free(mem);
    return nullptr;
}

size_t GlobalSize(HGLOBAL mem) {
    Block* b = find(mem);
    return b ? b->size : 0;
}

size_t global_bytes_after(const void* p) {
    auto& t = blocks();
    auto it = t.upper_bound(const_cast<void*>(p));
    if (it == t.begin()) return SIZE_MAX;
    --it;
    uintptr_t start = reinterpret_cast<uintptr_t>(it->first), at = reinterpret_cast<uintptr_t>(p);
    // A pointer just past a block's last byte (bits that start where the block ends) has nothing after it.
    if (at - start > it->second.size) return SIZE_MAX;
    return it->second.size - (at - start);
}
