/*
 * Keeps a key array and a value array in step, so one index serves both. An insertion searches
 * first and reads the place to use from values_state().pointerSetIndex, which every search of any
 * set overwrites, so a caller must take the index before the next search.
 */
#include "core/values/pointer_set.h"

#include <cstring>

#include "core/base/memory.h"

int pointer_set_find(SortedPointerSet* set, uintptr_t key) {
    DWORD low = 0, high = set->count;
    while (low < high) {
        DWORD middle = low + (high - low) / 2;
        uintptr_t k = set->keys[middle];
        if (k == key) {
            values_state().pointerSetIndex = middle;
            return set->values[middle] != 0 ? 1 : -1;
        }
        if (k < key)
            low = middle + 1;
        else
            high = middle;
    }
    // Here low equals high, the first index with a larger key, or count. With keys 10, 20, 30 and
    // key 25, low becomes 2, then high becomes 2.
    values_state().pointerSetIndex = low;
    return 0;
}

int pointer_set_insert(SortedPointerSet* set, uintptr_t key) {
    int found = pointer_set_find(set, key);
    if (found != 0) return found > 0 ? 1 : 0;
    DWORD at = values_state().pointerSetIndex;
    DWORD count = set->count;
    size_t old_size = count * sizeof(uintptr_t), new_size = (count + 1) * sizeof(uintptr_t);
    set->keys = static_cast<uintptr_t*>(mem_resize(set->keys, new_size, old_size));
    set->values = static_cast<uintptr_t*>(mem_resize(set->values, new_size, old_size));
    // Source and target overlap, hence memmove; at the end of the set it moves zero bytes.
    std::memmove(set->keys + at + 1, set->keys + at, (count - at) * sizeof(uintptr_t));
    std::memmove(set->values + at + 1, set->values + at, (count - at) * sizeof(uintptr_t));
    set->keys[at] = key;
    set->values[at] = 0;
    set->count = count + 1;
    return 0;
}

void pointer_set_free(SortedPointerSet* set) {
    set->keys = static_cast<uintptr_t*>(mem_free(set->keys));
    set->values = static_cast<uintptr_t*>(mem_free(set->values));
    set->count = 0;
}
