/*
 * Checks CConvert's conversions that work on plain texts and numbers: dates and day numbers, time
 * stamps, decimal and hexadecimal numbers, colours, character code lists and option names. Most
 * cases come from tables, with odd and incomplete input beside the normal kind, because these
 * conversions answer bad input with a fixed value. Time stamps depend on the process's time zone
 * and option names on the message box service, so those two tests set up their own.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/base/message_box.h"
#include "core/util/convert.h"
#include "tests/support/scoped_services.h"

TEST(Convert, Dates) {
    CConvert c;
    struct Case {
        const char* date;
        int julian;
        int weekday; // 0 Saturday, 1 Sunday, 2 Monday ...
    };
    // The dates probe the leap year rule: from 20000301 to 21000301 are 36524 days, 100 * 365 plus
    // the 24 leap days of 2004 to 2096, as 2100 has none. The weekdays agree with (day number + 2)
    // % 7: 2451545 gives 0, a Saturday.
    const Case cases[] = {
        {"20000101", 2451545, 0}, {"20000301", 2451605, 4}, {"20030602", 2452793, 2},
        {"19700101", 2440588, 5}, {"20000229", 2451604, 3}, {"19991231", 2451544, 6},
        {"21000301", 2488129, 2},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.DateToJulianDay(k.date), k.julian) << k.date;
        EXPECT_EQ(c.JulianDayToDate(std::to_string(k.julian)), k.date) << k.julian;
        EXPECT_EQ(c.DayOfWeek(k.date), k.weekday) << k.date;
    }
    // Texts that are not exactly eight characters long.
    EXPECT_EQ(c.DateToJulianDay("2000011"), 0);
    EXPECT_EQ(c.DateToJulianDay("200001011"), 0);
    // 0 is also the value for Saturday, so the result alone does not tell a bad date from a
    // Saturday.
    EXPECT_EQ(c.DayOfWeek(""), 0);

    // A run of days keeps its weekdays and its dates in step.
    int day = c.DateToJulianDay("19991225");
    // 800 days reach 3 March 2002 and so cross the leap day of 2000 and two Februaries without
    // one.
    for (int i = 0; i < 800; ++i) {
        std::string date = c.JulianDayToDate(std::to_string(day + i));
        EXPECT_EQ(c.DateToJulianDay(date), day + i);
        EXPECT_EQ(c.DayOfWeek(date), (i + 0) % 7) << date; // 1999-12-25 was a Saturday
    }
}

TEST(Convert, Stamps) {
    const char* tz = std::getenv("TZ");
    // Copied, because setenv may change the storage that getenv's pointer refers to.
    std::string saved = tz ? tz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the changed TZ before the stamps are made from local time.
    tzset();
    CConvert c;
    time_t t = 946684800 + 13 * 3600 + 5 * 60 + 9; // 2000-01-01 13:05:09
    EXPECT_EQ(c.TimeToStamp(t), "2000 01 01 13 05 09");
    EXPECT_EQ(c.TimeToDateStamp(t), "2000 01 01 00 00 00");
    SYSTEMTIME st = c.StampToSystemTime("2003 06 02 23 59 58");
    EXPECT_EQ(st.wYear, 2003);
    EXPECT_EQ(st.wMonth, 6);
    EXPECT_EQ(st.wDay, 2);
    EXPECT_EQ(st.wHour, 23);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 58);
    // The weekday is not worked out: 2 June 2003 was a Monday, which would be 1 in a SYSTEMTIME.
    EXPECT_EQ(st.wDayOfWeek, 0);
    EXPECT_EQ(st.wMilliseconds, 0);
    // Parts the stamp lacks stay 0, which is no valid day of a month.
    SYSTEMTIME part = c.StampToSystemTime("2003 06");
    EXPECT_EQ(part.wMonth, 6);
    EXPECT_EQ(part.wDay, 0);
    // A variable that was not set is removed again, since an empty TZ does not mean the same as
    // none.
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Convert, NumberTexts) {
    CConvert c;
    EXPECT_EQ(c.IntToText(-42), "-42");
    EXPECT_EQ(c.IntToText(2147483647), "2147483647");
    EXPECT_EQ(c.FloatToText(12.5f), "12.500000");
    EXPECT_EQ(c.FloatToText(-0.25f), "-0.250000");

    struct IntCase {
        const char* text;
        int value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first other character; too
    // large a number ends at the highest int.
    const IntCase ints[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3},
                            {"abc", 0}, {"", 0},       {"99999999999", 2147483647}};
    for (const IntCase& k : ints)
        EXPECT_EQ(c.TextToInt(k.text), k.value) << k.text;

    // -1 stands for an empty or bad text but is also the value of FFFFFFFF. Longer texts keep
    // their low 32 bits, so 100000001 gives 1.
    const IntCase hex[] = {{"ff", 255},      {"FF", 255},     {"", -1}, {"1G", -1}, {"7fffffff", 0x7fffffff},
                           {"FFFFFFFF", -1}, {"100000001", 1}};
    for (const IntCase& k : hex)
        EXPECT_EQ(c.HexTextToInt(k.text), k.value) << k.text;
    EXPECT_EQ(c.IntToHexText(255), "FF");
    EXPECT_EQ(c.IntToHexText(-1), "FFFFFFFF");

    // Red counts 1, green 256 and blue 65536: 255 + 128 * 65536 = 8388863. A part above 255 keeps
    // its low byte, so 256 counts as 0. Two parts give 0, a text without a comma -1, and a fourth
    // part is ignored.
    const IntCase colours[] = {{"255,0,128", 8388863},
                               {"10,20", 0},
                               {"0", -1},
                               {"", -1},
                               {" ", -1},
                               {"256,1,1", 0 + 256 + 65536},
                               {"1,2,3,4", 1 + 2 * 256 + 3 * 65536}};
    for (const IntCase& k : colours)
        EXPECT_EQ(c.TextToColor(k.text), k.value) << k.text;
    EXPECT_EQ(c.ColorToText(8388863), "255,0,128");

    EXPECT_EQ(c.TypeName(0), "Expression");
    EXPECT_EQ(c.TypeName(1), "");
    EXPECT_EQ(c.TypeName(3), "Integer");
    EXPECT_EQ(c.LineKindName(0), "go to");
    EXPECT_EQ(c.LineKindName(26), "element of a form");
    // A kind without a name comes back as its number, whereas TypeName gives an empty text.
    EXPECT_EQ(c.LineKindName(9), "9");
    EXPECT_EQ(c.LineKindName(18), "18");
    EXPECT_EQ(c.LineKindName(27), "27");
    EXPECT_EQ(c.LineKindName(-1), "-1");
}

TEST(Convert, CodeListsAndCharacters) {
    CConvert c;
    EXPECT_EQ(c.TextToCodeList("AB"), "65-66");
    EXPECT_EQ(c.TextToCodeList("A-"), "65-45");
    EXPECT_EQ(c.TextToCodeList(""), "");
    // Bytes count as unsigned, so this one is 228 and not -28.
    EXPECT_EQ(c.TextToCodeList("\xe4"), "228");
    EXPECT_EQ(c.CodeListToText("65-0-66"), "AB");
    // The empty piece and 300 are dropped, as 0 is above; the codes after them are still read.
    EXPECT_EQ(c.CodeListToText("65--300-66-255"), "AB\xff");
    EXPECT_EQ(c.CodeListToText(""), "");
    // The German 7-bit character set has its umlauts and sharp s in the places of these four
    // signs; other letters pass unchanged.
    EXPECT_EQ(c.GermanToOem("{|}~x"), "\x84\x94\x81\xe1x");
}

TEST(Convert, OptionCodeTexts) {
    struct Texts : MessageBoxService {
        void ShowError(long) override {}
        void ShowWarning(const std::string&) override {}
        // Puts the message number into the text, so the test sees which message each option code
        // asks for.
        std::string LoadText(long n) override { return "text " + std::to_string(n); }
    } texts;
    ScopedCoreServices services;
    services.MessageBoxes(&texts);
    CConvert c;
    EXPECT_EQ(c.OptionCodeText(1), "text 54085");
    EXPECT_EQ(c.OptionCodeText(22), "text 54090");
    EXPECT_EQ(c.OptionCodeText(32), "text 54092");
    EXPECT_EQ(c.OptionCodeText(3), "");
}
