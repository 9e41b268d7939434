// The pixels of a picture and of a part of a window as shown, to compare what a window draws with the
// picture it should show.
#pragma once

#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

// The colours of a picture's pixels, row by row, with its size first.
inline std::vector<COLORREF> picture_pixels(HBITMAP bitmap) {
    BITMAP size{};
    if (!bitmap || !GetObject(bitmap, sizeof size, &size)) return {};
    std::vector<COLORREF> pixels{COLORREF(size.bmWidth), COLORREF(size.bmHeight)};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < size.bmHeight; ++y)
        for (int x = 0; x < size.bmWidth; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

// The colours shown on the screen in a rectangle of a window's client area, row by row, with its size first
// (the same form as picture_pixels).
inline std::vector<COLORREF> shown_pixels(HWND window, int x, int y, int width, int height) {
    POINT origin{x, y};
    ClientToScreen(window, &origin);
    std::vector<COLORREF> pixels{COLORREF(width), COLORREF(height)};
    HDC screen = GetDC(nullptr);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(GetPixel(screen, origin.x + column, origin.y + row));
    ReleaseDC(nullptr, screen);
    return pixels;
}
