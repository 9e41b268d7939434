/*
 * Shapes numbers and texts by short masks, both while the user types and for display.
 * ApplyEditMask filters typed text one character at a time. The format verb picks the path:
 * numbers go through FormatNumberWithMask, which parses the text to a double, and other texts
 * through a string conversion or a plain width. Percent masks and numeric masks share
 * read_conversion, which fills a Conversion that format_number, format_text and padded then lay
 * out.
 */
#include "runtime/verbs/value_mask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/config/runtime_config.h"
#include "core/util/convert.h"
#include "core/util/helper.h"
#include "core/values/decimal_digits.h"
#include "platform/base/codepage.h"
#include "platform/base/number_text.h"

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void error_beep() {
    message_box_service().Beep(0, BEEP_SOUND_WARNING);
}

// One conversion as the C library's format language writes it: flags, width, precision and the
// conversion character.
struct Conversion {
    bool left = false;      // '-'
    bool plus = false;      // '+'
    bool space = false;     // ' '
    bool zeros = false;     // '0'
    bool alternate = false; // '#'
    int width = 0;
    int precision = -1; // -1: none given
    char kind = 0;
};

// Reads a conversion from `text` at `at` (just after its '%'): flags, width, '.' and precision, an optional
// 'l' and the conversion character. Returns the position after it; the kind stays 0 when the text ends first.
size_t read_conversion(const std::string& text, size_t at, Conversion* c) {
    // A '0' is a flag only before the width begins: "08" gives zeros and width 8, while in "10"
    // the '1' ends this loop and the '0' belongs to the width.
    for (; at < text.size(); ++at) {
        const char f = text[at];
        if (f == '-')
            c->left = true;
        else if (f == '+')
            c->plus = true;
        else if (f == ' ')
            c->space = true;
        else if (f == '0')
            c->zeros = true;
        else if (f == '#')
            c->alternate = true;
        else
            break;
    }
    // The cap is applied at each digit, so the value before it is at most 1024 * 10 + 9 and a long
    // run of digits cannot overflow the int.
    for (; at < text.size() && is_digit(text[at]); ++at)
        c->width = std::min(c->width * 10 + (text[at] - '0'), VALUE_MASK_WIDTH_MAX);
    // A '.' without digits means precision 0, unlike no '.' at all, which leaves -1.
    // FormatNumberWithMask relies on this.
    if (at < text.size() && text[at] == '.') {
        c->precision = 0;
        for (++at; at < text.size() && is_digit(text[at]); ++at)
            c->precision = std::min(c->precision * 10 + (text[at] - '0'), VALUE_MASK_PRECISION_MAX);
    }
    if (at < text.size() && text[at] == 'l') ++at;
    if (at < text.size()) c->kind = text[at++];
    return at;
}

// Pads to the width but never cuts. The '-' flag wins over '0'. With zeros and width 6, "-5"
// becomes "-00005".
std::string padded(std::string body, const Conversion& c, bool zeroPaddable) {
    const size_t width = size_t(c.width);
    if (body.size() >= width) return body;
    const size_t fill = width - body.size();
    if (c.left) return body + std::string(fill, ' ');
    if (c.zeros && zeroPaddable) {
        // Zeros go after the sign.
        const size_t sign = !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
        return body.insert(sign, fill, '0');
    }
    return std::string(fill, ' ') + body;
}

// A number by a conversion of the kinds f, F, e, E, g, G.
std::string format_number(double x, const Conversion& c) {
    const int precision = c.precision < 0 ? 6 : c.precision;
    // The sign bit is read rather than x < 0, so a negative zero keeps its minus; a NaN is shown
    // without one.
    const bool negative = std::signbit(x) && !std::isnan(x);
    std::string sign = negative ? "-" : c.plus ? "+" : c.space ? " " : "";
    const bool upper = c.kind == 'F' || c.kind == 'E' || c.kind == 'G';
    if (!std::isfinite(x)) {
        std::string word = std::isnan(x) ? "nan" : "inf";
        if (upper)
            std::transform(word.begin(), word.end(), word.begin(), [](char ch) { return char(ch - 32); });
        // Infinity and NaN are filled with blanks even under the '0' flag.
        return padded(sign + word, c, false);
    }
    if (c.kind == 'f' || c.kind == 'F') {
        char digits[DECIMAL_DIGITS_MAX + 1];
        int decpt = 0, isNegative = 0;
        const int n = double_fcvt(x, precision, digits, &decpt, &isNegative);
        // Places outside the n digits returned read as '0', so the loops below may ask for more
        // digits than there are.
        const auto digit = [&](int i) { return i >= 0 && i < n ? digits[i] : '0'; };
        std::string body;
        if (decpt > 0)
            for (int i = 0; i < decpt; ++i)
                body += digit(i);
        else
            body = "0";
        if (precision > 0 || c.alternate) body += '.';
        // decpt is the place of the point within the digits. Digits "125" with decpt 2 and
        // precision 2 give "12.50". Digits "5" with decpt -1 give "0.05": the first place is
        // before the digits and is filled with '0', the second takes digit(0).
        for (int i = 0; i < precision; ++i)
            body += decpt >= 0 ? digit(decpt + i) : (i < -decpt ? '0' : digit(i + decpt));
        return padded(sign + body, c, true);
    }
    // The exponent forms: laid out by the library from a format of our own making, with the one number.
    char format[16];
    // At its longest the format is '%', five flags, "*.*", the kind and the closing zero: 11 of
    // the 16 bytes.
    char* f = format;
    *f++ = '%';
    if (c.left) *f++ = '-';
    if (c.plus) *f++ = '+';
    if (c.space) *f++ = ' ';
    if (c.zeros) *f++ = '0';
    if (c.alternate) *f++ = '#';
    *f++ = '*';
    *f++ = '.';
    *f++ = '*';
    *f++ = c.kind;
    *f = 0;
    // The capped width and precision bound the output; the 32 extra bytes leave room for sign,
    // point, leading zeros and exponent.
    char buffer[VALUE_MASK_WIDTH_MAX + VALUE_MASK_PRECISION_MAX + 32];
    std::snprintf(buffer, sizeof buffer, format, c.width, precision, x);
    return buffer;
}

// A text by a conversion of the kind s: the precision cuts, the width pads.
std::string format_text(const std::string& text, const Conversion& c) {
    // The cut comes before the padding: "%5.2s" turns "abc" into "ab" behind three blanks.
    std::string body = c.precision >= 0 ? text.substr(0, size_t(c.precision)) : text;
    return padded(body, c, false);
}

// A percent mask with its one conversion applied by `apply`; "%%" stands for '%'. A mask whose conversions
// are not exactly one of the `kinds` gives the mask's own text.
template <typename Apply>
std::string format_percent_mask(const std::string& mask, const char* kinds, Apply apply) {
    std::string out;
    int conversions = 0;
    for (size_t at = 0; at < mask.size();) {
        if (mask[at] != '%') {
            out += mask[at++];
            continue;
        }
        if (at + 1 < mask.size() && mask[at + 1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        Conversion c;
        at = read_conversion(mask, at + 1, &c);
        // One refused conversion drops all output so far and returns the mask untouched, with any
        // "%%" still doubled. A lone '%' at the end leaves the kind 0 and lands here too.
        if (c.kind == 0 || std::string_view(kinds).find(c.kind) == std::string_view::npos ||
            ++conversions > 1)
            return mask;
        out += apply(c);
    }
    // A mask with no conversion also arrives here: "%% off" gives "% off".
    return out;
}

} // namespace

std::string ApplyEditMask(const std::string& mask, const std::string& text) {
    const std::string pointMask = CHelper().CommaToPoint(mask);
    const double m = leading_number_as_atof(pointMask);
    if (m == 0 || std::isnan(m)) return text;
    const std::string typed = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    // The limit is the whole part of the mask, 8 for "8.2", and counts signs and the decimal
    // character as well as digits. Clamping to 1e18 keeps the cast within long long.
    const long long limit =
        std::isfinite(m) ? (long long)std::clamp(std::trunc(m), -1e18, 1e18) : (1LL << 62);
    if ((long long)typed.size() > limit) {
        error_beep();
        return typed.substr(0, limit > 0 ? size_t(limit) : 0);
    }
    const size_t point = pointMask.find('.');
    // Only the first digit after the point counts: "8.2" allows 2 decimals, "8" and "8." none.
    const int maxDecimals =
        point != std::string::npos && point + 1 < pointMask.size() && is_digit(pointMask[point + 1])
            ? pointMask[point + 1] - '0'
            : 0;
    const char decimal = g_runtime_config.decimal_char;
    std::string result;
    bool inDecimals = false;
    int decimals = 0;
    for (char c : typed) {
        if (is_digit(c)) {
            // With two decimals allowed and '.' as decimal character, "1.234" becomes "1.23" with
            // one beep.
            if (inDecimals && ++decimals > maxDecimals) {
                error_beep();
                continue;
            }
            result += c;
        } else if (c == decimal) {
            if (!inDecimals) result += c;
            inDecimals = true;
        } else if (c == '-' || c == '+') {
            // A sign typed anywhere moves to the front, and a later one replaces it: "12-" gives
            // "-12", and "12-+" gives "+12".
            if (!result.empty() && (result[0] == '-' || result[0] == '+'))
                result[0] = c;
            else
                result.insert(result.begin(), c);
        } else {
            error_beep();
        }
    }
    return result;
}

std::string FormatNumberWithMask(const std::string& mask, const std::string& text) {
    CHelper helper;
    const std::string pointMask = helper.CommaToPoint(mask);
    const bool us = g_app_settings.usNumberFormat != 0;
    std::string number = text;
    if (!us) number = helper.CommaToPoint(helper.RemoveThousandsSeparators(number, 0));
    const double x = leading_number_as_atof(helper.RemoveThousandsSeparators(number, 1));

    // The percent result is returned as laid out, with a point for the decimals and no thousands
    // separators, whatever the number format.
    if (!pointMask.empty() && pointMask[0] == '%')
        return format_percent_mask(pointMask, "fFeEgG",
                                   [x](const Conversion& c) { return format_number(x, c); });

    // read_conversion takes the same leading '0' as its zeros flag. Mask "08.2" shows -3.5 as
    // "-0003.50", before any change of point to comma.
    const bool zeroPadding = (!pointMask.empty() && pointMask[0] == '0') || pointMask.rfind("+0", 0) == 0;
    Conversion c;
    // The added '.' asks for no decimals; without it format_number would use its default of 6.
    // Mask "8" thus shows 3.7 as "4" behind seven blanks.
    read_conversion(pointMask.find('.') == std::string::npos ? pointMask + "." : pointMask, 0, &c);
    c.kind = 'f';
    const std::string shown = format_number(x, c);
    if (zeroPadding) return us ? shown : helper.PointToComma(shown);
    return us ? helper.InsertThousandsSeparators(shown, 1)
              : helper.InsertThousandsSeparators(helper.PointToComma(shown), 0);
}

int verb_format_value(ValueCell* value, ValueCell* mask, ValueCell* result) {
    if (!value || !mask || !result || value->type == VALUE_BINARY) return 0;
    CConvert convert;
    const std::string maskText = convert.ValueToText(mask);
    const std::string text = oem_to_ansi(convert.ValueToText(value));
    std::string formatted;
    // The text "0" is treated as a number, so mask "5.2" shows it with two decimals instead of
    // padding it as a text.
    if (value_is_number_type(value->type) || text == "0") {
        formatted = FormatNumberWithMask(maskText, text);
    } else if (!maskText.empty() && maskText[0] == '%') {
        formatted =
            format_percent_mask(maskText, "s", [&text](const Conversion& c) { return format_text(text, c); });
    } else {
        // A width: the text cut or padded with blanks to it; 0 (or less, or no number) leaves it whole.
        const int width = std::min(convert.TextToInt(maskText), VALUE_MASK_WIDTH_MAX);
        formatted = text;
        // resize does both jobs: width 2 cuts "abc" to "ab", and width 5 adds two blanks.
        if (width > 0) formatted.resize(size_t(width), ' ');
    }
    const std::string oem = ansi_to_oem(formatted);
    value_set_text(result, oem.data(), DWORD(oem.size()));
    return 0;
}
