// The date-time picker: the value shown in the fields of its format, one field selected at a time. Up and
// Down (or the arrows of the up-down style) step the selected field, digits set it, Left and Right move
// between fields; F4, Alt+Down or the button drop a month calendar down to choose the date. Every change the
// user makes is reported with DTN_DATETIMECHANGE.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/controls/month_cal_impl.h"
#include "platform/controls/up_down.h"
#include "platform/devices/sound.h"

namespace {

// Messages reach datetime_proc, which looks up the window's PickerState and passes it to
// on_picker_message for the control's own messages or to on_window_message for the rest. Keys,
// digits, arrows and the dropped calendar each build a candidate SYSTEMTIME from the current value
// and end in set_by_user, which stores it, repaints and notifies; DTM_SETSYSTEMTIME stores
// directly and stays silent. A notification lets the parent run code that may destroy the control,
// so code that goes on after one fetches the state again or stops. The field list comes from the
// format and is rebuilt by set_format, and `field` and `typed` refer to that list.
struct PickerState {
    SYSTEMTIME value{};
    std::string custom; // the format set with DTM_SETFORMAT; empty for the style's own
    std::vector<DtField> fields;
    int field = -1;    // the selected field
    std::string typed; // digits typed into the selected field so far
    COLORREF mc_colours[6] = {};
    HFONT font = nullptr, mc_font = nullptr;
    HWND calendar = nullptr; // the dropped-down month calendar
    HWND arrows = nullptr;   // the up-down of the up-down style
    bool focus = false;
};

// Callers take a null result, after a call that ran foreign code, to mean that the control is
// gone.
PickerState* state(HWND h) {
    return control_state<PickerState>(h);
}

// DTS_TIMEFORMAT (0x0009) contains this bit, so a time picker also gets arrows and never a
// drop-down.
bool up_down_style(HWND h) {
    return (window_style(h) & DTS_UPDOWN) != 0;
}

// Only bit 0x8 is tested for the time format, because its other bit is DTS_UPDOWN: a test for
// either bit of 0x0009 would turn a date picker with arrows into a time picker.
std::string style_format(DWORD style) {
    if (style & 0x8) return "h:mm:ss tt"; // DTS_TIMEFORMAT
    if (style & DTS_LONGDATEFORMAT) return "dddd, MMMM dd, yyyy";
    return "M/d/yyyy";
}

bool editable(const DtField& f) {
    return f.part != DtPart::Literal;
}

// The search starts beyond `from` and gives `from` back when it finds nothing, so callers see "no
// move" at either end. `from` may be -1 or the field count, which finds the first or the last
// editable field.
int next_editable(PickerState* s, int from, int dir) {
    for (int i = from + dir; i >= 0 && i < static_cast<int>(s->fields.size()); i += dir)
        if (editable(s->fields[static_cast<size_t>(i)])) return i;
    return from;
}

void set_format(HWND h, PickerState* s) {
    s->fields = cal_parse_format(s->custom.empty() ? style_format(window_style(h)) : s->custom);
    // Starting at -1 gives the first editable field, or -1 again when the format holds only
    // literals.
    s->field = next_editable(s, -1, 1);
    if (s->field >= 0 && !editable(s->fields[static_cast<size_t>(s->field)])) s->field = -1;
    // Digits typed so far belonged to a field of the old format.
    s->typed.clear();
    InvalidateRect(h, nullptr, TRUE);
}

int button_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT button_rect(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    return RECT{rc.right - button_width(), rc.top, rc.right, rc.bottom};
}

// Each field's place, from the left edge on.
std::vector<RECT> field_rects(HWND h, PickerState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    HDC dc = GetDC(h);
    // The same font as in paint, so that clicks hit the fields where they are drawn.
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    std::vector<RECT> out;
    int x = 2;
    for (const DtField& f : s->fields) {
        int w = text_width(dc, cal_field_text(f, s->value));
        // Literals get a rectangle too, so index i here is index i in `fields`. The places touch:
        // widths 10 and 4 give 2 to 12 and 12 to 16.
        out.push_back(RECT{x, rc.top, x + w, rc.bottom});
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return out;
}

// A user's change: shown, and reported when it changes the value. False when the control is gone.
bool set_by_user(HWND h, SYSTEMTIME v) {
    PickerState* s = state(h);
    // The weekday has to be right before the comparison, which covers it along with the other
    // members.
    v = cal_with_weekday(v);
    // SYSTEMTIME is eight WORDs without padding, so comparing bytes compares values. The result
    // true says that the control still exists, not that anything changed.
    if (std::memcmp(&v, &s->value, sizeof v) == 0) return true;
    // Stored before the notification, so a parent that asks for the time from inside it gets the
    // new value.
    s->value = v;
    InvalidateRect(h, nullptr, TRUE);
    NMDATETIMECHANGE nm{};
    nm.dwFlags = GDT_VALID;
    nm.st = v;
    notify_parent_nm(h, DTN_DATETIMECHANGE, &nm.nmhdr);
    return IsWindow(h) != FALSE;
}

// Wraps v into lo to hi, both included. The second `+ n` and `% n` are for a negative remainder:
// wrap(0, 1, 12) has -1 % 12 = -1, then 11, and gives 12; wrap(13, 1, 12) gives 1.
int wrap(int v, int lo, int hi) {
    int n = hi - lo + 1;
    return lo + ((v - lo) % n + n) % n;
}

// Keeps the date real after its month or year changed: 31 March moved to April becomes 30 April.
void clamp_day(SYSTEMTIME* v) {
    int last = cal_days_in_month(v->wYear, v->wMonth);
    if (v->wDay > last) v->wDay = static_cast<WORD>(last);
}

// A step stays within its field and carries nothing into the next one: minute 59 plus 1 is minute
// 0 of the same hour. The weekday name is the exception, since it can only change by moving the
// whole date.
SYSTEMTIME stepped(SYSTEMTIME v, const DtField& f, int delta) {
    switch (f.part) {
    case DtPart::Day:
        v.wDay = static_cast<WORD>(wrap(v.wDay + delta, 1, cal_days_in_month(v.wYear, v.wMonth)));
        break;
    case DtPart::DayName:
        return cal_add_days(v, delta);
    case DtPart::Month:
        v.wMonth = static_cast<WORD>(wrap(v.wMonth + delta, 1, 12));
        clamp_day(&v);
        break;
    case DtPart::Year:
        // The year stops at its limits instead of wrapping; the day is then clamped for 29
        // February in a year without one.
        v.wYear = static_cast<WORD>(std::clamp(v.wYear + delta, k_first_year, k_last_year));
        clamp_day(&v);
        break;
    case DtPart::Hour12:
    case DtPart::Hour24:
        // A 12-hour field also steps through all 24 hours, so going up from 11 AM reaches 12 PM
        // and the AM/PM field follows.
        v.wHour = static_cast<WORD>(wrap(v.wHour + delta, 0, 23));
        break;
    case DtPart::Minute:
        v.wMinute = static_cast<WORD>(wrap(v.wMinute + delta, 0, 59));
        break;
    case DtPart::Second:
        v.wSecond = static_cast<WORD>(wrap(v.wSecond + delta, 0, 59));
        break;
    case DtPart::AmPm:
        // There are only two halves of the day, so the direction does not matter: 13 becomes 25 %
        // 24 = 1, and 1 becomes 13.
        v.wHour = static_cast<WORD>((v.wHour + 12) % 24);
        break;
    case DtPart::Literal:
        break;
    }
    return v;
}

// The value with field `f` set to the number n; false when n does not fit the field.
bool with_number(SYSTEMTIME* v, const DtField& f, int n) {
    // Each case checks its range before writing, so a false result leaves *v as it was.
    switch (f.part) {
    case DtPart::Day:
        if (n < 1 || n > cal_days_in_month(v->wYear, v->wMonth)) return false;
        v->wDay = static_cast<WORD>(n);
        return true;
    case DtPart::Month:
        if (n < 1 || n > 12) return false;
        v->wMonth = static_cast<WORD>(n);
        clamp_day(v);
        return true;
    case DtPart::Year:
        if (n < 100) n += n < 30 ? 2000 : 1900; // two digits: 1930 to 2029
        if (n < k_first_year || n > k_last_year) return false;
        v->wYear = static_cast<WORD>(n);
        clamp_day(v);
        return true;
    case DtPart::Hour12:
        if (n < 1 || n > 12) return false;
        // 12 counts as 0 within its half, and the half of the day is kept: typing 12 at 15:00
        // gives 0 + 12 = 12, at 9:00 it gives 0.
        v->wHour = static_cast<WORD>(n % 12 + (v->wHour >= 12 ? 12 : 0));
        return true;
    case DtPart::Hour24:
        if (n > 23) return false;
        v->wHour = static_cast<WORD>(n);
        return true;
    case DtPart::Minute:
    case DtPart::Second:
        if (n > 59) return false;
        (f.part == DtPart::Minute ? v->wMinute : v->wSecond) = static_cast<WORD>(n);
        return true;
    default:
        return false;
    }
}

// Lets type_digit tell whether another digit could still fit. The default serves minutes and
// seconds; type_digit turns away the parts that are not numbers before asking.
int field_maximum(const DtField& f, const SYSTEMTIME& v) {
    switch (f.part) {
    case DtPart::Day:
        return cal_days_in_month(v.wYear, v.wMonth);
    case DtPart::Month:
    case DtPart::Hour12:
        return 12;
    case DtPart::Hour24:
        return 23;
    case DtPart::Year:
        return k_last_year;
    default:
        return 59;
    }
}

// Leaving a field: a two-digit year typed into it takes effect.
bool leave_field(HWND h, PickerState* s) {
    // Taken out of the state first, so that a notification which comes back here does not apply
    // the same digits again.
    std::string typed = std::exchange(s->typed, {});
    // Only a year can be pending: type_digit applies the other fields digit by digit. True means
    // that the control still exists.
    if (s->field < 0 || typed.empty() || s->fields[static_cast<size_t>(s->field)].part != DtPart::Year)
        return true;
    SYSTEMTIME v = s->value;
    // "24" becomes 2024 here; a number outside the range of years is dropped without a sound.
    if (!with_number(&v, s->fields[static_cast<size_t>(s->field)], std::atoi(typed.c_str()))) return true;
    return set_by_user(h, v);
}

void select_field(HWND h, PickerState* s, int i) {
    // Choosing the selected field again keeps the digits typed into it.
    if (i == s->field) return;
    // Leaving the old field may notify the parent, so the state is fetched again before `field` is
    // written.
    if (!leave_field(h, s) || !(s = state(h))) return;
    s->field = i;
    InvalidateRect(h, nullptr, TRUE);
}

void type_digit(HWND h, PickerState* s, char c) {
    if (s->field < 0) return;
    const DtField& f = s->fields[static_cast<size_t>(s->field)];
    if (f.part == DtPart::Literal || f.part == DtPart::AmPm || f.part == DtPart::DayName) return;
    s->typed += c;
    int n = std::atoi(s->typed.c_str());
    int digits = f.part == DtPart::Year ? 4 : 2;
    // An entry is complete when the field has all its digits or when one more would exceed its
    // maximum. In a month, 1 waits (10 is not above 12) but 2 is complete (20 is); in a day, 3
    // waits in a month of 31 days and is complete in February.
    bool complete = static_cast<int>(s->typed.size()) >= digits || n * 10 > field_maximum(f, s->value);
    // Applied at once, the first digit of 2024 would pass for a two-digit year and set 2002.
    if (f.part == DtPart::Year && !complete) return; // a year waits for its digits
    SYSTEMTIME v = s->value;
    // An incomplete number that fits takes effect at once: typing 12 into a month sets January,
    // then December. A leading 0 does not fit but only waits, without a beep, so that 05 can
    // follow.
    bool fits = with_number(&v, f, n);
    // Cleared before set_by_user, whose notification may destroy the state.
    if (complete) s->typed.clear();
    if (fits)
        set_by_user(h, v);
    else if (complete)
        MessageBeep(0);
}

void type_char(HWND h, PickerState* s, char c) {
    if (c >= '0' && c <= '9') {
        type_digit(h, s, c);
        return;
    }
    if (s->field >= 0 && s->fields[static_cast<size_t>(s->field)].part == DtPart::AmPm) {
        // Setting bit 0x20 turns an ASCII capital into its small letter.
        char l = static_cast<char>(c | 0x20);
        if (l == 'a' || l == 'p') {
            SYSTEMTIME v = s->value;
            // The hour moves only when the wanted half differs: p turns 9 into 21 and leaves 15
            // alone.
            if ((l == 'p') != (v.wHour >= 12)) v.wHour = static_cast<WORD>((v.wHour + 12) % 24);
            set_by_user(h, v);
        }
        return;
    }
    // A separator of the format moves on to the next field.
    int next = next_editable(s, s->field, 1);
    // Looks through the literals between this field and the next: in M/d/yyyy a slash typed in the
    // month selects the day. In the last field `next` equals `field`, and the loop does not run.
    for (int i = s->field + 1; i < next; ++i)
        if (s->fields[static_cast<size_t>(i)].text.find(c) != std::string::npos) {
            select_field(h, s, next);
            return;
        }
}

void drop(HWND h, PickerState* s) {
    if (s->calendar || up_down_style(h)) return;
    notify_parent_nm(h, DTN_DROPDOWN);
    // The handler of DTN_DROPDOWN may have destroyed the control or dropped the calendar itself.
    if (!(s = state(h)) || s->calendar) return;
    // Created hidden with a placeholder size; the real size is asked for below, once the calendar
    // has its font.
    HWND cal = CreateWindowEx(WS_EX_TOPMOST, MONTHCAL_CLASS, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, h,
                              nullptr, nullptr, nullptr);
    if (!cal || !(s = state(h))) return;
    s->calendar = cal;
    for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i)
        SendMessage(cal, MCM_SETCOLOR, static_cast<WPARAM>(i), static_cast<LPARAM>(s->mc_colours[i]));
    SendMessage(cal, WM_SETFONT, reinterpret_cast<WPARAM>(s->mc_font ? s->mc_font : s->font), FALSE);
    SendMessage(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
    RECT need{}, wr;
    SendMessage(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    GetWindowRect(h, &wr);
    // One pixel on each side for the border that WS_BORDER adds around the client area.
    int w = need.right + 2, ht = need.bottom + 2;
    int x = (window_style(h) & DTS_RIGHTALIGN) ? wr.right - w : wr.left;
    // The calendar goes below unless it would pass the bottom of the screen and there is room
    // above. On a screen 768 high, a picker from 680 to 700 and a calendar 160 high give 860 >
    // 768, so it opens at 680 - 160 = 520.
    int y = wr.bottom + ht > GetSystemMetrics(SM_CYSCREEN) && wr.top >= ht ? wr.top - ht : wr.bottom;
    // Without SWP_NOACTIVATE the picker would lose the focus, and its WM_KILLFOCUS closes the
    // calendar.
    SetWindowPos(cal, HWND_TOPMOST, x, y, w, ht, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SendMessage(cal, MCM_PRIVATE_DROPDOWN, TRUE, reinterpret_cast<LPARAM>(h));
    InvalidateRect(h, nullptr, TRUE);
}

// Closes the drop-down; `take` sets the date chosen in it (the time of day stays).
void close_up(HWND h, PickerState* s, bool take) {
    HWND cal = s->calendar;
    if (!cal) return;
    // Cleared before anything is sent or destroyed, so a nested call finds no calendar and
    // returns.
    s->calendar = nullptr;
    SYSTEMTIME chosen{};
    // The choice has to be read while the calendar window still exists.
    bool got = take && SendMessage(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen));
    DestroyWindow(cal);
    if (!(s = state(h))) return;
    InvalidateRect(h, nullptr, TRUE);
    // The parent hears of the closing first and of the new date after it.
    notify_parent_nm(h, DTN_CLOSEUP);
    if (!got || !(s = state(h))) return;
    SYSTEMTIME v = s->value;
    v.wYear = chosen.wYear;
    v.wMonth = chosen.wMonth;
    v.wDay = chosen.wDay;
    set_by_user(h, v);
}

void step_field(HWND h, PickerState* s, int delta) {
    if (s->field < 0) return;
    // Digits not yet applied, such as half a year, are dropped: the step starts from the stored
    // value.
    s->typed.clear();
    set_by_user(h, stepped(s->value, s->fields[static_cast<size_t>(s->field)], delta));
}

void on_key(HWND h, PickerState* s, WPARAM vk) {
    bool alt = GetKeyState(VK_MENU) < 0;
    // The focus stays on the picker while the calendar is open, so keys arrive here and are passed
    // on. Escape closes without taking the date; Enter, F4 and Alt with Up or Down take it.
    if (s->calendar) {
        if (vk == VK_ESCAPE)
            close_up(h, s, false);
        else if (vk == VK_RETURN || vk == VK_F4 || (alt && (vk == VK_UP || vk == VK_DOWN)))
            close_up(h, s, true);
        else
            SendMessage(s->calendar, WM_KEYDOWN, vk, 0);
        return;
    }
    switch (vk) {
    case VK_F4:
        drop(h, s);
        break;
    case VK_UP:
    case VK_DOWN:
        if (alt)
            drop(h, s);
        else
            step_field(h, s, vk == VK_UP ? 1 : -1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // At the first or last field next_editable returns the same index, and select_field does
        // nothing.
        select_field(h, s, next_editable(s, s->field, vk == VK_LEFT ? -1 : 1));
        break;
    case VK_HOME:
        select_field(h, s, next_editable(s, -1, 1));
        break;
    case VK_END:
        select_field(h, s, next_editable(s, static_cast<int>(s->fields.size()), -1));
        break;
    default:
        break;
    }
}

void on_button_down(HWND h, PickerState* s, LPARAM lp) {
    if (GetFocus() != h) {
        SetFocus(h);
        // Moving the focus runs handlers of other windows, which may destroy this one.
        if (!(s = state(h))) return;
    }
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT b = button_rect(h);
    if (!up_down_style(h) && PtInRect(&b, pt)) {
        // The button closes an open calendar without taking its date.
        if (s->calendar)
            close_up(h, s, false);
        else
            drop(h, s);
        return;
    }
    std::vector<RECT> rects = field_rects(h, s);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i)
        if (pt.x >= rects[static_cast<size_t>(i)].left && pt.x < rects[static_cast<size_t>(i)].right) {
            // A click on a separator selects the field after it: the first slash of M/d/yyyy
            // selects the day.
            int f = editable(s->fields[static_cast<size_t>(i)]) ? i : next_editable(s, i, 1);
            select_field(h, s, f);
            return;
        }
}

void paint(HWND h, PickerState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    bool enabled = IsWindowEnabled(h) != FALSE;
    fill_solid(dc, rc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    HGDIOBJ old = SelectObject(dc, control_font(s->font));
    int mode = SetBkMode(dc, TRANSPARENT);
    std::vector<RECT> rects = field_rects(h, s);
    RECT text_area = rc;
    if (!up_down_style(h)) text_area.right -= button_width();
    // The clip keeps long text off the button. It has to be undone by RestoreDC before the button
    // is drawn, as it leaves out that very area.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, text_area.left, text_area.top, text_area.right, text_area.bottom);
    for (size_t i = 0; i < s->fields.size(); ++i) {
        std::string t = cal_field_text(s->fields[i], s->value);
        RECT r = rects[i];
        COLORREF colour = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        // No field is highlighted while the calendar is open, since the keys then go to the
        // calendar.
        if (s->focus && static_cast<int>(i) == s->field && !s->calendar) {
            RECT hl{r.left, r.top + 2, r.right, r.bottom - 2};
            fill_solid(dc, hl, GetSysColor(COLOR_HIGHLIGHT));
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(dc, colour);
        DrawText(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    RestoreDC(dc, saved);
    if (!up_down_style(h)) {
        RECT b = button_rect(h);
        DrawFrameControl(dc, &b, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (s->calendar ? DFCS_PUSHED : 0) |
                             (enabled ? 0 : DFCS_INACTIVE));
    }
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

void place_arrows(HWND h, PickerState* s) {
    if (!s->arrows) return;
    RECT rc;
    GetClientRect(h, &rc);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    SetWindowPos(s->arrows, nullptr, rc.right - w, 0, w, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void create(HWND h, PickerState* s) {
    GetLocalTime(&s->value);
    // No field changes the milliseconds, so they start at zero rather than at the moment of
    // creation.
    s->value.wMilliseconds = 0;
    for (int i = 0; i <= MCSC_TRAILINGTEXT; ++i)
        s->mc_colours[i] = mc_default_colour(i);
    set_format(h, s);
    if (up_down_style(h)) {
        s->arrows = CreateWindowEx(0, UPDOWN_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, h, nullptr,
                                   nullptr, nullptr);
        // The arrows serve only as buttons: on_notify uses the delta of each click and refuses the
        // move. An upper bound above the lower one makes the upper arrow count up.
        SendMessage(s->arrows, UDM_SETRANGE32, 0, 1);
        place_arrows(h, s);
    }
}

LRESULT on_notify(HWND h, PickerState* s, NMHDR* hdr) {
    if (!hdr) return 0;
    if (hdr->hwndFrom == s->calendar && hdr->code == MCN_SELECT) {
        close_up(h, s, true);
    } else if (hdr->hwndFrom == s->arrows && hdr->code == UDN_DELTAPOS) {
        step_field(h, s, reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
        return TRUE; // the arrows keep no position of their own
    }
    return 0;
}

LRESULT on_picker_message(HWND h, PickerState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case DTM_GETSYSTEMTIME:
        if (!lp) return GDT_ERROR;
        *reinterpret_cast<SYSTEMTIME*>(lp) = s->value;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        const SYSTEMTIME* in = reinterpret_cast<const SYSTEMTIME*>(lp);
        // Only GDT_VALID with a valid date is accepted; anything else leaves the value alone and
        // returns FALSE.
        if (wp != static_cast<WPARAM>(GDT_VALID) || !in || !cal_valid(*in)) return FALSE;
        // Stored without set_by_user, so a change made by the program sends no DTN_DATETIMECHANGE.
        s->value = cal_with_weekday(*in);
        s->typed.clear();
        if (s->calendar) SendMessage(s->calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&s->value));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case DTM_SETFORMATA:
        // A null or empty string brings back the format of the style.
        s->custom = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        set_format(h, s);
        return TRUE;
    case DTM_SETMCCOLOR: {
        // WPARAM is unsigned, so this one comparison covers the whole range of the array.
        if (wp > MCSC_TRAILINGTEXT) return static_cast<LRESULT>(CLR_NONE);
        COLORREF old = s->mc_colours[wp];
        s->mc_colours[wp] = static_cast<COLORREF>(lp);
        if (s->calendar) SendMessage(s->calendar, MCM_SETCOLOR, wp, lp);
        return static_cast<LRESULT>(old);
    }
    case DTM_GETMCCOLOR:
        return wp <= MCSC_TRAILINGTEXT ? static_cast<LRESULT>(s->mc_colours[wp])
                                       : static_cast<LRESULT>(CLR_NONE);
    case DTM_GETMONTHCAL:
        return reinterpret_cast<LRESULT>(s->calendar);
    case DTM_SETMCFONT:
        s->mc_font = reinterpret_cast<HFONT>(wp);
        if (s->calendar) SendMessage(s->calendar, WM_SETFONT, wp, lp);
        return 0;
    case DTM_GETMCFONT:
        return reinterpret_cast<LRESULT>(s->mc_font);
    case DTM_PRIVATE_CANCELDROP:
        close_up(h, s, false);
        return 0;
    default:
        return 0;
    }
}

LRESULT on_window_message(HWND h, PickerState* s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCCREATE:
        // The field sits in a sunken edge of its own, like an edit.
        SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_CLIENTEDGE));
        // Not a return: the message still has to reach answer_other_message.
        break;
    case WM_CREATE:
        create(h, s);
        return 0;
    case WM_SIZE:
        place_arrows(h, s);
        return 0;
    case WM_SETFONT:
    case WM_GETFONT:
        return answer_font_message(h, msg, wp, lp, s);
    case WM_GETTEXT:
        return answer_get_text(cal_format(s->fields, s->value), wp, lp);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(cal_format(s->fields, s->value).size());
    case WM_GETDLGCODE:
        // While the calendar is open the picker asks for all keys, or a dialog would take Enter
        // and Escape for its own buttons.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->calendar ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        s->focus = true;
        InvalidateRect(h, nullptr, TRUE);
        notify_parent_nm(h, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        // Losing the focus discards the calendar's choice but applies a year typed with two
        // digits. Both steps may notify, hence the checks before going on.
        close_up(h, s, false);
        if (!(s = state(h)) || !leave_field(h, s)) return 0;
        InvalidateRect(h, nullptr, TRUE);
        notify_parent_nm(h, NM_KILLFOCUS);
        return 0;
    // With CS_DBLCLKS the second of two quick clicks arrives as a double click; treating it as a
    // press keeps fast clicking on the button working.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        on_button_down(h, s, lp);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Of the system keys only Alt+Up and Alt+Down are the picker's; others, such as Alt+F4, go
        // on to the shared handling.
        if (msg == WM_SYSKEYDOWN && wp != VK_DOWN && wp != VK_UP) break;
        on_key(h, s, wp);
        return 0;
    case WM_CHAR:
        type_char(h, s, static_cast<char>(wp));
        return 0;
    case WM_NOTIFY:
        return on_notify(h, s, reinterpret_cast<NMHDR*>(lp));
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

LRESULT datetime_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    PickerState* s = control_state_for<PickerState>(h, msg);
    // Without a state there is nothing to act on, so the default procedure answers.
    if (!s) return DefWindowProc(h, msg, wp, lp);
    if ((msg >= DTM_FIRST && msg < DTM_FIRST + 0x100) || msg == DTM_PRIVATE_CANCELDROP)
        return on_picker_message(h, s, msg, wp, lp);
    return on_window_message(h, s, msg, wp, lp);
}

} // namespace

void register_datetime_class() {
    register_control_class(DATETIMEPICK_CLASS, datetime_proc, CS_DBLCLKS, IDC_ARROW);
}
