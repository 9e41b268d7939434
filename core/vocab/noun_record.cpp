/*
 * Packs a value cell into a noun's record and unpacks it again: the header, the cell's image and
 * the value's bytes lie end to end, and reading checks the image before it changes the cell.
 */
#include "core/vocab/noun_record.h"

#include <cstring>

#include "core/base/memory.h"
#include "core/values/value_image.h"
#include "core/vocab/record_bytes.h"
#include "core/vocab/vocab_item.h"

BYTE* noun_record_build(DWORD kindWord, const BYTE* name, const ValueCell* cell, DWORD* length) {
    // A text of 5 bytes gives 6 here, so one zero byte follows it in the record; other types get
    // no extra byte.
    const DWORD count = cell->length + (cell->type == VALUE_TEXT ? 1 : 0);
    RecordWriter w;
    w.u32(kindWord);
    w.bytes(name, ITEM_NAME_SIZE);
    ValueCellImage image;
    value_image_of_cell(cell, 0, &image);
    image.capacity = count;
    BYTE bytes[VALUE_IMAGE_SIZE];
    value_image_store(&image, bytes);
    w.bytes(bytes, sizeof bytes);
    if (cell->length) w.bytes(cell->buffer, cell->length);
    w.zeros(count - cell->length);
    BYTE* record = static_cast<BYTE*>(mem_alloc(w.size()));
    std::memcpy(record, w.out.data(), w.size());
    *length = DWORD(w.size());
    return record;
}

int noun_record_value(const BYTE* record, size_t length, ValueCell* cell) {
    if (!record || length < NOUN_RECORD_FIXED) return 0;
    ValueCellImage image;
    value_image_load(record + ITEM_HEADER_SIZE, &image);
    if (image.type > VALUE_BINARY) return 0;
    if (value_is_number_type(image.type) && image.length != VALUE_NUMBER_LENGTH) return 0;
    // The length check above keeps this subtraction from wrapping. A record of 58 bytes leaves 6
    // after the fixed 52, so a capacity of 7 is refused.
    if (image.length > image.capacity || image.capacity > length - NOUN_RECORD_FIXED) return 0;
    cell->type = image.type;
    cell->length = image.length;
    value_fit_buffer(cell);
    if (image.length) std::memcpy(cell->buffer, record + NOUN_RECORD_FIXED, image.length);
    cell->flags = BYTE(image.flags & ~VALUE_FLAG_CHANGED);
    return 1;
}
