// CPoint, CSize and CRect: the platform's POINT, SIZE and RECT with the framework's members. They are the
// same layout as the structures they derive from, so a CRect* serves wherever an LPRECT is asked for.
#pragma once

#include <utility>

#include "platform/base/types.h"
#include "platform/gdi/rect.h"

// Integer geometry as value types: a size, a point and a rectangle that put operators and helpers
// on the plain structures and add no data of their own. Subtracting two points gives a size, and
// points or sizes in turn move points and rectangles. The rectangle passes itself to the
// platform's rectangle functions for set operations and tests, while its extents and corner
// accessors work straight on the four edges. Nothing keeps the edges in order, so a rectangle can
// be inverted until NormalizeRect is called.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    CSize(SIZE s) : SIZE(s) {}
    CSize(POINT p) : SIZE{p.x, p.y} {}
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    CSize& operator+=(SIZE o) {
        cx += o.cx;
        cy += o.cy;
        return *this;
    }
    CSize& operator-=(SIZE o) {
        cx -= o.cx;
        cy -= o.cy;
        return *this;
    }
    CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
    CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x_, int y_) : POINT{x_, y_} {}
    CPoint(POINT p) : POINT(p) {}
    CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // A point packed in a message parameter: x in the low word, y in the high word, both signed.
    explicit CPoint(DWORD packed)
        : POINT{static_cast<SHORT>(LOWORD(packed)), static_cast<SHORT>(HIWORD(packed))} {}
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    CPoint& operator+=(SIZE s) {
        Offset(s);
        return *this;
    }
    CPoint& operator-=(SIZE s) {
        Offset(-s.cx, -s.cy);
        return *this;
    }
    CPoint& operator+=(POINT p) {
        Offset(p);
        return *this;
    }
    CPoint& operator-=(POINT p) {
        Offset(-p.x, -p.y);
        return *this;
    }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // Point minus point is a size, the distance between them: (10, 7) - (4, 2) gives 6 by 5.
    // Subtracting a SIZE stays a point.
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Reads through the pointer at once, so it must not be null.
    CRect(LPCRECT r) : RECT(*r) {}
    // The far corner is origin plus size: (10, 20) with 30 by 40 gives right 40 and bottom 60.
    CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    CRect(POINT top_left, POINT bottom_right)
        : RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y} {}

    // Negative while left is greater than right; call NormalizeRect first where the sign matters.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Relies on left and top lying together like a POINT's x and y. Writing through the reference
    // moves this corner alone, so the size changes too.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // The division truncates toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty means no area, null means four zero edges: (5, 5, 5, 9) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The right and bottom edges are outside: in (0, 0, 10, 10) the point (9, 9) hits and (10, 9)
    // misses.
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(LPCRECT src) { ::CopyRect(this, src); }
    BOOL EqualRect(LPCRECT other) const { return ::EqualRect(this, other); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Both sides move, so the width falls by twice dx: edges 0 and 20 with dx 3 become 3 and 17.
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Each axis is put in order separately: (30, 5, 10, 20) becomes (10, 5, 30, 20).
    void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Without an overlap this rectangle is set empty and the result is zero.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // The result must itself be a rectangle, so `b` cuts only where it spans `a` fully on one
    // axis. From (0, 0, 10, 10), (6, 0, 10, 10) leaves (0, 0, 6, 10), but (6, 6, 10, 10) removes
    // nothing.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    bool operator==(const RECT& o) const { return ::EqualRect(this, &o) != 0; }
    CRect& operator=(const RECT& r) {
        RECT::operator=(r);
        return *this;
    }
    CRect& operator+=(POINT p) {
        OffsetRect(p);
        return *this;
    }
    CRect& operator-=(POINT p) {
        OffsetRect(-p.x, -p.y);
        return *this;
    }
    CRect& operator&=(const RECT& r) {
        ::IntersectRect(this, this, &r);
        return *this;
    }
    CRect& operator|=(const RECT& r) {
        ::UnionRect(this, this, &r);
        return *this;
    }
    CRect operator+(POINT p) const {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    CRect operator-(POINT p) const {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect operator&(const RECT& o) const {
        CRect r;
        ::IntersectRect(&r, this, &o);
        return r;
    }
    CRect operator|(const RECT& o) const {
        CRect r;
        ::UnionRect(&r, this, &o);
        return r;
    }
};
