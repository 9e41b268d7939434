// Arrays of the core allocator and cells built from stored bytes (item_arrays.h).
#include "core/vocab/item_arrays.h"

#include <cstring>

#include "core/base/memory.h"

void* item_array_new(DWORD count, size_t size) {
    size_t bytes = size_t(count) * size;
    void* array = mem_alloc(bytes);
    std::memset(array, 0, bytes ? bytes : 1);
    return array;
}

void item_array_free(void* array) {
    mem_free(array);
}

// The zeroed memory is not yet a set of texts: value_init prepares each cell before the empty text
// is put in.
ValueCell* cell_array_new(DWORD count) {
    ValueCell* cells = item_array<ValueCell>(count);
    for (DWORD i = 0; i < count; ++i) {
        value_init(&cells[i]);
        value_set_empty_text(&cells[i]);
    }
    return cells;
}

void cell_array_free(ValueCell* cells, DWORD count) {
    if (!cells) return;
    for (DWORD i = 0; i < count; ++i)
        value_free_buffer(&cells[i]);
    mem_free(cells);
}

void cell_set_stored(ValueCell* cell, BYTE type, const BYTE* bytes, DWORD length, DWORD capacity) {
    cell->type = type;
    cell->length = length;
    // A text needs one byte more for its terminator: 5 bytes of text with capacity 6 keep that
    // capacity, with capacity 5 they go to value_fit_buffer.
    const DWORD needed = length + (type == VALUE_TEXT ? 1 : 0);
    if (capacity >= needed && capacity > 0) {
        if (cell->fixedBuffer) value_free_buffer(cell);
        value_set_capacity(cell, capacity);
        // Clears the whole buffer so that the bytes past `length`, a text's terminator among them,
        // are zero.
        std::memset(cell->buffer, 0, capacity);
    } else {
        value_fit_buffer(cell);
    }
    if (length) std::memcpy(cell->buffer, bytes, length);
    cell->flags = 0;
}

ValueCell* cell_new_text(const BYTE* bytes, DWORD length) {
    ValueCell* cell = value_new();
    value_set_text(cell, bytes, length);
    cell->flags = 0;
    return cell;
}

// The PropertyValue itself stays the caller's; the cleared pointer lets a second call pass without
// freeing twice.
void property_value_free(PropertyValue* value) {
    if (value->text) value_delete(value->text);
    value->text = nullptr;
}
