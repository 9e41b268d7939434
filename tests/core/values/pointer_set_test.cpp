/*
 * Checks a set of unsigned keys kept in ascending order, with a value stored beside each key. Find
 * and insert report through their return value and through pointerSetIndex in the shared state,
 * which the next call may overwrite, so it is read straight after each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/values/pointer_set.h"

namespace {

TEST(PointerSet, KeepsKeysSortedWithTheirValues) {
    SortedPointerSet set = {};
    std::mt19937 rng(42);
    std::set<uintptr_t> reference;
    for (int i = 0; i < 300; ++i) {
        uintptr_t key = rng() % 1000;
        bool present = reference.count(key) != 0;
        EXPECT_EQ(pointer_set_insert(&set, key), present ? 1 : 0);
        EXPECT_EQ(set.keys[values_state().pointerSetIndex], key);
        // key + 1 is nonzero even for key 0, so inserting the key again must return 1. It also
        // ties each value to its key, showing later whether both moved together.
        if (!present) set.values[values_state().pointerSetIndex] = key + 1;
        reference.insert(key);
    }
    // Must hold before the next check, which reads reference.size() keys from the array.
    ASSERT_EQ(set.count, reference.size());
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), set.keys));
    for (DWORD i = 0; i < set.count; ++i)
        EXPECT_EQ(set.values[i], set.keys[i] + 1);
    pointer_set_free(&set);
}

TEST(PointerSet, FindAndInsertResults) {
    SortedPointerSet set = {};
    EXPECT_EQ(pointer_set_find(&set, 50), 0);
    EXPECT_EQ(values_state().pointerSetIndex, 0u);
    EXPECT_EQ(pointer_set_insert(&set, 50), 0);
    EXPECT_EQ(pointer_set_insert(&set, 10), 0);
    EXPECT_EQ(pointer_set_insert(&set, 90), 0);
    EXPECT_EQ(values_state().pointerSetIndex, 2u);

    // Absent: the place where it belongs.
    EXPECT_EQ(pointer_set_find(&set, 60), 0);
    EXPECT_EQ(values_state().pointerSetIndex, 2u);
    // Present with value 0, then with a value.
    EXPECT_EQ(pointer_set_find(&set, 50), -1);
    EXPECT_EQ(values_state().pointerSetIndex, 1u);
    // A key whose value is still 0 gives the same result as a new one; only the unchanged count
    // shows that nothing was added.
    EXPECT_EQ(pointer_set_insert(&set, 50), 0);
    EXPECT_EQ(set.count, 3u);
    set.values[1] = 0x1234;
    EXPECT_EQ(pointer_set_find(&set, 50), 1);
    EXPECT_EQ(pointer_set_insert(&set, 50), 1);
    EXPECT_EQ(values_state().pointerSetIndex, 1u);
    EXPECT_EQ(set.count, 3u);

    // Keys compare as unsigned numbers.
    EXPECT_EQ(pointer_set_insert(&set, UINTPTR_MAX), 0);
    EXPECT_EQ(values_state().pointerSetIndex, 3u);
    pointer_set_free(&set);
    EXPECT_EQ(set.count, 0u);
}

} // namespace
