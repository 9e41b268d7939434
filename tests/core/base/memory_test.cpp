/*
 * Tests how the memory functions resize blocks and what they do when the heap refuses a request.
 * The refusal tests swap in a heap that fails as long as g_refusals is above zero and counts it
 * down, and they read the pauses between attempts from a virtual clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/memory.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "tests/support/recorded_exits.h"

namespace {

int g_refusals = 0;

void* refusing_allocate(size_t size) {
    if (g_refusals > 0) {
        --g_refusals;
        return nullptr;
    }
    return std::malloc(size);
}
void* refusing_reallocate(void* block, size_t size) {
    if (g_refusals > 0) {
        --g_refusals;
        return nullptr;
    }
    return std::realloc(block, size);
}

const MemHeap kRefusingHeap = {refusing_allocate, refusing_reallocate};

struct RefusingHeap {
    VirtualClock clock;
    ScopedClock scoped{clock};
    explicit RefusingHeap(int refusals) {
        g_refusals = refusals;
        mem_set_heap(&kRefusingHeap);
    }
    // The heap setting is global, so it is taken out again before another test runs.
    ~RefusingHeap() { mem_set_heap(nullptr); }
};

TEST(Memory, ResizeKeepsTheBytesBothWays) {
    char* block = static_cast<char*>(mem_alloc(4));
    std::memcpy(block, "abcd", 4);
    // The arguments are the new size and then the old one.
    block = static_cast<char*>(mem_resize(block, 100, 4));
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    block = static_cast<char*>(mem_resize(block, 2, 100));
    EXPECT_EQ(std::memcmp(block, "ab", 2), 0);
    EXPECT_EQ(mem_free(block), nullptr);
    void* one = mem_alloc(0);
    EXPECT_NE(one, nullptr);
    mem_free(one);
}

TEST(Memory, RefusedAllocationIsAskedAgain) {
    RefusingHeap heap(5);
    void* block = mem_alloc(16);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(g_refusals, 0);
    // Five refusals cost five pauses, and the sixth request succeeds.
    EXPECT_EQ(heap.clock.tick_count(), 5 * MEM_RETRY_PAUSE_MS);
    mem_free(block);
}

// Both ends go through the exit helper, whose handler in the program runs the shutdown first.
TEST(Memory, HeapThatNeverRecoversEndsWithExitCode1) {
    RecordedExits exits;
    // Far more refusals than the allocator waits for, so it has to give up.
    RefusingHeap heap(1 << 30);
    EXPECT_EQ(run_guarded([] {
                  mem_alloc(16);
                  return 0;
              }),
              1);
    EXPECT_EQ(exits.codes, std::vector<int>{1});
}

TEST(Memory, RefusedShrinkEndsWithExitCode1) {
    void* block = mem_alloc(64);
    RecordedExits exits;
    // One refusal is enough to tell: a second attempt would succeed, so the exit shows that a
    // shrink is not tried again.
    RefusingHeap heap(1);
    EXPECT_EQ(run_guarded([&] {
                  block = mem_resize(block, 8, 64);
                  return 0;
              }),
              1);
    EXPECT_EQ(exits.codes, std::vector<int>{1});
    // The assignment in the lambda never took place, so `block` still names the old block, which a
    // failed realloc leaves intact.
    mem_free(block);
}

} // namespace
