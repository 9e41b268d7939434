// The two forms of directory listing lines the FTP client understands: the MS-DOS form
// ("01-15-03  10:30AM  <DIR>  name" or the size in place of "<DIR>") and the Unix form
// ("-rw-r--r--  1 owner group  1234 Jan 15 10:30 name"). Words are separated by runs of blanks;
// the name is the rest of the line from its first word on, so names with blanks are kept whole.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

#include "platform/base/clock.h"
#include "runtime/net/ftp_client.h"

namespace {

const char* const BLANK = " ";

// The value of the leading decimal number of a text (0 when there is none), kept within an int.
int int_of(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Word `index` of a text (empty when there is none).
std::string word(const char* text, const char* delimiters, int index) {
    char out[FTP_LINE_SIZE];
    return CSocketBase::GetToken(text, delimiters, index, out, sizeof out) == 0 ? std::string(out)
                                                                                : std::string();
}

// The text from the start of word `index` to the end of the line (empty when there is none).
std::string rest_from_word(const char* text, int index) {
    const char* p = text;
    for (int i = 0;; ++i) {
        p += std::strspn(p, BLANK);
        if (!*p) return std::string();
        if (i == index) return std::string(p);
        p += std::strcspn(p, BLANK);
    }
}

// Two-digit years from 70 on are of the 1900s, the others of the 2000s; four digits are read whole.
int year_of(const std::string& digits) {
    if (digits.size() >= 4) return int_of(digits.c_str());
    const int twoDigits = int_of(digits.substr(0, 2).c_str());
    return twoDigits >= 70 ? 1900 + twoDigits : 2000 + twoDigits;
}

int month_of(const std::string& name) {
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (::strcasecmp(name.c_str(), months[i]) == 0) return i + 1;
    return 1;
}

// "10:30" (and "10:30AM"): the hour before the colon, the minute of the two characters after it.
void read_time(const std::string& time, FtpListEntry* entry) {
    const size_t colon = time.find(':');
    entry->hour = int_of(time.substr(0, colon).c_str());
    entry->minute = colon == std::string::npos ? 0 : int_of(time.substr(colon + 1, 2).c_str());
}

} // namespace

void CFtpClient::ParseListLine(FtpListEntry* entry) {
    const std::string date = word(lineBuffer, BLANK, 0);
    const std::string sizeOrMark = word(lineBuffer, BLANK, 2);
    entry->name = rest_from_word(lineBuffer, 3);
    entry->isDirectory = sizeOrMark.size() >= 2 && (sizeOrMark[1] == 'd' || sizeOrMark[1] == 'D');
    entry->size = int_of(sizeOrMark.c_str());

    const std::string month = word(date.c_str(), "-", 0), day = word(date.c_str(), "-", 1);
    const std::string year = word(date.c_str(), "-", 2);
    if (!month.empty()) entry->month = int_of(month.c_str());
    if (!day.empty()) entry->day = int_of(day.c_str());
    if (!year.empty()) entry->year = year_of(year);
    read_time(word(lineBuffer, BLANK, 1), entry);
}

void CFtpClient::ParseUnixListLine(FtpListEntry* entry) {
    entry->name = rest_from_word(lineBuffer, 8);
    entry->isDirectory = lineBuffer[0] == 'd' || lineBuffer[0] == 'D';
    entry->size = int_of(word(lineBuffer, BLANK, 4).c_str());
    entry->month = month_of(word(lineBuffer, BLANK, 5));
    entry->day = int_of(word(lineBuffer, BLANK, 6).c_str());
    const std::string yearOrTime = word(lineBuffer, BLANK, 7);
    if (yearOrTime.find(':') != std::string::npos) {
        // A time of day: the entry is of this year.
        struct tm now {};
        current_local_time(&now);
        entry->year = now.tm_year + 1900;
        read_time(yearOrTime, entry);
    } else {
        entry->year = int_of(yearOrTime.c_str());
        entry->hour = entry->minute = 0;
    }
}
