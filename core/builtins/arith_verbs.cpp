// Sums and differences keep int32 operands as int32 (the integer window makes their result fit in
// 32 bits); everything else is computed in the process's number form, BCD or double. Operands that
// are texts are converted into copies, so the nouns themselves stay texts.
#include "core/builtins/arith_verbs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "core/builtins/builtins_state.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/bcd_whole.h"
#include "core/values/scoped_cell.h"
#include "core/values/standard_cells.h"

namespace {

constexpr int WITH_INTEGERS = CONVERT_RETRY | CONVERT_NEW_IF_CHANGED | CONVERT_ALLOW_INT;
constexpr int WITHOUT_INTEGERS = CONVERT_RETRY | CONVERT_NEW_IF_CHANGED;

bool double_form() {
    return g_runtime_config.math_float == 1;
}

void set_bcd(ValueCell* cell, const BYTE* bcd) {
    value_set_number_type(cell);
    std::memcpy(cell->buffer, bcd, BCD_SIZE);
}

// The number of a converted operand in the BCD form (0 for what is no number).
void bcd_of(const ValueCell* cell, BYTE* out) {
    static constexpr BYTE kZero[BCD_SIZE] = {BCD_EXPONENT_BIAS};
    std::memcpy(out, kZero, BCD_SIZE);
    value_to_bcd_bytes(cell, out);
}

void add_into(ValueCell* a, ValueCell* b, bool subtract, ValueCell* result) {
    const ConvertedCell cx(a, value_as_number(a, WITH_INTEGERS));
    const ConvertedCell cy(b, value_as_number(b, WITH_INTEGERS));
    const ValueCell* x = cx.get();
    const ValueCell* y = cy.get();
    if (x->type == VALUE_INT && y->type == VALUE_INT) {
        int64_t p = value_int(x), q = value_int(y);
        value_set_int(result, static_cast<LONG>(subtract ? q - p : p + q));
    } else if (double_form()) {
        double p = value_to_double(x), q = value_to_double(y);
        value_set_double(result, subtract ? q - p : p + q);
    } else {
        BYTE p[BCD_SIZE], q[BCD_SIZE], r[BCD_SIZE];
        bcd_of(x, p);
        bcd_of(y, q);
        if (subtract)
            bcd_subtract(p, q, r);
        else
            bcd_add(p, q, r);
        set_bcd(result, r);
    }
}

} // namespace

namespace {

// An operand of the BCD number form: its kind as value_bcd_form_number gives it, and its value when
// it is a whole number of at most 14 digits (an int32 of the integer window always is).
struct BcdFormOperand {
    BcdFormNumber number;
    bool whole;
    int64_t value;
};

uint64_t bcd_bytes_word(const BYTE* x) {
    uint64_t w;
    std::memcpy(&w, x, sizeof w);
    return w;
}

inline BcdFormOperand bcd_form_operand(const ValueCell* cell) {
    if (value_is_window_int(cell)) return {BcdFormNumber::WindowInt, true, value_int(cell)};
    if (cell->type == VALUE_BCD && cell->buffer) {
        // One reading of the digits decides both: a whole number within the window is the int32 the
        // conversion makes of it, unless an earlier conversion found it not integral.
        const BYTE* bytes = reinterpret_cast<const BYTE*>(cell->buffer);
        int64_t value = builtins_state().lastWholeSum.value;
        if (bcd_bytes_word(bytes) == builtins_state().lastWholeSum.bytes || bcd_whole_value(bytes, &value)) {
            const bool window = value >= -INT_WINDOW && value <= INT_WINDOW;
            if (window && !(cell->flags & VALUE_FLAG_NOT_INTEGRAL))
                return {BcdFormNumber::WindowInt, true, value};
            return {BcdFormNumber::Bcd, true, value};
        }
        // Sound digits that are no whole number of 14 digits: not integral, or beyond the window.
        if (g_runtime_config.math_float != 1 && bcd_word_is_sound(bcd_digit_word(bytes)))
            return {BcdFormNumber::Bcd, false, 0};
    }
    // Damaged digits and everything else: as the conversion sees them.
    BcdFormOperand operand{BcdFormNumber::Other, false, 0};
    operand.number = value_bcd_form_number(cell, &operand.value);
    operand.whole = operand.number == BcdFormNumber::WindowInt;
    return operand;
}

// Writes a whole sum of at most 14 digits as the BCD number in `result` and remembers it.
void set_whole_sum(ValueCell* result, int64_t sum) {
    // The number type's fit (the form is BCD here), in place where the buffer allows.
    result->type = VALUE_BCD;
    if (!value_fit_number_in_place(result)) value_set_number_type(result);
    BYTE* bytes = reinterpret_cast<BYTE*>(result->buffer);
    bcd_set_whole(bytes, sum);
    builtins_state().lastWholeSum = {bcd_bytes_word(bytes), sum};
}

} // namespace

bool verb_add_in_bcd_form(ValueCell* a, ValueCell* b, ValueCell* result) {
    if (double_form() || a == b) return false;
    if (a->type == VALUE_BCD && a->buffer && value_is_window_int(b) &&
        bcd_bytes_word(reinterpret_cast<const BYTE*>(a->buffer)) == builtins_state().lastWholeSum.bytes) {
        // The running sum of a loop and an int32: as below, without sorting the operands again. The
        // sum stays a BCD number (it is not converted to an int32) when it lies beyond the window or
        // was found not integral before.
        const int64_t value = builtins_state().lastWholeSum.value, sum = value + value_int(b);
        if (((a->flags & VALUE_FLAG_NOT_INTEGRAL) || value < -INT_WINDOW || value > INT_WINDOW) &&
            sum >= -BCD_WHOLE_LIMIT && sum <= BCD_WHOLE_LIMIT) {
            a->flags |= VALUE_FLAG_NOT_INTEGRAL;
            set_whole_sum(result, sum);
            return true;
        }
    }
    const BcdFormOperand oa = bcd_form_operand(a), ob = bcd_form_operand(b);
    const BcdFormNumber na = oa.number, nb = ob.number;
    if (na == BcdFormNumber::Other || nb == BcdFormNumber::Other) return false;
    // The conversion: an integral BCD number becomes an int32, another is marked as not integral.
    for (const auto& [cell, number, value] : {std::tuple{a, na, oa.value}, std::tuple{b, nb, ob.value}}) {
        if (number == BcdFormNumber::Bcd)
            cell->flags |= VALUE_FLAG_NOT_INTEGRAL;
        else if (cell->type != VALUE_INT)
            value_set_int(cell, static_cast<LONG>(value));
    }
    if (na == BcdFormNumber::WindowInt && nb == BcdFormNumber::WindowInt) {
        value_set_int(result, static_cast<LONG>(oa.value + ob.value));
        return true;
    }
    if (oa.whole && ob.whole) {
        // Two whole numbers of at most 14 digits: a sum of at most 14 digits is exact, so it is the
        // number the BCD addition gives.
        const int64_t sum = oa.value + ob.value;
        if (sum >= -BCD_WHOLE_LIMIT && sum <= BCD_WHOLE_LIMIT) {
            set_whole_sum(result, sum);
            return true;
        }
    }
    BYTE p[BCD_SIZE], q[BCD_SIZE], r[BCD_SIZE];
    std::memcpy(p,
                na == BcdFormNumber::Bcd ? reinterpret_cast<const BYTE*>(a->buffer)
                                         : long_to_bcd(static_cast<LONG>(oa.value)),
                BCD_SIZE);
    std::memcpy(q,
                nb == BcdFormNumber::Bcd ? reinterpret_cast<const BYTE*>(b->buffer)
                                         : long_to_bcd(static_cast<LONG>(ob.value)),
                BCD_SIZE);
    bcd_add(p, q, r);
    set_bcd(result, r);
    return true;
}

int verb_add_general(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    add_into(a, b, false, sum_cell);
    return 0;
}

int verb_subtract(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    add_into(a, b, true, difference_cell);
    return 0;
}

int verb_multiply(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    const ConvertedCell cx(a, value_as_number(a, WITHOUT_INTEGERS));
    const ConvertedCell cy(b, value_as_number(b, WITHOUT_INTEGERS));
    const ValueCell* x = cx.get();
    const ValueCell* y = cy.get();
    if (double_form()) {
        value_set_double(product_cell, value_to_double(x) * value_to_double(y));
    } else {
        BYTE p[BCD_SIZE], q[BCD_SIZE], r[BCD_SIZE];
        bcd_of(x, p);
        bcd_of(y, q);
        bcd_multiply(p, q, r);
        set_bcd(product_cell, r);
    }
    return 0;
}

int verb_divide(ValueCell* a, ValueCell* b) {
    if (!a || !b) return 0;
    const ConvertedCell cx(a, value_as_number(a, WITHOUT_INTEGERS));
    const ConvertedCell cy(b, value_as_number(b, WITHOUT_INTEGERS));
    const ValueCell* x = cx.get();
    const ValueCell* y = cy.get();
    double divisor = value_to_double(y);
    if (double_form()) {
        value_set_double(quotient_cell, divisor == 0.0 ? 0.0 : value_to_double(x) / divisor);
    } else {
        BYTE p[BCD_SIZE], q[BCD_SIZE], r[BCD_SIZE];
        bcd_of(x, p);
        bcd_of(y, q);
        if (divisor == 0.0)
            std::memcpy(r, long_to_bcd(0), BCD_SIZE);
        else
            bcd_divide(p, q, r);
        set_bcd(quotient_cell, r);
    }
    return 0;
}

int verb_split_number(ValueCell* a) {
    if (!a) return 0;
    const ConvertedCell cx(a, value_as_number(a, WITH_INTEGERS));
    const ValueCell* x = cx.get();
    if (x->type == VALUE_INT) {
        value_set_int(integer_part_cell, value_int(x));
        value_set_int(fraction_part_cell, 0);
    } else if (x->type == VALUE_BCD) {
        BYTE whole[BCD_SIZE], fraction[BCD_SIZE];
        bcd_split(reinterpret_cast<const BYTE*>(x->buffer), whole, fraction);
        set_bcd(integer_part_cell, whole);
        set_bcd(fraction_part_cell, fraction);
    } else {
        double whole = 0;
        double fraction = std::modf(value_to_double(x), &whole);
        value_set_double(integer_part_cell, whole);
        value_set_double(fraction_part_cell, fraction);
    }
    return 0;
}
