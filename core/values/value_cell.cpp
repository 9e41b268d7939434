// Cell lifecycle, the buffer fit, and setting and reading numbers.
#include "core/values/value_cell.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "core/values/value_internal.h"
#include "platform/base/exit_seam.h"

const char* value_type_name(BYTE type) {
    switch (type) {
    case VALUE_TEXT:
        return "Expression";
    case VALUE_BCD:
        return "BCD";
    case VALUE_INT:
        return "Integer";
    case VALUE_BINARY:
        return "Binary";
    default:
        return "";
    }
}

ValueCell* value_new() {
    ValueCell* cell = static_cast<ValueCell*>(mem_alloc(sizeof(ValueCell)));
    std::memset(cell, 0, sizeof(ValueCell));
    value_set_empty_text(cell);
    return cell;
}

void value_delete(ValueCell* cell) {
    if (!cell) return;
    value_free_buffer(cell);
    mem_free(cell);
}

void value_init(ValueCell* cell) {
    cell->fixedBuffer = 0;
    cell->capacity = 0;
    cell->flags = 0;
    cell->reserved = 0;
    cell->buffer = nullptr;
}

void value_free_buffer(ValueCell* cell) {
    // A borrowed buffer belongs to someone else: the cell only lets go of it.
    if (cell->buffer && !cell->fixedBuffer) mem_free(cell->buffer);
    cell->buffer = nullptr;
    cell->capacity = 0;
    cell->fixedBuffer = 0;
}

void value_set_empty_text(ValueCell* cell) {
    cell->type = VALUE_TEXT;
    cell->length = 0;
    value_fit_buffer(cell);
}

void value_set_bytes(ValueCell* cell, BYTE type, const void* bytes, DWORD length) {
    cell->type = type;
    cell->length = length;
    value_fit_buffer(cell);
    if (length) std::memcpy(cell->buffer, bytes, length);
}

void value_set_text(ValueCell* cell, const void* bytes, DWORD length) {
    value_set_bytes(cell, VALUE_TEXT, bytes, length);
}

void value_set_capacity(ValueCell* cell, DWORD size) {
    if (!cell->buffer) {
        cell->buffer = static_cast<char*>(mem_alloc(size));
    } else if (cell->fixedBuffer) {
        // Never re-size someone else's block: take an owned copy.
        char* owned = static_cast<char*>(mem_alloc(size));
        std::memcpy(owned, cell->buffer, cell->capacity < size ? cell->capacity : size);
        cell->buffer = owned;
        cell->fixedBuffer = 0;
    } else {
        cell->buffer = static_cast<char*>(mem_resize(cell->buffer, size, cell->capacity));
    }
    cell->capacity = size;
}

void value_fit_buffer(ValueCell* cell) {
    cell->flags = static_cast<BYTE>((cell->flags | VALUE_FLAG_CHANGED) & ~VALUE_FLAG_NOT_INTEGRAL);
    uint64_t needed = static_cast<uint64_t>(cell->length) + (cell->type == VALUE_TEXT ? 1 : 0);
    if (!cell->fixedBuffer) {
        needed += VALUE_SPARE;
        // A value this long cannot be held; the program cannot go on without it.
        if (needed > UINT32_MAX) exit_unwind(1);
        if (cell->capacity != needed || !cell->buffer) value_set_capacity(cell, static_cast<DWORD>(needed));
    } else if (cell->capacity < needed || !cell->buffer) {
        if (needed > UINT32_MAX) exit_unwind(1);
        char* borrowed = cell->buffer;
        char* owned = static_cast<char*>(mem_alloc(needed));
        if (borrowed) std::memcpy(owned, borrowed, cell->capacity);
        cell->fixedBuffer = 0;
        cell->buffer = owned;
        cell->capacity = static_cast<DWORD>(needed);
    }
    std::memset(cell->buffer + cell->length, 0, cell->capacity - cell->length);
}

int value_copy_fitted(const ValueCell* source, ValueCell* target) {
    if (!source || !target) return 0;
    BYTE flags = source->flags;
    target->type = source->type;
    target->length = source->length;
    value_fit_buffer(target);
    target->flags |= flags;
    if (source != target) std::memmove(target->buffer, source->buffer, source->length);
    return 0;
}

void value_set_number_type(ValueCell* cell) {
    cell->type = g_runtime_config.math_float == 1 ? VALUE_DOUBLE : VALUE_BCD;
    if (!value_fit_number_in_place(cell)) {
        cell->length = VALUE_NUMBER_LENGTH;
        value_fit_buffer(cell);
    }
}

void value_set_double(ValueCell* cell, double value) {
    value_set_number_type(cell);
    if (cell->type == VALUE_DOUBLE)
        store_double(cell, value);
    else
        std::memcpy(cell->buffer, double_to_bcd(value), BCD_SIZE);
}

void value_number_to_bcd(ValueCell* cell) {
    BYTE form = g_runtime_config.math_float;
    g_runtime_config.math_float = 0;
    value_normalize_number(cell, 0);
    g_runtime_config.math_float = form;
}

void value_text_to_bcd(ValueCell* cell) {
    BYTE form = g_runtime_config.math_float;
    g_runtime_config.math_float = 0;
    value_as_number(cell, 0);
    g_runtime_config.math_float = form;
}

double value_to_double(const ValueCell* cell) {
    switch (cell->type) {
    case VALUE_DOUBLE:
        return load_double(cell);
    case VALUE_BCD:
        return bcd_to_double(reinterpret_cast<const BYTE*>(cell->buffer));
    case VALUE_INT:
        return value_int(cell);
    default:
        return 0;
    }
}

LONG value_to_long(const ValueCell* cell) {
    switch (cell->type) {
    case VALUE_DOUBLE: {
        double whole;
        std::modf(load_double(cell), &whole);
        return biased_long(whole);
    }
    case VALUE_BCD:
        return bcd_to_long(reinterpret_cast<const BYTE*>(cell->buffer));
    case VALUE_INT:
        return value_int(cell);
    default:
        return 0;
    }
}

void value_to_bcd_bytes(const ValueCell* cell, BYTE* out) {
    switch (cell->type) {
    case VALUE_DOUBLE:
        std::memcpy(out, double_to_bcd(load_double(cell)), BCD_SIZE);
        break;
    case VALUE_BCD:
        std::memcpy(out, cell->buffer, BCD_SIZE);
        break;
    case VALUE_INT:
        std::memcpy(out, long_to_bcd(value_int(cell)), BCD_SIZE);
        break;
    default:
        break;
    }
}

LONG biased_long(double x) {
    if (std::isnan(x)) return 0;
    x += x < 0 ? -0.25 : 0.25;
    // Beyond 32 bits the result saturates.
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<LONG>(x);
}

namespace {

// A format number width.decimals: the whole part, and the decimals read as `scale` times the
// fraction.
LONG split_decimals(ValueCell* cell, LONG* whole, double scale) {
    const ConvertedCell converted(
        cell, value_as_number(cell, CONVERT_RETRY | CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT));
    const ValueCell* number = converted.get();
    double integral = 0, fraction = 0;
    LONG result = 0;
    switch (number->type) {
    case VALUE_DOUBLE:
        fraction = std::modf(load_double(number), &integral);
        break;
    case VALUE_BCD: {
        BYTE w[BCD_SIZE], f[BCD_SIZE];
        bcd_split(reinterpret_cast<const BYTE*>(number->buffer), w, f);
        integral = bcd_to_double(w);
        fraction = bcd_to_double(f);
        break;
    }
    case VALUE_INT:
        integral = value_int(number);
        break;
    default:
        break;
    }
    *whole = biased_long(integral);
    if (number->type != VALUE_INT) result = biased_long(fraction * scale);
    return result;
}

} // namespace

LONG value_split_decimals1(ValueCell* cell, LONG* whole) {
    return split_decimals(cell, whole, 10);
}

LONG value_split_decimals2(ValueCell* cell, LONG* whole) {
    return split_decimals(cell, whole, 100);
}
