#include "core/values/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Enough places to print every double exactly: its decimal expansion has at most 767
// significant digits.
constexpr int EXACT_PRECISION = 780;

// Digits of |x| (x finite, nonzero) as printed in scientific form with `places` digits after the
// point: places + 1 digits into `digits`, the exponent of the first digit into `exponent`.
void print_scientific(double x, int places, char* digits, int* exponent) {
    char text[EXACT_PRECISION + 32];
    auto res = std::to_chars(text, text + sizeof text, std::fabs(x), std::chars_format::scientific, places);
    char* end = res.ptr;
    int n = 0;
    char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits[n++] = *p;
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, e);
    *exponent = e;
}

// The exponent of the first significant digit of |x| (finite, nonzero).
int first_exponent(double x) {
    char digits[EXACT_PRECISION + 8];
    int exponent;
    print_scientific(x, 16, digits, &exponent);
    // Seventeen digits identify the double, but a double just below a power of ten may print as
    // that power; its exact digits tell.
    if (digits[0] == '1' && std::memcmp(digits + 1, "0000000000000000", 16) == 0)
        print_scientific(x, EXACT_PRECISION, digits, &exponent);
    return exponent;
}

// Rounds |x| (finite, nonzero) to `count` (0 to DECIMAL_DIGITS_MAX) significant digits. Writes
// the digits and returns how many there are: `count`, or 1 when count is 0 and the value rounds
// up to one unit of the first place.
int round_significant(double x, int count, char* digits, int* decpt) {
    char printed[DECIMAL_DIGITS_MAX + 8];
    int exponent = 0;
    bool exact = count > 17;
    if (!exact) {
        // Four guard digits, themselves rounded. Only a guard of exactly 5000 leaves the
        // direction open, and a print that carried into a new power of ten may stand for a
        // value just below it; both are settled by the exact digits.
        print_scientific(x, count + 3, printed, &exponent);
        if (std::memcmp(printed + count, "5000", 4) == 0) exact = true;
        if (printed[0] == '1') {
            bool power = true;
            for (int i = 1; i < count + 4; ++i)
                if (printed[i] != '0') power = false;
            if (power) exact = true;
        }
    }
    bool up;
    if (exact) {
        print_scientific(x, EXACT_PRECISION, printed, &exponent);
        // The exact expansion ends within the print; the places beyond are zeros.
        for (int i = EXACT_PRECISION + 1; i <= count; ++i)
            printed[i] = '0';
        up = printed[count] >= '5';
    } else {
        up = std::memcmp(printed + count, "5000", 4) > 0;
    }
    *decpt = exponent + 1;
    std::memcpy(digits, printed, count);
    if (!up) return count;
    int i = count - 1;
    while (i >= 0 && digits[i] == '9')
        digits[i--] = '0';
    if (i >= 0) {
        ++digits[i];
        return count;
    }
    // Carried out of the first place: a 1 followed by zeros, one place further left.
    digits[0] = '1';
    ++*decpt;
    return count > 0 ? count : 1;
}

} // namespace

void double_ecvt(double x, int count, char* digits, int* decpt, int* sign) {
    if (count < 1) count = 1;
    if (count > DECIMAL_DIGITS_MAX) count = DECIMAL_DIGITS_MAX;
    *sign = x < 0 ? 1 : 0;
    if (x == 0) {
        std::memset(digits, '0', count);
        digits[count] = 0;
        *decpt = 0;
        return;
    }
    round_significant(x, count, digits, decpt);
    digits[count] = 0;
}

int double_fcvt(double x, int decimals, char* digits, int* decpt, int* sign) {
    if (decimals < 0) decimals = 0;
    if (decimals > DECIMAL_DIGITS_MAX) decimals = DECIMAL_DIGITS_MAX;
    *sign = x < 0 ? 1 : 0;
    int length;
    if (x == 0) {
        *decpt = 0;
        length = decimals;
        std::memset(digits, '0', length);
    } else {
        // Rounding at decpt + decimals significant digits is rounding at the wanted place.
        int count = first_exponent(x) + 1 + decimals;
        if (count < 0) {
            *decpt = 0;
            length = decimals;
            std::memset(digits, '0', length);
        } else {
            if (count > DECIMAL_DIGITS_MAX) count = DECIMAL_DIGITS_MAX;
            length = round_significant(x, count, digits, decpt);
            // A carry into a new place adds a digit before the point.
            int wanted = *decpt + decimals;
            if (wanted > DECIMAL_DIGITS_MAX) wanted = DECIMAL_DIGITS_MAX;
            while (length < wanted)
                digits[length++] = '0';
        }
    }
    digits[length] = 0;
    return length;
}
