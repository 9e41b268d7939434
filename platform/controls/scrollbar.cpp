// The scroll bar control: a horizontal or vertical bar with arrows, a shaft and a thumb. It reports what the
// user does to its parent (WM_HSCROLL or WM_VSCROLL with the control's handle); the parent moves the thumb.
#include <algorithm>

#include "platform/controls/control_base.h"
#include "platform/controls/control_colors.h"

namespace {

// Mouse and keyboard input becomes scroll messages to the parent, with range, page and position
// kept in BarState. geometry turns that state into pixels for painting, part_at and dragging. A
// press is recorded in pressed and holds the capture; mouse moves and the repeat timer work from
// it until stop_tracking ends it. User input never changes pos, only the SBM_ messages do, so the
// parent must set the position for a scroll to last. A parent may destroy the control while
// handling a message, hence the IsWindow tests between sends.
constexpr UINT_PTR k_repeat_timer = 1;
// In milliseconds. The longer first delay lets a short click scroll just once.
constexpr UINT k_first_delay = 400, k_repeat_delay = 50;

// Listed in order along the bar; none also stands for no press in progress.
enum Part { none, arrow_back, page_back, thumb, page_forward, arrow_forward };

// max is itself a position, and a page of 0 means no page size was given. track_pos has a meaning
// only while the thumb is pressed.
struct BarState {
    int min = 0, max = 100, page = 0, pos = 0;
    int track_pos = 0;
    UINT arrows_disabled = ESB_ENABLE_BOTH;
    Part pressed = none;
    bool pressed_inside = false;
    int thumb_grab = 0; // where in the thumb the mouse took hold
    bool focus = false;
};

BarState* state(HWND h) {
    return control_state<BarState>(h);
}
bool vertical(HWND h) {
    return (window_style(h) & SBS_VERT) != 0;
}

// Along the bar: arrow size, shaft start and end, thumb start and length (0 when there is no thumb).
struct Geometry {
    // Offsets count from the left or top end of the bar, and each end lies one past the last
    // pixel.
    int length = 0, arrow = 0, shaft_start = 0, shaft_end = 0, thumb_start = 0, thumb_len = 0;
};

Geometry geometry(HWND h, BarState* s) {
    RECT rc;
    GetClientRect(h, &rc);
    Geometry g;
    bool v = vertical(h);
    g.length = v ? rc.bottom - rc.top : rc.right - rc.left;
    int thickness = v ? rc.right - rc.left : rc.bottom - rc.top;
    // On a bar too short for two square arrows they share its length, so the shaft never becomes
    // negative.
    g.arrow = std::min(thickness, g.length / 2);
    g.shaft_start = g.arrow;
    g.shaft_end = g.length - g.arrow;
    int shaft = g.shaft_end - g.shaft_start;
    // Both ends count: 0 to 100 is 101 positions.
    int range = s->max - s->min + 1;
    // A page that covers the whole range leaves nothing to scroll, so there is no thumb.
    bool usable =
        IsWindowEnabled(h) && s->max > s->min && (s->page == 0 || static_cast<int>(s->page) < range);
    // The arrows and shaft are already filled in here; callers must check thumb_len before using
    // the thumb.
    if (!usable || shaft < 8) return g;
    // The thumb takes the page's share of the shaft, but at least 8 pixels so that it can be
    // grabbed. A shaft of 168, a page of 10 and a range of 101 give 1680 / 101 = 16.
    int len = s->page > 0 ? std::max(8, shaft * s->page / range) : std::min(thickness, shaft);
    len = std::min(len, shaft);
    int travel = shaft - len;
    // The number of steps from the first position to the last one clamp_pos allows: 101 - 10 = 91.
    int span = range - std::max(s->page, 1);
    // During a drag the thumb follows the mouse, even if the parent has not set the position yet.
    int at = s->pressed == thumb ? s->track_pos : s->pos;
    // With 152 pixels of travel and 91 steps, position 50 lies 50 * 152 / 91 = 83 pixels into the
    // shaft. The product is taken in 64 bits because a wide range would overflow an int.
    g.thumb_start = g.shaft_start +
                    (span > 0 ? static_cast<int>(static_cast<long long>(at - s->min) * travel / span) : 0);
    g.thumb_len = len;
    return g;
}

// Looks only at the coordinate along the bar, so straying sideways does not change the part.
Part part_at(HWND h, BarState* s, POINT pt) {
    Geometry g = geometry(h, s);
    int x = vertical(h) ? pt.y : pt.x;
    if (x < g.shaft_start) return arrow_back;
    if (x >= g.shaft_end) return arrow_forward;
    if (!g.thumb_len) return none;
    if (x < g.thumb_start) return page_back;
    if (x >= g.thumb_start + g.thumb_len) return page_forward;
    return thumb;
}

// The last position is the one that shows the final page: 0 to 100 with a page of 10 stops at 91.
// The inner max keeps the bounds in order for std::clamp.
int clamp_pos(BarState* s, int pos) {
    int top = s->max - std::max(s->page - 1, 0);
    return std::clamp(pos, s->min, std::max(s->min, top));
}

// The message has room for 16 bits of position. While dragging, a parent with a larger range can
// read the full value through SBM_GETSCROLLINFO with SIF_TRACKPOS.
void send_scroll(HWND h, WORD code, int pos) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(h));
}

// The left and right codes have the same values as up and down, so one table serves both
// directions.
WORD code_of(Part p) {
    switch (p) {
    case arrow_back:
        return SB_LINEUP;
    case arrow_forward:
        return SB_LINEDOWN;
    case page_back:
        return SB_PAGEUP;
    case page_forward:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

void paint(HWND h, BarState* s, HDC dc) {
    RECT rc;
    GetClientRect(h, &rc);
    DWORD st = window_style(h);
    if (st & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        FillRect(dc, &rc, GetSysColorBrush(COLOR_3DFACE));
        return;
    }
    bool v = vertical(h);
    Geometry g = geometry(h, s);
    bool enabled = IsWindowEnabled(h) && s->max > s->min;
    // Lets the rest of the drawing think in offsets along the bar, whichever way it lies.
    auto along = [&](int a, int b) {
        return v ? RECT{rc.left, rc.top + a, rc.right, rc.top + b}
                 : RECT{rc.left + a, rc.top, rc.left + b, rc.bottom};
    };
    HBRUSH shaft_brush = control_color(h, dc, WM_CTLCOLORSCROLLBAR);
    RECT shaft = along(g.shaft_start, g.shaft_end);
    // Getting the system's own brush back means no other shaft colour was chosen; any other brush
    // is used as it is.
    if (shaft_brush == GetSysColorBrush(COLOR_SCROLLBAR)) {
        // The system shaft is a fine checker of highlight and face.
        DWORD light = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
        // A 32-bit bitmap has red in the high byte and blue in the low one, the reverse of
        // COLORREF: 0x000000FF becomes 0x00FF0000.
        auto rgb = [](DWORD c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
        DWORD pixels[64];
        for (int i = 0; i < 64; ++i)
            pixels[i] = static_cast<DWORD>(((i / 8 + i % 8) % 2) ? rgb(face) : rgb(light));
        HBITMAP bm = CreateBitmap(8, 8, 1, 32, pixels);
        HBRUSH checker = CreatePatternBrush(bm);
        FillRect(dc, &shaft, checker);
        // Only the brush and bitmap made here are deleted. shaft_brush was not created here and
        // must be left alone.
        DeleteObject(checker);
        DeleteObject(bm);
    } else {
        FillRect(dc, &shaft, shaft_brush);
    }
    // Darkens the shaft between the arrow and the thumb while it is held, and clears again when
    // the mouse leaves that part.
    if (s->pressed_inside && (s->pressed == page_back || s->pressed == page_forward)) {
        RECT pressed = s->pressed == page_back ? along(g.shaft_start, g.thumb_start)
                                               : along(g.thumb_start + g.thumb_len, g.shaft_end);
        FillRect(dc, &pressed, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    RECT back = along(0, g.arrow), fwd = along(g.length - g.arrow, g.length);
    UINT back_state = (v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
                      ((!enabled || (s->arrows_disabled & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0) |
                      (s->pressed == arrow_back && s->pressed_inside ? DFCS_PUSHED : 0);
    UINT fwd_state = (v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                     ((!enabled || (s->arrows_disabled & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0) |
                     (s->pressed == arrow_forward && s->pressed_inside ? DFCS_PUSHED : 0);
    DrawFrameControl(dc, &back, DFC_SCROLL, back_state);
    DrawFrameControl(dc, &fwd, DFC_SCROLL, fwd_state);
    if (g.thumb_len) {
        RECT t = along(g.thumb_start, g.thumb_start + g.thumb_len);
        DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
        if (s->focus) {
            RECT f = t;
            InflateRect(&f, -2, -2);
            DrawFocusRect(dc, &f);
        }
    }
}

// Ends any press. The state is cleared before ReleaseCapture, because that sends
// WM_CAPTURECHANGED, which leads back here; the second call then finds none and returns, so the
// parent hears of the end once.
void stop_tracking(HWND h, BarState* s) {
    if (s->pressed == none) return;
    Part was = s->pressed;
    s->pressed = none;
    s->pressed_inside = false;
    KillTimer(h, k_repeat_timer);
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, TRUE);
    if (was == thumb) send_scroll(h, SB_THUMBPOSITION, s->track_pos);
    // The parent may have destroyed the control while handling the thumb's final position.
    if (IsWindow(h)) send_scroll(h, SB_ENDSCROLL, 0);
}

// Takes no state pointer from the caller: SetFocus runs other windows' code, which could destroy
// this one, so the state is fetched afterwards.
LRESULT on_button_down(HWND h, LPARAM lp) {
    if (window_style(h) & WS_TABSTOP) SetFocus(h);
    if (!IsWindow(h)) return 0;
    BarState* s = state(h);
    if (!s) return 0;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    Part p = part_at(h, s, pt);
    if (p == none) return 0;
    // A disabled arrow or an empty range takes no press, so neither capture nor timer starts.
    if ((p == arrow_back && (s->arrows_disabled & ESB_DISABLE_LTUP)) ||
        (p == arrow_forward && (s->arrows_disabled & ESB_DISABLE_RTDN)) || s->max <= s->min)
        return 0;
    s->pressed = p;
    s->pressed_inside = true;
    SetCapture(h);
    if (p == thumb) {
        Geometry g = geometry(h, s);
        s->track_pos = s->pos;
        s->thumb_grab = (vertical(h) ? pt.y : pt.x) - g.thumb_start;
    } else {
        // The first scroll is sent at once, and the timer only adds the repeats.
        send_scroll(h, code_of(p), 0);
        if (IsWindow(h)) SetTimer(h, k_repeat_timer, k_first_delay, nullptr);
    }
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

// Dragging the thumb reports each new position; on another part the mouse only shows it pressed or not.
LRESULT on_mouse_move(HWND h, BarState* s, LPARAM lp) {
    if (s->pressed == none) return 0;
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (s->pressed == thumb) {
        Geometry g = geometry(h, s);
        int travel = (g.shaft_end - g.shaft_start) - g.thumb_len;
        int span = (s->max - s->min + 1) - std::max(s->page, 1);
        int at = (vertical(h) ? pt.y : pt.x) - s->thumb_grab - g.shaft_start;
        // The reverse of the thumb_start formula in geometry: 76 pixels with 91 steps over 152
        // pixels give position 45. No travel means the minimum.
        int pos = travel > 0 ? s->min + static_cast<int>(static_cast<long long>(at) * span / travel) : s->min;
        // With the capture held the mouse can go far beyond the shaft, so the result must be
        // brought back into the range.
        pos = clamp_pos(s, pos);
        if (pos != s->track_pos) {
            // Stored before the message goes out, so a parent that asks for the track position
            // while handling it gets the new one.
            s->track_pos = pos;
            InvalidateRect(h, nullptr, TRUE);
            send_scroll(h, SB_THUMBTRACK, pos);
        }
        return 0;
    }
    bool inside = part_at(h, s, pt) == s->pressed;
    // Leaving the pressed part pauses the repeat, since on_timer tests this flag, and coming back
    // resumes it.
    if (inside != s->pressed_inside) {
        s->pressed_inside = inside;
        InvalidateRect(h, nullptr, TRUE);
    }
    return 0;
}

// An arrow or the shaft held down repeats its scroll.
LRESULT on_timer(HWND h, BarState* s, WPARAM wp, LPARAM lp) {
    if (wp == k_repeat_timer && s->pressed != none && s->pressed != thumb) {
        // Replaces the first delay with the shorter one. It is set before the scroll is sent: if
        // the parent's handler ends the press, stop_tracking kills the timer, and setting it
        // afterwards would start it again.
        SetTimer(h, k_repeat_timer, k_repeat_delay, nullptr);
        if (s->pressed_inside) send_scroll(h, code_of(s->pressed), 0);
        return 0;
    }
    return DefWindowProc(h, WM_TIMER, wp, lp);
}

LRESULT on_capture_changed(HWND h, BarState* s, LPARAM lp) {
    // lParam is the window that gains the capture. Losing it to another window ends the press just
    // as a release does.
    if (s->pressed != none && reinterpret_cast<HWND>(lp) != h) stop_tracking(h, s);
    return 0;
}

// Either pair of arrow keys works whichever way the bar lies. Each key press sends its scroll and
// then the end of scrolling, like a full click.
LRESULT on_key_down(HWND h, WPARAM wp) {
    WORD code;
    switch (wp) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return 0;
    }
    send_scroll(h, code, 0);
    if (IsWindow(h)) send_scroll(h, SB_ENDSCROLL, 0);
    return 0;
}

// Answers the previous position, and redraws only if asked to and if the clamped position really
// changed.
LRESULT on_set_pos(HWND h, BarState* s, WPARAM wp, LPARAM lp) {
    int old = s->pos;
    s->pos = clamp_pos(s, static_cast<int>(wp));
    if (lp && s->pos != old) InvalidateRect(h, nullptr, TRUE);
    return old;
}

LRESULT on_set_range(HWND h, BarState* s, UINT msg, WPARAM wp, LPARAM lp) {
    int old = s->pos;
    s->min = static_cast<int>(wp);
    s->max = static_cast<int>(lp);
    // Reversed ends are exchanged, since clamp_pos relies on min not exceeding max. The position
    // is then pulled into the new range.
    if (s->max < s->min) std::swap(s->min, s->max);
    s->pos = clamp_pos(s, s->pos);
    if (msg == SBM_SETRANGEREDRAW) InvalidateRect(h, nullptr, TRUE);
    return old;
}

LRESULT on_get_range(BarState* s, WPARAM wp, LPARAM lp) {
    if (wp) *reinterpret_cast<int*>(wp) = s->min;
    if (lp) *reinterpret_cast<int*>(lp) = s->max;
    return 0;
}

LRESULT on_enable_arrows(HWND h, BarState* s, WPARAM wp) {
    s->arrows_disabled = static_cast<UINT>(wp);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// The order matters: the page is limited by the new range, and the position by both. Fields
// missing from the mask keep their values, but the position is clamped in any case.
LRESULT on_set_scroll_info(HWND h, BarState* s, WPARAM wp, LPARAM lp) {
    const SCROLLINFO* si = reinterpret_cast<const SCROLLINFO*>(lp);
    if (!si) return s->pos;
    if (si->fMask & SIF_RANGE) {
        s->min = si->nMin;
        s->max = si->nMax;
    }
    // The comparison is unsigned, so a huge page is cut to the number of positions instead of
    // turning negative.
    if (si->fMask & SIF_PAGE)
        s->page = static_cast<int>(std::min<UINT>(si->nPage, static_cast<UINT>(s->max - s->min + 1)));
    if (si->fMask & SIF_POS) s->pos = si->nPos;
    s->pos = clamp_pos(s, s->pos);
    if (wp) InvalidateRect(h, nullptr, TRUE);
    return s->pos;
}

// Fills only the fields the mask asks for. Outside a drag the track position is the plain
// position.
LRESULT on_get_scroll_info(BarState* s, LPARAM lp) {
    SCROLLINFO* si = reinterpret_cast<SCROLLINFO*>(lp);
    if (!si) return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = s->min;
        si->nMax = s->max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = static_cast<UINT>(s->page);
    if (si->fMask & SIF_POS) si->nPos = s->pos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->pressed == thumb ? s->track_pos : s->pos;
    return TRUE;
}

LRESULT scrollbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    BarState* s = control_state_for<BarState>(h, msg);
    if (!s) return DefWindowProc(h, msg, wp, lp);
    switch (msg) {
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus, so that they reach
        // on_key_down.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click and
    // must count as a press too.
    case WM_LBUTTONDBLCLK:
        return on_button_down(h, lp);
    case WM_MOUSEMOVE:
        return on_mouse_move(h, s, lp);
    case WM_TIMER:
        return on_timer(h, s, wp, lp);
    case WM_LBUTTONUP:
        stop_tracking(h, s);
        return 0;
    case WM_CAPTURECHANGED:
        return on_capture_changed(h, s, lp);
    case WM_KEYDOWN:
        return on_key_down(h, wp);
    case SBM_SETPOS:
        return on_set_pos(h, s, wp, lp);
    case SBM_GETPOS:
        return s->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        return on_set_range(h, s, msg, wp, lp);
    case SBM_GETRANGE:
        return on_get_range(s, wp, lp);
    case SBM_ENABLE_ARROWS:
        return on_enable_arrows(h, s, wp);
    case SBM_SETSCROLLINFO:
        return on_set_scroll_info(h, s, wp, lp);
    case SBM_GETSCROLLINFO:
        return on_get_scroll_info(s, lp);
    default:
        break;
    }
    // An empty answer means the message was not about drawing and goes to the default procedure.
    if (auto answer = answer_drawing_message(h, msg, s, paint)) return *answer;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void register_scrollbar_class() {
    register_control_class(WC_SCROLLBAR, scrollbar_proc, CS_DBLCLKS, IDC_ARROW);
}
