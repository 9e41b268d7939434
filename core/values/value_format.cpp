// Fixed-width number formatting: a number right-aligned in a field of a given width with a given
// number of decimals and, on request, thousands separators.
#include <cmath>
#include <cstring>

#include "core/base/memory.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/decimal_digits.h"
#include "core/values/value_cell.h"
#include "core/values/value_internal.h"

int value_format_fixed(ValueCell* cell, int width, int decimals, int separators) {
    if (decimals < 0) decimals = 0;
    if (decimals > BCD_FCVT_MAX_DECIMALS) decimals = BCD_FCVT_MAX_DECIMALS;
    if (width < 0) width = 0;

    // The digits rounded to `decimals` places, with their decimal exponent and sign.
    char digits[DECIMAL_DIGITS_MAX + 1] = "";
    int decpt = 0, sign = 0;
    bool finite = true;
    if (value_is_number_type(cell->type)) value_normalize_number(cell, 0);
    if (cell->type == VALUE_DOUBLE) {
        double x = load_double(cell);
        finite = std::isfinite(x);
        if (finite) double_fcvt(x, decimals, digits, &decpt, &sign);
    } else if (cell->type == VALUE_BCD) {
        std::strcpy(digits, bcd_fcvt(reinterpret_cast<const BYTE*>(cell->buffer), decimals, &decpt, &sign));
    }
    int count = static_cast<int>(std::strlen(digits));
    // Places the rounding did not produce are zeros.
    auto digit = [&](int i) { return i < count ? digits[i] : '0'; };

    int neg = sign ? 1 : 0;
    int n, z, g;
    if (decpt > 0) {
        n = decpt;
        z = 0;
        g = (decpt - 1) / 3;
    } else {
        n = 0;
        z = -decpt < decimals ? -decpt : decimals;
        g = 0;
    }
    if (width == 0) {
        // Automatic: just wide enough, with the "0" before the point of a number below 1.
        width = n + neg;
        if (decimals > 0) width += decimals + 1;
        if (decpt <= 0) width += 1;
        if (separators == 1) width += g;
    }

    char* text = static_cast<char*>(mem_alloc(static_cast<size_t>(width) + 1));
    std::memset(text, ' ', width);
    text[width] = 0;
    int overflow = 0;
    int room = width - neg;
    int int_end = width;
    if (decimals > 0) {
        room -= decimals + 1;
        int_end = width - decimals - 1;
        if (room > 0) {
            int start = width - decimals;
            std::memset(text + start, '0', decimals);
            for (int j = 0; j < decimals - z; ++j)
                text[start + z + j] = digit(n + j);
            text[start - 1] = g_runtime_config.decimal_char;
        }
    }
    if (room <= 0 || !finite) {
        // Not even one digit before the point fits.
        std::memset(text, '#', width);
        overflow = 1;
    } else {
        int first;
        if (n > room) {
            overflow = 1;
            first = int_end - room;
            for (int i = 0; i < room; ++i)
                text[first + i] = digit(i);
            text[first] = '#';
        } else if (n > 0) {
            bool group = separators == 1 && g > 0 && n + g <= room;
            int pos = int_end;
            for (int i = n - 1; i >= 0; --i) {
                text[--pos] = digit(i);
                if (group && i > 0 && (n - i) % 3 == 0) text[--pos] = g_runtime_config.thousands_char;
            }
            first = pos;
        } else {
            first = int_end - 1;
            text[first] = '0';
        }
        if (neg && first > 0) text[first - 1] = '-';
    }

    value_set_text(cell, text, static_cast<DWORD>(width));
    mem_free(text);
    return overflow;
}
