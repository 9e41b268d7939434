// Dates and times as the date-time picker and the month calendar show them: the Gregorian calendar from 1601
// to 9999 counted in days, weeks that start on Sunday and are numbered from the week that holds 1 January,
// and the display formats (the picker's format strings, with English month and day names).
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

constexpr int k_first_year = 1601;
constexpr int k_last_year = 9999;

bool cal_leap(int year);
int cal_days_in_month(int year, int month);
// A real day of a year the controls accept.
bool cal_valid(int year, int month, int day);
bool cal_valid(const SYSTEMTIME& st);      // the date and the time of day
bool cal_valid_date(const SYSTEMTIME& st); // the date only
// Days since 1 January 1970 (negative before), and back.
long cal_day_number(int year, int month, int day);
void cal_from_day_number(long n, int* year, int* month, int* day);
long cal_day_number(const SYSTEMTIME& st);
// 0 Sunday to 6 Saturday.
int cal_day_of_week(int year, int month, int day);
// The week of the year: week 1 holds 1 January; weeks run from Sunday to Saturday.
int cal_week_number(int year, int month, int day);
// The date `n` days after `st` (before, for a negative n), its time of day kept; the day of the week is set.
SYSTEMTIME cal_add_days(const SYSTEMTIME& st, long n);
// The same day `n` months later (earlier), cut to the last day of a shorter month.
SYSTEMTIME cal_add_months(const SYSTEMTIME& st, int n);
// `st` with its day of the week set from its date.
SYSTEMTIME cal_with_weekday(SYSTEMTIME st);
// -1, 0 or 1 as the date of `a` (its time of day ignored) is before, equal to or after that of `b`.
int cal_compare_dates(const SYSTEMTIME& a, const SYSTEMTIME& b);

const char* cal_month_name(int month, bool abbreviated);
const char* cal_day_name(int weekday, bool abbreviated);

// One piece of a display format: a field of the date or time, or literal text.
enum class DtPart { Literal, Day, DayName, Month, Year, Hour12, Hour24, Minute, Second, AmPm };
struct DtField {
    DtPart part = DtPart::Literal;
    int width = 1;    // letters in the format: d, dd, ddd, dddd; M to MMMM; y to yyyy; h, hh; t, tt
    std::string text; // a literal
};

// The pieces of a format string: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, t tt;
// text between single quotes (two quotes for a quote) and every other character stand for themselves.
std::vector<DtField> cal_parse_format(const std::string& format);
std::string cal_field_text(const DtField& f, const SYSTEMTIME& st);
std::string cal_format(const std::vector<DtField>& fields, const SYSTEMTIME& st);
std::string cal_format(const std::string& format, const SYSTEMTIME& st);
// The short date as the controls show it ("M/d/yyyy").
std::string cal_short_date(const SYSTEMTIME& st);
