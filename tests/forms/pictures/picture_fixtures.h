// Pictures the picture tests and benchmarks make: a 24-bit BMP file of any size whose every pixel tells where
// it is, and a picture window of a given client size showing a file.
#pragma once

#include <string>

#include "forms/pictures/bitmap_wnd.h"
#include "platform/base/types.h"
#include "platform/window/messages.h"

// A BMP file of `width` x `height` at 24 bits whose pixel (x, y) has red x * redScale and green y *
// greenScale (each taken modulo 256) and blue 0x80.
inline std::string gradient_bmp(int width, int height, int redScale = 1, int greenScale = 1) {
    const int stride = (width * 3 + 3) & ~3;
    std::string bytes(54 + size_t(stride) * size_t(height), '\0');
    auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, DWORD(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, DWORD(width));
    put32(22, DWORD(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = 54 + size_t(height - 1 - y) * size_t(stride) + size_t(x) * 3;
            bytes[at] = char(0x80);
            bytes[at + 1] = char(y * greenScale);
            bytes[at + 2] = char(x * redScale);
        }
    return bytes;
}

// A picture window of the given client size on a plain parent window.
struct PictureWindow {
    PictureWindow(int clientWidth, int clientHeight, int scroll, const std::string& file) {
        parent = CreateWindowEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
        window.m_scroll = scroll;
        // The window's border and both bars around the client area asked for.
        RECT r{0, 0, clientWidth, clientHeight};
        const DWORD style = 0x50B00000;
        AdjustWindowRectEx(&r, style, FALSE, 0);
        r.right += GetSystemMetrics(SM_CXVSCROLL);
        r.bottom += GetSystemMetrics(SM_CYHSCROLL);
        OffsetRect(&r, -r.left, -r.top);
        window.Create(AfxRegisterWndClass(0), "", style, r, CWnd::FromHandle(parent), 4100);
        window.SetFileName(file);
        UpdateWindow(window.m_hWnd);
    }
    ~PictureWindow() {
        window.DestroyWindow();
        DestroyWindow(parent);
    }
    COLORREF At(int x, int y) {
        HDC dc = GetDC(window.m_hWnd);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window.m_hWnd, dc);
        return c;
    }
    void Scroll(UINT message, WORD code) {
        SendMessage(window.m_hWnd, message, MAKEWPARAM(code, 0), 0);
        SendMessage(window.m_hWnd, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        UpdateWindow(window.m_hWnd);
    }
    HWND parent;
    CBitmapWnd window;
};
