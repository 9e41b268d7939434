// Setting and reading the numbers of cells: the number form the settings choose, doubles, BCD and integers,
// and the split of a number into its whole part and its decimals.
#include "core/values/value_cell.h"

#include <cmath>
#include <cstring>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/scoped_cell.h"
#include "core/values/value_internal.h"

// Sets the type and makes room, but writes no number; the caller has to store one in the form that
// cell->type now names. Read the old number before calling this.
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

// Switches the process-wide setting to BCD for one call and puts it back afterwards. With
// allow_int 0 an int32 becomes BCD too.
void value_number_to_bcd(ValueCell* cell) {
    BYTE form = g_runtime_config.math_float;
    g_runtime_config.math_float = 0;
    value_normalize_number(cell, 0);
    g_runtime_config.math_float = form;
}

void value_text_to_bcd(ValueCell* cell) {
    BYTE form = g_runtime_config.math_float;
    g_runtime_config.math_float = 0;
    // With no flags the conversion happens in place, and a text that is not a number stays as it
    // is without an error.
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
        // The decimals are cut before the quarter is added, so 2.9 gives 2; biased_long alone
        // would give 3.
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
    // NaN is caught first because it fails both range tests below, and casting it to an integer is
    // undefined.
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
    // The holder takes both the original and the converted cell, since value_as_number may return
    // either the same cell or a new one.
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
    // The quarter added by biased_long absorbs binary error: 8.2 has a fraction just below 0.2,
    // times 10 that is just below 2, and the result is 2. An int32 has no decimals and keeps 0.
    if (number->type != VALUE_INT) result = biased_long(fraction * scale);
    return result;
}

} // namespace

LONG value_split_decimals1(ValueCell* cell, LONG* whole) {
    return split_decimals(cell, whole, 10);
}

// Two decimals are read, so 12.5 gives whole 12 and returns 50.
LONG value_split_decimals2(ValueCell* cell, LONG* whole) {
    return split_decimals(cell, whole, 100);
}
