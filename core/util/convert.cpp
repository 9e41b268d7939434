/*
 * Turns texts into integers, colours, dates and character codes and back with its own parsing and
 * formatting. TextToInt carries the reading side: the colour, stamp, date and code list readers
 * cut out pieces and hand them to it, so a piece without digits counts as 0 instead of failing.
 * Apart from the constructor, the methods here neither read nor change the object's fields, so
 * they can be called in any order.
 */
#include "core/util/convert.h"

#include <charconv>
#include <climits>
#include <cstdio>

#include "core/base/message_box.h"
#include "core/config/app_settings.h"
#include "core/values/value_cell.h"

namespace {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string two_digits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// substr throws when the start lies beyond the end; the test makes a missing piece an empty text
// instead.
std::string part(const std::string& s, size_t from, size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

// localtime_r fills the caller's own struct, not the static buffer that localtime shares between
// calls.
struct tm local_tm(time_t t) {
    struct tm out = {};
    localtime_r(&t, &out);
    return out;
}

} // namespace

CConvert::CConvert() : lastType(0), usNumberFormat(g_app_settings.usNumberFormat ? 1 : 0) {}

std::string CConvert::IntToText(int value) {
    return std::to_string(value);
}

std::string CConvert::FloatToText(float value) {
    char buf[64];
    // to_chars ignores the locale, so the decimal mark is a point everywhere. The largest float
    // has 39 digits before the point; with sign, point and six decimals that is 47 characters,
    // which fits the buffer. No NUL is written, hence the end pointer in the next line.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

int CConvert::TextToInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Capping at every digit keeps n from overflowing however long the text is. The cap is one
        // above INT_MAX so that "-2147483648" still reaches INT_MIN; a positive value is brought
        // down to INT_MAX after the sign is applied.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

int CConvert::HexTextToInt(const std::string& text) {
    if (text.empty()) return -1;
    DWORD v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        // Unsigned arithmetic makes the wrap-around well defined: "1FFFFFFFF" keeps its low 32
        // bits.
        v = v * 16 + static_cast<DWORD>(d);
    }
    return static_cast<int>(v);
}

std::string CConvert::IntToHexText(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(value));
    return buf;
}

std::string CConvert::TypeName(int type) {
    // The range is tested before the cast, which would otherwise turn 256 into type 0.
    return type >= 0 && type <= 255 ? value_type_name(static_cast<BYTE>(type)) : "";
}

// A text with fewer than two commas gives 0, which is black, while -1 is kept for the texts that
// stand for no colour. Each part keeps only its low 8 bits, so 300 becomes 44. Example:
// "255,128,0" gives 255 + 128 x 256 + 0 = 33023.
int CConvert::TextToColor(const std::string& text) {
    if (text.empty() || text == "0" || text == " ") return -1;
    size_t first = text.find(',');
    if (first == std::string::npos) return 0;
    size_t second = text.find(',', first + 1);
    if (second == std::string::npos) return 0;
    int red = TextToInt(text.substr(0, first)) & 0xFF;
    int green = TextToInt(text.substr(first + 1, second - first - 1)) & 0xFF;
    int blue = TextToInt(text.substr(second + 1)) & 0xFF;
    return red + green * 256 + blue * 65536;
}

// The inverse of TextToColor: red sits in the lowest byte, so 33023 gives "255,128,0". Bits above
// the third byte are ignored.
std::string CConvert::ColorToText(COLORREF color) {
    return std::to_string(color & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) + "," +
           std::to_string((color >> 16) & 0xFF);
}

std::string CConvert::OptionCodeText(int code) {
    switch (code) {
    case 1:
        return message_load_text(54085);
    case 2:
        return message_load_text(54086);
    case 11:
        return message_load_text(54087);
    case 12:
        return message_load_text(54088);
    case 21:
        return message_load_text(54089);
    case 22:
        return message_load_text(54090);
    case 31:
        return message_load_text(54091);
    case 32:
        return message_load_text(54092);
    default:
        return "";
    }
}

std::string CConvert::LineKindName(int kind) {
    // The position in the list is the kind, so entries must not be moved or removed; "standard
    // noun" has to stay at index 10. A nullptr marks a kind without a name, which is shown as its
    // number, like a kind outside the list.
    static const char* const names[] = {"go to",
                                        "repeat",
                                        "return",
                                        "return to start",
                                        "do",
                                        "else",
                                        "endif",
                                        "standard",
                                        "bool",
                                        nullptr,
                                        "standard noun",
                                        "user verb",
                                        "user noun",
                                        "user file",
                                        "object",
                                        "constant",
                                        "label",
                                        "comment",
                                        nullptr,
                                        "object prompt",
                                        "object count",
                                        "debug verb",
                                        "security verb",
                                        "return to os",
                                        "user form",
                                        "close form",
                                        "element of a form"};
    if (kind >= 0 && kind < static_cast<int>(sizeof names / sizeof names[0]) && names[kind])
        return names[kind];
    return std::to_string(kind);
}

std::string CConvert::TimeToDateStamp(time_t time) {
    struct tm t = local_tm(time);
    char buf[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The time of day is written
    // as zeros, in the same layout as TimeToStamp.
    std::snprintf(buf, sizeof buf, "%d %02d %02d 00 00 00", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    return buf;
}

std::string CConvert::TimeToStamp(time_t time) {
    struct tm t = local_tm(time);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d %02d %02d %02d %02d %02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Reads by fixed columns and never looks at the separators, so "2024 03 15" and "2024-03-15" give
// the same date. Parts that a short stamp lacks become 0; the weekday and milliseconds stay 0.
SYSTEMTIME CConvert::StampToSystemTime(const std::string& stamp) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(TextToInt(part(stamp, 0, 4)));
    st.wMonth = static_cast<WORD>(TextToInt(part(stamp, 5, 2)));
    st.wDay = static_cast<WORD>(TextToInt(part(stamp, 8, 2)));
    st.wHour = static_cast<WORD>(TextToInt(part(stamp, 11, 2)));
    st.wMinute = static_cast<WORD>(TextToInt(part(stamp, 14, 2)));
    st.wSecond = static_cast<WORD>(TextToInt(part(stamp, 17, 2)));
    return st;
}

int CConvert::DateToJulianDay(const std::string& date) {
    if (date.size() != 8) return 0;
    int y = TextToInt(date.substr(0, 4));
    int m = TextToInt(date.substr(4, 2));
    int d = TextToInt(date.substr(6, 2));
    // Relies on division truncating toward zero: a is -1 for January and February and 0 for later
    // months, which counts those two as the end of the previous year, so that a leap day falls
    // last. Example: "20000101" gives 2483334 + 336 - 51 + 1 - 32075 = 2451545.
    int a = (m - 14) / 12;
    return (1461 * (y + 4800 + a)) / 4 + (367 * (m - 2 - 12 * a)) / 12 - (3 * ((y + 4900 + a) / 100)) / 4 +
           d - 32075;
}

// The inverse of DateToJulianDay, in whole-number steps whose truncation matters, so the order of
// multiplying and dividing must stay. n counts centuries, i the years within one, and k the months
// from March. For 2451545: n = 68, i = 99, k = 11, which gives day 1, month 1 and year 100 x 19 +
// 99 + 1 = 2000.
std::string CConvert::JulianDayToDate(const std::string& day) {
    long long j = TextToInt(day);
    long long l = j + 68569;
    long long n = (4 * l) / 146097;
    l = l - (146097 * n + 3) / 4;
    long long i = (4000 * (l + 1)) / 1461001;
    l = l - (1461 * i) / 4 + 31;
    long long k = (80 * l) / 2447;
    long long d = l - (2447 * k) / 80;
    l = k / 11;
    long long m = k + 2 - 12 * l;
    long long y = 100 * (n - 49) + i + l;
    return std::to_string(y) + two_digits(static_cast<int>(m)) + two_digits(static_cast<int>(d));
}

int CConvert::DayOfWeek(const std::string& date) {
    if (date.size() != 8) return 0;
    int y = TextToInt(date.substr(0, 4));
    int m = TextToInt(date.substr(4, 2));
    int d = TextToInt(date.substr(6, 2));
    // Builds a running day number as if every month had 31 days, then corrects it. From March on,
    // the 0.4 term takes off the days the earlier months lack (3 for March). The 0.75 term takes
    // off the century years that are not leap years.
    int n = 31 * m + d + 365 * y - 31;
    if (m > 2) {
        n -= static_cast<int>(0.4 * m + 2.3);
        n -= static_cast<int>(0.75 * (y / 100 + 1));
    } else {
        // In January and February this year's leap day has not come yet, so leap days are counted
        // up to the year before. Example: "20000101" gives 730001 - 15 + 499 = 730485, which
        // divides by 7 without remainder: Saturday.
        y -= 1;
        n -= static_cast<int>(0.75 * (y / 100 + 1));
    }
    n += y / 4;
    return n % 7;
}

// Replaces one byte by one byte, so the length stays the same. The new codes lie above 127 and are
// cast because char may be signed.
std::string CConvert::GermanToOem(const std::string& text) {
    std::string s = text;
    for (char& c : s) {
        switch (c) {
        case '{':
            c = static_cast<char>(132);
            break;
        case '|':
            c = static_cast<char>(148);
            break;
        case '}':
            c = static_cast<char>(129);
            break;
        case '~':
            c = static_cast<char>(225);
            break;
        default:
            break;
        }
    }
    return s;
}

std::string CConvert::TextToCodeList(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i) out += '-';
        // Without the unsigned cast, bytes above 127 could print as negative numbers, whose minus
        // would read as a separator.
        out += std::to_string(static_cast<unsigned char>(text[i]));
    }
    return out;
}

std::string CConvert::CodeListToText(const std::string& text) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t dash = text.find('-', pos);
        int code = TextToInt(text.substr(pos, dash == std::string::npos ? std::string::npos : dash - pos));
        // Codes outside 1 to 255 are skipped, as are empty pieces, which read as 0: "65--66" gives
        // "AB", and an empty text gives an empty one.
        if (code >= 1 && code <= 255) out.push_back(static_cast<char>(code));
        if (dash == std::string::npos) break;
        pos = dash + 1;
    }
    return out;
}
