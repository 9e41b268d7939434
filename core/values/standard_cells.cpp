/*
 * Gives the standard cells their values at start and translates between cells and slot numbers.
 * One constant table, indexed by slot, says what each cell starts as; the table's constructor and
 * any later reset go through the same function, so both leave the same state. A reset drops
 * whatever buffer a cell has taken, points it back at its own fixed bytes and writes type, length
 * and contents directly, without the general buffer fit. A slot number is therefore an index into
 * three arrays at once: the cells, their fixed buffers and the start values.
 */
#include "core/values/standard_cells.h"

#include <cstring>

#include "core/values/bcd.h"
#include "core/values/value_internal.h"

StandardNounTable g_standard_noun_table;

namespace {

// What a slot holds at start.
enum StartValue : BYTE { START_TEXT, START_DOUBLE, START_BCD };

// The start value of one slot. For START_TEXT the number is not used: such a cell starts as a text
// of length 0.
struct SlotStart {
    StartValue kind;
    int value;
};

// Slots 0 to 12 are double constants (the rendition and colour numbers of the screen words);
// slots 29 to 37, 47 to 59 and 61 are BCD constants; the number results start as BCD zero.
constexpr SlotStart kStart[STANDARD_NOUN_COUNT] = {
    {START_DOUBLE, 4}, {START_DOUBLE, 1}, {START_DOUBLE, 8}, {START_DOUBLE, 0}, {START_DOUBLE, 2},
    {START_DOUBLE, 0}, {START_DOUBLE, 4}, {START_DOUBLE, 6}, {START_DOUBLE, 2}, {START_DOUBLE, 5},
    {START_DOUBLE, 1}, {START_DOUBLE, 7}, {START_DOUBLE, 3}, {START_BCD, 0}, // 13 cursor column
    {START_BCD, 0},                                                          // 14 cursor row
    {START_BCD, 0},                                                          // 15 difference
    {START_TEXT, 0},                                                         // 16
    {START_BCD, 0},                                                          // 17 fraction part
    {START_TEXT, 0},                                                         // 18 text part 1
    {START_BCD, 0},                                                          // 19 integer part
    {START_TEXT, 0},                                                         // 20 error text
    {START_BCD, 0},                                                          // 21 length
    {START_TEXT, 0},                                                         // 22
    {START_BCD, 0},                                                          // 23 product
    {START_BCD, 0},                                                          // 24 quotient
    {START_TEXT, 0},                                                         // 25
    {START_BCD, 0},                                                          // 26 sum
    {START_TEXT, 0},                                                         // 27 text part 2
    {START_TEXT, 0},                                                         // 28
    {START_BCD, 2},    {START_BCD, 1},    {START_BCD, 3},    {START_BCD, 0},    {START_BCD, 0},  // 29-33
    {START_BCD, 1},    {START_BCD, 2},    {START_BCD, 17},   {START_BCD, 18},                    // 34-37
    {START_TEXT, 0},   {START_TEXT, 0},   {START_TEXT, 0},   {START_TEXT, 0},   {START_TEXT, 0}, // 38-42
    {START_TEXT, 0},   {START_TEXT, 0},   {START_TEXT, 0},   {START_TEXT, 0},                    // 43-46
    {START_BCD, 0},    {START_BCD, 1},    {START_BCD, 2},    {START_BCD, 3},    {START_BCD, 8},  // 47-51
    {START_BCD, 12},   {START_BCD, 15},   {START_BCD, 19},   {START_BCD, 18},   {START_BCD, 29}, // 52-56
    {START_BCD, 1},    {START_BCD, 0},    {START_BCD, 43},                                       // 57-59
    {START_BCD, 0},  // 60 error code
    {START_BCD, 73}, // 61
};

} // namespace

// The reset works on the global table, not on `this`, and reads each cell's buffer fields before
// it sets them. That holds because static storage is zeroed before the constructor runs, so the
// first reset finds null buffers and frees nothing.
StandardNounTable::StandardNounTable() {
    standard_nouns_reset();
}

ValueCell* standard_noun_cell(int slot) {
    if (slot < 0 || slot >= STANDARD_NOUN_COUNT) return nullptr;
    return &g_standard_noun_table.cells[slot];
}

// Compares addresses one by one, so a pointer to a cell outside the table is simply not found; no
// pointer arithmetic is done on it.
int standard_noun_slot(const ValueCell* cell) {
    for (int i = 0; i < STANDARD_NOUN_COUNT; ++i)
        if (cell == &g_standard_noun_table.cells[i]) return i;
    return -1;
}

void standard_nouns_reset() {
    for (int i = 0; i < STANDARD_NOUN_COUNT; ++i) {
        ValueCell* cell = &g_standard_noun_table.cells[i];
        // Only a cell that outgrew its fixed bytes owns a buffer. It must be freed before the
        // pointer is overwritten below; a borrowed pointer is just replaced.
        if (!cell->fixedBuffer && cell->buffer) value_free_buffer(cell);
        // Clears what an earlier value left, so the bytes after the new value are zero, as after a
        // fit: an empty text is NUL-terminated and a number has eight zero bytes behind it.
        std::memset(g_standard_noun_table.fixed[i], 0, STANDARD_NOUN_FIXED_BYTES);
        cell->fixedBuffer = 1;
        // Unlike a fit, a reset leaves the changed flag off.
        cell->flags = 0;
        cell->reserved = 0;
        cell->capacity = STANDARD_NOUN_FIXED_BYTES;
        cell->buffer = g_standard_noun_table.fixed[i];
        const SlotStart& start = kStart[i];
        switch (start.kind) {
        case START_TEXT:
            cell->type = VALUE_TEXT;
            cell->length = 0;
            break;
        case START_DOUBLE:
            cell->type = VALUE_DOUBLE;
            cell->length = VALUE_NUMBER_LENGTH;
            // The whole number of the table is converted to a double by the call; the eight bytes
            // fit well inside the fixed buffer.
            write_double(reinterpret_cast<BYTE*>(cell->buffer), start.value);
            break;
        case START_BCD:
            cell->type = VALUE_BCD;
            cell->length = VALUE_NUMBER_LENGTH;
            std::memcpy(cell->buffer, long_to_bcd(start.value), BCD_SIZE);
            break;
        }
    }
}
