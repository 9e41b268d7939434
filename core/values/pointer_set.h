// SortedPointerSet: keys in ascending order, each with a value beside it (0 for "none yet"),
// searched by halving. Used by the item caches (key: item key, value: the loaded item) and by
// the merge (key: source record position, value: position in the current vocab).
#pragma once

#include <cstdint>

#include "platform/base/types.h"

struct SortedPointerSet {
    DWORD count;
    // Both arrays hold exactly `count` entries.
    uintptr_t* keys;
    uintptr_t* values;
};

// Index of the key found or inserted by the last pointer_set_find or pointer_set_insert; after a
// search that missed, the place where the key belongs.
extern DWORD g_pointer_set_index;

// 0 when the key is absent, 1 when present with a nonzero value, -1 when present with value 0.
int pointer_set_find(SortedPointerSet* set, uintptr_t key);
// Inserts an absent key with value 0 at its place and returns 0; for a present key returns 1 when
// its value is nonzero, else 0. g_pointer_set_index then holds the key's index.
int pointer_set_insert(SortedPointerSet* set, uintptr_t key);
// Frees both arrays and empties the set.
void pointer_set_free(SortedPointerSet* set);
