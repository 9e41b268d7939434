/*
 * Drives the date picker and the month calendar through window messages, keys and clicks, and
 * checks the values they hold and the notifications they send. A test creates the desktop, then a
 * ControlHost, then the control as its child. What the control reports reaches the host's window
 * procedure, which calls on_notify; Recorder hooks in there and keeps a text log that take() hands
 * over and empties. Dates are compared as text made by cal_format, so these checks rest on the
 * calendar functions as well as on the controls.
 */
#include "platform/controls/calendar_dates.h"
#include "platform/controls/date_time.h"

#include "tests/platform/control_host.h"

namespace {

constexpr int PICKER = 20, CAL = 21;

// Nothing is checked or corrected here, because the refusal cases need days such as 31 April and
// the hour 24 to reach the control as they are. The weekday stays 0 whatever the date.
SYSTEMTIME date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    SYSTEMTIME st{
        static_cast<WORD>(y),  static_cast<WORD>(m),  0, static_cast<WORD>(d), static_cast<WORD>(hh),
        static_cast<WORD>(mm), static_cast<WORD>(ss), 0};
    return st;
}

std::string stamp(const SYSTEMTIME& st) {
    return cal_format("yyyy-MM-dd HH:mm:ss", st);
}

// The check on GDT_VALID does not stop the test; if it fails, the caller still gets st and its own
// comparison runs too.
SYSTEMTIME picked(HWND dtp) {
    SYSTEMTIME st{};
    EXPECT_EQ(SendMessage(dtp, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
    return st;
}

bool set_time(HWND dtp, const SYSTEMTIME& st) {
    return SendMessage(dtp, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)) != 0;
}

// The message's result is not checked. A control that writes nothing leaves the zeros, which match
// none of the dates expected here. The multiple selection test reads its range with
// MCM_GETSELRANGE instead.
SYSTEMTIME cur_sel(HWND cal) {
    SYSTEMTIME st{};
    SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return st;
}

// A point of the calendar's client area that shows `day` in its own month.
POINT point_of(HWND cal, const SYSTEMTIME& day) {
    // Asks the control itself by hit test, so the tests need not know its layout. A grid of every
    // third pixel is enough to find a day's cell. The day must be in view already, so callers
    // select a date in that month or open the calendar on it first.
    RECT rc;
    GetClientRect(cal, &rc);
    for (int y = 1; y < rc.bottom; y += 3)
        for (int x = 1; x < rc.right; x += 3) {
            MCHITTESTINFO hi{sizeof hi, POINT{x, y}, 0, {}};
            // The comparison is exact on purpose: days of the neighbouring months shown at the
            // edges answer with MCHT_CALENDARDATE plus a next or previous flag, and clicking those
            // is a different action.
            if (SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)) == MCHT_CALENDARDATE &&
                cal_compare_dates(hi.st, day) == 0)
                return POINT{x + 2, y + 2};
        }
    // Does not end the test: the caller goes on with the corner (0, 0), so later checks may fail
    // as a consequence of this one.
    ADD_FAILURE() << "no place shows " << stamp(day);
    return POINT{0, 0};
}

// The picker's and calendar's notifications as text, with the dates they carry.
struct Recorder {
    std::vector<std::string> log;
    // The lambda keeps a pointer to this object, so a Recorder must stay where it was built and be
    // declared after its host. It is then destroyed first, but ~ControlHost clears current()
    // before it destroys the window, so notifications sent during that teardown no longer reach
    // the lambda. Installing it replaces any earlier on_notify.
    explicit Recorder(ControlHost& host) {
        host.on_notify = [this](NMHDR* hdr) -> LRESULT {
            switch (hdr->code) {
            case DTN_DATETIMECHANGE:
                // The cast works because each of these notification structures begins with its
                // NMHDR.
                log.push_back("change " + stamp(reinterpret_cast<NMDATETIMECHANGE*>(hdr)->st));
                break;
            case DTN_DROPDOWN:
                log.push_back("dropdown");
                break;
            case DTN_CLOSEUP:
                log.push_back("closeup");
                break;
            case MCN_SELCHANGE:
            case MCN_SELECT: {
                // Both codes carry the same structure, so one cast serves; only the word in the
                // log tells them apart. A single day appears with equal ends, as in
                // 2004-02-29..2004-02-29.
                auto nm = reinterpret_cast<NMSELCHANGE*>(hdr);
                log.push_back(std::string(hdr->code == MCN_SELECT ? "select " : "selchange ") +
                              cal_format("yyyy-MM-dd", nm->stSelStart) + ".." +
                              cal_format("yyyy-MM-dd", nm->stSelEnd));
                break;
            }
            case NM_SETFOCUS:
                log.push_back("setfocus");
                break;
            case NM_KILLFOCUS:
                log.push_back("killfocus");
                break;
            // Other codes stay out of the log, so the exact lists in the tests cover just the
            // kinds named above.
            default:
                break;
            }
            return 0;
        };
    }
    // Emptying the log on each call makes the next check see only what happened since this one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

} // namespace

TEST(DateTimePicker, SetAndGetRoundTripAndTheTextOfEachFormat) {
    DialogDesktop desk;
    ControlHost host;
    struct Case {
        const char* name;
        DWORD style;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"short date", DTS_SHORTDATEFORMAT, nullptr, "2/29/2004"},
        {"long date", DTS_LONGDATEFORMAT, nullptr, "Sunday, February 29, 2004"},
        {"time", DTS_TIMEFORMAT, nullptr, "11:59:58 PM"},
        {"up-down date", DTS_UPDOWN, nullptr, "2/29/2004"},
        {"custom", DTS_SHORTDATEFORMAT, "yyyy MM dd HH mm ss", "2004 02 29 23 59 58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dtp = host.add(DATETIMEPICK_CLASS, PICKER, "", c.style, 10, 10, 200, 22);
        // A format string takes the place of the one the style implies, so the custom case shows
        // its own text although its style asks for the short date.
        if (c.format) SendMessage(dtp, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(c.format));
        ASSERT_TRUE(set_time(dtp, date(2004, 2, 29, 23, 59, 58)));
        SYSTEMTIME st = picked(dtp);
        // The whole value comes back whatever the format shows: the short date hides 23:59:58 and
        // the time format hides the day.
        EXPECT_EQ(stamp(st), "2004-02-29 23:59:58");
        EXPECT_EQ(st.wDayOfWeek, 0); // filled in by the control
        EXPECT_EQ(text_of(dtp), c.text);
        DestroyWindow(dtp);
    }
    // Dates that do not exist are refused and change nothing; the limits of the calendar hold.
    HWND dtp = host.add(DATETIMEPICK_CLASS, PICKER, "", 0, 10, 10, 200, 22);
    ASSERT_TRUE(set_time(dtp, date(2003, 12, 31)));
    // The cases are 29 February in a common year, 31 April, the day before the calendar's first,
    // month 13 and hour 24.
    for (SYSTEMTIME bad : {date(2003, 2, 29), date(2003, 4, 31), date(1600, 12, 31), date(2003, 13, 1),
                           date(2003, 1, 1, 24, 0, 0)}) {
        SCOPED_TRACE(stamp(bad));
        EXPECT_FALSE(set_time(dtp, bad));
    }
    EXPECT_EQ(stamp(picked(dtp)), "2003-12-31 00:00:00");
    EXPECT_TRUE(set_time(dtp, date(1601, 1, 1)));
    EXPECT_TRUE(set_time(dtp, date(9999, 12, 31, 23, 59, 59)));
    // Without a value set, the picker shows the clock's time.
    HWND fresh = host.add(DATETIMEPICK_CLASS, PICKER + 1, "", DTS_TIMEFORMAT, 10, 40, 200, 22);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Compared to the minute only, since the control and this test read the clock at slightly
    // different moments.
    EXPECT_EQ(cal_format("yyyy-MM-dd HH:mm", picked(fresh)), cal_format("yyyy-MM-dd HH:mm", now));
}

TEST(DateTimePicker, KeysStepAndTypeTheFieldsAcrossMonthAndYearEnds) {
    DialogDesktop desk;
    ControlHost host;
    HWND dtp = host.add(DATETIMEPICK_CLASS, PICKER, "", DTS_SHORTDATEFORMAT, 10, 10, 200, 22);
    set_time(dtp, date(2003, 12, 31, 8, 15, 0));
    // Attached after the value is set, so the log begins with the focus change.
    Recorder rec(host);
    SetFocus(dtp);
    desk.pump();
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"setfocus"}));
    // The month field is selected first (M/d/yyyy); each field steps on its own and wraps.
    desk.key(VK_UP);
    // December steps up to January without carrying into the year: 2003-12-31 becomes 2003-01-31,
    // not 2004-01-31.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"change 2003-01-31 08:15:00"}));
    desk.key(VK_DOWN);
    desk.key(VK_RIGHT); // the day
    desk.key(VK_UP);
    // Moving to the next field reports nothing. Within December the day wraps from 31 to 1.
    EXPECT_EQ(rec.take(),
              (std::vector<std::string>{"change 2003-12-31 08:15:00", "change 2003-12-01 08:15:00"}));
    desk.key(VK_DOWN);
    desk.key(VK_RIGHT); // the year
    desk.key(VK_UP);
    EXPECT_EQ(stamp(picked(dtp)), "2004-12-31 08:15:00");
    // Drops the reports of the last steps so that the next check sees the typing alone.
    rec.take();
    // Typing: the month 2 cuts the 31st to the leap day; a 2 then a 9 make the day 29.
    desk.key(VK_HOME);
    desk.type("2");
    // The 2 counts at once, without waiting for a second digit, because no month has 2 as its
    // first of two digits.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"change 2004-02-29 08:15:00"}));
    desk.type("/");
    desk.type("05");
    // The slash moves on to the year, where a fourth digit completes the number; the value is read
    // without leaving the field.
    desk.type("/2003");
    EXPECT_EQ(stamp(picked(dtp)), "2003-02-05 08:15:00");
    desk.key(VK_LEFT);
    desk.type("30"); // no day of February begins with 3: the 3 is the day at once, the 0 starts over
    EXPECT_EQ(stamp(picked(dtp)), "2003-02-03 08:15:00");
    // A year of two digits counts when the field is left.
    desk.key(VK_END);
    desk.type("99");
    // After two digits the year could still go on, as in 9999, so the old value holds until the
    // field is left; then 99 is taken as 1999.
    EXPECT_EQ(stamp(picked(dtp)), "2003-02-03 08:15:00");
    desk.key(VK_HOME);
    EXPECT_EQ(stamp(picked(dtp)), "1999-02-03 08:15:00");
    // Time fields: hours wrap over midnight, AM and PM switch by letter.
    HWND t = host.add(DATETIMEPICK_CLASS, PICKER + 1, "", DTS_TIMEFORMAT, 10, 40, 200, 22);
    set_time(t, date(2004, 2, 29, 23, 59, 58));
    SetFocus(t);
    desk.key(VK_UP);
    EXPECT_EQ(stamp(picked(t)), "2004-02-29 00:59:58"); // the field steps; the date stays
    desk.key(VK_END);
    // The hour is 0 by now, shown as 12 AM; switching to PM adds twelve hours and leaves the
    // minutes, seconds and date alone.
    desk.type("p");
    EXPECT_EQ(stamp(picked(t)), "2004-02-29 12:59:58");
}

TEST(DateTimePicker, TheDropDownCalendarChoosesTheDate) {
    DialogDesktop desk;
    ControlHost host;
    HWND dtp = host.add(DATETIMEPICK_CLASS, PICKER, "", DTS_LONGDATEFORMAT, 10, 10, 200, 22);
    set_time(dtp, date(2003, 12, 31, 14, 30, 0));
    // The message answers the colour it replaces, here the default title background. No calendar
    // is open yet, so the picker has to keep the new colour and hand it to the calendar it opens
    // below.
    EXPECT_EQ(SendMessage(dtp, DTM_SETMCCOLOR, MCSC_TITLEBK, RGB(0, 128, 0)),
              static_cast<LRESULT>(GetSysColor(COLOR_ACTIVECAPTION)));
    SetFocus(dtp);
    desk.pump();
    Recorder rec(host);
    desk.key(VK_F4);
    // The handle is good only while the calendar is dropped down. Closing destroys the window, so
    // it has to be fetched again after each opening.
    HWND cal = reinterpret_cast<HWND>(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0));
    ASSERT_TRUE(cal);
    EXPECT_TRUE(IsWindowVisible(cal));
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(cal, MCM_GETCOLOR, MCSC_TITLEBK, 0)), RGB(0, 128, 0));
    EXPECT_EQ(cal_format("yyyy-MM-dd", cur_sel(cal)), "2003-12-31");
    // Keys move in the calendar; Return takes its day and keeps the time of day.
    desk.key(VK_RIGHT);
    EXPECT_EQ(cal_format("yyyy-MM-dd", cur_sel(cal)), "2004-01-01");
    desk.key(VK_RETURN);
    EXPECT_FALSE(IsWindow(cal));
    // The order counts: the calendar closes before the change is reported. The Right key reported
    // no change of its own, since the picker's value moves only when a day is taken.
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"dropdown", "closeup", "change 2004-01-01 14:30:00"}));
    EXPECT_EQ(GetFocus(), dtp);
    // Escape closes without a change; a click on a day chooses it.
    desk.key(VK_F4);
    cal = reinterpret_cast<HWND>(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0));
    ASSERT_TRUE(cal);
    desk.key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"dropdown", "closeup"}));
    RECT rc;
    GetClientRect(dtp, &rc);
    // Five pixels in from the right edge lands on the drop-down button; the left part of the
    // picker holds the date fields.
    desk.click(dtp, nullptr, rc.right - 5, rc.bottom / 2); // the button
    cal = reinterpret_cast<HWND>(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0));
    ASSERT_TRUE(cal);
    // The picker still holds 2004-01-01, as Escape changed nothing, so the calendar opens on
    // January 2004 and the 29th is in view.
    POINT p = point_of(cal, date(2004, 1, 29));
    desk.click(cal, nullptr, p.x, p.y);
    EXPECT_FALSE(IsWindow(cal));
    // (the calendar's own notifications go to the picker that owns it)
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"dropdown", "closeup", "change 2004-01-29 14:30:00"}));
    // A click outside the dropped calendar dismisses it.
    desk.click(dtp, nullptr, rc.right - 5, rc.bottom / 2);
    cal = reinterpret_cast<HWND>(SendMessage(dtp, DTM_GETMONTHCAL, 0, 0));
    ASSERT_TRUE(cal);
    // The point lies on the host's bare area, away from the picker. The calendar closes and the
    // picker keeps the day chosen before.
    desk.click(host.hwnd(), nullptr, 500, 300);
    EXPECT_FALSE(IsWindow(cal));
    EXPECT_EQ(stamp(picked(dtp)), "2004-01-29 14:30:00");
}

TEST(MonthCalendar, KeysCrossMonthAndYearEndsAndLeapDays) {
    DialogDesktop desk;
    ControlHost host;
    HWND cal = host.add(MONTHCAL_CLASS, CAL, "", 0, 10, 10, 400, 300);
    Recorder rec(host);
    struct Step {
        SYSTEMTIME from;
        UINT key;
        const char* to;
    };
    // Up and Down move a week: 28 December plus 7 days is 4 January. Page Up and Page Down move a
    // month and cut the day to its length, so 31 March goes back to 29 February. Home and End go
    // to the ends of the month.
    const Step steps[] = {
        {date(2003, 12, 31), VK_RIGHT, "2004-01-01"}, {date(2004, 1, 1), VK_LEFT, "2003-12-31"},
        {date(2004, 2, 28), VK_RIGHT, "2004-02-29"},  {date(2004, 2, 29), VK_RIGHT, "2004-03-01"},
        {date(2003, 2, 28), VK_RIGHT, "2003-03-01"},  {date(2003, 12, 28), VK_DOWN, "2004-01-04"},
        {date(2004, 3, 3), VK_UP, "2004-02-25"},      {date(2003, 1, 31), VK_NEXT, "2003-02-28"},
        {date(2004, 1, 31), VK_NEXT, "2004-02-29"},   {date(2004, 3, 31), VK_PRIOR, "2004-02-29"},
        {date(2004, 2, 10), VK_END, "2004-02-29"},    {date(2004, 2, 10), VK_HOME, "2004-02-01"},
    };
    SetFocus(cal);
    for (const Step& st : steps) {
        SCOPED_TRACE(cal_format("yyyy-MM-dd", st.from) + " key " + std::to_string(st.key));
        ASSERT_TRUE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st.from)));
        // Clears anything reported for setting the start date, so the log below holds the key's
        // effect alone.
        rec.take();
        desk.key(st.key);
        EXPECT_EQ(cal_format("yyyy-MM-dd", cur_sel(cal)), st.to);
        // Keys report a selchange without the select that follows a click on a day.
        EXPECT_EQ(rec.take(), (std::vector<std::string>{std::string("selchange ") + st.to + ".." + st.to}));
        // The month of the selection is shown.
        SYSTEMTIME range[2];
        // GMR_VISIBLE counts only the months shown in full, not the days of neighbouring months
        // around them, so the selection must lie in a month displayed in its own right.
        SendMessage(cal, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range));
        SYSTEMTIME now = cur_sel(cal);
        EXPECT_LE(cal_compare_dates(range[0], now), 0);
        EXPECT_GE(cal_compare_dates(range[1], now), 0);
    }
}

TEST(MonthCalendar, ClicksArrowsTodayAndColours) {
    DialogDesktop desk;
    ControlHost host;
    HWND cal = host.add(MONTHCAL_CLASS, CAL, "", MCS_WEEKNUMBERS, 10, 10, 400, 300);
    // Makes an arrow move one month. By default it moves by as many months as the window shows,
    // which depends on its size and font.
    SendMessage(cal, MCM_SETMONTHDELTA, 1, 0);
    SYSTEMTIME feb = date(2004, 2, 10);
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&feb));
    Recorder rec(host);
    POINT p = point_of(cal, date(2004, 2, 29));
    desk.click(cal, nullptr, p.x, p.y);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"selchange 2004-02-29..2004-02-29",
                                                    "select 2004-02-29..2004-02-29"}));
    // The next-month arrow moves the view and the selected day with it (cut to the shorter month).
    SYSTEMTIME jan = date(2004, 1, 31);
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&jan));
    RECT rc;
    GetClientRect(cal, &rc);
    // Looks for the arrow from the top row down and from the right edge inwards. The first hit is
    // on the arrow's upper right edge, so the point is moved 2 pixels left and 2 down to fall
    // inside it.
    POINT next{-1, -1};
    for (int y = 0; y < rc.bottom && next.x < 0; ++y)
        for (int x = rc.right - 1; x >= 0; --x) {
            MCHITTESTINFO hi{sizeof hi, POINT{x, y}, 0, {}};
            if (SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)) ==
                static_cast<LRESULT>(MCHT_TITLEBTNNEXT)) {
                next = POINT{x - 2, y + 2};
                break;
            }
        }
    // Without this stop a failed search would click at (-1, -1), outside the calendar.
    ASSERT_GE(next.x, 0);
    rec.take();
    desk.click(cal, nullptr, next.x, next.y);
    EXPECT_EQ(cal_format("yyyy-MM-dd", cur_sel(cal)), "2004-02-29");
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"selchange 2004-02-29..2004-02-29"}));
    // Week numbers have their column.
    p = point_of(cal, date(2004, 2, 29));
    bool week_column = false;
    // Walks along the row of 29 February from the left edge and stops short of the day itself, as
    // week numbers stand to the left of the days.
    for (int x = 0; x < p.x && !week_column; ++x) {
        MCHITTESTINFO hi{sizeof hi, POINT{x, p.y}, 0, {}};
        week_column = SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)) ==
                      static_cast<LRESULT>(MCHT_CALENDARWEEKNUM);
    }
    EXPECT_TRUE(week_column);
    // Today is the clock's date until the program sets it; the today line selects it.
    SYSTEMTIME today{}, now;
    GetLocalTime(&now);
    ASSERT_TRUE(SendMessage(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today)));
    EXPECT_EQ(cal_compare_dates(today, now), 0);
    SYSTEMTIME leap = date(2000, 2, 29);
    SendMessage(cal, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&leap));
    SendMessage(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    EXPECT_EQ(cal_format("yyyy-MM-dd", today), "2000-02-29");
    POINT link{-1, -1};
    // The today line is at the bottom, so the search goes upwards in the middle column. The first
    // hit is the line's lowest row, and 2 pixels up lies within it.
    for (int y = rc.bottom - 1; y >= 0 && link.x < 0; --y) {
        MCHITTESTINFO hi{sizeof hi, POINT{rc.right / 2, y}, 0, {}};
        if (SendMessage(cal, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hi)) ==
            static_cast<LRESULT>(MCHT_TODAYLINK))
            link = POINT{rc.right / 2, y - 2};
    }
    ASSERT_GE(link.x, 0);
    desk.click(cal, nullptr, link.x, link.y);
    EXPECT_EQ(cal_format("yyyy-MM-dd", cur_sel(cal)), "2000-02-29");
    // Colours answer the one they replace.
    for (int i = MCSC_BACKGROUND; i <= MCSC_TRAILINGTEXT; ++i) {
        // The first call sets a colour unlike the others, for example RGB(5, 10, 15) for index 5.
        // The second puts the old one back and must answer the colour just set.
        LRESULT old = SendMessage(cal, MCM_SETCOLOR, static_cast<WPARAM>(i), RGB(i, 2 * i, 3 * i));
        EXPECT_EQ(SendMessage(cal, MCM_SETCOLOR, static_cast<WPARAM>(i), old),
                  static_cast<LRESULT>(RGB(i, 2 * i, 3 * i)));
    }
}

TEST(MonthCalendar, MultipleSelectionIsCappedAtTheMaximumCount) {
    DialogDesktop desk;
    ControlHost host;
    HWND cal = host.add(MONTHCAL_CLASS, CAL, "", MCS_MULTISELECT, 10, 10, 400, 300);
    SYSTEMTIME one = date(2004, 2, 26);
    EXPECT_FALSE(SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&one))); // single selection only
    EXPECT_EQ(SendMessage(cal, MCM_GETMAXSELCOUNT, 0, 0), 7);
    // Both ends count: 26 to 29 February is four days in a leap year and 1 to 3 March three more,
    // exactly the maximum of 7. The range ending on 4 March has 8 and is refused, leaving this one
    // selected.
    SYSTEMTIME range[2] = {date(2004, 2, 26), date(2004, 3, 3)};
    ASSERT_TRUE(SendMessage(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range)));
    SYSTEMTIME too_long[2] = {date(2004, 2, 26), date(2004, 3, 4)};
    EXPECT_FALSE(SendMessage(cal, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(too_long)));
    SYSTEMTIME got[2];
    ASSERT_TRUE(SendMessage(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(got)));
    EXPECT_EQ(cal_format("yyyy-MM-dd", got[0]), "2004-02-26");
    EXPECT_EQ(cal_format("yyyy-MM-dd", got[1]), "2004-03-03");
    Recorder rec(host);
    // A click starts a selection; Shift and a click further on extends it as far as the maximum allows.
    POINT a = point_of(cal, date(2004, 2, 2)), b = point_of(cal, date(2004, 2, 20));
    desk.click(cal, nullptr, a.x, a.y);
    input_vk(VK_SHIFT, true);
    // From the 2nd to the 20th is 19 days. The selection keeps its start and is cut to 7 days,
    // ending on the 8th.
    desk.click(cal, nullptr, b.x, b.y);
    input_vk(VK_SHIFT, false);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{
                              "selchange 2004-02-02..2004-02-02", "select 2004-02-02..2004-02-02",
                              "selchange 2004-02-02..2004-02-08", "select 2004-02-02..2004-02-08"}));
    // A maximum of one day makes it a single selection.
    EXPECT_TRUE(SendMessage(cal, MCM_SETMAXSELCOUNT, 1, 0));
    SendMessage(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(got));
    // Lowering the maximum shrinks the existing selection of 7 days to one day straight away.
    EXPECT_EQ(cal_compare_dates(got[0], got[1]), 0);
    // With a maximum of one day, Shift has nothing to extend: the click moves the selection to the
    // 20th instead of holding on to the old start.
    input_vk(VK_SHIFT, true);
    desk.click(cal, nullptr, b.x, b.y);
    input_vk(VK_SHIFT, false);
    SendMessage(cal, MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(got));
    EXPECT_EQ(cal_format("yyyy-MM-dd", got[0]), "2004-02-20");
    EXPECT_EQ(cal_format("yyyy-MM-dd", got[1]), "2004-02-20");
}
