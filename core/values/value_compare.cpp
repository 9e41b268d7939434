// Ordering of cells: binary data before numbers before texts; texts and binary data bytewise.
#include <cstring>
#include <utility>

#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/bcd_internal.h"
#include "core/values/value_cell.h"

int value_compare(ValueCell* a, ValueCell* b) {
    value_normalize_number(a, 1);
    value_normalize_number(b, 1);
    if (a->type != b->type) {
        if (a->type == VALUE_TEXT) return 1;
        if (b->type == VALUE_TEXT) return -1;
        if (a->type == VALUE_BINARY) return -1;
        if (b->type == VALUE_BINARY) return 1;
        // An int32 against the other number form: both in the current form.
        value_normalize_number(a, 0);
        value_normalize_number(b, 0);
    }
    if (a->type == VALUE_TEXT || a->type == VALUE_BINARY) {
        DWORD common = a->length < b->length ? a->length : b->length;
        int c = std::memcmp(a->buffer, b->buffer, common);
        if (c != 0) return c < 0 ? -1 : 1;
        if (a->length == b->length) return 0;
        return a->length < b->length ? -1 : 1;
    }
    if (a->type == VALUE_INT && b->type == VALUE_INT) {
        LONG x = value_int(a), y = value_int(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a->type == VALUE_BCD && b->type == VALUE_BCD)
        return bcd_compare(reinterpret_cast<const BYTE*>(a->buffer),
                           reinterpret_cast<const BYTE*>(b->buffer));
    double x = value_to_double(a), y = value_to_double(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int value_compare_op(ValueCell* a, const ValueCell* op, ValueCell* b) {
    return value_relation_holds(value_compare(a, b), op);
}

namespace {

// A BCD number that value_normalize_number would make an int32 and back into the same bytes: the
// normalised form of a nonzero number is the only one, and it is the one the int32 gives back.
bool round_trips_through_int(const ValueCell* cell) {
    const uint64_t word = bcd_digit_word(reinterpret_cast<const BYTE*>(cell->buffer));
    return (word & BCD_WORD_LEAD) && bcd_word_is_sound(word) && value_number_fits_in_place(cell);
}

} // namespace

bool value_compare_in_bcd_form(ValueCell* a, ValueCell* b, int* comparison) {
    if (g_runtime_config.math_float == 1 || a == b) return false;
    int64_t x = 0, y = 0;
    const BcdFormNumber na = value_bcd_form_number(a, &x), nb = value_bcd_form_number(b, &y);
    if (na == BcdFormNumber::Other || nb == BcdFormNumber::Other) return false;
    if (na == BcdFormNumber::WindowInt && nb == BcdFormNumber::WindowInt) {
        // Both become int32s (those that are not yet).
        if (a->type != VALUE_INT) value_set_int(a, static_cast<LONG>(x));
        if (b->type != VALUE_INT) value_set_int(b, static_cast<LONG>(y));
        *comparison = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    // Both end as BCD numbers: one that was integral went to an int32 and back.
    for (const auto& [cell, number] : {std::pair{a, na}, std::pair{b, nb}})
        if (number == BcdFormNumber::WindowInt && cell->type == VALUE_BCD && !round_trips_through_int(cell))
            return false;
    for (const auto& [cell, number] : {std::pair{a, na}, std::pair{b, nb}}) {
        if (number == BcdFormNumber::Bcd)
            cell->flags |= VALUE_FLAG_NOT_INTEGRAL;
        else if (cell->type == VALUE_INT)
            value_normalize_number(cell, 0);
        else
            value_fit_number_in_place(cell);
    }
    *comparison =
        bcd_compare(reinterpret_cast<const BYTE*>(a->buffer), reinterpret_cast<const BYTE*>(b->buffer));
    return true;
}
