#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/gdi/screen.h"

namespace {

// Counts the bytes of the desktop image inside (or outside) the rectangle [0, w) x [0, h) that are not 0.
size_t nonzero_bytes(int w, int h, bool inside) {
    cairo_surface_t* s = screen_surface();
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    size_t count = 0;
    for (int y = 0; y < screen_height(); ++y)
        for (int x = 0; x < screen_width(); ++x) {
            if ((x < w && y < h) != inside) continue;
            for (int b = 0; b < 4; ++b)
                count += data[static_cast<size_t>(y) * stride + x * 4 + b] != 0;
        }
    return count;
}

} // namespace

// Every byte of a new desktop image is 0, the unused top byte of each pixel too; a larger image keeps the old
// picture where it fits and is 0 in every byte elsewhere.
TEST(Screen, ANewOrLargerDesktopImageIsClearedInEveryByte) {
    struct Case {
        const char* what;
        int w, h;
    };
    for (const Case& c :
         {Case{"one pixel", 1, 1}, Case{"an odd size", 333, 17}, Case{"a whole screen", 1024, 768},
          Case{"over several huge pages, ending inside a page", 1531, 1003}}) {
        SCOPED_TRACE(c.what);
        screen_set_size(c.w, c.h);
        ASSERT_EQ(screen_width(), c.w);
        EXPECT_EQ(nonzero_bytes(c.w, c.h, true), 0u);
        // Paint it white, then grow it: the white stays, the new part is cleared.
        cairo_surface_t* s = screen_surface();
        cairo_surface_flush(s);
        std::memset(cairo_image_surface_get_data(s), 0xFF,
                    static_cast<size_t>(cairo_image_surface_get_stride(s)) * c.h);
        cairo_surface_mark_dirty(s);
        screen_set_size(c.w + 5, c.h + 3);
        EXPECT_EQ(nonzero_bytes(c.w, c.h, false), 0u);
        const unsigned char* data = cairo_image_surface_get_data(screen_surface());
        EXPECT_EQ(data[0] & data[1] & data[2], 0xFF);
        screen_release();
    }
}
