// A memory context over a colour bitmap filled white, for drawing tests, and the pixels read back in device
// units whatever mapping the test sets.
#pragma once

#include <algorithm>

#include "platform/gdi/gdi.h"

struct Canvas {
    HDC dc;
    HBITMAP bm, old;
    int w, h;
    explicit Canvas(int width = 40, int height = 40) : w(width), h(height) {
        dc = CreateCompatibleDC(nullptr);
        bm = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bm);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The pixel at a device position, whatever the mapping.
    COLORREF at(int x, int y) const {
        int saved = SaveDC(dc);
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        COLORREF c = GetPixel(dc, x, y);
        RestoreDC(dc, saved);
        return c;
    }
    // Pixels other than white inside a device rectangle.
    int inked(int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += at(x, y) != RGB(255, 255, 255);
        return n;
    }
    // The device box of every pixel that is not white.
    RECT ink_box() const {
        RECT box{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != RGB(255, 255, 255)) {
                    box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1),
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
};
