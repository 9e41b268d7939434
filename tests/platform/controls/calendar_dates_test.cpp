/*
 * Checks the date arithmetic and formatting that the controls build on, without creating a window.
 * Known days stand in tables beside the expected answers, and one walk over the whole calendar
 * shows that day numbers and dates convert both ways. Stepped dates are compared as text through
 * ymd(), so a failure prints a readable date. Both helpers lean on functions under test: a fault
 * in cal_with_weekday or cal_format can show up in tests about something else.
 */
#include "platform/controls/calendar_dates.h"

#include <gtest/gtest.h>

namespace {

// The third field of SYSTEMTIME is the weekday; it goes in as 0 and is left for cal_with_weekday
// to work out.
SYSTEMTIME date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    SYSTEMTIME st{
        static_cast<WORD>(y),  static_cast<WORD>(m),  0, static_cast<WORD>(d), static_cast<WORD>(hh),
        static_cast<WORD>(mm), static_cast<WORD>(ss), 0};
    return cal_with_weekday(st);
}

std::string ymd(const SYSTEMTIME& st) {
    return cal_format("yyyy-MM-dd", st);
}

} // namespace

TEST(CalendarDates, LeapYearsMonthLengthsAndWeekdays) {
    struct Case {
        int y, m, d;
        bool valid;
        int weekday; // -1 when not valid
    };
    // Weekdays count from Sunday as 0. A century year is a leap year only when 400 divides it, so
    // 2000 and 2400 have a 29 February while 1900 and 2100 do not. The days just outside 1601 to
    // 9999 are refused.
    const Case cases[] = {
        {2000, 2, 29, true, 2},    {1900, 2, 29, false, -1}, {2004, 2, 29, true, 0},
        {2003, 2, 29, false, -1},  {2100, 2, 29, false, -1}, {2400, 2, 29, true, 2},
        {2003, 5, 7, true, 3},     {2000, 1, 1, true, 6},    {1601, 1, 1, true, 1},
        {1600, 12, 31, false, -1}, {9999, 12, 31, true, 5},  {10000, 1, 1, false, -1},
        {2003, 4, 31, false, -1},  {2003, 13, 1, false, -1}, {2003, 1, 0, false, -1},
        {1970, 1, 1, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(cal_valid(c.y, c.m, c.d), c.valid);
        if (c.valid) {
            EXPECT_EQ(cal_day_of_week(c.y, c.m, c.d), c.weekday);
        }
    }
    EXPECT_EQ(cal_days_in_month(2004, 2), 29);
    EXPECT_EQ(cal_days_in_month(2003, 2), 28);
    EXPECT_EQ(cal_days_in_month(2003, 12), 31);
}

TEST(CalendarDates, DayNumbersRoundTripOverTheWholeRange) {
    long first = cal_day_number(1601, 1, 1), last = cal_day_number(9999, 12, 31);
    // Seeded with the day before the first one, so 1 January 1601 passes the year-end case of
    // next_day.
    int py = 1600, pm = 12, pd = 31;
    for (long n = first; n <= last; ++n) {
        int y, m, d;
        cal_from_day_number(n, &y, &m, &d);
        // Each day follows the one before it.
        bool next_day = (y == py && m == pm && d == pd + 1) ||
                        (y == py && m == pm + 1 && d == 1 && pd == cal_days_in_month(py, pm)) ||
                        (y == py + 1 && m == 1 && d == 1 && pm == 12 && pd == 31);
        // ASSERT ends the walk at the first bad day; it covers about three million, and one fault
        // could otherwise print a failure for each that follows.
        ASSERT_TRUE(next_day) << y << "-" << m << "-" << d;
        ASSERT_EQ(cal_day_number(y, m, d), n);
        py = y;
        pm = m;
        pd = d;
    }
    EXPECT_EQ(cal_day_number(1970, 1, 1), 0);
}

TEST(CalendarDates, StepsAcrossMonthAndYearEnds) {
    EXPECT_EQ(ymd(cal_add_days(date(2003, 12, 31), 1)), "2004-01-01");
    EXPECT_EQ(ymd(cal_add_days(date(2004, 2, 28), 1)), "2004-02-29");
    EXPECT_EQ(ymd(cal_add_days(date(2004, 3, 1), -1)), "2004-02-29");
    EXPECT_EQ(ymd(cal_add_days(date(2003, 3, 1), -1)), "2003-02-28");
    // A month step keeps the day if the target month has it and otherwise takes that month's last
    // day.
    EXPECT_EQ(ymd(cal_add_months(date(2004, 1, 31), 1)), "2004-02-29");
    EXPECT_EQ(ymd(cal_add_months(date(2003, 1, 31), 1)), "2003-02-28");
    EXPECT_EQ(ymd(cal_add_months(date(2003, 12, 15), 1)), "2004-01-15");
    EXPECT_EQ(ymd(cal_add_months(date(2004, 2, 29), 12)), "2005-02-28");
    EXPECT_EQ(ymd(cal_add_months(date(2004, 1, 15), -1)), "2003-12-15");
    SYSTEMTIME t = cal_add_days(date(2003, 12, 31, 14, 30, 5), 1);
    EXPECT_EQ(t.wHour, 14); // the time of day stays
    // The weekday moves with the date: Wednesday (3) becomes Thursday (4).
    EXPECT_EQ(t.wDayOfWeek, 4);
}

TEST(CalendarDates, WeekNumbersStartWithTheWeekOfTheFirstOfJanuary) {
    struct Case {
        int y, m, d, week;
    };
    // Weeks begin on Sunday. In 2004 week 1 ends on Saturday 3 January; 15 June is 163 days after
    // Sunday the 4th, which is 23 whole weeks, so it falls in week 2 + 23 = 25.
    const Case cases[] = {
        {2000, 1, 1, 1},                                          // a Saturday: the first week holds one day
        {2000, 1, 2, 2},   {2000, 12, 30, 53}, {2000, 12, 31, 1}, // 1 January 2001 is a Monday
        {2003, 12, 28, 1}, {2004, 1, 3, 1},    {2004, 1, 4, 2},   {2004, 6, 15, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(cal_week_number(c.y, c.m, c.d), c.week);
    }
}

TEST(CalendarDates, FormatStrings) {
    SYSTEMTIME afternoon = date(2003, 5, 7, 14, 30, 0), morning = date(2004, 12, 9, 0, 5, 9);
    struct Case {
        const char* format;
        const char* afternoon;
        const char* morning;
    };
    // Two quotes in a row give one quote, inside quoted text or outside it. Hour 0 is 12 on the
    // twelve-hour clock, and more than four d's still mean the full day name.
    const Case cases[] = {
        {"M/d/yyyy", "5/7/2003", "12/9/2004"},
        {"dddd, MMMM dd, yyyy", "Wednesday, May 07, 2003", "Thursday, December 09, 2004"},
        {"h:mm:ss tt", "2:30:00 PM", "12:05:09 AM"},
        {"HH:mm t", "14:30 P", "00:05 A"},
        {"ddd d MMM yy", "Wed 7 May 03", "Thu 9 Dec 04"},
        {"'Day' d 'of' M", "Day 7 of 5", "Day 9 of 12"},
        {"hh 'o''clock'", "02 o'clock", "12 o'clock"},
        {"d''M", "7'5", "9'12"},
        {"y yyy", "3 2003", "4 2004"},
        {"", "", ""},
        {"dddddd", "Wednesday", "Thursday"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(cal_format(c.format, afternoon), c.afternoon);
        EXPECT_EQ(cal_format(c.format, morning), c.morning);
    }
}
