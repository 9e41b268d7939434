// SortedPointerSet: keys in ascending order, each with a value beside it (0 for "none yet"),
// searched by halving. Used by the item caches (key: item key, value: the loaded item) and by
// the merge (key: source record position, value: position in the current vocab).
#pragma once

#include <cstdint>

#include "core/values/values_state.h"
#include "platform/base/types.h"

struct SortedPointerSet {
    DWORD count;
    // Both arrays hold exactly `count` entries.
    uintptr_t* keys;
    uintptr_t* values;
};

// 0 when the key is absent, 1 when present with a nonzero value, -1 when present with value 0; the key's
// index, or where it belongs, is left in values_state().pointerSetIndex.
int pointer_set_find(SortedPointerSet* set, uintptr_t key);
// Inserts an absent key with value 0 at its place and returns 0; for a present key returns 1 when
// its value is nonzero, else 0. values_state().pointerSetIndex then holds the key's index.
int pointer_set_insert(SortedPointerSet* set, uintptr_t key);
// Frees both arrays and empties the set.
void pointer_set_free(SortedPointerSet* set);
