// Conversions of BCD numbers to and from doubles, integers and texts, rounding to decimals and
// splitting into whole and fraction parts.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/base/exit_program.h"
#include "core/config/runtime_config.h"
#include "core/values/bcd.h"
#include "core/values/bcd_internal.h"
#include "core/values/decimal_digits.h"
#include "core/values/values_state.h"

void bcd_fix_zero(BYTE* x) {
    for (int i = 1; i < BCD_SIZE; ++i)
        if (x[i] != 0) return;
    x[0] = BCD_EXPONENT_BIAS;
}

double bcd_to_double(const BYTE* x) {
    uint64_t m = bcd_mantissa(x);
    if (m == 0) return 0.0;
    // The digits with their power of ten, read back as text: the nearest double.
    char text[48];
    char* end = std::to_chars(text, text + 24, m).ptr;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, bcd_exponent_byte(x) - 46).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return (x[0] & BCD_SIGN) ? -value : value;
}

BYTE* double_to_bcd(double x) {
    BYTE* number = values_state().bcdNumber;
    if (!std::isfinite(x)) ExitProgramWithCode(BCD_OUT_OF_RANGE_EXIT_CODE);
    char digits[BCD_DIGITS + 1];
    int decpt, sign;
    double_ecvt(x, BCD_DIGITS, digits, &decpt, &sign);
    int exponent = decpt + BCD_EXPONENT_BIAS;
    if (exponent > BCD_EXPONENT_MASK) ExitProgramWithCode(BCD_OUT_OF_RANGE_EXIT_CODE);
    if (x == 0 || exponent < 0) {
        bcd_set_zero(number);
        return number;
    }
    for (int i = 0; i < BCD_DIGITS; ++i)
        bcd_set_digit(number, i, digits[i] - '0');
    number[0] = static_cast<BYTE>(exponent | (sign ? BCD_SIGN : 0));
    bcd_fix_zero(number);
    return number;
}

LONG bcd_to_long(const BYTE* x) {
    int whole_digits = bcd_exponent_byte(x) - BCD_EXPONENT_BIAS;
    if (whole_digits <= 0) return 0;
    bool negative = (x[0] & BCD_SIGN) != 0;
    // Eleven or more digits before the point are beyond 32 bits whatever they are (the first
    // digit of a normalised number is not 0; a damaged one still saturates).
    int64_t value = 0;
    if (whole_digits > 10) {
        value = INT64_MAX;
    } else {
        for (int i = 0; i < whole_digits; ++i)
            value = value * 10 + (i < BCD_DIGITS ? bcd_digit(x, i) : 0);
    }
    if (negative) return value > 2147483648LL ? INT32_MIN : static_cast<LONG>(-value);
    return value > INT32_MAX ? INT32_MAX : static_cast<LONG>(value);
}

BYTE* long_to_bcd(LONG value) {
    BYTE* number = values_state().bcdNumber;
    const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value)) : value;
    if (magnitude == 0) {
        bcd_set_zero(number);
        return number;
    }
    // At most ten digits, packed, then moved up to the first place; the exponent counts them.
    const uint32_t m = static_cast<uint32_t>(magnitude);
    const uint64_t packed =
        (static_cast<uint64_t>(kBcdPairs.pair[m / 100000000U]) << 32) | bcd_pack8(m % 100000000U);
    const int digits = (67 - __builtin_clzll(packed)) / 4;
    number[0] = static_cast<BYTE>((BCD_EXPONENT_BIAS + digits) | (value < 0 ? BCD_SIGN : 0));
    bcd_set_digit_word(number, packed << (4 * (BCD_DIGITS - digits)));
    return number;
}

int bcd_compare(const BYTE* a, const BYTE* b) {
    const uint64_t wa = bcd_digit_word(a), wb = bcd_digit_word(b);
    if ((wa & BCD_WORD_LEAD) && (wb & BCD_WORD_LEAD) && bcd_word_is_sound(wa) && bcd_word_is_sound(wb)) {
        // Normalised and nonzero: the sign, then the exponent, then the digits decide; sound digit
        // words order as their values.
        const int sign = (a[0] & BCD_SIGN) ? -1 : 1;
        if ((a[0] ^ b[0]) & BCD_SIGN) return sign;
        const int ea = bcd_exponent_byte(a), eb = bcd_exponent_byte(b);
        if (ea != eb) return ea < eb ? -sign : sign;
        return wa == wb ? 0 : (wa < wb ? -sign : sign);
    }
    uint64_t ma = bcd_word_value(wa), mb = bcd_word_value(wb);
    const int sa = ma == 0 ? 0 : ((a[0] & BCD_SIGN) ? -1 : 1);
    const int sb = mb == 0 ? 0 : ((b[0] & BCD_SIGN) ? -1 : 1);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (sa == 0) return 0;
    // Both magnitudes with 15 digits, so that the larger exponent is the larger magnitude.
    int ea = bcd_exponent_byte(a), eb = bcd_exponent_byte(b);
    constexpr uint64_t TEN_14 = 100000000000000ULL;
    for (; ma < TEN_14; --ea)
        ma *= 10;
    for (; mb < TEN_14; --eb)
        mb *= 10;
    const int magnitude = ea != eb ? (ea < eb ? -1 : 1) : (ma < mb ? -1 : (ma > mb ? 1 : 0));
    return sa * magnitude;
}

bool bcd_integral_within(const BYTE* x, int64_t limit, int64_t* value) {
    const uint64_t word = bcd_digit_word(x);
    // Digits after the point among the 14 (negative: zeros to append).
    const int fraction = BCD_EXPONENT_BIAS + BCD_DIGITS - bcd_exponent_byte(x);
    uint64_t whole = 0;
    if (word == 0) {
        whole = 0;
    } else if (fraction <= 0) {
        // At least 10^-fraction: beyond every limit of 32 bits from 10^10 on.
        const uint64_t m = bcd_word_value(word);
        if (fraction < -9 || m > static_cast<uint64_t>(limit)) return false;
        whole = m * kBcdPow10.p[-fraction];
    } else if (bcd_word_is_sound(word)) {
        // Integral exactly when the digits after the point are zeros (and some are before it).
        if (fraction >= BCD_DIGITS || (word & ((1ULL << (4 * fraction)) - 1))) return false;
        whole = bcd_word_value(word >> (4 * fraction));
    } else {
        // A damaged nibble weighs as its value: only the whole mantissa (below 10^15) tells.
        const uint64_t m = bcd_word_value(word);
        if (fraction > 15 || m % kBcdPow10.p[fraction] != 0) return false;
        whole = m / kBcdPow10.p[fraction];
    }
    if (whole > static_cast<uint64_t>(limit)) return false;
    *value = (x[0] & BCD_SIGN) ? -static_cast<int64_t>(whole) : static_cast<int64_t>(whole);
    return true;
}

BYTE* text_to_bcd(const char* text) {
    BYTE* number = values_state().bcdTextNumber;
    std::memset(number, 0, BCD_SIZE);
    int exponent = BCD_EXPONENT_BIAS;
    BYTE sign = 0;
    bool after_point = false;
    bool significant = false;
    int count = 0;
    for (const char* p = text; *p && count < BCD_DIGITS; ++p) {
        char c = *p;
        if (c == '+') continue;
        if (c == '-') {
            sign = BCD_SIGN;
            continue;
        }
        if (c == g_runtime_config.decimal_char) {
            after_point = true;
            continue;
        }
        if (c == '0' && !significant) {
            if (after_point) --exponent;
            continue;
        }
        significant = true;
        bcd_set_digit(number, count++, (c - '0') & 0x0F);
        if (!after_point) ++exponent;
    }
    // Only texts with more leading zeros after the point than a checked number text can have
    // reach below the range; their value is too small to keep.
    if (exponent < 0 || exponent > BCD_EXPONENT_MASK) {
        bcd_set_zero(number);
        return number;
    }
    number[0] = static_cast<BYTE>(exponent | sign);
    bcd_fix_zero(number);
    return number;
}

char* bcd_fcvt(const BYTE* x, int decimals, int* decpt, int* sign) {
    if (decimals < 0) decimals = 0;
    if (decimals > BCD_FCVT_MAX_DECIMALS) decimals = BCD_FCVT_MAX_DECIMALS;
    *sign = x[0] & BCD_SIGN;
    *decpt = bcd_exponent_byte(x) - BCD_EXPONENT_BIAS;
    char* buf = values_state().bcdDigits;
    buf[0] = '0';
    for (int i = 0; i < BCD_DIGITS; ++i)
        buf[1 + i] = static_cast<char>('0' + bcd_digit(x, i));
    buf[1 + BCD_DIGITS] = 0;
    int p = *decpt + decimals + 1;
    if (p <= 0) {
        *decpt = 0;
        std::memset(buf, '0', decimals);
        buf[decimals] = 0;
        return buf;
    }
    if (p > BCD_DIGITS) return buf + 1;
    buf[p] = static_cast<char>(buf[p] + 5);
    for (int i = p; i > 0 && buf[i] > '9'; --i) {
        buf[i] = static_cast<char>(buf[i] - 10);
        ++buf[i - 1];
    }
    buf[p] = 0;
    if (buf[0] != '0') {
        ++*decpt;
        return buf;
    }
    return buf + 1;
}

void bcd_split(const BYTE* x, BYTE* whole, BYTE* fraction) {
    BYTE source[BCD_SIZE];
    std::memcpy(source, x, BCD_SIZE);
    int exponent = bcd_exponent_byte(source);
    BYTE sign = source[0] & BCD_SIGN;
    int k = exponent <= BCD_EXPONENT_BIAS
                ? 0
                : (exponent >= BCD_EXPONENT_BIAS + BCD_DIGITS ? BCD_DIGITS : exponent - BCD_EXPONENT_BIAS);

    BYTE w[BCD_SIZE] = {};
    if (k > 0) {
        w[0] = source[0];
        for (int i = 0; i < k; ++i)
            bcd_set_digit(w, i, bcd_digit(source, i));
        bcd_fix_zero(w);
    } else {
        bcd_set_zero(w);
    }

    BYTE f[BCD_SIZE] = {};
    int c = 0;
    while (k + c < BCD_DIGITS && bcd_digit(source, k + c) == 0)
        ++c;
    int fraction_exponent = exponent - k - c;
    if (k + c >= BCD_DIGITS || fraction_exponent < 0) {
        bcd_set_zero(f);
    } else {
        for (int i = k + c; i < BCD_DIGITS; ++i)
            bcd_set_digit(f, i - k - c, bcd_digit(source, i));
        f[0] = static_cast<BYTE>(fraction_exponent | sign);
    }
    std::memcpy(whole, w, BCD_SIZE);
    std::memcpy(fraction, f, BCD_SIZE);
}
