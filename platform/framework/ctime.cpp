/*
 * Converts between seconds since 1970 and calendar fields through the C library, in local time
 * except for FormatGmt, and formats them through format_tm.
 */
#include "platform/framework/ctime.h"

#include <locale.h>

#include "platform/base/clock.h"

namespace {

CString format_tm(LPCSTR format, const struct tm& t) {
    if (!format || !*format) return CString();
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    // strftime_l returns 0 when the result does not fit, which gives an empty text.
    char buffer[512];
    size_t n = strftime_l(buffer, sizeof buffer, format, &t, c_locale);
    return CString(buffer, static_cast<int>(n));
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime find out whether daylight saving time applies. It also carries fields out of
    // range, so month 13 becomes January of the next year.
    t.tm_isdst = -1;
    m_time = mktime(&t);
}

CTime::CTime(const SYSTEMTIME& st) : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond) {}

CTime CTime::GetCurrentTime() {
    return CTime(current_clock().now());
}

struct tm CTime::Local() const {
    struct tm t {};
    localtime_r(&m_time, &t);
    return t;
}

CString CTime::Format(LPCSTR format) const {
    return format_tm(format, Local());
}

CString CTime::FormatGmt(LPCSTR format) const {
    struct tm t {};
    gmtime_r(&m_time, &t);
    return format_tm(format, t);
}
