// Reading vocab items for the vocab utilities: an item unpacked from its record, freed with its scope, and
// the kind an item shows as (its kind word without the mark the vocab utilities may set in it).
#pragma once

#include <string>

#include "core/vocab/vocab_item.h"

struct FileHandle;

// The item whose record begins at `address`, unpacked; empty when no item record begins there or it
// cannot be unpacked.
ScopedVocabItem read_vocab_item(FileHandle* vocab, DWORD address);

// The kind word without the mark bit (0x10000): the kind a marked item shows as.
inline DWORD unmarked_kind(DWORD kindWord) {
    return kindWord & ~ITEM_MARK_BIT;
}
