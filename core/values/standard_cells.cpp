#include "core/values/standard_cells.h"

#include <cstring>

ValueCell standard_noun_table[STANDARD_NOUN_COUNT];

namespace {

char g_fixed[STANDARD_NOUN_COUNT][STANDARD_NOUN_FIXED_BYTES];

// The table is ready before main runs.
[[maybe_unused]] const bool g_ready = (standard_nouns_reset(), true);

} // namespace

ValueCell* standard_noun_cell(int slot) {
    if (slot < 0 || slot >= STANDARD_NOUN_COUNT) return nullptr;
    return &standard_noun_table[slot];
}

void standard_nouns_reset() {
    for (int i = 0; i < STANDARD_NOUN_COUNT; ++i) {
        ValueCell* cell = &standard_noun_table[i];
        if (!cell->fixedBuffer && cell->buffer) value_free_buffer(cell);
        std::memset(g_fixed[i], 0, STANDARD_NOUN_FIXED_BYTES);
        cell->fixedBuffer = 1;
        cell->type = VALUE_TEXT;
        cell->flags = 0;
        cell->reserved = 0;
        cell->capacity = STANDARD_NOUN_FIXED_BYTES;
        cell->length = 0;
        cell->buffer = g_fixed[i];
    }
}
