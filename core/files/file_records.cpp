/*
 * Turns a file's key and field cells into the bytes a file-manager call works with, and record
 * bytes back into cells. A record is a run of fields, each a tag byte, a big-endian length and the
 * data, and building and taking apart must agree on that layout. Both use the one record buffer of
 * g_runtime_config, so building a record overwrites the one that was there. The `system` argument
 * selects the differences for Btrieve, where number keys become text and binary fields are
 * refused.
 */
#include "core/files/file_records.h"

#include <cstdio>
#include <cstring>

#include "core/config/runtime_config.h"
#include "core/files/file_layer.h"
#include "core/records/vdf_fields.h"
#include "core/values/bcd.h"

namespace {

constexpr DWORD kShortHeader = 3; // tag and 2-byte length
constexpr DWORD kLongHeader = 5;  // tag and 4-byte length
constexpr DWORD kMaxShortLength = 0xFFFF;

// 0 when there is no buffer or its size is not positive. The builder then refuses the first field
// before it writes to `out`.
DWORD record_capacity() {
    return g_runtime_config.record_buffer && g_runtime_config.record_size > 0
               ? static_cast<DWORD>(g_runtime_config.record_size)
               : 0;
}

} // namespace

// A missing handle, cell or buffer, and a text that is not a number, give index 0. The value is
// narrowed to one byte, so 257 comes out as 1.
BYTE file_key_number(const FileHandle* handle) {
    ValueCell* cell = handle ? handle->keyNumberCell : nullptr;
    if (!cell || !cell->buffer) return 0;
    if (value_is_number_type(cell->type)) return static_cast<BYTE>(value_to_long(cell));
    if (cell->type != VALUE_TEXT || !value_text_is_number(cell->buffer, cell->length)) return 0;
    // The conversion makes a separate cell, which has to be deleted here; the handle's own cell
    // stays a text.
    ValueCell* number = value_as_number(cell, CONVERT_ALWAYS_NEW);
    const LONG value = value_to_long(number);
    value_delete(number);
    return static_cast<BYTE>(value);
}

// A binary key is refused before the key cell is touched. A null key becomes the empty text and
// can still be lengthened below.
int file_prepare_key(FileHandle* handle, ValueCell* key, BYTE system) {
    ValueCell* cell = &handle->keyCell;
    if (key && key->type == VALUE_BINARY) return FILE_STATUS_INTERNAL_ERROR;
    if (key)
        value_copy(key, cell);
    else
        value_set_empty_text(cell);
    if (value_is_number_type(cell->type)) {
        value_number_to_bcd(cell);
        // Here the number key is replaced by its decimal digits, so 42 becomes the two-byte text
        // "42". In the remaining case it stays BCD.
        if (system == FILE_MANAGER_BTRIEVE || !g_runtime_config.vdf_numeric_refs) {
            char text[16];
            const int n = std::snprintf(text, sizeof text, "%ld", static_cast<long>(value_to_long(cell)));
            value_set_bytes(cell, VALUE_TEXT, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(n));
        }
    }
    const BYTE mode = handle->fileMode;
    // A short key is filled up with zero bytes only when a locking bit is set; the no-lengthening
    // flag is ignored for Btrieve. With a minimum of 8, "AB" keeps its 2 bytes and gains 6 zeros.
    if ((mode & FILE_MODE_LOCKING_MASK) != 0 &&
        (!(mode & FILE_MODE_NO_KEY_LENGTHENING) || system == FILE_MANAGER_BTRIEVE) &&
        cell->length < handle->minimumKeyLength) {
        // The old length is kept so that only the added tail is cleared, once the buffer has been
        // fitted to the new length.
        const DWORD old = cell->length;
        cell->length = handle->minimumKeyLength;
        value_fit_buffer(cell);
        std::memset(cell->buffer + old, 0, cell->length - old);
    }
    return FILE_STATUS_OK;
}

int file_build_record(FileHandle* handle, BYTE system) {
    FileLayerState& s = file_layer_state();
    const DWORD capacity = record_capacity();
    BYTE* out = g_runtime_config.record_buffer;
    DWORD at = 0;
    // Grows field by field, so after a refusal it holds the length of the fields already written,
    // not 0.
    s.recordLength = 0;
    for (DWORD i = 0; i < handle->fieldCount; ++i) {
        const ValueCell* field = handle->fieldCells ? handle->fieldCells[i] : nullptr;
        const BYTE type = field ? field->type : VALUE_TEXT;
        if (type == VALUE_BINARY && system == FILE_MANAGER_BTRIEVE) return FILE_STATUS_INTERNAL_ERROR;
        const bool number = value_is_number_type(type);
        const DWORD header = type == VALUE_BINARY ? kLongHeader : kShortHeader;
        const DWORD length = number ? VALUE_NUMBER_LENGTH : (field ? field->length : 0);
        // A text longer than its 2-byte length can say cannot be stored.
        if (header == kShortHeader && length > kMaxShortLength) return FILE_STATUS_REFERENCE_TOO_LONG;
        // Added up in 64 bits because a 32-bit sum could wrap: 10 + 5 + 0xFFFFFFF8 would come out
        // as 7 and pass the test.
        if (static_cast<uint64_t>(at) + header + length > capacity) return FILE_STATUS_REFERENCE_TOO_LONG;
        out[at] = number ? FILE_TAG_NUMBER : (type == VALUE_BINARY ? FILE_TAG_BINARY : FILE_TAG_TEXT);
        if (header == kLongHeader)
            write_be32(out + at + 1, length);
        else
            write_be16(out + at + 1, static_cast<WORD>(length));
        // The text "AB" takes 5 bytes: the tag, the length 00 02, then the two characters.
        at += header;
        if (number)
            value_to_bcd_bytes(field, out + at);
        else if (length)
            std::memcpy(out + at, field->buffer, length);
        at += length;
        s.recordLength = at;
    }
    return FILE_STATUS_OK;
}

// The length is limited to the buffer's capacity, and to 0 without a buffer. Every field cell that
// exists is still set, so no value of an earlier record stays behind.
void file_take_record_apart(FileHandle* handle, DWORD length) {
    const BYTE* in = g_runtime_config.record_buffer;
    if (!in) length = 0;
    const DWORD capacity = record_capacity();
    if (length > capacity) length = capacity;
    VdfFieldCursor fields(in, length);
    for (DWORD i = 0; i < handle->fieldCount; ++i) {
        VdfField f;
        // The cursor advances before the check for a missing cell, so a null cell skips its own
        // field and later cells stay in step.
        const bool read = fields.Next(&f);
        ValueCell* field = handle->fieldCells ? handle->fieldCells[i] : nullptr;
        if (!field) continue;
        // Past the record's end, and for a field whose header is not whole, the empty text. A field that
        // claims more bytes than the record holds (a damaged record, or one of another layout) is cut at
        // the record's end.
        if (!read || f.headerCut) {
            value_set_empty_text(field);
        } else if (f.tag == FILE_TAG_TEXT || f.tag == FILE_TAG_BINARY) {
            value_set_bytes(field, f.tag == FILE_TAG_TEXT ? VALUE_TEXT : VALUE_BINARY, f.bytes, f.held);
        } else {
            // A number shorter than VALUE_NUMBER_LENGTH is filled up with zero bytes and a longer
            // one is cut. One without data takes the BCD form of 0.
            BYTE number[VALUE_NUMBER_LENGTH] = {};
            if (f.held == 0)
                std::memcpy(number, long_to_bcd(0), VALUE_NUMBER_LENGTH);
            else
                std::memcpy(number, f.bytes, f.held < VALUE_NUMBER_LENGTH ? f.held : VALUE_NUMBER_LENGTH);
            value_set_bytes(field, VALUE_BCD, number, VALUE_NUMBER_LENGTH);
        }
    }
}

void file_key_to_text(FileHandle* handle, BYTE system) {
    ValueCell* cell = &handle->keyCell;
    if (system == FILE_MANAGER_BTRIEVE) cell->type = VALUE_TEXT;
    if (cell->type != VALUE_TEXT) return;
    // The interface writes the key beyond the cell's old length; the whole buffer is its room.
    const DWORD room = system == FILE_MANAGER_BTRIEVE ? cell->capacity : cell->length;
    DWORD n = 0;
    while (cell->buffer && n < room && cell->buffer[n] != 0)
        ++n;
    cell->length = n;
    value_fit_buffer(cell);
}
