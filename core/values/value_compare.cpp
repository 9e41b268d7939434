// Ordering of cells: binary data before numbers before texts; texts and binary data bytewise.
#include <cstring>

#include "core/values/bcd.h"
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
        return bcd_compare(reinterpret_cast<const BYTE*>(a->buffer), reinterpret_cast<const BYTE*>(b->buffer));
    double x = value_to_double(a), y = value_to_double(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int value_compare_op(ValueCell* a, const ValueCell* op, ValueCell* b) {
    return value_relation_holds(value_compare(a, b), op);
}
