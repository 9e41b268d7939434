/*
 * Reduces dates to a count of days and back, so that adding days, comparing dates and finding
 * weekdays or week numbers are integer sums on that count. Adding months works on a count of
 * months instead and then cuts the day to the length of the month reached. For display, a format
 * string is parsed into a list of fields, and each field is then turned into text from a
 * SYSTEMTIME; a caller can keep the parsed list and use it again. No state is kept between calls,
 * and the day count takes its input unchecked, the validity tests being separate functions.
 */
#include "platform/controls/calendar_dates.h"

#include <cstdio>

namespace {

const char* const k_months[12] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const k_months_short[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const k_days[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const k_days_short[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// `digits` is a minimum width filled with zeros: number(5, 2) gives "05", while number(12, 1)
// still gives "12".
std::string number(int v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, v);
    return buf;
}

// Case matters: 'M' is the month and 'm' the minute. A character that names no field comes back as
// Literal, and the parser then copies it as text.
DtPart part_of(char c) {
    switch (c) {
    case 'd':
        return DtPart::Day;
    case 'M':
        return DtPart::Month;
    case 'y':
        return DtPart::Year;
    case 'h':
        return DtPart::Hour12;
    case 'H':
        return DtPart::Hour24;
    case 'm':
        return DtPart::Minute;
    case 's':
        return DtPart::Second;
    case 't':
        return DtPart::AmPm;
    default:
        return DtPart::Literal;
    }
}

// Text that follows a literal is joined to it, so the two characters of ", " make one field rather
// than two.
void add_literal(std::vector<DtField>* out, const std::string& text) {
    if (text.empty()) return;
    if (!out->empty() && out->back().part == DtPart::Literal) {
        out->back().text += text;
        return;
    }
    DtField f;
    f.text = text;
    out->push_back(f);
}

} // namespace

bool cal_leap(int year) {
    // By the century rule 1900 is a common year, while 2000 is a leap year because 400 divides it.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int cal_days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Tested before the table is read, because month - 1 is the index.
    if (month < 1 || month > 12) return 0;
    return month == 2 && cal_leap(year) ? 29 : days[month - 1];
}

bool cal_valid(int year, int month, int day) {
    return year >= k_first_year && year <= k_last_year && month >= 1 && month <= 12 && day >= 1 &&
           day <= cal_days_in_month(year, month);
}

bool cal_valid_date(const SYSTEMTIME& st) {
    return cal_valid(st.wYear, st.wMonth, st.wDay);
}

bool cal_valid(const SYSTEMTIME& st) {
    // The fields are unsigned, so only their upper limits need a test. A leap second, 60, is
    // refused.
    return cal_valid_date(st) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
           st.wMilliseconds < 1000;
}

long cal_day_number(int year, int month, int day) {
    // Counted in 400-year eras of 146097 days from 1 March of year 0, so that leap days fall at an era's end.
    long y = year - (month <= 2 ? 1 : 0);
    // Rounds down for negative years too, where plain division would round towards zero: y = -1
    // gives era -1, not 0.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0
    // for March, 31 for April, 61 for May. January and February become months 10 and 11 of the
    // year before.
    long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // There is no term for the 400-year leap day, since it is the last day of the era. Traced for
    // 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
    // 719468 = 0.
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void cal_from_day_number(long n, int* year, int* month, int* day) {
    n += 719468;
    long era = (n >= 0 ? n : n - 146096) / 146097;
    long doe = n - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Without the
    // corrections the era's last day, 146096, would land in year 400; with them it is 145999 / 365
    // = 399.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of cal_day_number: day 306 of the March year gives month 10, which
    // is January, and day 1 of it.
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    *month = m;
    *day = d;
}

long cal_day_number(const SYSTEMTIME& st) {
    return cal_day_number(st.wYear, st.wMonth, st.wDay);
}

int cal_day_of_week(int year, int month, int day) {
    long n = cal_day_number(year, month, day);
    // The remainder is negative for dates before 1970, so 7 is added before the last reduction: n
    // = -1 gives -1 + 7 + 4 = 10, and 10 % 7 = 3, Wednesday.
    return static_cast<int>(((n % 7) + 7 + 4) % 7); // 1 January 1970 was a Thursday
}

int cal_week_number(int year, int month, int day) {
    long n = cal_day_number(year, month, day);
    // The Sunday on or before the date. For 30 December 2024 it is 29 December, whose week reaches
    // 4 January 2025, so the answer is week 1.
    long sunday = n - cal_day_of_week(year, month, day);
    // The week that holds next year's 1 January is that year's first week.
    if (year < k_last_year && sunday + 6 >= cal_day_number(year + 1, 1, 1)) return 1;
    long jan1 = cal_day_number(year, 1, 1);
    // May fall in the year before: 2025 starts on a Wednesday, so its first week starts on 29
    // December 2024 and 5 January opens week 2.
    long first_sunday = jan1 - cal_day_of_week(year, 1, 1);
    return static_cast<int>((sunday - first_sunday) / 7 + 1);
}

SYSTEMTIME cal_with_weekday(SYSTEMTIME st) {
    // An invalid date keeps whatever weekday it came with.
    if (cal_valid_date(st)) st.wDayOfWeek = static_cast<WORD>(cal_day_of_week(st.wYear, st.wMonth, st.wDay));
    return st;
}

SYSTEMTIME cal_add_days(const SYSTEMTIME& st, long n) {
    int y, m, d;
    cal_from_day_number(cal_day_number(st) + n, &y, &m, &d);
    SYSTEMTIME r = st;
    r.wYear = static_cast<WORD>(y);
    r.wMonth = static_cast<WORD>(m);
    r.wDay = static_cast<WORD>(d);
    return cal_with_weekday(r);
}

SYSTEMTIME cal_add_months(const SYSTEMTIME& st, int n) {
    // Months since year 0, counted from zero. January 2024 less one month is 24288 - 1 = 24287,
    // which divides into year 2023 and remainder 11, December. The total must not be negative for
    // the remainder to name a month.
    int total = st.wYear * 12 + (st.wMonth - 1) + n;
    SYSTEMTIME r = st;
    r.wYear = static_cast<WORD>(total / 12);
    r.wMonth = static_cast<WORD>(total % 12 + 1);
    int last = cal_days_in_month(r.wYear, r.wMonth);
    // 31 January 2023 plus one month gives 28 February. The cut day is not remembered, so going
    // back a month gives 28 January.
    if (r.wDay > last) r.wDay = static_cast<WORD>(last);
    return cal_with_weekday(r);
}

int cal_compare_dates(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    long x = cal_day_number(a), y = cal_day_number(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// The names are constants that the caller must not free; a month outside 1 to 12 gives an empty
// string.
const char* cal_month_name(int month, bool abbreviated) {
    if (month < 1 || month > 12) return "";
    return abbreviated ? k_months_short[month - 1] : k_months[month - 1];
}

const char* cal_day_name(int weekday, bool abbreviated) {
    if (weekday < 0 || weekday > 6) return "";
    return abbreviated ? k_days_short[weekday] : k_days[weekday];
}

std::vector<DtField> cal_parse_format(const std::string& format) {
    std::vector<DtField> out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '\'') {
            // Quoted text; '' inside it, or standing alone, is one quote.
            if (i + 1 < format.size() && format[i + 1] == '\'') {
                add_literal(&out, "'");
                i += 2;
                continue;
            }
            std::string lit;
            ++i;
            // A quote that is never closed takes the rest of the format as text.
            while (i < format.size()) {
                if (format[i] == '\'') {
                    if (i + 1 < format.size() && format[i + 1] == '\'') {
                        lit += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                lit += format[i++];
            }
            add_literal(&out, lit);
            continue;
        }
        DtPart part = part_of(c);
        if (part == DtPart::Literal) {
            add_literal(&out, std::string(1, c));
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        DtField f;
        f.part = part;
        // Longer runs count as four letters, yet the whole run is consumed below, so "ddddd" is
        // one field shown like "dddd".
        f.width = static_cast<int>(run > 4 ? 4 : run);
        if (part == DtPart::Day && f.width >= 3) f.part = DtPart::DayName;
        if ((part == DtPart::Minute || part == DtPart::Second || part == DtPart::Hour12 ||
             part == DtPart::Hour24 || part == DtPart::AmPm) &&
            f.width > 2)
            f.width = 2;
        out.push_back(f);
        i += run;
    }
    return out;
}

std::string cal_field_text(const DtField& f, const SYSTEMTIME& st) {
    switch (f.part) {
    case DtPart::Literal:
        return f.text;
    case DtPart::Day:
        return number(st.wDay, f.width);
    case DtPart::DayName:
        // The weekday is worked out from the date, so a stale wDayOfWeek in `st` does no harm.
        return cal_day_name(cal_day_of_week(st.wYear, st.wMonth, st.wDay), f.width == 3);
    case DtPart::Month:
        return f.width <= 2 ? number(st.wMonth, f.width) : cal_month_name(st.wMonth, f.width == 3);
    case DtPart::Year:
        // For 2024, y gives "4", yy gives "24", and three or four letters give "2024".
        return f.width == 1   ? number(st.wYear % 10, 1)
               : f.width == 2 ? number(st.wYear % 100, 2)
                              : number(st.wYear, 1);
    case DtPart::Hour12:
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        return number(st.wHour % 12 == 0 ? 12 : st.wHour % 12, f.width);
    case DtPart::Hour24:
        return number(st.wHour, f.width);
    case DtPart::Minute:
        return number(st.wMinute, f.width);
    case DtPart::Second:
        return number(st.wSecond, f.width);
    case DtPart::AmPm:
        return f.width == 1 ? (st.wHour < 12 ? "A" : "P") : (st.wHour < 12 ? "AM" : "PM");
    }
    return "";
}

std::string cal_format(const std::vector<DtField>& fields, const SYSTEMTIME& st) {
    std::string out;
    for (const DtField& f : fields)
        out += cal_field_text(f, st);
    return out;
}

std::string cal_format(const std::string& format, const SYSTEMTIME& st) {
    return cal_format(cal_parse_format(format), st);
}

std::string cal_short_date(const SYSTEMTIME& st) {
    return cal_format("M/d/yyyy", st);
}
