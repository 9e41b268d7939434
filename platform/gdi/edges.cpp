// The classic 3-D look: edges, focus rectangles, caption buttons, scroll arrows and push buttons.
#include <algorithm>
#include <cstdint>

#include "platform/gdi/gdi_impl.h"

using namespace gdi;

namespace {

// Draws classic 3-D controls out of small solid rectangles. DrawFrameControl draws a frame through
// DrawEdge, which shrinks its working rectangle, and then puts a caption glyph or arrow in what is
// left. Edges, glyphs and arrows all end in fill_color, which skips empty rectangles and maps the
// corners to the surface; right and bottom are exclusive. DrawFocusRect instead fills directly
// with a dotted pattern. Colours are read from the system colours at each call, except in the
// checkered brush, which keeps those of its first use.
void fill_color(HDC hdc, int l, int t, int r, int b, COLORREF c) {
    Dc* d = gdi::dc(hdc);
    if (!d || r <= l || b <= t) return;
    BrushSampler s;
    s.solid = to_pixel(c);
    POINT a = to_surface(d, l, t), z = to_surface(d, r, b);
    fill_rect(d, RECT{a.x, a.y, z.x, z.y}, s, 0xF0);
}

// One ring of an edge: the top and left sides in `tl`, the bottom and right ones in `br`.
void ring(HDC hdc, const RECT& r, UINT sides, COLORREF tl, COLORREF br) {
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
    // the `br` colour. In a 10 by 10 ring the top covers columns 0 to 8 and the bottom 0 to 9.
    if (sides & BF_TOP) fill_color(hdc, r.left, r.top, r.right - 1, r.top + 1, tl);
    if (sides & BF_LEFT) fill_color(hdc, r.left, r.top, r.left + 1, r.bottom - 1, tl);
    if (sides & BF_BOTTOM) fill_color(hdc, r.left, r.bottom - 1, r.right, r.bottom, br);
    if (sides & BF_RIGHT) fill_color(hdc, r.right - 1, r.top, r.right, r.bottom, br);
}

// Shrinks the rectangle only on the sides named, so a side without an edge keeps its full extent
// for the next ring and the middle.
void inset(RECT& r, UINT sides) {
    if (sides & BF_LEFT) ++r.left;
    if (sides & BF_TOP) ++r.top;
    if (sides & BF_RIGHT) --r.right;
    if (sides & BF_BOTTOM) --r.bottom;
}

// A filled triangle pointing in `dir` (0 up, 1 down, 2 left, 3 right) centred in `r`.
void arrow(HDC hdc, const RECT& r, int size, int dir, COLORREF c) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // A size of 16 gives 17 / 4 = 4 rows. Pointing up they are 1, 3, 5 and 7 pixels wide from the
    // top down, and pointing down the same in reverse. A tiny control still gets one row.
    int rows = std::max(1, (size + 1) / 4);
    int cx = r.left + w / 2, cy = r.top + h / 2;
    for (int i = 0; i < rows; ++i) {
        int half = rows - 1 - i; // the widest row is the base
        if (dir == 0)
            fill_color(hdc, cx - i, cy - rows / 2 + i, cx + i + 1, cy - rows / 2 + i + 1, c);
        else if (dir == 1)
            fill_color(hdc, cx - half, cy - rows / 2 + i, cx + half + 1, cy - rows / 2 + i + 1, c);
        else if (dir == 2)
            fill_color(hdc, cx - rows / 2 + i, cy - i, cx - rows / 2 + i + 1, cy + i + 1, c);
        else
            fill_color(hdc, cx - rows / 2 + i, cy - half, cx - rows / 2 + i + 1, cy + half + 1, c);
    }
}

// The cross grows with the rectangle, while the other glyphs have fixed sizes placed around its
// centre. An unknown `which` draws nothing.
void caption_glyph(HDC hdc, const RECT& r, UINT which, COLORREF c) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int cx = r.left + w / 2, cy = r.top + h / 2;
    switch (which) {
    case DFCS_CAPTIONCLOSE: {
        // A 16 by 14 rectangle gives 14 / 2 - 1 = 6 rows. Each row has two strokes two pixels
        // wide, one moving right and the other left, and they cross in the middle.
        int n = std::max(2, std::min(w, h) / 2 - 1);
        for (int i = 0; i < n; ++i) {
            fill_color(hdc, cx - n / 2 + i - 1, cy - n / 2 + i, cx - n / 2 + i + 1, cy - n / 2 + i + 1, c);
            fill_color(hdc, cx + n / 2 - i - 2, cy - n / 2 + i, cx + n / 2 - i, cy - n / 2 + i + 1, c);
        }
        break;
    }
    case DFCS_CAPTIONMIN:
        fill_color(hdc, cx - 4, cy + 2, cx + 2, cy + 4, c);
        break;
    case DFCS_CAPTIONMAX:
        fill_color(hdc, cx - 5, cy - 5, cx + 4, cy - 3, c);
        fill_color(hdc, cx - 5, cy - 3, cx - 4, cy + 4, c);
        fill_color(hdc, cx + 3, cy - 3, cx + 4, cy + 4, c);
        fill_color(hdc, cx - 5, cy + 3, cx + 4, cy + 4, c);
        break;
    case DFCS_CAPTIONRESTORE:
        // The rear window comes first, as a title bar and a right side; the front window below and
        // to the left of it is a full frame.
        fill_color(hdc, cx - 3, cy - 5, cx + 4, cy - 3, c);
        fill_color(hdc, cx + 3, cy - 3, cx + 4, cy + 2, c);
        fill_color(hdc, cx - 5, cy - 2, cx + 2, cy, c);
        fill_color(hdc, cx - 5, cy, cx - 4, cy + 4, c);
        fill_color(hdc, cx + 1, cy, cx + 2, cy + 4, c);
        fill_color(hdc, cx - 5, cy + 3, cx + 2, cy + 4, c);
        break;
    default:
        break;
    }
}

} // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (!gdi::dc(hdc) || !rect) return FALSE;
    // Work is done on a copy, so the caller's rectangle changes only with BF_ADJUST. EDGE_RAISED
    // with BF_RECT on (0, 0, 20, 20) leaves (2, 2, 18, 18) inside.
    RECT r = *rect;
    UINT sides = flags & BF_RECT;
    COLORREF light = GetSysColor(COLOR_3DLIGHT), hi = GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    // Mono and flat edges use the same ring code with all four colours made equal; mono wins when
    // both flags are given.
    if (flags & BF_MONO) {
        light = hi = shadow = dark = GetSysColor(COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
        light = hi = dark = shadow;
    }
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (outer == BDR_RAISEDOUTER)
        ring(hdc, r, sides, light, dark);
    else if (outer == BDR_SUNKENOUTER)
        ring(hdc, r, sides, shadow, hi);
    // The inset must come between the rings, or the inner one would paint over the outer. It
    // depends on the bits alone, so raised and sunken together draw no outer ring but still take
    // up its pixel.
    if (outer) inset(r, sides);
    if (inner == BDR_RAISEDINNER)
        ring(hdc, r, sides, hi, shadow);
    else if (inner == BDR_SUNKENINNER)
        ring(hdc, r, sides, dark, light);
    if (inner) inset(r, sides);
    if (flags & BF_MIDDLE) fill_color(hdc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_3DFACE));
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

HBRUSH checkered_face_brush() {
    // One brush is shared by all callers, so none of them may delete it. If creation fails the
    // pointer stays null and the next call tries again.
    static HBRUSH b = nullptr;
    if (!b) {
        uint32_t bits[64];
        uint32_t hi = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
        // A COLORREF has red in its low byte, while the 32-bit pixels have blue there, so the two
        // are swapped: 0x0000FF becomes 0xFF0000.
        auto px = [](COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
        for (int i = 0; i < 64; ++i)
            bits[i] = ((i % 8 + i / 8) % 2) ? px(hi) : px(face);
        HBITMAP bm = CreateBitmap(8, 8, 1, 32, bits);
        b = CreatePatternBrush(bm);
        DeleteObject(bm);
    }
    return b;
}

BOOL DrawFocusRect(HDC hdc, LPCRECT rect) {
    Dc* d = gdi::dc(hdc);
    if (!d || !rect || IsRectEmpty(rect)) return FALSE;
    // Every other pixel, in a checkerboard fixed to the screen, is inverted.
    static Brush dots = [] {
        Brush b;
        b.style = BS_PATTERN;
        b.pattern_w = b.pattern_h = 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b.pattern.push_back(((x + y) % 2 == 0) ? 0xFFFFFF : 0);
        return b;
    }();
    BrushSampler s;
    s.b = &dots;
    POINT a = to_surface(d, rect->left, rect->top), z = to_surface(d, rect->right, rect->bottom);
    RECT r{a.x, a.y, z.x, z.y};
    fill_rect(d, RECT{r.left, r.top, r.right, r.top + 1}, s, 0x5A);
    // Each border pixel must be inverted once, since a second inversion would undo the first. So a
    // rectangle one pixel high skips the bottom row, one a pixel wide skips the right column, and
    // the sides leave out the corner rows. Drawing the same rectangle again removes it.
    if (r.bottom - 1 > r.top) fill_rect(d, RECT{r.left, r.bottom - 1, r.right, r.bottom}, s, 0x5A);
    fill_rect(d, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, s, 0x5A);
    if (r.right - 1 > r.left) fill_rect(d, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, s, 0x5A);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    if (!gdi::dc(hdc) || !rect) return FALSE;
    RECT r = *rect;
    // Taken from the full rectangle before the frame shrinks `r`, so the arrow's size does not
    // depend on the kind of frame.
    int size = std::min(rect->right - rect->left, rect->bottom - rect->top);
    bool pushed = (state & DFCS_PUSHED) != 0;
    bool flat = (state & DFCS_FLAT) != 0;
    if (type == DFC_BUTTON || type == DFC_CAPTION || type == DFC_SCROLL) {
        if (flat) {
            DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
            fill_color(hdc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_3DFACE));
        } else if (pushed && type != DFC_BUTTON) {
            // Pressed arrows and caption buttons show a flat shadow frame.
            DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST | BF_MIDDLE);
        } else {
            DrawEdge(hdc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE);
        }
    }
    // The contents shift with the pressed face; `r` is a copy, so the caller's rectangle stays
    // put.
    if (pushed) OffsetRect(&r, 1, 1);
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    bool inactive = (state & DFCS_INACTIVE) != 0;
    if (type == DFC_CAPTION) {
        UINT which = state & 0xFF;
        // A disabled glyph looks engraved: a highlight copy one pixel down and right, then the
        // shadow-coloured glyph over it. The order matters because the two overlap.
        if (inactive) {
            RECT s = r;
            OffsetRect(&s, 1, 1);
            caption_glyph(hdc, s, which, GetSysColor(COLOR_3DHILIGHT));
            ink = GetSysColor(COLOR_3DSHADOW);
        }
        caption_glyph(hdc, r, which, ink);
    } else if (type == DFC_SCROLL) {
        UINT which = state & 0xFF;
        // Whatever is not up, left or right becomes a down arrow.
        int dir = which == DFCS_SCROLLUP      ? 0
                  : which == DFCS_SCROLLLEFT  ? 2
                  : which == DFCS_SCROLLRIGHT ? 3
                                              : 1;
        if (inactive) {
            RECT s = r;
            OffsetRect(&s, 1, 1);
            arrow(hdc, s, size, dir, GetSysColor(COLOR_3DHILIGHT));
            ink = GetSysColor(COLOR_3DSHADOW);
        }
        arrow(hdc, r, size, dir, ink);
    }
    return TRUE;
}
