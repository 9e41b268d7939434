/*
 * Runs the colour dialog through scripted user steps and checks the returned colour, the caller's
 * custom colours and the error codes. The fixture owns the CHOOSECOLORA structure that the tests
 * adjust; run() queues the steps, opens the modal dialog and confirms that the script was used up.
 * As the call returns when the dialog closes, what a test needs from the controls is captured
 * inside a step and compared afterwards. A separate test checks the conversion between RGB and
 * hue, luminance and saturation without a dialog.
 */
#include <cstring>

#include "platform/commdlg/colour_model.h"
#include "tests/support/commdlg_harness.h"

namespace {

class ColourDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Custom colour i is the grey (i, i, i), so a result such as RGB(9, 9, 9) tells which
        // swatch was taken.
        for (int i = 0; i < 16; ++i)
            custom[i] = RGB(i, i, i);
        cc.lStructSize = sizeof cc;
        cc.lpCustColors = custom;
        cc.rgbResult = RGB(10, 20, 30);
        cc.Flags = CC_RGBINIT;
    }
    // Steps are queued first because ChooseColorA blocks until the dialog closes; the last one
    // therefore has to close it. A step left over means that the dialog ended too early.
    BOOL run(std::vector<std::function<void()>> steps) {
        for (auto& s : steps)
            desk.script(s);
        BOOL r = ChooseColorA(&cc);
        EXPECT_FALSE(desk.steps_left());
        return r;
    }
    static POINT swatch_centre(int placeholder, int columns, int rows, int i) {
        return colour_swatch_centre(placeholder, columns, rows, i);
    }
    static void click_swatch(int placeholder, int columns, int rows, int i) {
        click_colour_swatch(placeholder, columns, rows, i);
    }

    DialogDesktop desk;
    COLORREF custom[16];
    CHOOSECOLORA cc{};
};

} // namespace

TEST_F(ColourDialogTest, ChoosesABasicOrCustomColourOrTypedComponents) {
    struct Case {
        const char* what;
        DWORD flags;
        std::vector<std::function<void()>> steps;
        bool ok;
        COLORREF result;
    };
    // Swatches are numbered from 0, so custom swatch 9 holds RGB(9, 9, 9). The typed hue 0,
    // saturation 240 and luminance 120 make pure red, the same triple as in the model test below.
    // The cancelled row clicks a swatch first, to show that the choice is dropped.
    std::vector<Case> cases = {
        {"a basic colour",
         0,
         {[] { click_swatch(COLOR_BOX1, 8, 6, 8); }, [] { click_item(IDOK); }},
         true,
         RGB(255, 0, 0)},
        {"a custom colour",
         0,
         {[] { click_swatch(COLOR_CUSTOM1, 8, 2, 9); }, [] { DialogDesktop::queue_key(VK_RETURN); }},
         true,
         RGB(9, 9, 9)},
        {"typed red, green and blue",
         CC_FULLOPEN,
         {[] { type_into(COLOR_RED, "200"); }, [] { type_into(COLOR_GREEN, "100"); },
          [] { type_into(COLOR_BLUE, "50"); }, [] { click_item(IDOK); }},
         true,
         RGB(200, 100, 50)},
        {"a typed hue, saturation and luminance",
         CC_FULLOPEN,
         {[] { type_into(COLOR_HUE, "0"); }, [] { type_into(COLOR_SAT, "240"); },
          [] { type_into(COLOR_LUM, "120"); }, [] { click_item(IDOK); }},
         true,
         RGB(255, 0, 0)},
        {"the starting colour kept", 0, {[] { click_item(IDOK); }}, true, RGB(10, 20, 30)},
        {"cancelled",
         0,
         {[] { click_swatch(COLOR_BOX1, 8, 6, 0); }, [] { DialogDesktop::queue_key(VK_ESCAPE); }},
         false,
         RGB(10, 20, 30)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted run writes its colour into this field, so without the reset a row would
        // start from the previous row's result.
        cc.rgbResult = RGB(10, 20, 30);
        cc.Flags = CC_RGBINIT | c.flags;
        EXPECT_EQ(run(c.steps), c.ok);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(cc.rgbResult, c.result);
    }
}

TEST_F(ColourDialogTest, FullOpenShowsTheMixingPartUnlessPrevented) {
    struct Case {
        const char* what;
        DWORD flags;
        // Whether the first step clicks the button; in the prevented row the click is expected to
        // change nothing.
        bool click_define;
        bool shown;     // the mixing part
        bool define_on; // the "Define Custom Colors" button
    };
    const Case cases[] = {
        {"closed", 0, false, false, true},
        {"opened by the button", 0, true, true, false},
        {"opened at once", CC_FULLOPEN, false, true, false},
        {"prevented", CC_PREVENTFULLOPEN, true, false, false},
        {"prevented wins over full open", CC_FULLOPEN | CC_PREVENTFULLOPEN, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc.Flags = CC_RGBINIT | c.flags;
        bool shown = false, define_on = false;
        int width_before = 0, width_after = 0;
        std::vector<std::function<void()>> steps;
        // Takes the width before clicking and leaves it to the second step to look at the outcome.
        steps.push_back([&] {
            RECT r;
            GetWindowRect(common_dialog(), &r);
            width_before = r.right - r.left;
            if (c.click_define) click_item(COLOR_MIX);
        });
        steps.push_back([&] {
            HWND dlg = common_dialog();
            RECT r;
            GetWindowRect(dlg, &r);
            width_after = r.right - r.left;
            shown = IsWindowVisible(GetDlgItem(dlg, COLOR_RED));
            define_on = IsWindowEnabled(GetDlgItem(dlg, COLOR_MIX));
            DialogDesktop::queue_key(VK_ESCAPE);
        });
        EXPECT_FALSE(run(steps));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(define_on, c.define_on);
        // With CC_FULLOPEN alone the dialog is wide from the start and both widths agree; growth
        // is expected only where the click opens the mixing part.
        EXPECT_EQ(width_after > width_before, c.click_define && c.shown);
    }
}

TEST_F(ColourDialogTest, AddToCustomColoursChangesTheCallersArrayInTurn) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Picking swatch 3 loads RGB(3, 3, 3) and makes slot 3 the next to be filled. Red 255 stores
    // RGB(255, 3, 3) there, the second add goes to slot 4 with green changed as well, and slot 5
    // keeps its grey.
    ASSERT_TRUE(run({[] { click_swatch(COLOR_CUSTOM1, 8, 2, 3); }, [] { type_into(COLOR_RED, "255"); },
                     [] { click_item(COLOR_ADD); }, [] { type_into(COLOR_GREEN, "255"); },
                     [] { click_item(COLOR_ADD); }, [] { click_item(IDOK); }}));
    EXPECT_EQ(custom[3], RGB(255, 3, 3));
    EXPECT_EQ(custom[4], RGB(255, 255, 3));
    EXPECT_EQ(custom[5], RGB(5, 5, 5));
    EXPECT_EQ(cc.rgbResult, RGB(255, 255, 3));
    // Cancelled, the colours added stay added: the caller's array is the dialog's own.
    EXPECT_FALSE(run({[] { click_swatch(COLOR_CUSTOM1, 8, 2, 0); }, [] { click_item(COLOR_MIX); },
                      [] { click_item(COLOR_ADD); }, [] { click_item(IDCANCEL); }}));
    EXPECT_EQ(custom[0], RGB(0, 0, 0));
}

TEST_F(ColourDialogTest, TheSpectrumAndTheLuminanceBarChooseByMouse) {
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    std::string hue, lum;
    ASSERT_TRUE(run({[] {
                         HWND dlg = common_dialog();
                         RECT r{};
                         GetWindowRect(GetDlgItem(dlg, COLOR_RAINBOW), &r);
                         // The RECT is passed as two points, which turns its screen coordinates
                         // into the dialog's client coordinates for the click.
                         MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
                         // The left edge at the top: red at full saturation.
                         DialogDesktop::queue_click(dlg, r.left, r.top);
                     },
                     [&] {
                         hue = item_text(COLOR_HUE);
                         HWND dlg = common_dialog();
                         RECT r{};
                         GetWindowRect(GetDlgItem(dlg, COLOR_LUMSCROLL), &r);
                         MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
                         // The top of the bar: white.
                         DialogDesktop::queue_click(dlg, (r.left + r.right) / 2, r.top);
                     },
                     [&] {
                         // Luminance 240 is the top of the scale and gives white whatever the hue,
                         // so the red picked before does not show in the result.
                         lum = item_text(COLOR_LUM);
                         click_item(IDOK);
                     }}));
    EXPECT_EQ(hue, "0");
    EXPECT_EQ(lum, "240");
    EXPECT_EQ(cc.rgbResult, RGB(255, 255, 255));
}

TEST_F(ColourDialogTest, ABadStructureIsRefused) {
    cc.lStructSize = 4;
    // No steps are scripted, since a refused structure must return without opening a dialog.
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // The size is put right first, so that the missing custom colour array is the reason for the
    // next refusal.
    cc.lStructSize = sizeof cc;
    cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    EXPECT_FALSE(ChooseColorA(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

TEST(ColourModel, HueSaturationAndLuminanceGoBothWays) {
    struct Case {
        COLORREF rgb;
        Hls hls;
    };
    // The triples are hue, luminance, saturation. Red, green and blue lie a third of the 240-step
    // hue circle apart, at 0, 80 and 160. Greys have no hue of their own and are expected with hue
    // 160 and saturation 0.
    const Case cases[] = {
        {RGB(255, 0, 0), {0, 120, 240}},    {RGB(0, 255, 0), {80, 120, 240}},
        {RGB(0, 0, 255), {160, 120, 240}},  {RGB(255, 255, 255), {160, 240, 0}},
        {RGB(0, 0, 0), {160, 0, 0}},        {RGB(128, 128, 128), {160, 120, 0}},
        {RGB(255, 255, 0), {40, 120, 240}}, {RGB(0, 128, 128), {120, 60, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        Hls h = rgb_to_hls(c.rgb);
        EXPECT_EQ(h.hue, c.hls.hue);
        EXPECT_EQ(h.luminance, c.hls.luminance);
        EXPECT_EQ(h.saturation, c.hls.saturation);
        EXPECT_EQ(hls_to_rgb(c.hls), c.rgb);
    }
    // Every colour survives the round trip closely: the hue has 240 steps, and one step moves a component of
    // a saturated colour by up to 6 of its 255, so the nearest hue may leave it 3 off.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                // Steps of 15 give 18 levels per component, from 0 to 255 inclusive, so 5832
                // colours are tried.
                COLORREF back = hls_to_rgb(rgb_to_hls(RGB(r, g, b)));
                // ASSERT ends the test at the first colour that is too far off, and the message
                // names that colour.
                ASSERT_LE(std::abs(GetRValue(back) - r), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(GetGValue(back) - g), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(GetBValue(back) - b), 3) << r << "," << g << "," << b;
            }
}
