/*
 * Works on rectangles held as four edges, plus one rounded integer scaling helper. Results go
 * through the caller's pointers, and a null pointer makes the rectangle functions return FALSE,
 * except IsRectEmpty, which counts null as empty. Edges are stored as given, never sorted, so a
 * rectangle whose right is not beyond its left simply counts as empty. UnionRect and SubtractRect
 * rely on that test.
 */
#include "platform/gdi/rect.h"

#include <algorithm>
#include <cstdlib>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect) return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dest, LPCRECT src) {
    if (!dest || !src) return FALSE;
    *dest = *src;
    return TRUE;
}

BOOL IsRectEmpty(LPCRECT rect) {
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(LPCRECT a, LPCRECT b) {
    if (!a || !b) return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(LPCRECT rect, POINT pt) {
    return rect && pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b) {
    if (!dest || !a || !b) return FALSE;
    // Built in a local first, so dest may be the same rectangle as a or b. Touching edges do not
    // overlap: a right of 10 against a left of 10 gives an empty result.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, LPCRECT a, LPCRECT b) {
    if (!dest || !a || !b) return FALSE;
    // An empty input is ignored rather than merged, otherwise {0,0,0,0} joined with {10,10,20,20}
    // would stretch to {0,0,20,20}.
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            *dest = RECT{0, 0, 0, 0};
            return FALSE;
        }
        *dest = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dest = *a;
        return TRUE;
    }
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dest, LPCRECT a, LPCRECT b) {
    if (!dest || !a || !b) return FALSE;
    RECT r = *a;
    RECT i;
    if (IntersectRect(&i, a, b)) {
        // Only a cut that leaves a rectangle changes the result.
        if (i.top == r.top && i.bottom == r.bottom) {
            // With a {0,0,10,10} and b {0,0,4,10}, the overlap spans the full height at the left,
            // so left becomes 4. A strip through the middle touches neither side and leaves a
            // whole.
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    *dest = r;
    if (IsRectEmpty(&r)) {
        *dest = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is taken in 64 bits, so only the final quotient can fail to fit.
    long long v = static_cast<long long>(number) * numerator;
    long long d = denominator;
    // Rounded half away from zero.
    long long q = (std::llabs(v) + std::llabs(d) / 2) / std::llabs(d);
    // Rounding used magnitudes, so the sign returns here: 7*1/2 gives (7+1)/2 = 4, and -7*1/2
    // gives -4. A result of -1 can be genuine or mean a zero denominator or overflow.
    if ((v < 0) != (d < 0)) q = -q;
    if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1) return -1;
    return static_cast<int>(q);
}
