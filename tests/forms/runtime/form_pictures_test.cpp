// The pictures of a running form: painted pictures of every style from BMP files of every depth and from
// other formats, a picture window that scrolls, and pushbuttons with the program's button pictures.
// Screenshots of them are written to the build tree (forms-pictures.png, forms-picture-scrolled.png).
#include <gtest/gtest.h>

#include "forms/pictures/bitmap_wnd.h"
#include "platform/testing/driver.h"
#include "tests/forms/pictures/picture_fixtures.h"
#include "tests/forms/runtime/form_run_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace {

std::string bmp_fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/bmp/" + name;
}
std::string picture_fixture(const std::string& name) {
    return test_source_dir() + "/tests/platform/fixtures/pictures/" + name;
}

} // namespace

TEST_F(FormRunTest, PaintedPicturesOfEveryStyleAndDepthAreDrawn) {
    desk.ProgramResources("stock_pictures.rct");
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Picture {
        DWORD style;
        std::string file;
    };
    // Files of 1 to 32 bits, info and core headers, and two formats the picture loader reads.
    const Picture pictures[] = {
        {2, bmp_fixture("two_core_1.bmp")},      {2, bmp_fixture("sixteen_info_4.bmp")},
        {2, bmp_fixture("sixteen_core_8.bmp")},  {2, bmp_fixture("sixteen_info_16_565.bmp")},
        {2, bmp_fixture("sixteen_info_24.bmp")}, {2, bmp_fixture("sixteen_info_32.bmp")},
        {1, bmp_fixture("sixteen_core_24.bmp")}, {3, picture_fixture("picture.png")},
        {4, picture_fixture("picture.jpg")},
    };
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    std::vector<DWORD> ids;
    for (size_t i = 0; i < std::size(pictures); ++i) {
        const DWORD id = f.Add(ELEMENT_PICTURE, DWORD(5 + 32 * (i % 8)), DWORD(5 + 40 * (i / 8)), 28, 30);
        f.Prop(id, 28, pictures[i].style).Text(id, 9, pictures[i].file);
        ids.push_back(id);
    }
    const DWORD window = f.Add(ELEMENT_PICTURE, 5, 90, 80, 60);
    f.Prop(window, 28, 0).Prop(window, 13, 1).Text(window, 9, bmp_fixture("sixteen_info_8.bmp"));
    const char* stock[] = {"1", "2", "3", "4", "21", "25", "30", "31"};
    for (size_t i = 0; i < std::size(stock); ++i) {
        const DWORD b =
            f.Add(ELEMENT_PUSHBUTTON, DWORD(100 + 45 * (i % 4)), DWORD(90 + 45 * (i / 4)), 40, 40);
        f.Text(b, 9, stock[i]);
        ids.push_back(b);
    }
    const std::string png = test_data_dir() + "/../forms-pictures.png";
    std::vector<COLORREF> inside;
    std::vector<HANDLE> images;
    bool taken = false;
    desk.script([&] {
        for (size_t i = 0; i < std::size(pictures); ++i) {
            // Natural sizes (styles 1 and 3) are looked at near the top-left corner, stretched ones in the
            // middle.
            RECT r{LONG(5 + 32 * (i % 8)), LONG(5 + 40 * (i / 8)), LONG(5 + 32 * (i % 8) + 28),
                   LONG(5 + 40 * (i / 8) + 30)};
            MapDialogRect(running_form(), &r);
            const bool natural = pictures[i].style == 1 || pictures[i].style == 3;
            inside.push_back(window_pixel(running_form(), natural ? r.left + 3 : (r.left + r.right) / 2,
                                          natural ? r.top + 5 : (r.top + r.bottom) / 2));
        }
        for (size_t i = 0; i < std::size(stock); ++i)
            images.push_back(reinterpret_cast<HANDLE>(
                SendMessage(form_control(ids[std::size(pictures) + i]), BM_GETIMAGE, IMAGE_BITMAP, 0)));
        taken = ui_screenshot(png.c_str(), running_form());
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    for (size_t i = 0; i < inside.size(); ++i)
        EXPECT_NE(inside[i], face) << pictures[i].file;
    for (size_t i = 0; i < images.size(); ++i)
        EXPECT_NE(images[i], nullptr) << stock[i];
    EXPECT_TRUE(taken);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FormRunTest, APictureWindowScrollsAndAMissingPictureIsReportedOnce) {
    TempDir dir;
    // 400 x 300 at 24 bits whose pixels tell where they are: the last column is red 399 and the last row
    // green 299, each modulo 256.
    const std::string bytes = gradient_bmp(400, 300);
    dir.write("wide.bmp", bytes);
    FormItem f;
    f.Set(2, 300).Set(3, 200);
    const DWORD window = f.Add(ELEMENT_PICTURE, 5, 5, 150, 100);
    f.Prop(window, 28, 0).Prop(window, 13, 1).Text(window, 9, dir / "wide.bmp");
    const DWORD missing = f.Add(ELEMENT_PICTURE, 200, 5, 40, 40);
    f.Prop(missing, 28, 4).Text(missing, 9, dir / "missing.png");
    const std::string png = test_data_dir() + "/../forms-picture-scrolled.png";
    COLORREF corner = 0;
    int range = 0;
    desk.script([&] {
        HWND w = form_control(window);
        SendMessage(w, WM_HSCROLL, SB_RIGHT, 0);
        SendMessage(w, WM_HSCROLL, SB_ENDSCROLL, 0);
        SendMessage(w, WM_VSCROLL, SB_BOTTOM, 0);
        SendMessage(w, WM_VSCROLL, SB_ENDSCROLL, 0);
        UpdateWindow(w);
        int low = 0;
        GetScrollRange(w, SB_HORZ, &low, &range);
        RECT client{};
        GetClientRect(w, &client);
        corner = window_pixel(w, client.right - 1, client.bottom - 1);
        // Two more paints of the form: the missing picture is not reported again.
        InvalidateRect(running_form(), nullptr, TRUE);
        UpdateWindow(running_form());
        InvalidateRect(running_form(), nullptr, TRUE);
        UpdateWindow(running_form());
        ui_screenshot(png.c_str(), running_form());
        DialogDesktop::queue_key(VK_ESCAPE);
    });
    RunFormVerb(f);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_GT(range, 0);
    // The last column and row of the picture reach the window's last pixel.
    EXPECT_EQ(corner, RGB(399 & 0xFF, 299 & 0xFF, 0x80));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "Unable to find the picture file " + (dir / "missing.png") + ".  Are you sure it exists?");
}
