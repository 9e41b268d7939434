// Pictures the picture tests make: a 24-bit BMP file of any size whose every pixel tells where it is.
#pragma once

#include <string>

#include "platform/base/types.h"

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
