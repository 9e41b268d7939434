// CTime: a moment as seconds since 1970 (UTC), shown in local time. The current time comes from the clock in
// force (platform/base/clock.h), so tests see a virtual clock's time. Format uses strftime's conversions with
// the English names of the "C" locale, whatever the process's locale is.
#pragma once

#include <ctime>

#include "platform/base/types.h"
#include "platform/framework/cstring.h"

class CTime {
public:
    CTime() = default;
    CTime(time_t t) : m_time(t) {}
    // A local date and time; -1 seconds when it cannot be represented.
    CTime(int year, int month, int day, int hour, int minute, int second);
    explicit CTime(const SYSTEMTIME& st);

    static CTime GetCurrentTime();
    time_t GetTime() const { return m_time; }

    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; } // 1 Sunday ... 7 Saturday
    struct tm GetLocalTm() const {
        return Local();
    }

    // strftime conversions in local time; an empty format gives an empty text.
    CString Format(LPCSTR format) const;
    CString FormatGmt(LPCSTR format) const;

    auto operator<=>(const CTime&) const = default;

private:
    struct tm Local() const;
    time_t m_time = 0;
};
