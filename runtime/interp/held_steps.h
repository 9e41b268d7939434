// The run loop's own steps of the statements loops are made of most: a copy, a sum and a comparison
// of cells. They keep whole numbers of up to 14 digits held in 64 bits (core/values/held_whole.h):
// a whole sum is held instead of being written as digits, a copy of a held cell holds the same value,
// and a held operand is read as its value. Each step either does the whole statement exactly as its
// built-in does it (value_copy, verb_add, value_compare_by_operator: the same cells, byte for byte,
// once the held numbers' digits are written) and says so, or leaves every cell as it was, and the loop
// then writes every held number and calls the built-in.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/builtins/arith_verbs.h"
#include "core/builtins/text_verbs.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd_whole.h"
#include "core/values/held_whole.h"
#include "core/values/standard_cells.h"

namespace held_detail {

// An operand of a sum that is a whole number: an int32 of the integer window, or a BCD number whose
// value is whole within 14 digits (held, or read from its digits).
struct WholeOperand {
    int64_t value;
    bool isInt;
};

inline bool whole_operand(const ValueCell* cell, WholeOperand* operand) {
    if (cell->type == VALUE_INT) {
        if (!value_is_window_int(cell)) return false;
        *operand = {value_int(cell), true};
        return true;
    }
    if (cell->type != VALUE_BCD || !cell->buffer) return false;
    operand->isInt = false;
    if (const HeldWhole* held = held_whole_of(cell)) {
        operand->value = held->value;
        return held->bytes == HeldBytes::Number;
    }
    return bcd_whole_value(reinterpret_cast<const BYTE*>(cell->buffer), &operand->value);
}

// Whether the sum's conversion makes a BCD operand of that value an int32: a whole number of the
// integer window that no conversion found not integral before.
inline bool becomes_int(const ValueCell* cell, int64_t value) {
    return value >= -INT_WINDOW && value <= INT_WINDOW && !(cell->flags & VALUE_FLAG_NOT_INTEGRAL);
}

// The fit of a number in place (value_fit_number_in_place) of a cell that takes one in place. A held
// cell was fitted by the steps that hold it, which write none of its bytes after its number, so those are
// zero already.
inline void fit_number_in_place(ValueCell* cell, const HeldWhole* held) {
    if (held) {
        cell->length = VALUE_NUMBER_LENGTH;
        cell->flags = static_cast<BYTE>((cell->flags | VALUE_FLAG_CHANGED) & ~VALUE_FLAG_NOT_INTEGRAL);
    } else {
        value_fit_number_in_place(cell);
    }
}

// value_set_int, for a cell that may be held: a held BCD number becomes an int32 whose last four
// bytes are still the held value's digits.
inline void set_int_keeping_held(ValueCell* cell, LONG value) {
    HeldWhole* held = held_whole_of(cell);
    if (!held) {
        value_set_int(cell, value);
        return;
    }
    fit_number_in_place(cell, held);
    cell->type = VALUE_INT;
    write_le32(cell->buffer, static_cast<DWORD>(value));
    held->bytes = HeldBytes::AfterInt;
}

// The sum's conversion of an operand: an integral BCD number becomes an int32, another is marked as
// not integral.
inline void convert_operand(ValueCell* cell, const WholeOperand& operand, bool toInt) {
    if (operand.isInt) return;
    if (toInt)
        set_int_keeping_held(cell, static_cast<LONG>(operand.value));
    else
        cell->flags |= VALUE_FLAG_NOT_INTEGRAL;
}

} // namespace held_detail

// Whether a cell is an operand a sum can hold from: a whole number of at most 14 digits (an int32 of the
// window, or a BCD number).
inline bool held_whole_operand(const ValueCell* cell) {
    held_detail::WholeOperand operand;
    return held_detail::whole_operand(cell, &operand);
}

// target = source (value_copy). Not taken for a cell copied onto itself, or a held source whose copy
// cannot be held (a target that takes no number in place, no free slot).
[[gnu::always_inline]] inline bool held_copy(const ValueCell* source, ValueCell* target) {
    if (source == target) return false;
    const HeldWhole* from = held_whole_of(source);
    if (!from) {
        if (held_whole_of(target)) {
            // A number copied in place writes all of the target's number bytes; any other copy may
            // leave them behind in a buffer the target lets go, so they are written first.
            if (value_is_number_type(source->type) && source->length == VALUE_NUMBER_LENGTH &&
                value_number_fits_in_place(target))
                value_forget_held(target);
            else
                value_write_held(target);
        }
        value_copy(source, target);
        return true;
    }
    HeldWhole* to = held_whole_of(target);
    if (!value_number_fits_in_place(target) || (!to && !held_whole_slot_free())) return false;
    // value_copy's copy of a number in place, but for the bytes the source holds.
    const int64_t value = from->value;
    const HeldBytes bytes = from->bytes;
    held_detail::fit_number_in_place(target, to);
    target->type = source->type;
    target->flags |= source->flags;
    if (bytes == HeldBytes::AfterInt) std::memcpy(target->buffer, source->buffer, 4);
    value_hold_whole(target, to, value, bytes);
    return true;
}

// sum_cell = a + b (verb_add), for two different operands that are whole numbers in the BCD number
// form: an int32 sum of two operands that are (or become) int32s, else a held sum of at most 14 digits.
[[gnu::always_inline]] inline bool held_add(ValueCell* a, ValueCell* b) {
    using namespace held_detail;
    if (g_runtime_config.math_float == 1 || a == b) return false;
    WholeOperand x, y;
    if (!whole_operand(a, &x) || !whole_operand(b, &y)) return false;
    const bool xInt = x.isInt || becomes_int(a, x.value);
    const bool yInt = y.isInt || becomes_int(b, y.value);
    const int64_t sum = x.value + y.value;
    ValueCell* result = sum_cell;
    const bool intSum = xInt && yInt;
    if (intSum) {
        convert_operand(a, x, xInt);
        convert_operand(b, y, yInt);
        // Two int32s of the window: their sum fits 32 bits.
        set_int_keeping_held(result, static_cast<LONG>(sum));
        return true;
    }
    HeldWhole* held = held_whole_of(result);
    if (sum < -BCD_WHOLE_LIMIT || sum > BCD_WHOLE_LIMIT || !value_number_fits_in_place(result) ||
        (!held && !held_whole_slot_free()))
        return false;
    convert_operand(a, x, xInt);
    convert_operand(b, y, yInt);
    // The conversions hold and release nothing, so `held` is still the sum cell's slot. The number type's fit
    // in place, as the BCD form's whole sum writes it; its digits are held.
    result->type = VALUE_BCD;
    fit_number_in_place(result, held);
    value_hold_whole(result, held, sum, HeldBytes::Number);
    return true;
}

// value_compare_by_operator (a, op, b): 1 when the relation holds, 0 when not; -1 (not taken) when a
// held number would have to be read otherwise than as an int32 of the window.
[[gnu::always_inline]] inline int held_compare(ValueCell* a, ValueCell* op, ValueCell* b) {
    if (held_whole_of(op)) return -1;
    if (value_is_window_int(a) && value_is_window_int(b)) {
        // An int32 reads only its first four bytes, which a held one holds.
        const LONG x = value_int(a), y = value_int(b);
        return value_relation_holds(x < y ? -1 : (x > y ? 1 : 0), op);
    }
    if (held_whole_of(a) || held_whole_of(b)) return -1;
    return value_compare_by_operator(a, op, b);
}
