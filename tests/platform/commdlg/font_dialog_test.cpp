/*
 * Drives ChooseFontA with scripted input and checks how a LOGFONT turns into dialog fields and
 * back again. The fixture's CHOOSEFONTA points at its own LOGFONT, which is both the starting font
 * and the place for the answer. A test sets flags, queues steps through run, and then compares the
 * LOGFONT, the point size, the font type bits and the recorded message boxes. Calls that must be
 * refused outright go to ChooseFontA directly, with no steps queued.
 */
#include <cstring>

#include "tests/support/commdlg_harness.h"

namespace {

class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_message_box_responder([this](const MessageBoxInfo& m) {
            boxes.push_back(m.text);
            return IDOK;
        });
        std::strcpy(lf.lfFaceName, "Arial");
        // A negative height is the character height in pixels: 16 * 72 / 96 = 12 points at 96 dots
        // per inch.
        lf.lfHeight = -16; // 12 points on the screen
        lf.lfWeight = FW_BOLD;
        lf.lfItalic = TRUE;
        cf.lStructSize = sizeof cf;
        cf.lpLogFont = &lf;
        // CF_INITTOLOGFONTSTRUCT makes the dialog start from lf; CF_EFFECTS brings in the
        // underline, strikeout and colour controls.
        cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    }
    BOOL run(std::vector<std::function<void()>> steps) {
        for (auto& s : steps)
            desk.script(s);
        BOOL r = ChooseFontA(&cf);
        // Catches a dialog that closed before the script had finished.
        EXPECT_FALSE(desk.steps_left());
        return r;
    }

    DialogDesktop desk;
    LOGFONT lf{};
    CHOOSEFONTA cf{};
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(FontDialogTest, StartsFromTheLogfontAndHandsBackTheChoice) {
    std::string face, style, size;
    ASSERT_TRUE(run({[&] {
        face = item_text(cmb1);
        style = item_text(cmb2);
        size = item_text(cmb3);
        click_item(IDOK);
    }}));
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(style, "Bold Italic");
    EXPECT_EQ(size, "12");
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, TRUE);
    // Counted in tenths of a point, so 12 points come back as 120.
    EXPECT_EQ(cf.iPointSize, 120);
    EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE | ITALIC_FONTTYPE);
}

TEST_F(FontDialogTest, TypedFieldsAndEffectsBecomeTheFont) {
    // Each field is its own step, and type_into without the extra argument leaves the dialog open,
    // so the last step has to press OK.
    ASSERT_TRUE(run({[] { type_into(cmb1, "courier new"); }, [] { type_into(cmb2, "Regular"); },
                     [] { type_into(cmb3, "10.5"); }, [] { click_item(chx2); },
                     [] { choose_line(cmb4, "Red"); }, [] { click_item(IDOK); }}));
    EXPECT_STREQ(lf.lfFaceName, "Courier New"); // as the list spells it
    EXPECT_EQ(cf.iPointSize, 105);
    // 105 tenths of a point at 96 dots per inch: 105 * 96 / 720 = 14 pixels, negative for
    // character height.
    EXPECT_EQ(lf.lfHeight, -MulDiv(105, 96, 720));
    // The fixture starts out bold and italic, so "Regular" must clear both the weight and the
    // slant.
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, FALSE);
    EXPECT_EQ(lf.lfUnderline, TRUE);
    // The low two bits hold the pitch; the family above them is masked off.
    EXPECT_EQ(lf.lfPitchAndFamily & 0x03, FIXED_PITCH);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE);
}

TEST_F(FontDialogTest, FieldsThatCannotBeTakenAreNamedAndTheDialogStays) {
    struct Case {
        const char* what;
        DWORD flags;
        int field;
        const char* typed;
        const char* message;
    };
    // The size limits are 8 to 12 here, so 14 is just a number to the first case's rules but out
    // of range once CF_LIMITSIZE is set.
    const Case cases[] = {
        {"a size that is no number", 0, cmb3, "big", "Size must be a number."},
        {"a size outside the limits", CF_LIMITSIZE, cmb3, "14", "Size must be between 8 and 12 points."},
        {"a face that must exist", CF_FORCEFONTEXIST, cmb1, "Nowhere Sans",
         "There is no font with that name.\nChoose a font from the list of fonts."},
        {"a style that must exist", CF_FORCEFONTEXIST, cmb2, "Oblique",
         "This font is not available in that style.\nChoose a style from the list of styles."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | c.flags;
        // Set for every case, though the limits count only together with CF_LIMITSIZE.
        cf.nSizeMin = 8;
        cf.nSizeMax = 12;
        int focus = 0;
        EXPECT_FALSE(run({[&] { type_into(c.field, c.typed); }, [] { click_item(IDOK); },
                          [&] {
                              HWND f = GetFocus();
                              // In a combo box the focus usually sits in its edit child, so the
                              // parent's id is tried first; otherwise the focused control's own id
                              // is taken.
                              focus = GetDlgCtrlID(GetParent(f)) == c.field ? c.field : GetDlgCtrlID(f);
                              click_item(IDCANCEL);
                          }}));
        // Comparing the whole vector also proves that the refusal raised one box and no more.
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(focus, c.field);
        EXPECT_STREQ(lf.lfFaceName, "Arial"); // unchanged
    }
}

TEST_F(FontDialogTest, TheFlagsShapeTheDialogAndBadCallsAreRefused) {
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY;
    std::vector<std::string> faces;
    // Starts as the opposite of what is expected, so the check fails if the step never ran.
    bool effects = true;
    EXPECT_FALSE(run({[&] {
        faces = list_lines(cmb1);
        effects = IsWindowVisible(GetDlgItem(common_dialog(), chx1));
        DialogDesktop::queue_key(VK_ESCAPE);
    }}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // CF_EFFECTS is left out of the flags, so the effect controls must be hidden.
    EXPECT_FALSE(effects);
    EXPECT_NE(std::find(faces.begin(), faces.end(), "Courier New"), faces.end());
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "Arial"), faces.end());

    cf.Flags = CF_LIMITSIZE;
    cf.nSizeMin = 12;
    cf.nSizeMax = 8;
    // A minimum of 12 above a maximum of 8 is refused before a dialog appears, hence no steps.
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CFERR_MAXLESSTHANMIN);
    cf.lpLogFont = nullptr;
    cf.Flags = 0;
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    cf.lStructSize = 3;
    // lpLogFont is still null from the call before, yet the size error is expected: the structure
    // size is checked first.
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}
