// The month calendar: the selection (one day, or a range of days with MCS_MULTISELECT), today, the colours,
// scrolling by months, and the notifications of a selection the user changes. As the drop-down of a date-time
// picker it keeps the mouse, and a click outside it dismisses it.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/controls/month_cal_impl.h"

namespace {

// Sending a notification or moving the focus runs other windows' code, which may destroy the
// control. Code that goes on after such a call fetches the state again here and stops on null
// instead of using its old pointer.
MonthCalState* state(HWND h) {
    return control_state<MonthCalState>(h);
}

// Days of the neighbouring months carry MCHT_NEXT or MCHT_PREV on top of MCHT_CALENDARDATE.
// Masking both bits lets them count as dates too, so clicking one selects it and the view follows.
bool on_date(UINT hit) {
    return (hit & ~(MCHT_NEXT | MCHT_PREV)) == MCHT_CALENDARDATE;
}

bool multiselect(HWND h) {
    return (window_style(h) & MCS_MULTISELECT) != 0;
}

long clock_today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return cal_day_number(now);
}

// The third field of SYSTEMTIME is the weekday, before the day of the month. It starts as 0 and
// cal_with_weekday fills it in; MCM_GETMONTHRANGE relies on it.
SYSTEMTIME date_of(long n) {
    int y, m, d;
    cal_from_day_number(n, &y, &m, &d);
    SYSTEMTIME st{static_cast<WORD>(y), static_cast<WORD>(m), 0, static_cast<WORD>(d), 0, 0, 0, 0};
    return cal_with_weekday(st);
}

// With last_allowed this bounds what the user can select. The MCM_SET messages do not clamp to it;
// they refuse dates that fail cal_valid_date.
long first_allowed() {
    return cal_day_number(k_first_year, 1, 1);
}
long last_allowed() {
    return cal_day_number(k_last_year, 12, 31);
}

// Shows the months that hold `day`, moving the view as little as it takes.
void scroll_to(HWND h, MonthCalState* s, long day) {
    int y, m, d;
    cal_from_day_number(day, &y, &m, &d);
    // Months are counted as year * 12 + month - 1, so a plain difference works across years. With
    // November and December 2023 shown (first = 24286), a day in January 2024 gives want = 24288,
    // past the last month shown. First becomes 24287, and the view is December 2023 and January
    // 2024.
    int want = y * 12 + m - 1, first = s->first_year * 12 + s->first_month - 1;
    int shown = mc_months_shown(s);
    if (want < first)
        first = want;
    else if (want >= first + shown)
        first = want - shown + 1;
    else
        return;
    s->first_year = first / 12;
    s->first_month = first % 12 + 1;
    InvalidateRect(h, nullptr, TRUE);
}

// A dropped calendar reports to its picker, any other to its parent. The receiver may destroy the
// control, so callers must not use their state pointer after this returns.
void notify_selection(HWND h, UINT code) {
    MonthCalState* s = state(h);
    if (!s) return;
    NMSELCHANGE nm{};
    nm.stSelStart = date_of(s->sel_from);
    nm.stSelEnd = date_of(s->sel_to);
    notify_window_nm(h, s->picker ? s->picker : GetParent(h), code, &nm.nmhdr);
}

// The user selects from `from` to `to` (one day without MCS_MULTISELECT; at most the maximum count of days,
// counted from `from`). False when the control is gone.
bool select_by_user(HWND h, long from, long to) {
    MonthCalState* s = state(h);
    from = std::clamp(from, first_allowed(), last_allowed());
    to = std::clamp(to, first_allowed(), last_allowed());
    if (!multiselect(h) || s->max_sel <= 1) from = to; // a single day: the one chosen
    // The far end gives way and `from` stays put, in either direction. With max_sel 7 and from
    // 100, a `to` of 110 becomes 106 and a `to` of 90 becomes 94.
    if (to > from + s->max_sel - 1) to = from + s->max_sel - 1;
    if (to < from - (s->max_sel - 1)) to = from - (s->max_sel - 1);
    long lo = std::min(from, to), hi = std::max(from, to);
    scroll_to(h, s, to);
    // An unchanged selection sends nothing, so dragging within one day does not repeat
    // MCN_SELCHANGE. The scroll comes first because the view may have to move even then.
    if (lo == s->sel_from && hi == s->sel_to) return true;
    s->sel_from = lo;
    s->sel_to = hi;
    InvalidateRect(h, nullptr, TRUE);
    // The new range is stored before the notification goes out, so a handler that asks for the
    // selection gets the new one. Afterwards only the window handle is used, as the state may be
    // gone.
    notify_selection(h, MCN_SELCHANGE);
    return IsWindow(h) != FALSE;
}

// The arrows: the view moves by the month delta; a single selected day moves with it.
void scroll_months(HWND h, MonthCalState* s, int dir) {
    int step = dir * (s->delta > 0 ? s->delta : mc_months_shown(s));
    int first = s->first_year * 12 + s->first_month - 1 + step;
    // The last month shown may not pass December of k_last_year, so with two months shown the view
    // can start no later than that November. The std::max below keeps the clamp's bounds in order
    // when more months are shown than the allowed years hold.
    int lowest = k_first_year * 12, highest = k_last_year * 12 + 11 - (mc_months_shown(s) - 1);
    first = std::clamp(first, lowest, std::max(lowest, highest));
    s->first_year = first / 12;
    s->first_month = first % 12 + 1;
    InvalidateRect(h, nullptr, TRUE);
    if (!multiselect(h)) {
        // The day moves by the full step even when the view was clamped. select_by_user then
        // scrolls to the day if needed and sends MCN_SELCHANGE; it comes last because that may end
        // the control.
        SYSTEMTIME moved = cal_add_months(date_of(s->sel_to), step);
        if (cal_valid_date(moved)) select_by_user(h, cal_day_number(moved), cal_day_number(moved));
    }
}

void on_button_down(HWND h, MonthCalState* s, WPARAM wp, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT rc;
    GetClientRect(h, &rc);
    // While the drop-down holds the mouse capture, clicks elsewhere arrive here too, with client
    // coordinates outside the client rectangle. The picker may destroy the calendar in answer,
    // hence the immediate return.
    if (s->drop_down && !PtInRect(&rc, pt)) {
        SendMessage(s->picker, DTM_PRIVATE_CANCELDROP, 0, 0);
        return;
    }
    if (!s->drop_down && GetFocus() != h) {
        SetFocus(h);
        // SetFocus sends messages synchronously, so the state is looked up again before it is
        // used.
        if (!(s = state(h))) return;
    }
    long day = 0;
    UINT hit = mc_hit_test(h, s, pt, &day, nullptr);
    if (hit == MCHT_TITLEBTNPREV || hit == MCHT_TITLEBTNNEXT) {
        scroll_months(h, s, hit == MCHT_TITLEBTNPREV ? -1 : 1);
    } else if (on_date(hit) || hit == MCHT_TODAYLINK) {
        if (hit == MCHT_TODAYLINK) day = s->today;
        bool extend = (wp & MK_SHIFT) && multiselect(h);
        // A shift-click keeps the old anchor, so the range runs from there to the clicked day. Any
        // other click starts a new range, which later mouse moves extend.
        s->anchor = extend ? s->anchor : day;
        s->tracking = true;
        // Capture keeps the drag and the button release coming when the mouse leaves the control.
        // A drop-down already took it in MCM_PRIVATE_DROPDOWN.
        if (!s->drop_down) SetCapture(h);
        select_by_user(h, s->anchor, day);
    }
}

void on_button_up(HWND h, MonthCalState* s) {
    // Only a press on a day or on the today line sets tracking, so releasing the button after a
    // scroll arrow sends no MCN_SELECT. After a press on a day it is sent even if the selection
    // stayed the same.
    if (!s->tracking) return;
    s->tracking = false;
    if (!s->drop_down && GetCapture() == h) ReleaseCapture();
    notify_selection(h, MCN_SELECT);
}

void on_mouse_move(HWND h, MonthCalState* s, LPARAM lp) {
    // Without MCS_MULTISELECT a drag changes nothing: the day pressed stays selected.
    if (!s->tracking || !multiselect(h)) return;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    long day = 0;
    if (on_date(mc_hit_test(h, s, pt, &day, nullptr))) select_by_user(h, s->anchor, day);
}

void on_key(HWND h, MonthCalState* s, WPARAM vk) {
    // Keys move from the later end of the selection and leave a single day selected, so a range
    // collapses. They cause MCN_SELCHANGE but not MCN_SELECT, which comes from the mouse release.
    long day = s->sel_to;
    SYSTEMTIME st = date_of(day);
    switch (vk) {
    case VK_LEFT:
        day -= 1;
        break;
    case VK_RIGHT:
        day += 1;
        break;
    case VK_UP:
        day -= 7;
        break;
    case VK_DOWN:
        day += 7;
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        SYSTEMTIME m = cal_add_months(st, vk == VK_PRIOR ? -1 : 1);
        if (!cal_valid_date(m)) return;
        day = cal_day_number(m);
        break;
    }
    case VK_HOME:
        day = cal_day_number(st.wYear, st.wMonth, 1);
        break;
    case VK_END:
        day = cal_day_number(st.wYear, st.wMonth, cal_days_in_month(st.wYear, st.wMonth));
        break;
    default:
        return;
    }
    s->anchor = day;
    select_by_user(h, day, day);
}

bool get_range(MonthCalState* s, SYSTEMTIME* out) {
    if (!out) return false;
    out[0] = date_of(s->sel_from);
    out[1] = date_of(s->sel_to);
    return true;
}

// Changes made through these messages do not notify. The single-day messages fail with
// MCS_MULTISELECT, and the range messages and the setting of the maximum fail without it.
LRESULT on_selection_message(HWND h, MonthCalState* s, UINT msg, WPARAM wp, LPARAM lp) {
    const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lp);
    SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lp);
    switch (msg) {
    case MCM_GETCURSEL:
        if (multiselect(h) || !out) return FALSE;
        *out = date_of(s->sel_from);
        return TRUE;
    case MCM_SETCURSEL:
        if (multiselect(h) || !in || !cal_valid_date(*in)) return FALSE;
        s->sel_from = s->sel_to = s->anchor = cal_day_number(*in);
        scroll_to(h, s, s->sel_from);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case MCM_GETSELRANGE:
        return multiselect(h) && get_range(s, out);
    case MCM_SETSELRANGE: {
        if (!multiselect(h) || !in || !cal_valid_date(in[0]) || !cal_valid_date(in[1])) return FALSE;
        long a = cal_day_number(in[0]), b = cal_day_number(in[1]);
        // Both end days count: with max_sel 7, days 100 to 106 are accepted and 100 to 107
        // refused. A range that is too long is refused here, while one selected by the user is
        // shortened.
        if (std::abs(b - a) >= s->max_sel) return FALSE;
        s->sel_from = std::min(a, b);
        // The two dates may come in either order. The later one becomes the anchor, from which a
        // following shift-click extends.
        s->sel_to = s->anchor = std::max(a, b);
        scroll_to(h, s, s->sel_from);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case MCM_GETMAXSELCOUNT:
        return s->max_sel;
    case MCM_SETMAXSELCOUNT:
        if (!multiselect(h) || static_cast<int>(wp) < 1) return FALSE;
        s->max_sel = static_cast<int>(wp);
        // A selection longer than the new maximum loses days at its end: 100 to 106 with a maximum
        // of 3 becomes 100 to 102.
        s->sel_to = std::min(s->sel_to, s->sel_from + s->max_sel - 1);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    default:
        return 0;
    }
}

LRESULT on_view_message(HWND h, MonthCalState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case MCM_SETCOLOR: {
        // WPARAM is unsigned, so this one test also keeps negative indexes out of the colour
        // array.
        if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_NONE);
        COLORREF old = s->colours[wp];
        s->colours[wp] = static_cast<COLORREF>(lp);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case MCM_GETCOLOR:
        return wp <= MCSC_TRAILINGTEXT ? static_cast<LRESULT>(s->colours[wp])
                                       : static_cast<LRESULT>(CLR_NONE);
    case MCM_SETTODAY: {
        const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lp);
        // A null or invalid date returns today to the clock; a valid one stays until the next
        // MCM_SETTODAY, because paint then leaves it alone.
        s->today_fixed = in && cal_valid_date(*in);
        s->today = s->today_fixed ? cal_day_number(*in) : clock_today();
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case MCM_GETTODAY:
        if (!lp) return FALSE;
        *reinterpret_cast<SYSTEMTIME*>(lp) = date_of(s->today);
        return TRUE;
    case MCM_GETMINREQRECT:
        if (!lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = RECT{0, 0, s->month_w, s->month_h + s->today_h};
        return TRUE;
    case MCM_GETMONTHRANGE: {
        int n = mc_months_shown(s), y, m;
        SYSTEMTIME* out = reinterpret_cast<SYSTEMTIME*>(lp);
        mc_month_of(s, 0, &y, &m);
        long first = cal_day_number(y, m, 1);
        mc_month_of(s, n - 1, &y, &m);
        long last = cal_day_number(y, m, cal_days_in_month(y, m));
        if (wp == GMR_DAYSTATE) {
            // With the neighbours' days shown in the first and last months.
            first -= date_of(first).wDayOfWeek;
            long first_cell_of_last = cal_day_number(y, m, 1) - date_of(cal_day_number(y, m, 1)).wDayOfWeek;
            // A month is taken as six weeks of seven days, 42 cells, so the last cell lies 41 days
            // after the first.
            last = first_cell_of_last + 41;
        }
        if (out) {
            out[0] = date_of(first);
            out[1] = date_of(last);
        }
        // The day-state count includes the partly shown month at either end. The count is returned
        // even when no array was passed.
        return wp == GMR_DAYSTATE ? n + 2 : n;
    }
    case MCM_HITTEST: {
        MCHITTESTINFO* hi = reinterpret_cast<MCHITTESTINFO*>(lp);
        if (!hi) return -1;
        long day = 0;
        hi->uHit = mc_hit_test(h, s, hi->pt, &day, nullptr);
        // Off a date, the caller's `st` is left as it was.
        if (on_date(hi->uHit)) hi->st = date_of(day);
        return static_cast<LRESULT>(hi->uHit);
    }
    case MCM_GETMONTHDELTA:
        // A delta of zero or less stands for the number of months shown, as in scroll_months.
        // MCM_SETMONTHDELTA returns the stored value instead, which may be 0.
        return s->delta > 0 ? s->delta : mc_months_shown(s);
    case MCM_SETMONTHDELTA: {
        int old = s->delta;
        s->delta = static_cast<int>(wp);
        return old;
    }
    default:
        return 0;
    }
}

void init(HWND h, MonthCalState* s) {
    for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i)
        s->colours[i] = mc_default_colour(i);
    s->today = clock_today();
    s->sel_from = s->sel_to = s->anchor = s->today;
    SYSTEMTIME t = date_of(s->today);
    s->first_year = t.wYear;
    s->first_month = t.wMonth;
    mc_layout(h, s);
}

// Draws the calendar with today as the clock has it, unless today was set.
void paint(HWND h, MonthCalState* s, HDC dc) {
    // Reading the clock at each paint lets a change of date show at the next redraw. A click on
    // the today line selects the day stored here.
    if (!s->today_fixed) s->today = clock_today();
    mc_paint(h, s, dc);
}

LRESULT on_window_message(HWND h, MonthCalState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        init(h, s);
        return 0;
    case WM_SIZE:
        mc_layout(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(msg, wp, lp, s, [&](bool redraw) {
            mc_layout(h, s);
            if (redraw) InvalidateRect(h, nullptr, TRUE);
        });
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls, and on_key
        // would not see them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click.
    // Handling it like a press keeps fast clicks on the scroll arrows from being lost.
    case WM_LBUTTONDBLCLK:
        on_button_down(h, s, wp, lp);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(h, s);
        // The picker may have closed or destroyed the calendar on MCN_SELECT, so the state is read
        // afresh. If it is still dropped down it must hold the capture, or it would miss clicks
        // outside.
        if ((s = state(h)) && s->drop_down && GetCapture() != h) SetCapture(h);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(h, s, lp);
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        // A drop-down that loses the mouse to another window is dismissed.
        if (s->drop_down && reinterpret_cast<HWND>(lp) != h)
            SendMessage(s->picker, DTM_PRIVATE_CANCELDROP, 0, 0);
        return 0;
    case WM_KEYDOWN:
        on_key(h, s, wp);
        return 0;
    case MCM_PRIVATE_DROPDOWN:
        // The flag and the picker are set before SetCapture, which can send messages at once. Once
        // wParam 0 has cleared them, losing the capture no longer sends a cancel, and
        // notifications go to the parent again.
        s->drop_down = wp != 0;
        s->picker = s->drop_down ? reinterpret_cast<HWND>(lp) : nullptr;
        if (s->drop_down) SetCapture(h);
        return 0;
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

LRESULT monthcal_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    MonthCalState* s = control_state_for<MonthCalState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case MCM_GETCURSEL:
    case MCM_SETCURSEL:
    case MCM_GETSELRANGE:
    case MCM_SETSELRANGE:
    case MCM_GETMAXSELCOUNT:
    case MCM_SETMAXSELCOUNT:
        return on_selection_message(h, s, msg, wp, lp);
    default:
        break;
    }
    // MCM_PRIVATE_DROPDOWN is based on WM_USER (0x720) and lies below MCM_FIRST (0x1000), so it
    // passes on to on_window_message. MCM_ messages in this range that on_view_message does not
    // know return 0 without reaching DefWindowProc.
    if (msg >= MCM_FIRST && msg < MCM_FIRST + 0x100) return on_view_message(h, s, msg, wp, lp);
    return on_window_message(h, s, msg, wp, lp);
}

} // namespace

void register_monthcal_class() {
    register_control_class(MONTHCAL_CLASS, monthcal_proc, CS_DBLCLKS, IDC_ARROW);
}
