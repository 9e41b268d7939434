// Inside the month calendar: its state, its layout (month_cal_layout.cpp: where the months, days, titles and
// the today line lie, drawing and hit testing) and what it shares with the date-time picker that drops it
// down. Dates are kept as day numbers (calendar_dates.h); the selection is always whole days, at most the
// maximum count of them, and a single day without MCS_MULTISELECT.
#pragma once

#include "platform/controls/calendar_dates.h"
#include "platform/controls/control_base.h"
#include "platform/controls/date_time.h"

// Picker to calendar: act as the drop-down of the picker in lParam (keep the mouse; a click outside it closes
// it; the notifications go to the picker, not to the top-level window that owns the popup).
constexpr UINT MCM_PRIVATE_DROPDOWN = WM_USER + 0x320;
// Calendar to the picker that dropped it down: the drop-down was dismissed without a choice.
constexpr UINT DTM_PRIVATE_CANCELDROP = WM_USER + 0x321;

struct MonthCalState {
    int first_year = 2000, first_month = 1; // the first month shown
    long sel_from = 0, sel_to = 0;          // day numbers
    int max_sel = 7;
    long today = 0;
    bool today_fixed = false; // set by MCM_SETTODAY; otherwise the clock's date
    COLORREF colours[6] = {};
    HFONT font = nullptr;
    int delta = 0; // months a scroll arrow moves; 0 = as many as are shown
    bool focus = false;
    bool drop_down = false;
    HWND picker = nullptr; // the picker a drop-down belongs to
    bool tracking = false; // the left button went down on a day
    long anchor = 0;       // where a selection being dragged or extended started
    // Layout.
    int cell_w = 28, cell_h = 15, title_h = 23, week_w = 0;
    int month_w = 204, month_h = 150, today_h = 19;
    int cols = 1, rows = 1;
    POINT origin{0, 0};
};

// The default colours, by MCSC_ index.
COLORREF mc_default_colour(int index);

void mc_layout(HWND h, MonthCalState* s);
int mc_months_shown(const MonthCalState* s);
// Year and month of the k-th month shown.
void mc_month_of(const MonthCalState* s, int k, int* year, int* month);
RECT mc_month_rect(const MonthCalState* s, int k);
// The part of the calendar under a client point, as MCM_HITTEST answers it; the day under it in `day` when it
// is on a date, and the month (its index) in `month`.
UINT mc_hit_test(HWND h, MonthCalState* s, POINT pt, long* day, int* month);
void mc_paint(HWND h, MonthCalState* s, HDC dc);
