#include "core/base/memory.h"

#include <cstdlib>
#include <cstring>

#include "core/base/exit_program.h"
#include "platform/base/clock.h"

namespace {

void* c_allocate(size_t size) {
    return std::malloc(size);
}
void* c_reallocate(void* block, size_t size) {
    return std::realloc(block, size);
}

const MemHeap kCHeap = {c_allocate, c_reallocate};

} // namespace

MemoryState& memory_state() {
    static MemoryState state = {&kCHeap};
    return state;
}

void mem_set_heap(const MemHeap* heap) {
    memory_state().heap = heap ? heap : &kCHeap;
}

void* mem_alloc(size_t size) {
    if (size == 0) size = 1;
    for (int attempt = 0;; ++attempt) {
        void* block = memory_state().heap->allocate(size);
        if (block) return block;
        // The heap may recover once other parts of the program let go of memory; a heap that
        // never does would otherwise hang the program here for good.
        if (attempt >= MEM_RETRY_COUNT) ExitProgramWithCode(MEM_EXHAUSTED_EXIT_CODE);
        Sleep(MEM_RETRY_PAUSE_MS);
    }
}

void* mem_resize(void* block, size_t new_size, size_t old_size) {
    if (new_size == 0) new_size = 1;
    if (!block) return mem_alloc(new_size);
    if (old_size < new_size) {
        void* grown = mem_alloc(new_size);
        std::memcpy(grown, block, old_size);
        std::free(block);
        return grown;
    }
    void* shrunk = memory_state().heap->reallocate(block, new_size);
    if (!shrunk) ExitProgramWithCode(MEM_EXHAUSTED_EXIT_CODE);
    return shrunk;
}

void* mem_free(void* block) {
    std::free(block);
    return nullptr;
}
