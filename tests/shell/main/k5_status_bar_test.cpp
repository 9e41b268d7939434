// The real k5's status bar as the screen shows it: the idle prompt on the grey bar and the indicator panes in
// their sunken boxes, at start-up (the second start, without the settings-file warning in between).
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>

#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kFace = 0xC0C0C0, kShadow = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000;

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

} // namespace

TEST(K5StatusBar, ReadsTheIdlePromptOnTheGreyBarWithTheIndicatorsInTheirBoxesAtStartUp) {
    TempDir work;
    prepare_program(work);
    std::string errors;
    // The first start makes the settings file; the second opens straight into the development environment.
    ASSERT_EQ(run_k5(work, "answer OK\nexpect-gone text=\"Ostrel - Warning\"\nquit 0\n", &errors), 0)
        << errors;
    const std::string shot = work / "status.png";
    ASSERT_EQ(run_k5(work,
                     "expect-text id=59393 \"For Help, press F1\"\n"
                     "idle\n"
                     "screenshot " +
                         shot + " id=59393 in=\"Ostrel 5\"\nquit 0\n",
                     &errors),
              0)
        << errors;
    Picture bar(shot);
    ASSERT_EQ(bar.width, 1024);
    ASSERT_GT(bar.height, 16);
    const int h = bar.height;
    // The message pane: grey, nowhere white, with the prompt's dark letters at its left.
    EXPECT_EQ(bar.count(kWhite, 0, 0, 900, h), 0);
    EXPECT_EQ(bar.at(600, h / 2), kFace);
    EXPECT_GT(bar.count(kBlack, 0, 0, 120, h), 20);
    // The indicators at the right: each pane's top edge is the shadow's grey, and "NUM" is written in one.
    EXPECT_GT(bar.count(kShadow, 900, 0, 1024, 4), 60);
    EXPECT_GT(bar.count(kBlack, 900, 0, 1024, h), 10);
    EXPECT_EQ(bar.count(kWhite, 900, 0, 1024, 2), 0);
}
