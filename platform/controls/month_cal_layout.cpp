// The month calendar's layout, drawing and hit testing. Each month is a title bar (the first month with the
// arrow to the previous months, the last of the first row with the arrow to the next ones), a row of day
// names, and six weeks of days starting on Sunday; the first and last months also show the days of their
// neighbours, in the trailing colour. The today line runs under the months.
#include <algorithm>

#include "platform/controls/month_cal_impl.h"

namespace {

// Layout works in two stages. mc_layout measures the font and the client area and stores cell,
// title, month and grid sizes and the origin in MonthCalState; painting and hit testing then
// derive their rectangles from those numbers through mc_month_rect and parts_of, so a click lands
// on what was drawn there. mc_layout therefore has to run before the other functions, and again
// when the font, the style or the client size changes. Days are handled as serial day numbers, so
// crossing the end of a month or year is plain addition.
constexpr int k_margin = 4;
constexpr COLORREF k_today_red = RGB(255, 0, 0);

// The rectangles are in client coordinates and are worked out afresh on each call, so they cannot
// go stale after a new layout.
struct MonthParts {
    RECT title, prev, next, names, days;
    long first_day; // the day in the first cell
    int year, month;
};

// Cuts month k from top to bottom into title, day names, a gap of 3 pixels and six rows of days.
// The heights used here must add up to month_h as mc_layout computes it, or the rows of months
// overlap.
MonthParts parts_of(const MonthCalState* s, int k) {
    MonthParts p{};
    RECT m = mc_month_rect(s, k);
    mc_month_of(s, k, &p.year, &p.month);
    p.title = RECT{m.left, m.top, m.right, m.top + s->title_h};
    // Leaves 3 pixels above and below the arrow: a title 24 high gives a button 18 high and 20
    // wide.
    int side = s->title_h - 6;
    p.prev = RECT{m.left + k_margin, m.top + 3, m.left + k_margin + side + 2, m.top + 3 + side};
    p.next = RECT{m.right - k_margin - side - 2, m.top + 3, m.right - k_margin, m.top + 3 + side};
    // week_w is 0 without week numbers, so one formula serves both styles.
    int left = m.left + k_margin + s->week_w;
    p.names = RECT{left, p.title.bottom, left + 7 * s->cell_w, p.title.bottom + s->cell_h};
    p.days = RECT{left, p.names.bottom + 3, left + 7 * s->cell_w, p.names.bottom + 3 + 6 * s->cell_h};
    long first = cal_day_number(p.year, p.month, 1);
    // Steps back to the Sunday on or before the 1st. If the 1st is a Wednesday (3), cells 0 to 2
    // hold the previous month and cell 3 holds day 1. At most 6 + 31 = 37 cells are needed, so 42
    // always suffice.
    p.first_day = first - cal_day_of_week(p.year, p.month, 1);
    return p;
}

// Cells are numbered row by row: index 16 is column 2 of row 2, both counted from 0.
RECT cell_rect(const MonthCalState* s, const MonthParts& p, int index) {
    int x = p.days.left + (index % 7) * s->cell_w, y = p.days.top + (index / 7) * s->cell_h;
    return RECT{x, y, x + s->cell_w, y + s->cell_h};
}

// Whether a cell's day shows in month k: its own days always, the neighbours' only at the ends.
bool day_shown(const MonthCalState* s, const MonthParts& p, long day, int k) {
    int y, m, d;
    cal_from_day_number(day, &y, &m, &d);
    if (y == p.year && m == p.month) return true;
    bool before = day < cal_day_number(p.year, p.month, 1);
    // Days of the month itself have already returned, so a day that is not before the month is
    // after it. With a single month both tests accept k = 0, and it shows both neighbours.
    return before ? k == 0 : k == mc_months_shown(s) - 1;
}

// Starts right below the last row of months. It is empty when today_h is 0, so callers test
// today_h first.
RECT today_rect(const MonthCalState* s) {
    int top = s->origin.y + s->rows * s->month_h;
    return RECT{s->origin.x + k_margin, top, s->origin.x + s->cols * s->month_w - k_margin, top + s->today_h};
}

// DT_VCENTER takes effect only together with DT_SINGLELINE. The text colour stays set in the DC,
// so each caller passes its own.
void draw_text(HDC dc, const std::string& t, RECT r, UINT fmt, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawText(dc, t.c_str(), static_cast<int>(t.size()), &r, fmt | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void circle(HDC dc, RECT r) {
    HPEN pen = CreatePen(PS_SOLID, 1, k_today_red);
    // The hollow brush keeps the number already drawn inside the circle. Both old objects go back
    // before the pen is deleted, since a pen must not be deleted while it is selected.
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
}

void paint_month(HWND h, MonthCalState* s, HDC dc, int k) {
    MonthParts p = parts_of(s, k);
    RECT m = mc_month_rect(s, k);
    fill_solid(dc, RECT{m.left, p.title.bottom, m.right, m.bottom}, s->colours[MCSC_MONTHBK]);
    fill_solid(dc, p.title, s->colours[MCSC_TITLEBK]);
    std::string title = std::string(cal_month_name(p.month, false)) + " " + std::to_string(p.year);
    draw_text(dc, title, p.title, DT_CENTER, s->colours[MCSC_TITLETEXT]);
    if (k == 0) DrawFrameControl(dc, &p.prev, DFC_SCROLL, DFCS_SCROLLLEFT);
    // The last month of the first row: 3 columns and 2 rows give min(3, 6) - 1 = 2. mc_hit_test
    // repeats this test, and the two must stay the same.
    if (k == std::min(s->cols, mc_months_shown(s)) - 1)
        DrawFrameControl(dc, &p.next, DFC_SCROLL, DFCS_SCROLLRIGHT);
    for (int wd = 0; wd < 7; ++wd) {
        RECT c{p.names.left + wd * s->cell_w, p.names.top, p.names.left + (wd + 1) * s->cell_w,
               p.names.bottom};
        draw_text(dc, cal_day_name(wd, true), c, DT_CENTER, s->colours[MCSC_TITLEBK]);
    }
    HPEN line = CreatePen(PS_SOLID, 1, s->colours[MCSC_TRAILINGTEXT]);
    HGDIOBJ old = SelectObject(dc, line);
    // The rule runs inside the 3 pixel gap that parts_of leaves between names and days.
    MoveToEx(dc, p.names.left, p.names.bottom + 1, nullptr);
    LineTo(dc, p.names.right, p.names.bottom + 1);
    if (s->week_w) {
        MoveToEx(dc, p.days.left - 2, p.days.top, nullptr);
        LineTo(dc, p.days.left - 2, p.days.bottom);
    }
    SelectObject(dc, old);
    DeleteObject(line);
    long today = s->today;
    for (int i = 0; i < 42; ++i) {
        long day = p.first_day + i;
        RECT c = cell_rect(s, p, i);
        // Comes before the day_shown test, so a row gets its week number even when its first day
        // is hidden.
        if (s->week_w && i % 7 == 0) {
            int y, mo, d;
            cal_from_day_number(day, &y, &mo, &d);
            RECT w{c.left - s->week_w, c.top, c.left - 4, c.bottom};
            draw_text(dc, std::to_string(cal_week_number(y, mo, d)), w, DT_RIGHT,
                      s->colours[MCSC_TRAILINGTEXT]);
        }
        if (!day_shown(s, p, day, k)) continue;
        int y, mo, d;
        cal_from_day_number(day, &y, &mo, &d);
        // Comparing the month alone is enough, because 42 consecutive days cannot reach the same
        // month of another year.
        bool own = mo == p.month;
        COLORREF colour = own ? s->colours[MCSC_TEXT] : s->colours[MCSC_TRAILINGTEXT];
        // Both ends of the selection are included. Neighbours' days are never highlighted, even
        // when they fall inside the selection.
        if (own && day >= s->sel_from && day <= s->sel_to) {
            fill_solid(dc, c, s->colours[MCSC_TITLEBK]);
            colour = s->colours[MCSC_MONTHBK];
        }
        draw_text(dc, std::to_string(d), RECT{c.left, c.top, c.right - 4, c.bottom}, DT_RIGHT, colour);
        if (own && day == today && !(window_style(h) & MCS_NOTODAYCIRCLE)) circle(dc, c);
    }
    // The focus rectangle goes round the end of the selection, and only in the month that owns
    // that day, so its cell index is always within the grid.
    if (s->focus && !s->drop_down) {
        int y, mo, d;
        cal_from_day_number(s->sel_to, &y, &mo, &d);
        if (y == p.year && mo == p.month) {
            RECT c = cell_rect(s, p, static_cast<int>(s->sel_to - p.first_day));
            DrawFocusRect(dc, &c);
        }
    }
}

} // namespace

COLORREF mc_default_colour(int index) {
    switch (index) {
    case MCSC_TEXT:
        return GetSysColor(COLOR_WINDOWTEXT);
    case MCSC_TITLEBK:
        return GetSysColor(COLOR_ACTIVECAPTION);
    case MCSC_TITLETEXT:
        return GetSysColor(COLOR_CAPTIONTEXT);
    case MCSC_TRAILINGTEXT:
        return GetSysColor(COLOR_GRAYTEXT);
    default:
        return GetSysColor(COLOR_WINDOW);
    }
}

void mc_layout(HWND h, MonthCalState* s) {
    DWORD style = window_style(h);
    HDC dc = GetDC(h);
    // The control's font must be selected before measuring, or the sizes would be those of the
    // DC's default font.
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int widest = std::max(text_width(dc, "Wed"), text_width(dc, "30"));
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s->cell_w = widest + 8;
    // The lower bound keeps the cell height positive even if the metrics stay zero; mc_hit_test
    // divides by it.
    s->cell_h = std::max(1, static_cast<int>(tm.tmHeight)) + 2;
    s->title_h = s->cell_h + 8;
    s->week_w = (style & MCS_WEEKNUMBERS) ? s->cell_w : 0;
    s->month_w = 7 * s->cell_w + s->week_w + 2 * k_margin;
    // With a cell height of 16 the title is 24 and the month 24 + 16 + 3 + 96 + 4 = 143.
    s->month_h = s->title_h + s->cell_h + 3 + 6 * s->cell_h + k_margin;
    s->today_h = (style & MCS_NOTODAY) ? 0 : s->cell_h + 4;
    RECT rc;
    GetClientRect(h, &rc);
    // At least one column and one row remain in a client area too small for a month, which also
    // keeps the division by cols in mc_month_rect valid. A width of 400 with months of 176 gives 2
    // columns and a left origin of (400 - 352) / 2 = 24.
    s->cols = std::max(1, static_cast<int>(rc.right) / s->month_w);
    s->rows = std::max(1, (static_cast<int>(rc.bottom) - s->today_h) / s->month_h);
    s->origin = POINT{std::max(0, (static_cast<int>(rc.right) - s->cols * s->month_w) / 2),
                      std::max(0, (static_cast<int>(rc.bottom) - s->rows * s->month_h - s->today_h) / 2)};
}

int mc_months_shown(const MonthCalState* s) {
    return s->cols * s->rows;
}

// Counts months from year 0 so that the year carries by itself: November 2023 with k = 3 gives
// 24289, which is year 2024, remainder 1, so February.
void mc_month_of(const MonthCalState* s, int k, int* year, int* month) {
    int total = s->first_year * 12 + (s->first_month - 1) + k;
    *year = total / 12;
    *month = total % 12 + 1;
}

RECT mc_month_rect(const MonthCalState* s, int k) {
    int x = s->origin.x + (k % s->cols) * s->month_w, y = s->origin.y + (k / s->cols) * s->month_h;
    return RECT{x, y, x + s->month_w, y + s->month_h};
}

// month is written for a hit anywhere in a month, day only when the point is on a shown date;
// either pointer may be null. Otherwise the caller's values stay untouched.
UINT mc_hit_test(HWND h, MonthCalState* s, POINT pt, long* day, int* month) {
    RECT today = today_rect(s);
    if (s->today_h && PtInRect(&today, pt)) return MCHT_TODAYLINK;
    for (int k = 0; k < mc_months_shown(s); ++k) {
        RECT m = mc_month_rect(s, k);
        if (!PtInRect(&m, pt)) continue;
        if (month) *month = k;
        MonthParts p = parts_of(s, k);
        if (PtInRect(&p.title, pt)) {
            if (k == 0 && PtInRect(&p.prev, pt)) return MCHT_TITLEBTNPREV;
            if (k == std::min(s->cols, mc_months_shown(s)) - 1 && PtInRect(&p.next, pt))
                return MCHT_TITLEBTNNEXT;
            return MCHT_TITLEBK;
        }
        if (PtInRect(&p.names, pt)) return MCHT_CALENDARDAY;
        if (s->week_w && pt.x < p.days.left && pt.y >= p.days.top && pt.y < p.days.bottom)
            return MCHT_CALENDARWEEKNUM;
        if (!PtInRect(&p.days, pt)) return MCHT_CALENDARBK;
        // The point is known to be inside the days, so both quotients are in range. With cells 20
        // by 16, the offset (45, 37) is row 2, column 2, index 16.
        int index = (pt.y - p.days.top) / s->cell_h * 7 + (pt.x - p.days.left) / s->cell_w;
        long d = p.first_day + index;
        // A cell that paint_month leaves blank must not answer with a date.
        if (!day_shown(s, p, d, k)) return MCHT_CALENDARBK;
        if (day) *day = d;
        long first = cal_day_number(p.year, p.month, 1);
        if (d < first) return MCHT_CALENDARDATEPREV;
        if (d >= first + cal_days_in_month(p.year, p.month)) return MCHT_CALENDARDATENEXT;
        return MCHT_CALENDARDATE;
    }
    (void)h;
    return MCHT_NOWHERE;
}

void mc_paint(HWND h, MonthCalState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    fill_solid(dc, rc, s->colours[MCSC_BACKGROUND]);
    HGDIOBJ old_font = SelectObject(dc, control_font(s->font));
    // Transparent text keeps the highlight behind selected days; the old mode and font are put
    // back at the end.
    int mode = SetBkMode(dc, TRANSPARENT);
    for (int k = 0; k < mc_months_shown(s); ++k)
        paint_month(h, s, dc, k);
    if (s->today_h) {
        RECT t = today_rect(s);
        int y, m, d;
        cal_from_day_number(s->today, &y, &m, &d);
        SYSTEMTIME st{static_cast<WORD>(y), static_cast<WORD>(m), 0, static_cast<WORD>(d), 0, 0, 0, 0};
        RECT text = t;
        if (!(window_style(h) & MCS_NOTODAYCIRCLE)) {
            // The sample circle takes the first cell's width and the text moves right by as much;
            // MCS_NOTODAYCIRCLE drops both.
            circle(dc, RECT{t.left, t.top + 2, t.left + s->cell_w - 4, t.bottom - 2});
            text.left += s->cell_w;
        }
        draw_text(dc, "Today: " + cal_short_date(st), text, DT_LEFT, s->colours[MCSC_TEXT]);
    }
    SetBkMode(dc, mode);
    SelectObject(dc, old_font);
}
