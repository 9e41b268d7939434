// ValueCell: the runtime's value. A small header that owns or borrows a byte buffer and says
// whether the bytes are a text, a number or binary data. Cells are created, fitted, copied and
// freed only through the functions below.
//
// Every writer of a cell sets `type` and `length`, calls value_fit_buffer, then writes the bytes.
// After a fit the bytes from `length` to `capacity` are zero, so a text is always NUL-terminated.
// An owned buffer is exactly the needed size plus VALUE_SPARE bytes, except one that a fit made in
// place of a borrowed buffer too small for the value: that one is exactly the needed size, until the
// next fit gives it the spare bytes. A borrowed buffer is kept as long as it is large enough.
//
// Held whole numbers. Every cell's bytes are exact for whoever reads them: no reader of a cell (a
// conversion, a comparison, a display, the debugger's view, a noun written back to the vocab, a record
// buffer a field cell lends its bytes to) needs to know of the one exception. While the interpreter's
// run loop runs its own copy, sum and comparison steps, a whole number of at most 14 digits that a sum
// makes, and every copy of it, may be held as a 64-bit integer in place of its digits
// (core/values/held_whole.h); the cell's `reserved` byte then names its slot. The loop writes the
// digits of every held number (value_settle_held) before it lets anything else run (any other
// built-in, the pump, the noun watch, the debugger, a call, a return, a stop) and on every way out of
// it, the unwinding of the exit helper included. So outside those steps no cell is held, and a held
// cell's stale bytes are never seen.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/byte_order.h"
#include "platform/base/types.h"

struct ValueCell {
    // 1: the buffer is borrowed (a record buffer, a static area) and replaced by an owned one
    // only when it is too small; 0: the cell owns it.
    BYTE fixedBuffer;
    BYTE type;
    BYTE flags;
    // 0, but for a whole number held by the run loop (see above): its slot.
    BYTE reserved;
    // Bytes allocated in `buffer`.
    DWORD capacity;
    // Bytes of the value; a text's length without its NUL.
    DWORD length;
    char* buffer;
};

// Value types.
constexpr BYTE VALUE_TEXT = 0;
constexpr BYTE VALUE_DOUBLE = 1;
constexpr BYTE VALUE_BCD = 2;
constexpr BYTE VALUE_INT = 3;
constexpr BYTE VALUE_BINARY = 4;

// Flag bits. Changed: set by every fit. Not integral: making the number an int32 failed; not tried
// again until the contents change.
constexpr BYTE VALUE_FLAG_CHANGED = 0x01;
constexpr BYTE VALUE_FLAG_NOT_INTEGRAL = 0x02;

// Spare bytes of an owned buffer beyond what the value needs.
constexpr DWORD VALUE_SPARE = 52;
// Bytes of a number value of any of the three number types.
constexpr DWORD VALUE_NUMBER_LENGTH = 8;

// Integral values from -INT_WINDOW to INT_WINDOW may be held as int32 cells.
constexpr LONG INT_WINDOW = 0x3FFFFFFF;

// Conversion flags of value_as_number and value_as_text.
// Raise the runtime error (3 not a number, 29 binary data) when the value cannot be converted,
// then examine the cell again.
constexpr int CONVERT_RETRY = 1;
// When a conversion takes place, return it in a new cell and leave the argument unchanged.
constexpr int CONVERT_NEW_IF_CHANGED = 2;
// Always return a new cell.
constexpr int CONVERT_ALWAYS_NEW = 4;
// Integral results inside INT_WINDOW become int32 cells.
constexpr int CONVERT_ALLOW_INT = 8;

inline bool value_is_number_type(BYTE type) {
    return type >= VALUE_DOUBLE && type <= VALUE_INT;
}

// The name of a value type as shown to the user ("Expression", "BCD", "Integer", "Binary";
// empty for doubles and unknown types).
const char* value_type_name(BYTE type);

// The bytes a cell holds, whatever its type, as stored; empty for no cell or a cell without a buffer.
std::string value_bytes(const ValueCell* cell);

// Cell lifecycle.
ValueCell* value_new();
void value_delete(ValueCell* cell);
// Prepares a cell that lives elsewhere (stack, record): no buffer, owned, flags 0. Type and
// length are left alone.
void value_init(ValueCell* cell);
// Frees the buffer of such a cell (a borrowed one is only let go).
void value_free_buffer(ValueCell* cell);
void value_set_empty_text(ValueCell* cell);
// Makes the cell a value of `type` of `length` bytes copied from `bytes` (not the cell's own buffer).
void value_set_bytes(ValueCell* cell, BYTE type, const void* bytes, DWORD length);
// The same for a text.
void value_set_text(ValueCell* cell, const void* bytes, DWORD length);
inline void value_set_text(ValueCell* cell, const std::string& text) {
    value_set_text(cell, text.data(), static_cast<DWORD>(text.size()));
}
void value_fit_buffer(ValueCell* cell);
void value_set_capacity(ValueCell* cell, DWORD size);
// Target takes the source's type, length and bytes, and ORs in its flags. Also the copy verb: returns 0.
inline int value_copy(const ValueCell* source, ValueCell* target);
int value_copy_fitted(const ValueCell* source, ValueCell* target);

// Setting numbers.
void value_set_number_type(ValueCell* cell);
inline void value_set_int(ValueCell* cell, LONG value);
void value_set_double(ValueCell* cell, double value);
void value_number_to_bcd(ValueCell* cell);
void value_text_to_bcd(ValueCell* cell);

// Reading numbers; texts and binary data read as 0.
double value_to_double(const ValueCell* cell);
LONG value_to_long(const ValueCell* cell);
void value_to_bcd_bytes(const ValueCell* cell, BYTE* out);
LONG value_split_decimals1(ValueCell* cell, LONG* whole);
LONG value_split_decimals2(ValueCell* cell, LONG* whole);

// Conversions. A returned cell other than the argument belongs to the caller.
void value_normalize_number(ValueCell* cell, int allow_int);
// What value_normalize_number(cell, 1) makes of a cell in the BCD number form, foreseen without
// changing the cell: an int32 of the integer window (its value in *value), a BCD number that stays
// one, or a cell of another kind (left to the general way).
enum class BcdFormNumber { WindowInt, Bcd, Other };
BcdFormNumber value_bcd_form_number(const ValueCell* cell, int64_t* value);
int value_try_int(ValueCell* cell, double x);
ValueCell* value_as_number(ValueCell* cell, int flags);
ValueCell* value_as_text(ValueCell* cell, int flags);
int value_format_fixed(ValueCell* cell, int width, int decimals, int separators);
// 1 when `text` up to its NUL (at most `length` bytes) is a number text: an optional leading
// sign, at most one decimal character and at most 14 counted digits.
int value_text_is_number(const char* text, DWORD length);
void text_to_number(const char* text, BYTE* out);

// Comparison: negative, 0 or positive; binary < number < text.
int value_compare(ValueCell* a, ValueCell* b);
int value_compare_op(ValueCell* a, const ValueCell* op, ValueCell* b);
// In the BCD number form, two different cells that are each a BCD number or an int32 of the
// integer window, compared as number conversion with int32s allowed and value_compare compare them,
// and left in the same state: true with the comparison in *comparison. False, and nothing changed,
// for any other cells.
bool value_compare_in_bcd_form(ValueCell* a, ValueCell* b, int* comparison);
// 1 when a comparison result (negative, 0, positive) satisfies the operator text ("=", "<>", "^",
// "<=", ...; its first two bytes count), else 0.
inline int value_relation_holds(int comparison, const ValueCell* op) {
    const char relation = comparison == 0 ? '=' : (comparison < 0 ? '<' : '>');
    char first = op->length > 0 ? op->buffer[0] : 0;
    char second = op->length > 1 ? op->buffer[1] : 0;
    if (first == '^') {
        first = '<';
        second = '>';
    }
    return (relation == first || relation == second) ? 1 : 0;
}

// Text helpers.
void value_strip_control_chars(ValueCell* cell);
void value_escape_control_chars(ValueCell* cell);
void value_add_quote(ValueCell* cell);
void value_prepend_quote(ValueCell* cell);
void value_parse_literal(ValueCell* cell);
void value_drop_first_char(ValueCell* cell);
void value_drop_last_char(ValueCell* cell);
int value_is_numeric(ValueCell* cell);
int value_classify(ValueCell* cell);

// Int32 contents of a cell of type VALUE_INT.
inline LONG value_int(const ValueCell* cell) {
    return static_cast<LONG>(read_le32(cell->buffer));
}

// An int32 cell inside the integer window, which a conversion to a number leaves as it stands.
inline bool value_is_window_int(const ValueCell* cell) {
    return cell->type == VALUE_INT && value_int(cell) >= -INT_WINDOW && value_int(cell) <= INT_WINDOW;
}

// Numbers written in place. The buffer fit of a number (value_fit_buffer with length 8), done here
// when the buffer is already right for it: an owned buffer of exactly a number's size (a noun or a
// result cell written again and again) or a borrowed one large enough. The same length, flags and
// zeros follow as from value_fit_buffer; false (and nothing done) when the cell needs the general
// fit.
inline bool value_number_fits_in_place(const ValueCell* cell) {
    return cell->buffer && (cell->fixedBuffer ? cell->capacity >= VALUE_NUMBER_LENGTH
                                              : cell->capacity == VALUE_NUMBER_LENGTH + VALUE_SPARE);
}
inline bool value_fit_number_in_place(ValueCell* cell) {
    if (!value_number_fits_in_place(cell)) return false;
    cell->length = VALUE_NUMBER_LENGTH;
    cell->flags = static_cast<BYTE>((cell->flags | VALUE_FLAG_CHANGED) & ~VALUE_FLAG_NOT_INTEGRAL);
    // The bytes after the number are cleared without a call where their count is known: an owned
    // buffer's spare bytes, and the first eight of a borrowed buffer (all of a standard cell's).
    char* after = cell->buffer + VALUE_NUMBER_LENGTH;
    if (!cell->fixedBuffer) {
        std::memset(after, 0, VALUE_SPARE);
    } else if (cell->capacity >= 2 * VALUE_NUMBER_LENGTH) {
        std::memset(after, 0, VALUE_NUMBER_LENGTH);
        if (cell->capacity > 2 * VALUE_NUMBER_LENGTH)
            std::memset(after + VALUE_NUMBER_LENGTH, 0, cell->capacity - 2 * VALUE_NUMBER_LENGTH);
    } else {
        std::memset(after, 0, cell->capacity - VALUE_NUMBER_LENGTH);
    }
    return true;
}

inline void value_set_int(ValueCell* cell, LONG value) {
    if (!value_fit_number_in_place(cell)) value_set_number_type(cell);
    cell->type = VALUE_INT;
    DWORD v = static_cast<DWORD>(value);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    // One store of the four little-endian bytes.
    std::memcpy(cell->buffer, &v, sizeof v);
}

inline int value_copy(const ValueCell* source, ValueCell* target) {
    if (source && target && source != target && value_is_number_type(source->type) &&
        source->length == VALUE_NUMBER_LENGTH && value_fit_number_in_place(target)) {
        target->type = source->type;
        target->flags |= source->flags;
        std::memmove(target->buffer, source->buffer, VALUE_NUMBER_LENGTH);
        return 0;
    }
    return value_copy_fitted(source, target);
}
