// Heap blocks for the runtime core. Allocation does not report failure to its callers: a refused
// request is asked again, and only when the heap keeps refusing for a long time does the
// program end (exit code 1), so no caller ever sees a null block.
#pragma once

#include <cstddef>

// A block of `size` bytes (0 counts as 1); contents undefined.
void* mem_alloc(size_t size);

// Re-sizes `block` from `old_size` to `new_size` bytes (0 counts as 1). Growing allocates a new
// block, copies `old_size` bytes and frees the old one; shrinking re-sizes in place and ends the
// program with exit code 1 if the heap refuses. A null block is allocated afresh.
void* mem_resize(void* block, size_t new_size, size_t old_size);

// Frees `block` (null is allowed) and returns null, so that callers can write p = mem_free(p).
void* mem_free(void* block);

// The heap functions behind the helpers above; tests replace them to make the heap refuse.
struct MemHeap {
    void* (*allocate)(size_t size);
    void* (*reallocate)(void* block, size_t size);
};

// Puts `heap` in force; nullptr restores the C library's heap.
void mem_set_heap(const MemHeap* heap);

// The process-wide state of the heap helpers: the heap in force, never nullptr (the C library's heap unless
// a test put its own in force).
struct MemoryState {
    const MemHeap* heap;
};
MemoryState& memory_state();

// How long a refused allocation is retried before the program ends, and the pause between tries.
constexpr int MEM_RETRY_COUNT = 500;
constexpr unsigned MEM_RETRY_PAUSE_MS = 20;
// The exit code of a program that cannot get the memory it needs.
constexpr int MEM_EXHAUSTED_EXIT_CODE = 1;
