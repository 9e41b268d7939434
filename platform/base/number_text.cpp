/*
 * Parses leading numbers with the locale-free std::from_chars, handling by hand the leading space
 * and plus sign that it does not accept.
 */
#include "platform/base/number_text.h"

#include <charconv>
#include <cmath>

namespace {

bool is_c_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

double leading_number_as_atof(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && is_c_space(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    double x = 0;
    const std::from_chars_result r = std::from_chars(text.data() + at, text.data() + text.size(), x);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large (or too small) for a double: infinity or zero, as atof gives.
        const std::string rest = text.substr(at, size_t(r.ptr - text.data()) - at);
        // from_chars leaves x unchanged on a range error, so the sign of the exponent decides:
        // 1e-999 gives 0 and 1e999 gives infinity.
        const size_t e = rest.find_first_of("eE");
        const bool tiny = e != std::string::npos && e + 1 < rest.size() && rest[e + 1] == '-';
        x = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0;
    }
    return negative ? -x : x;
}

double leading_number_after_blanks(const std::string& text) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    // from_chars takes a minus but not a plus, so only the plus is skipped.
    if (text[at] == '+') ++at;
    double x = 0;
    const std::from_chars_result r = std::from_chars(text.data() + at, text.data() + text.size(), x);
    return r.ec == std::errc() ? x : 0;
}
