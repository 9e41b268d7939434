// The standard noun table: the fixed cells of the runtime that standard nouns name. Each cell
// borrows a small fixed buffer and takes an owned buffer only when a value outgrows it. Slots
// 0 to 12 and a few more hold constants, slots 38 to 46 the system nouns that the start-up fills,
// and the others are the result and status cells that built-in verbs fill (sums, split parts,
// lengths, error texts, the cursor position). A value a verb puts into any of them stays for the
// rest of the process.
#pragma once

#include "core/values/value_cell.h"

constexpr int STANDARD_NOUN_COUNT = 62;
// Bytes of the fixed buffer each cell borrows: room for any number and for short texts.
constexpr DWORD STANDARD_NOUN_FIXED_BYTES = 16;

// The table: its cells and the fixed buffers they borrow. Its cells hold their values at start (as
// standard_nouns_reset gives them) before main runs.
struct StandardNounTable {
    StandardNounTable();
    ValueCell cells[STANDARD_NOUN_COUNT];
    char fixed[STANDARD_NOUN_COUNT][STANDARD_NOUN_FIXED_BYTES];
};
extern StandardNounTable g_standard_noun_table;

// Result and status cells, by slot.
inline constexpr ValueCell* cursor_column_cell = &g_standard_noun_table.cells[13];
inline constexpr ValueCell* cursor_row_cell = &g_standard_noun_table.cells[14];
inline constexpr ValueCell* difference_cell = &g_standard_noun_table.cells[15];
inline constexpr ValueCell* file_status_text_cell = &g_standard_noun_table.cells[16];
inline constexpr ValueCell* fraction_part_cell = &g_standard_noun_table.cells[17];
inline constexpr ValueCell* text_part1_cell = &g_standard_noun_table.cells[18];
inline constexpr ValueCell* integer_part_cell = &g_standard_noun_table.cells[19];
inline constexpr ValueCell* error_text_cell = &g_standard_noun_table.cells[20];
inline constexpr ValueCell* length_cell = &g_standard_noun_table.cells[21];
inline constexpr ValueCell* product_cell = &g_standard_noun_table.cells[23];
inline constexpr ValueCell* quotient_cell = &g_standard_noun_table.cells[24];
inline constexpr ValueCell* sum_cell = &g_standard_noun_table.cells[26];
inline constexpr ValueCell* text_part2_cell = &g_standard_noun_table.cells[27];
inline constexpr ValueCell* file_status_cell = &g_standard_noun_table.cells[28];
inline constexpr ValueCell* error_code_cell = &g_standard_noun_table.cells[60];

// The first and last slot of the system nouns (Windows name, login name, terminal name, station
// number, terminal rows and columns, ...), which start empty.
constexpr int STANDARD_SYSTEM_NOUN_FIRST = 38;
constexpr int STANDARD_SYSTEM_NOUN_LAST = 46;

// The cell of a slot, or nullptr outside 0 to STANDARD_NOUN_COUNT - 1.
ValueCell* standard_noun_cell(int slot);

// The slot of a cell of the table, or -1 for any other cell.
int standard_noun_slot(const ValueCell* cell);

// Gives every cell its value at start again (the constants, empty system nouns, empty or zero
// result cells), each in its fixed buffer, freeing the buffers cells took since.
void standard_nouns_reset();
