// The standard noun table: the fixed cells of the runtime that standard nouns name. Built-in verbs
// leave their results in some of them (sums, split parts, lengths, error texts); the others hold
// constants and system facts. Every cell starts as an empty text in a small fixed buffer that it
// borrows, and takes an owned buffer only when a value outgrows it.
#pragma once

#include "core/values/value_cell.h"

constexpr int STANDARD_NOUN_COUNT = 62;
// Bytes of the fixed buffer each cell borrows: room for any number and for short texts.
constexpr DWORD STANDARD_NOUN_FIXED_BYTES = 16;

extern ValueCell standard_noun_table[STANDARD_NOUN_COUNT];

// Result and status cells, by slot.
inline constexpr ValueCell* difference_cell = &standard_noun_table[15];
inline constexpr ValueCell* file_status_text_cell = &standard_noun_table[16];
inline constexpr ValueCell* fraction_part_cell = &standard_noun_table[17];
inline constexpr ValueCell* text_part1_cell = &standard_noun_table[18];
inline constexpr ValueCell* integer_part_cell = &standard_noun_table[19];
inline constexpr ValueCell* error_text_cell = &standard_noun_table[20];
inline constexpr ValueCell* length_cell = &standard_noun_table[21];
inline constexpr ValueCell* product_cell = &standard_noun_table[23];
inline constexpr ValueCell* quotient_cell = &standard_noun_table[24];
inline constexpr ValueCell* sum_cell = &standard_noun_table[26];
inline constexpr ValueCell* text_part2_cell = &standard_noun_table[27];
inline constexpr ValueCell* file_status_cell = &standard_noun_table[28];
inline constexpr ValueCell* error_code_cell = &standard_noun_table[60];

// The cell of a slot, or nullptr outside 0 to STANDARD_NOUN_COUNT - 1.
ValueCell* standard_noun_cell(int slot);

// Makes every cell an empty text in its fixed buffer again, freeing the buffers cells took since.
void standard_nouns_reset();
