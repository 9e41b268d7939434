// The rectangle tracker: placing and drawing its parts, hit testing, and the captured loop that moves or
// resizes it.
#include "platform/window/rect_tracker.h"

#include <algorithm>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/rect.h"
#include "platform/window/window.h"

namespace {

// Where each handle sits on the normalised rectangle: 0 left or top, 1 middle, 2 right or bottom.
struct HandlePlace {
    int x, y;
};
constexpr HandlePlace kPlaces[8] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};

RECT normalized(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

bool has_handles(const TrackerShape& t) {
    return (t.style & (TRACKER_RESIZE_INSIDE | TRACKER_RESIZE_OUTSIDE)) != 0;
}

bool has_outline(const TrackerShape& t) {
    return (t.style & (TRACKER_SOLID_LINE | TRACKER_DOTTED_LINE)) != 0;
}

// The handles in the middle of a side show only where the side has room for three handles.
bool handle_shown(const TrackerShape& t, int hit) {
    RECT n = normalized(t.rect);
    int s = std::max(t.handle_size, 1);
    if (hit == TRACKER_HIT_TOP || hit == TRACKER_HIT_BOTTOM) return n.right - n.left >= 3 * s;
    if (hit == TRACKER_HIT_LEFT || hit == TRACKER_HIT_RIGHT) return n.bottom - n.top >= 3 * s;
    return true;
}

// One coordinate of a handle: `place` 0, 1 or 2 along [lo, hi).
int handle_start(int lo, int hi, int place, int size, bool outside) {
    if (place == 1) return (lo + hi) / 2 - size / 2;
    if (place == 0) return outside ? lo - size : lo;
    return outside ? hi : hi - size;
}

// The handle at visual position `hit` (a normalised hit) on screen.
RECT handle_rect(const TrackerShape& t, int hit) {
    RECT n = normalized(t.rect);
    int s = std::max(t.handle_size, 1);
    bool outside = (t.style & TRACKER_RESIZE_OUTSIDE) != 0;
    int x = handle_start(n.left, n.right, kPlaces[hit].x, s, outside);
    int y = handle_start(n.top, n.bottom, kPlaces[hit].y, s, outside);
    return RECT{x, y, x + s, y + s};
}

// The same handle seen from the other side of an axis: left and right (or top and bottom) trade places.
int mirror_hit(int hit, bool across_x, bool across_y) {
    if (hit < 0 || hit >= TRACKER_HIT_MIDDLE) return hit;
    int x = kPlaces[hit].x, y = kPlaces[hit].y;
    if (across_x) x = 2 - x;
    if (across_y) y = 2 - y;
    for (int i = 0; i < 8; ++i)
        if (kPlaces[i].x == x && kPlaces[i].y == y) return i;
    return hit;
}

// Fills a rectangle with a black hatch, letting what is beneath show between its lines.
void hatch(HDC hdc, const RECT& r) {
    if (IsRectEmpty(&r)) return;
    HBRUSH b = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 0));
    int mode = SetBkMode(hdc, TRANSPARENT);
    FillRect(hdc, &r, b);
    SetBkMode(hdc, mode);
    DeleteObject(b);
}

// The feedback while tracking: a dotted frame where the outline would go, drawn by inverting, so that
// drawing it again takes it away.
void draw_feedback(HDC hdc, const RECT& r) {
    RECT f = normalized(r);
    InflateRect(&f, 1, 1);
    DrawFocusRect(hdc, &f);
}

// The rectangle when the mouse has moved (dx, dy) from where tracking started on `hit` (the rectangle's own
// corners and sides).
RECT moved(const RECT& from, int hit, int dx, int dy) {
    RECT r = from;
    if (hit == TRACKER_HIT_MIDDLE) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    int x = kPlaces[hit].x, y = kPlaces[hit].y;
    if (x == 0) r.left += dx;
    if (x == 2) r.right += dx;
    if (y == 0) r.top += dy;
    if (y == 2) r.bottom += dy;
    return r;
}

} // namespace

void tracker_true_rect(const TrackerShape& t, RECT* out) {
    RECT r = normalized(t.rect);
    int by = has_outline(t) ? 1 : 0;
    if (t.style & (TRACKER_RESIZE_OUTSIDE | TRACKER_HATCHED_BORDER))
        by = std::max(by, std::max(t.handle_size, 1));
    InflateRect(&r, by, by);
    *out = r;
}

int tracker_normalize_hit(const TrackerShape& t, int hit) {
    return mirror_hit(hit, t.rect.left > t.rect.right, t.rect.top > t.rect.bottom);
}

int tracker_hit_test(const TrackerShape& t, POINT p) {
    RECT whole;
    tracker_true_rect(t, &whole);
    if (!PtInRect(&whole, p)) return TRACKER_HIT_NOTHING;
    if (has_handles(t)) {
        for (int hit = 0; hit < 8; ++hit) {
            if (!handle_shown(t, hit)) continue;
            RECT h = handle_rect(t, hit);
            if (PtInRect(&h, p)) return tracker_normalize_hit(t, hit); // back to the rectangle's own sides
        }
    }
    return TRACKER_HIT_MIDDLE;
}

LPCSTR tracker_cursor(int hit) {
    switch (hit) {
    case TRACKER_HIT_TOP_LEFT:
    case TRACKER_HIT_BOTTOM_RIGHT:
        return IDC_SIZENWSE;
    case TRACKER_HIT_TOP_RIGHT:
    case TRACKER_HIT_BOTTOM_LEFT:
        return IDC_SIZENESW;
    case TRACKER_HIT_TOP:
    case TRACKER_HIT_BOTTOM:
        return IDC_SIZENS;
    case TRACKER_HIT_LEFT:
    case TRACKER_HIT_RIGHT:
        return IDC_SIZEWE;
    case TRACKER_HIT_MIDDLE:
        return IDC_SIZEALL;
    default:
        return nullptr;
    }
}

BOOL tracker_set_cursor(const TrackerShape& t, HWND hwnd, UINT hit_test) {
    if (hit_test != HTCLIENT || !IsWindow(hwnd)) return FALSE;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    int hit = tracker_hit_test(t, p);
    if (hit < 0) return FALSE;
    SetCursor(LoadCursor(nullptr, tracker_cursor(tracker_normalize_hit(t, hit))));
    return TRUE;
}

void tracker_draw(const TrackerShape& t, HDC hdc) {
    RECT n = normalized(t.rect);
    int saved = SaveDC(hdc);
    SetROP2(hdc, R2_COPYPEN);
    if (t.style & TRACKER_HATCH_INSIDE) hatch(hdc, n);
    if (t.style & TRACKER_HATCHED_BORDER) {
        RECT outer;
        tracker_true_rect(t, &outer);
        hatch(hdc, RECT{outer.left, outer.top, outer.right, n.top});
        hatch(hdc, RECT{outer.left, n.bottom, outer.right, outer.bottom});
        hatch(hdc, RECT{outer.left, n.top, n.left, n.bottom});
        hatch(hdc, RECT{n.right, n.top, outer.right, n.bottom});
    }
    if (has_outline(t)) {
        HPEN pen = CreatePen((t.style & TRACKER_SOLID_LINE) ? PS_SOLID : PS_DOT, 1, RGB(0, 0, 0));
        HGDIOBJ old_pen = SelectObject(hdc, pen);
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        SetBkMode(hdc, OPAQUE);
        SetBkColor(hdc, RGB(255, 255, 255));
        Rectangle(hdc, n.left - 1, n.top - 1, n.right + 1, n.bottom + 1);
        SelectObject(hdc, old_pen);
        DeleteObject(pen);
    }
    if (has_handles(t)) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        for (int hit = 0; hit < 8; ++hit) {
            if (!handle_shown(t, hit)) continue;
            RECT h = handle_rect(t, hit);
            FillRect(hdc, &h, black);
        }
    }
    RestoreDC(hdc, saved);
}

BOOL tracker_track(TrackerShape* t, HWND hwnd, POINT start, BOOL allow_invert, HWND clip_to) {
    if (!t || !IsWindow(hwnd)) return FALSE;
    int hit = tracker_hit_test(*t, start);
    if (hit < 0) return FALSE;
    // Whatever waits to be painted is painted first: the feedback is drawn by inverting what is shown.
    UpdateWindow(hwnd);
    const RECT origin = t->rect;
    const RECT first = allow_invert ? origin : normalized(origin);
    RECT now = first;
    HDC dc = GetDC(hwnd);
    if (clip_to && IsWindow(clip_to)) {
        RECT c;
        GetClientRect(clip_to, &c);
        MapWindowPoints(clip_to, hwnd, reinterpret_cast<LPPOINT>(&c), 2);
        IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
    }
    draw_feedback(dc, now);
    SetCapture(hwnd);
    bool released = false;
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        MSG m;
        if (!GetMessage(&m, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            RECT next =
                moved(origin, hit, GET_X_LPARAM(m.lParam) - start.x, GET_Y_LPARAM(m.lParam) - start.y);
            if (!allow_invert) next = normalized(next);
            if (!EqualRect(&next, &now)) {
                draw_feedback(dc, now);
                now = next;
                draw_feedback(dc, now);
            }
            if (m.message == WM_LBUTTONUP) {
                released = true;
                break;
            }
            continue;
        }
        if (m.message == WM_RBUTTONDOWN || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)) break;
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_CHAR) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (IsWindow(hwnd)) {
        draw_feedback(dc, now);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    ReleaseDC(hwnd, dc);
    if (!released || EqualRect(&now, &first)) return FALSE;
    t->rect = now;
    return TRUE;
}
