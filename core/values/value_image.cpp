/*
 * Copies a cell's header into a plain struct and moves that struct to and from 16 bytes at fixed
 * offsets, so the stored form depends neither on struct padding nor on the byte order of the
 * machine.
 */
#include "core/values/value_image.h"
#include "platform/base/byte_order.h"

void value_image_of_cell(const ValueCell* cell, DWORD buffer_word, ValueCellImage* image) {
    image->fixedBuffer = cell->fixedBuffer;
    image->type = cell->type;
    image->flags = static_cast<BYTE>(cell->flags & ~VALUE_FLAG_CHANGED);
    image->reserved = cell->reserved;
    image->capacity = cell->capacity;
    image->length = cell->length;
    // The cell's own buffer pointer is not taken over; the caller supplies the word.
    image->buffer = buffer_word;
}

void value_image_store(const ValueCellImage* image, BYTE* out) {
    out[0] = image->fixedBuffer;
    out[1] = image->type;
    out[2] = image->flags;
    out[3] = image->reserved;
    write_le32(out + 4, image->capacity);
    write_le32(out + 8, image->length);
    write_le32(out + 12, image->buffer);
}

void value_image_load(const BYTE* in, ValueCellImage* image) {
    image->fixedBuffer = in[0];
    image->type = in[1];
    image->flags = in[2];
    image->reserved = in[3];
    image->capacity = read_le32(in + 4);
    image->length = read_le32(in + 8);
    image->buffer = read_le32(in + 12);
}
