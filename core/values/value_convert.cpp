// Conversions of cells between texts and numbers, and between the number forms.
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/base/runtime_error.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/decimal_digits.h"
#include "core/values/value_cell.h"
#include "core/values/value_internal.h"

namespace {

// Most characters of a number's text form.
constexpr int NUMBER_TEXT_MAX = 16;
// Digits of a number's text form.
constexpr int NUMBER_TEXT_DIGITS = 14;

// value_copy takes the source first and the target second. The caller owns the cell that comes
// back and has to end it with value_delete or hand it on.
ValueCell* new_copy(const ValueCell* cell) {
    ValueCell* copy = value_new();
    value_copy(cell, copy);
    return copy;
}

// The text form of the number in `cell` (already in the current form).
int number_text(const ValueCell* cell, char* out) {
    // For a double that is not finite this buffer stays unwritten, so the asterisk branch below
    // has to return before the digits are measured with strlen.
    char digits[DECIMAL_DIGITS_MAX + 1];
    int decpt = 0;
    bool negative = false;
    bool finite = true;
    if (cell->type == VALUE_DOUBLE) {
        double x = load_double(cell);
        int sign = 0;
        finite = std::isfinite(x);
        if (finite)
            double_ecvt(x, NUMBER_TEXT_DIGITS, digits, &decpt, &sign);
        else
            sign = std::signbit(x);
        negative = sign != 0;
    } else {
        int sign = 0;
        const char* d = bcd_fcvt(reinterpret_cast<const BYTE*>(cell->buffer), 99, &decpt, &sign);
        // The digits from bcd_fcvt lie in a static buffer that its next call overwrites, so they
        // are copied at once.
        std::strcpy(digits, d);
        negative = sign != 0;
    }
    int n = 0;
    if (negative) out[n++] = '-';
    // A number with more than 14 places before the point, or more than 13 zeros after it, is shown
    // as 14 asterisks behind its sign. A decpt of 14 still prints, a decpt of 15 does not.
    if (!finite || decpt > NUMBER_TEXT_DIGITS || decpt < -(NUMBER_TEXT_DIGITS - 1)) {
        std::memset(out + n, '*', NUMBER_TEXT_DIGITS);
        n += NUMBER_TEXT_DIGITS;
        out[n] = 0;
        return n;
    }
    int count = static_cast<int>(std::strlen(digits));
    // Places past the produced digits read as zeros: digits "12" with decpt 4 print as 1200.
    auto digit = [&](int i) { return i < count ? digits[i] : '0'; };
    auto nonzero_from = [&](int i) {
        for (; i < count; ++i)
            if (digits[i] != '0') return true;
        return false;
    };
    int next = 0;
    if (decpt > 0) {
        for (; next < decpt; ++next)
            out[n++] = digit(next);
    } else {
        out[n++] = '0';
    }
    // The point is written only when a nonzero digit is left, so 3.0 prints as "3". The loop below
    // stops at the last nonzero digit or at 16 characters, cutting without rounding: after "0.0"
    // there is room for 13 more digits.
    if (nonzero_from(next)) {
        out[n++] = g_runtime_config.decimal_char;
        for (int z = 0; z < -decpt; ++z)
            out[n++] = '0';
        while (n < NUMBER_TEXT_MAX && nonzero_from(next))
            out[n++] = digit(next++);
    }
    out[n] = 0;
    return n;
}

} // namespace

// Returns 0 after turning the cell into an int32, or -1 with the cell's number untouched. The
// number comes in by value because value_set_number_type may refit the buffer it was read from.
// With 2.0 the cell becomes the int32 2; 2.5 fails.
int value_try_int(ValueCell* cell, double x) {
    double whole;
    double fraction = std::modf(x, &whole);
    if (fraction == 0 && whole >= -INT_WINDOW && whole <= INT_WINDOW) {
        value_set_number_type(cell);
        cell->type = VALUE_INT;
        store_int(cell, biased_long(whole));
        return 0;
    }
    // The flag is also set for a whole number outside the window, for infinity and for NaN. It
    // spares later calls the same test.
    cell->flags |= VALUE_FLAG_NOT_INTEGRAL;
    return -1;
}

// Brings a number into the form the settings choose, or into an int32 when allow_int is set and
// the value is whole and within the window. Cells of other types pass through unchanged.
void value_normalize_number(ValueCell* cell, int allow_int) {
    bool try_int = allow_int && !(cell->flags & VALUE_FLAG_NOT_INTEGRAL);
    switch (cell->type) {
    case VALUE_DOUBLE: {
        double x = load_double(cell);
        if (try_int && value_try_int(cell, x) == 0) return;
        if (g_runtime_config.math_float != 1) {
            value_set_number_type(cell);
            std::memcpy(cell->buffer, double_to_bcd(x), BCD_SIZE);
        }
        break;
    }
    case VALUE_BCD: {
        // Decided on the digits: a number of 14 digits is integral exactly when its nearest
        // double is.
        const BYTE* bcd = reinterpret_cast<const BYTE*>(cell->buffer);
        if (try_int) {
            int64_t whole = 0;
            if (bcd_integral_within(bcd, INT_WINDOW, &whole)) {
                value_set_number_type(cell);
                cell->type = VALUE_INT;
                store_int(cell, static_cast<LONG>(whole));
                return;
            }
            cell->flags |= VALUE_FLAG_NOT_INTEGRAL;
        }
        if (g_runtime_config.math_float == 1) {
            // Converted before value_set_number_type, since bcd points into the buffer that is
            // about to be fitted and overwritten.
            const double x = bcd_to_double(bcd);
            value_set_number_type(cell);
            store_double(cell, x);
        }
        break;
    }
    case VALUE_INT: {
        LONG v = value_int(cell);
        if (allow_int && v >= -INT_WINDOW && v <= INT_WINDOW) return;
        value_set_number_type(cell);
        if (cell->type == VALUE_DOUBLE)
            store_double(cell, v);
        else
            std::memcpy(cell->buffer, long_to_bcd(v), BCD_SIZE);
        break;
    }
    default:
        break;
    }
}

// Tells which form value_normalize_number would reach, without changing the cell. Use *value only
// when the answer is WindowInt.
BcdFormNumber value_bcd_form_number(const ValueCell* cell, int64_t* value) {
    if (value_is_window_int(cell)) {
        *value = value_int(cell);
        return BcdFormNumber::WindowInt;
    }
    if (g_runtime_config.math_float == 1 || cell->type != VALUE_BCD || !cell->buffer)
        return BcdFormNumber::Other;
    if (cell->flags & VALUE_FLAG_NOT_INTEGRAL) return BcdFormNumber::Bcd;
    return bcd_integral_within(reinterpret_cast<const BYTE*>(cell->buffer), INT_WINDOW, value)
               ? BcdFormNumber::WindowInt
               : BcdFormNumber::Bcd;
}

// Checks the form only and converts nothing. An empty text passes, which is why value_as_number
// tests the length first.
int value_text_is_number(const char* text, DWORD length) {
    bool sign_seen = false, point_seen = false;
    int counted = 0;
    for (DWORD i = 0; i < length && text[i]; ++i) {
        char c = text[i];
        if (c == '+' || c == '-') {
            if (i != 0 || sign_seen || length < 2) return 0;
            sign_seen = true;
        } else if (c == g_runtime_config.decimal_char) {
            if (point_seen || length < 2) return 0;
            point_seen = true;
        } else if (c >= '0' && c <= '9') {
            // Leading zeros before the point do not count; every other digit does.
            if (c == '0' && counted == 0 && !point_seen) continue;
            // At most 14 digits count: "000123" counts 3, and "0.05" counts 2 because zeros after
            // the point are included.
            if (++counted > NUMBER_TEXT_DIGITS) return 0;
        } else {
            return 0;
        }
    }
    return 1;
}

void text_to_number(const char* text, BYTE* out) {
    if (g_runtime_config.math_float != 1) {
        std::memcpy(out, text_to_bcd(text), BCD_SIZE);
        return;
    }
    // Read as a double with '.' for the decimal character. Leading zeros are dropped so that a
    // checked number text always fits the local copy.
    char plain[NUMBER_TEXT_DIGITS + 8];
    int n = 0;
    bool negative = false, point = false, significant = false;
    for (const char* p = text; *p && n < NUMBER_TEXT_DIGITS + 4; ++p) {
        char c = *p;
        if (c == '+') continue;
        if (c == '-') {
            negative = true;
        } else if (c == g_runtime_config.decimal_char && !point) {
            point = true;
            // A text such as ".5" or "00.5" has put nothing into the copy by now, so a single zero
            // is written before the point.
            if (!significant) plain[n++] = '0';
            plain[n++] = '.';
            significant = true;
        } else if (c >= '0' && c <= '9') {
            if (c == '0' && !significant) continue;
            significant = true;
            plain[n++] = c;
        }
    }
    double x = 0;
    if (n > 0) std::from_chars(plain, plain + n, x);
    if (negative) x = -x;
    // Negative zero is stored as plain zero, so "-0" and "0" give the same bytes.
    write_double(out, x == 0 ? 0.0 : x);
}

// The result is either the cell itself or a new cell that the caller owns, depending on the flags.
// With CONVERT_RETRY a cell that is no number raises the error, and the loop then looks at the
// cell again.
ValueCell* value_as_number(ValueCell* cell, int flags) {
    ValueCell* result = cell;
    for (;;) {
        if (value_is_number_type(cell->type)) {
            value_normalize_number(cell, flags & CONVERT_ALLOW_INT);
            break;
        }
        if (cell->type == VALUE_TEXT && cell->length > 0 &&
            value_text_is_number(cell->buffer, cell->length)) {
            ValueCell* number = value_new();
            value_set_number_type(number);
            text_to_number(cell->buffer, reinterpret_cast<BYTE*>(number->buffer));
            value_normalize_number(number, flags & CONVERT_ALLOW_INT);
            if (flags & (CONVERT_NEW_IF_CHANGED | CONVERT_ALWAYS_NEW)) return number;
            value_copy(number, cell);
            value_delete(number);
            return cell;
        }
        // Not convertible.
        if (!(flags & CONVERT_RETRY)) break;
        runtime_error_raise(RUNTIME_ERROR_NOT_A_NUMBER, cell);
    }
    if ((flags & CONVERT_ALWAYS_NEW) && result == cell) result = new_copy(cell);
    return result;
}

ValueCell* value_as_text(ValueCell* cell, int flags) {
    for (;;) {
        if (cell->type == VALUE_BINARY) {
            if (!(flags & CONVERT_RETRY)) return cell;
            runtime_error_raise(RUNTIME_ERROR_BINARY_DATA, cell);
            continue;
        }
        if (cell->type == VALUE_TEXT) return (flags & CONVERT_ALWAYS_NEW) ? new_copy(cell) : cell;
        if (!value_is_number_type(cell->type)) return cell;
        // number_text reads only doubles and BCD numbers, so an int32 is converted first. This
        // changes the cell itself, even when the text goes into a new one.
        value_normalize_number(cell, 0);
        char text[NUMBER_TEXT_MAX + 4];
        int n = number_text(cell, text);
        ValueCell* result = (flags & (CONVERT_NEW_IF_CHANGED | CONVERT_ALWAYS_NEW)) ? value_new() : cell;
        value_set_text(result, text, static_cast<DWORD>(n));
        return result;
    }
}
