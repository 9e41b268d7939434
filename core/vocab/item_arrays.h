// Arrays of the core allocator and cells built from stored bytes, for the item sources (vocab_internal.h
// gathers them with the items themselves).
#pragma once

#include <cstddef>

#include "core/vocab/property_list.h"

// A zeroed array of `count` elements of `size` bytes (an empty allocation for 0).
void* item_array_new(DWORD count, size_t size);
template <typename T> T* item_array(DWORD count) {
    return static_cast<T*>(item_array_new(count, sizeof(T)));
}
void item_array_free(void* array);

// `count` cells, each an empty text.
ValueCell* cell_array_new(DWORD count);
// Frees every cell's buffer and the array.
void cell_array_free(ValueCell* cells, DWORD count);

// Makes `cell` (prepared with value_init or holding a buffer) a value of `type` holding `length`
// bytes from `bytes`. With `capacity` at least the needed size the buffer gets exactly that many
// bytes, so that a record packed again keeps its layout; otherwise the cell is fitted as usual.
void cell_set_stored(ValueCell* cell, BYTE type, const BYTE* bytes, DWORD length, DWORD capacity);
// A new text cell of `length` bytes.
ValueCell* cell_new_text(const BYTE* bytes, DWORD length);
// Frees the cell of a property value when there is one.
void property_value_free(PropertyValue* value);
