// The stored image of a value cell: the 16 bytes that records and compiled code hold for a cell,
// little-endian, written and read field by field. In a stored image the changed bit is clear
// and the buffer word is not an address but what the record kind puts there (usually the offset
// of the cell's bytes in the record's data area, or 0).
#pragma once

#include "core/values/value_cell.h"

constexpr int VALUE_IMAGE_SIZE = 16;

struct ValueCellImage {
    BYTE fixedBuffer;
    BYTE type;
    BYTE flags;
    BYTE reserved;
    DWORD capacity;
    DWORD length;
    DWORD buffer;
};

// The image fields of `cell`, with the changed bit cleared and `buffer_word` as buffer word.
void value_image_of_cell(const ValueCell* cell, DWORD buffer_word, ValueCellImage* image);
// Writes the 16 bytes of `image` to `out`.
void value_image_store(const ValueCellImage* image, BYTE* out);
// Reads 16 bytes from `in`.
void value_image_load(const BYTE* in, ValueCellImage* image);
