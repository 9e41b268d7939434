// A screenshot of the real k5 read back as pixels, for the tests that look at what the screen shows, and the
// classic look's colours they look for.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t kFace = 0xC0C0C0;
inline constexpr uint32_t kShadow = 0x808080;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;

// The pixels of a PNG, 0xRRGGBB, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    explicit Picture(const std::string& path) {
        cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
            width = cairo_image_surface_get_width(img);
            height = cairo_image_surface_get_height(img);
            const unsigned char* data = cairo_image_surface_get_data(img);
            int stride = cairo_image_surface_get_stride(img);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    px.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        }
        cairo_surface_destroy(img);
    }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
    int count(uint32_t colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += at(x, y) == colour;
        return n;
    }
};
