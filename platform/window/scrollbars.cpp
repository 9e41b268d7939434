// Window scroll bars: range, page and position; a bar shows while its range needs it, and showing or hiding
// it changes the client area. Clicking a bar's arrows or trough sends line and page scroll codes (repeated
// while the button stays down), dragging the thumb sends SB_THUMBTRACK, and releasing ends with SB_ENDSCROLL.
#include <algorithm>

#include "platform/gdi/screen.h"
#include "platform/window/scroll_layout.h"

namespace win {

namespace {

// This id shares the window's own timers: a timer the window sets under it would be replaced while
// a bar is held down.
constexpr UINT_PTR kRepeatTimer = 0xFFFA;
// In milliseconds: a held arrow or trough scrolls at once, again after 400, then about every 50.
constexpr UINT kRepeatFirst = 400, kRepeatNext = 50;

// SB_HORZ and SB_VERT (0 and 1) index sb directly, so other bar values are refused here. The
// result points at the window's own data and must be fetched again after a send, which may destroy
// the window.
ScrollBar* bar_of(HWND h, int bar) {
    Window* w = wnd(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    return &w->sb[bar];
}

DWORD style_bit(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

// The upper bound is raised to min because scroll_max_pos can fall below it: a page of 50 kept
// while the range shrinks to 0 to 9 gives -40, and std::clamp needs its bounds in order.
void clamp_pos(ScrollBar& sb) {
    int hi = std::max(sb.min, scroll_max_pos(sb));
    sb.pos = std::clamp(sb.pos, sb.min, hi);
}

// The style is stored before set_window_pos, so that the frame change sees the new bits. When the
// bits already match, no frame change takes place.
void set_shown(HWND h, int bar, bool show) {
    Window* w = wnd(h);
    if (!w) return;
    DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : style_bit(bar);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style == w->style) return;
    w->style = style;
    set_window_pos(h, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Whether two layouts of a bar draw the same pixels.
bool same_look(const ScrollLayout& a, const ScrollLayout& b) {
    // The position itself is not compared: a change too small to move the thumb by a pixel counts
    // as the same look.
    return a.vertical == b.vertical && a.enabled == b.enabled && EqualRect(&a.bar, &b.bar) &&
           EqualRect(&a.up, &b.up) && EqualRect(&a.down, &b.down) && EqualRect(&a.trough, &b.trough) &&
           EqualRect(&a.thumb, &b.thumb);
}

void redraw_bar(HWND h, int bar) {
    if (!shown(h)) return;
    HDC dc = GetWindowDC(h);
    paint_scroll_bar(h, dc, bar, kPartNone);
    ReleaseDC(h, dc);
}

} // namespace

// With a range of 0 to 99 and a page of 10 this is 90, where the last page shows 90 to 99.
int scroll_max_pos(const ScrollBar& sb) {
    return sb.page > 0 ? sb.max - sb.page + 1 : sb.max;
}

// A page that covers the whole range needs no bar: for 0 to 9, a page of 9 still needs one and a
// page of 10 does not.
bool scroll_needed(const ScrollBar& sb) {
    if (sb.max <= sb.min) return false;
    return sb.page == 0 || sb.page <= sb.max - sb.min;
}

// Derives the bar from the window and client rectangles: it lies just outside the client area, at
// its right or bottom edge. On failure the output is untouched, so callers must test the result.
bool scroll_layout(HWND h, int bar, ScrollLayout* out) {
    Window* w = wnd(h);
    if (!w || !(w->style & style_bit(bar)) || (w->style & WS_MINIMIZE)) return false;
    RECT cr = client_rect_screen(h);
    RECT wr = window_rect_screen(h);
    ScrollLayout l;
    l.vertical = bar == SB_VERT;
    int size = GetSystemMetrics(l.vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
    l.bar = l.vertical ? RECT{cr.right, cr.top, cr.right + size, cr.bottom}
                       : RECT{cr.left, cr.bottom, cr.right, cr.bottom + size};
    // The frame has no room for the bar between the client area and the window's edge.
    if (l.bar.right > wr.right || l.bar.bottom > wr.bottom) return false;
    int start = l.vertical ? l.bar.top : l.bar.left;
    int len = l.vertical ? l.bar.bottom - l.bar.top : l.bar.right - l.bar.left;
    // A short bar is split between its arrows: a length of 20 with a size of 16 gives two arrows
    // of 10 and an empty trough.
    int arrow = std::min(size, len / 2);
    auto span = [&](int a, int b) {
        return l.vertical ? RECT{l.bar.left, a, l.bar.right, b} : RECT{a, l.bar.top, b, l.bar.bottom};
    };
    l.up = span(start, start + arrow);
    l.down = span(start + len - arrow, start + len);
    l.trough = span(start + arrow, start + len - arrow);
    const ScrollBar& sb = w->sb[bar];
    l.enabled = scroll_needed(sb);
    int trough = len - 2 * arrow;
    // The thumb is at least 8 pixels long, so a shorter trough gets none, and scroll_part_at then
    // reports no part for the trough.
    if (l.enabled && trough >= 8) {
        int range = sb.max - sb.min + 1;
        // A trough of 200 for 0 to 99 with a page of 10 gives a thumb of 20. That leaves 180
        // movable pixels for positions 0 to 90, so position 45 puts the thumb at offset 90. The
        // products are taken in 64 bits because a large range would overflow an int.
        int thumb = sb.page > 0
                        ? std::max(8, static_cast<int>(static_cast<long long>(trough) * sb.page / range))
                        : GetSystemMetrics(l.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
        // The fixed length used when there is no page can exceed the trough; the thumb is then
        // left empty.
        if (thumb <= trough) {
            int movable = trough - thumb;
            int maxpos = scroll_max_pos(sb);
            int off = maxpos > sb.min ? static_cast<int>(static_cast<long long>(movable) * (sb.pos - sb.min) /
                                                         (maxpos - sb.min))
                                      : 0;
            l.thumb = span(start + arrow + off, start + arrow + off + thumb);
        }
    }
    *out = l;
    return true;
}

// Reverses the offset made in scroll_layout, rounding to the nearest position. With 50 movable
// pixels for 0 to 7, position 3 is drawn at 21, and 21 gives 172 / 50 = 3; without the added half
// it would give 147 / 50 = 2, and a grabbed thumb would slip back.
int scroll_pos_from_offset(const ScrollBar& sb, const ScrollLayout& l, int offset) {
    int trough = l.vertical ? l.trough.bottom - l.trough.top : l.trough.right - l.trough.left;
    int thumb = l.vertical ? l.thumb.bottom - l.thumb.top : l.thumb.right - l.thumb.left;
    int movable = trough - thumb;
    int maxpos = scroll_max_pos(sb);
    // This also keeps the division below from dividing by zero when the thumb fills the trough.
    if (movable <= 0 || maxpos <= sb.min) return sb.min;
    offset = std::clamp(offset, 0, movable);
    return sb.min +
           static_cast<int>((static_cast<long long>(offset) * (maxpos - sb.min) + movable / 2) / movable);
}

// The thumb is tested before the trough because it lies inside it; what remains of the trough is a
// page up or a page down, depending on the side of the thumb.
int scroll_part_at(const ScrollLayout& l, POINT pt) {
    if (PtInRect(&l.up, pt)) return kPartUp;
    if (PtInRect(&l.down, pt)) return kPartDown;
    if (!IsRectEmpty(&l.thumb) && PtInRect(&l.thumb, pt)) return kPartThumb;
    if (PtInRect(&l.trough, pt)) {
        if (IsRectEmpty(&l.thumb)) return kPartNone;
        int v = l.vertical ? pt.y : pt.x;
        int t = l.vertical ? l.thumb.top : l.thumb.left;
        return v < t ? kPartPageUp : kPartPageDown;
    }
    return kPartNone;
}

void paint_scroll_bar(HWND h, HDC dc, int bar, int pressed) {
    ScrollLayout l;
    if (!scroll_layout(h, bar, &l)) return;
    RECT wr = window_rect_screen(h);
    // The layout is in screen coordinates, while a window DC starts at the window's top left
    // corner.
    auto rel = [&](RECT r) {
        OffsetRect(&r, -wr.left, -wr.top);
        return r;
    };
    UINT off = l.enabled ? 0 : DFCS_INACTIVE;
    RECT up = rel(l.up), down = rel(l.down);
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     (l.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off |
                         (pressed == kPartUp ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     (l.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off |
                         (pressed == kPartDown ? DFCS_PUSHED : 0));
    RECT trough = rel(l.trough);
    FillRect(dc, &trough, checkered_face_brush());
    if (!IsRectEmpty(&l.thumb)) {
        RECT t = rel(l.thumb);
        DrawEdge(dc, &t, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// Runs its own message loop from the press (a screen point) until the button is released, the
// capture is lost, the window is gone or WM_QUIT arrives. Handlers run by a send can destroy the
// window, which is why it is looked up again between steps.
void track_scroll_bar(HWND h, int bar, POINT pt) {
    ScrollLayout l;
    if (!scroll_layout(h, bar, &l) || !l.enabled) return;
    int part = scroll_part_at(l, pt);
    if (part == kPartNone) return;
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    WORD code = part == kPartUp       ? SB_LINEUP
                : part == kPartDown   ? SB_LINEDOWN
                : part == kPartPageUp ? SB_PAGEUP
                                      : SB_PAGEDOWN;
    // How far into the thumb it was grabbed. Kept for the whole drag, so that the thumb does not
    // jump to put its edge under the pointer.
    int grab = (l.vertical ? pt.y - l.thumb.top : pt.x - l.thumb.left);
    SetCapture(h);
    if (part == kPartThumb) {
        // Starting from the current position makes a press without a move end with
        // SB_THUMBPOSITION for that same position.
        if (ScrollBar* sb = bar_of(h, bar)) sb->track = sb->pos;
    } else {
        send(h, msg, code, 0);
        SetTimer(h, kRepeatTimer, kRepeatFirst, nullptr);
    }
    bool over = true;
    while (wnd(h) && GetCapture() == h) {
        MSG m;
        // WM_QUIT is meant for the outer message loop, so it is posted again with its exit code.
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_LBUTTONUP && m.hwnd == h) break;
        if (m.message == WM_MOUSEMOVE && m.hwnd == h) {
            POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            ClientToScreen(h, &p);
            // The layout is worked out anew for each move, since a scroll handler may have changed
            // the range or the window's size.
            ScrollLayout now;
            if (!scroll_layout(h, bar, &now)) break;
            if (part == kPartThumb) {
                int lead = (now.vertical ? p.y - now.trough.top : p.x - now.trough.left) - grab;
                ScrollBar* sb = bar_of(h, bar);
                int pos = scroll_pos_from_offset(*sb, now, lead);
                if (pos != sb->track) {
                    // Stored before the send, because the message carries only 16 bits: 70000
                    // arrives as 4464, and a handler gets the whole value from GetScrollInfo with
                    // SIF_TRACKPOS.
                    sb->track = pos;
                    send(h, msg, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), 0);
                }
            } else {
                over = scroll_part_at(now, p) == part;
            }
            continue;
        }
        if (m.message == WM_TIMER && m.hwnd == h && m.wParam == kRepeatTimer) {
            ScrollLayout now;
            POINT p;
            GetCursorPos(&p);
            // Once paging has brought the thumb under the pointer, the part there is no longer the
            // pressed one and the scrolling pauses. The timer goes on, so it resumes when the
            // pointer is over the part again.
            if (scroll_layout(h, bar, &now)) over = scroll_part_at(now, p) == part;
            if (over) send(h, msg, code, 0);
            SetTimer(h, kRepeatTimer, kRepeatNext, nullptr);
            continue;
        }
        // Other messages are dispatched as usual, so painting and other windows' timers go on
        // during the tracking.
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (!wnd(h)) return;
    KillTimer(h, kRepeatTimer);
    if (GetCapture() == h) ReleaseCapture();
    if (part == kPartThumb) {
        ScrollBar* sb = bar_of(h, bar);
        send(h, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(sb->track)), 0);
    }
    if (!wnd(h)) return;
    send(h, msg, SB_ENDSCROLL, 0);
    if (wnd(h)) redraw_bar(h, bar);
}

} // namespace win

using namespace win;

// Range, page and position are applied in that order: the page is limited by the new range, and
// the position by both. Returns the position after limiting, or 0 when there is no such bar.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* si, BOOL redraw) {
    ScrollBar* sb = bar_of(hwnd, bar);
    if (!sb || !si) return 0;
    ScrollLayout before;
    bool was_laid_out = scroll_layout(hwnd, bar, &before);
    if (si->fMask & SIF_RANGE) {
        sb->min = si->nMin;
        sb->max = si->nMax;
    }
    if (si->fMask & SIF_PAGE) {
        // In 64 bits because 0 to INT_MAX has one value more than an int holds. A page of 50 for 0
        // to 9 is stored as 10, and an inverted range stores 0.
        long long span = static_cast<long long>(sb->max) - sb->min + 1;
        sb->page = static_cast<int>(std::min<long long>(si->nPage, std::max<long long>(span, 0)));
    }
    if (si->fMask & SIF_POS) sb->pos = si->nPos;
    clamp_pos(*sb);
    // Copied before set_shown, after which sb is not used again.
    int pos = sb->pos;
    bool needed = scroll_needed(*sb);
    // Setting only the position never shows or hides the bar. With SIF_DISABLENOSCROLL an unneeded
    // bar stays visible and is drawn inactive.
    if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
        if (needed || !(si->fMask & SIF_DISABLENOSCROLL))
            set_shown(hwnd, bar, needed);
        else
            set_shown(hwnd, bar, true);
    }
    // A bar that would look as it does is left alone (an edit sets its bars again on every key).
    ScrollLayout after;
    if (redraw && wnd(hwnd) &&
        !(was_laid_out && scroll_layout(hwnd, bar, &after) && same_look(before, after)))
        redraw_bar(hwnd, bar);
    return pos;
}

// Fills only the fields named in fMask; the others keep what the caller had in them.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
    ScrollBar* sb = bar_of(hwnd, bar);
    if (!sb || !si) return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = sb->min;
        si->nMax = sb->max;
    }
    if (si->fMask & SIF_PAGE) si->nPage = static_cast<UINT>(sb->page);
    if (si->fMask & SIF_POS) si->nPos = sb->pos;
    if (si->fMask & SIF_TRACKPOS) si->nTrackPos = sb->track;
    return TRUE;
}

// Returns the position from before the call, unlike SetScrollInfo; 0 can also mean that there is
// no such bar.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBar* sb = bar_of(hwnd, bar);
    if (!sb) return 0;
    int old = sb->pos;
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBar* sb = bar_of(hwnd, bar);
    return sb ? sb->pos : 0;
}

// The page is kept, and the bar may appear or vanish as the new range requires.
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!bar_of(hwnd, bar)) return FALSE;
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max) {
    ScrollBar* sb = bar_of(hwnd, bar);
    if (!sb || !min || !max) return FALSE;
    *min = sb->min;
    *max = sb->max;
    return TRUE;
}

// Changes only the style bits, so a later SetScrollInfo with a range or page decides anew whether
// the bar shows.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!wnd(hwnd) || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return FALSE;
    set_shown(hwnd, bar, show != FALSE);
    return TRUE;
}
