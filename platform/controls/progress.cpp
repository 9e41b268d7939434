// The progress bar: a range, a position kept inside it, a step, and the colours of the bar and its
// background. Drawn at once whenever a move of the position changes what it shows, so that a long loop that
// does not pump messages still shows its progress; a move too small to change the drawn bar draws nothing.
#include <algorithm>

#include "platform/controls/control_base.h"
#include "platform/controls/progress_bar.h"

namespace {

struct ProgressState {
    int low = 0, high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT, background = CLR_DEFAULT;
};

COLORREF colour_or(COLORREF c, int sys) {
    return c == CLR_DEFAULT ? GetSysColor(sys) : c;
}

// The inside of the bar's frame, where the bar is drawn.
RECT bar_area(HWND h) {
    RECT in;
    GetClientRect(h, &in);
    InflateRect(&in, -1, -1);
    return in;
}

// The length of the bar drawn for the position, in pixels; the drawing depends on nothing else that moves.
int filled_length(HWND h, const ProgressState* s, const RECT& in) {
    int span = s->high - s->low;
    if (span <= 0 || s->pos <= s->low) return 0;
    bool vertical = (window_style(h) & PBS_VERTICAL) != 0;
    int length = vertical ? in.bottom - in.top : in.right - in.left;
    return static_cast<int>(static_cast<long long>(length) * (s->pos - s->low) / span);
}

void paint(HWND h, ProgressState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    fill_solid(dc, rc, colour_or(s->background, COLOR_3DFACE));
    RECT in = bar_area(h);
    int filled = filled_length(h, s, in);
    if (filled <= 0) return;
    bool vertical = (window_style(h) & PBS_VERTICAL) != 0;
    int length = vertical ? in.bottom - in.top : in.right - in.left;
    COLORREF bar = colour_or(s->bar, COLOR_HIGHLIGHT);
    if (window_style(h) & PBS_SMOOTH) {
        RECT r = vertical ? RECT{in.left, in.bottom - filled, in.right, in.bottom}
                          : RECT{in.left, in.top, in.left + filled, in.bottom};
        fill_solid(dc, r, bar);
        return;
    }
    // Blocks two thirds as long as the bar is thick, a pixel apart; the last one is drawn whole once the
    // position reaches into it.
    int thick = vertical ? in.right - in.left : in.bottom - in.top;
    int block = std::max(2, thick * 2 / 3);
    for (int at = 0; at < filled; at += block + 1) {
        int end = std::min(at + block, length);
        RECT r = vertical ? RECT{in.left, in.bottom - end, in.right, in.bottom - at}
                          : RECT{in.left + at, in.top, in.left + end, in.bottom};
        fill_solid(dc, r, bar);
    }
}

// Moves the position (kept inside the range) and draws the bar at once when it shows otherwise now, or when
// the bar waits to be drawn anyway; returns the previous position.
int move_to(HWND h, ProgressState* s, int pos) {
    int old = s->pos;
    const RECT in = bar_area(h);
    const int drawn = filled_length(h, s, in);
    s->pos = std::clamp(pos, std::min(s->low, s->high), std::max(s->low, s->high));
    if (s->pos != old && (filled_length(h, s, in) != drawn || GetUpdateRect(h, nullptr, FALSE))) {
        InvalidateRect(h, nullptr, FALSE);
        UpdateWindow(h);
    }
    return old;
}

void set_range(HWND h, ProgressState* s, int low, int high) {
    s->low = low;
    s->high = high;
    InvalidateRect(h, nullptr, FALSE);
    move_to(h, s, s->pos);
}

COLORREF set_colour(HWND h, COLORREF* slot, LPARAM lp) {
    COLORREF old = *slot;
    *slot = static_cast<COLORREF>(lp);
    InvalidateRect(h, nullptr, FALSE);
    return old;
}

LRESULT progress_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ProgressState* s = control_state_for<ProgressState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_NCCREATE:
        // The bar sits in a thin sunken frame of its own.
        SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_STATICEDGE));
        return DefWindowProc(h, msg, wp, lp);
    case PBM_SETRANGE: {
        LRESULT old = MAKELONG(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
        set_range(h, s, LOWORD(lp), HIWORD(lp));
        return old;
    }
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(s->low), static_cast<WORD>(s->high));
        set_range(h, s, static_cast<int>(wp), static_cast<int>(lp));
        return old;
    }
    case PBM_GETRANGE:
        if (lp) *reinterpret_cast<PBRANGE*>(lp) = PBRANGE{s->low, s->high};
        return wp ? s->low : s->high;
    case PBM_SETPOS:
        return move_to(h, s, static_cast<int>(wp));
    case PBM_DELTAPOS:
        return move_to(h, s, s->pos + static_cast<int>(wp));
    case PBM_GETPOS:
        return s->pos;
    case PBM_SETSTEP: {
        int old = s->step;
        s->step = static_cast<int>(wp);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int next = s->pos + s->step;
        if (next > std::max(s->low, s->high)) next = s->low + (next - std::max(s->low, s->high));
        return move_to(h, s, next);
    }
    case PBM_SETBARCOLOR:
        return set_colour(h, &s->bar, lp);
    case PBM_SETBKCOLOR:
        return set_colour(h, &s->background, lp);
    default:
        break;
    }
    return answer_other_message(h, msg, wp, lp, s, paint);
}

} // namespace

void register_progress_class() {
    register_control_class(PROGRESS_CLASS, progress_proc, 0, IDC_ARROW);
}
