// The grid page: sizes, border style, the three colours and the font as shown, and exactly what it writes
// back.
#include <functional>

#include "core/util/convert.h"
#include "tests/support/commdlg_harness.h"
#include "tests/tools/graphed/element_pages_fixture.h"
#include "tools/graphed/grid_page.h"

namespace {

using GridPageTest = ElementPagesTest;
using PropertyList = ElementPagesTest::PropertyList;

// The tab that the tests open to reach the grid page.
constexpr int kStyleTab = 1;
constexpr DWORD kGrid = 17;

// Stored values outside the list, such as 1 and 7, share the last position, 7. The style code
// starts at 1 and adds 1 for italic, 10 for underline and 20 for strike out: italic and underline
// give 12, and all three give 32.
TEST(GridPageRules, BorderPositionsAndFontStyleCodes) {
    const std::pair<LONG, int> borders[] = {{65535, 0}, {0, 1},    {15, 2}, {240, 3}, {3840, 4},
                                            {4096, 5},  {8192, 6}, {1, 7},  {7, 7}};
    for (const auto& [stored, position] : borders)
        EXPECT_EQ(GridBorderPosition(stored), position) << stored;
    struct Code {
        bool italic, underline, strikeOut;
        LONG code;
    };
    const Code codes[] = {{false, false, false, 1}, {true, false, false, 2},  {false, true, false, 11},
                          {true, true, false, 12},  {false, false, true, 21}, {true, false, true, 22},
                          {false, true, true, 31},  {true, true, true, 32}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FontStyleCode(c.italic, c.underline, c.strikeOut), c.code);
        // Started at 9 so that a flag the function fails to set shows up: it would read as true
        // where false is expected.
        BYTE italic = 9, underline = 9, strikeOut = 9;
        FontStyleOfCode(c.code, &italic, &underline, &strikeOut);
        EXPECT_EQ(italic != 0, c.italic);
        EXPECT_EQ(underline != 0, c.underline);
        EXPECT_EQ(strikeOut != 0, c.strikeOut);
    }
}

TEST_F(GridPageTest, ShowsTheStoredGrid) {
    // Three ways of storing a colour are covered: 47 is a blank text, 48 a real colour and 49 is
    // missing. The blank and the missing one must fall back to system colours, the window's for
    // the first and the button face for the third.
    const LONG grid = AddElement(kGrid, {{41, 5},
                                         {30, 60},
                                         {40, 20},
                                         {42, 12},
                                         {16, 4096},
                                         {47, 0, " "},
                                         {48, 0, "1,2,3"},
                                         {20, 0, "Arial"},
                                         {21, 9},
                                         {23, 12},
                                         {22, 700}});
    Open(kStyleTab, grid);
    EXPECT_EQ(Text(IDC_GRID_PAGE_COLUMNS), "5");
    EXPECT_EQ(Text(IDC_GRID_PAGE_COLUMN_WIDTH), "60");
    EXPECT_EQ(Text(IDC_GRID_PAGE_ROWS), "20");
    EXPECT_EQ(Text(IDC_GRID_PAGE_ROW_HEIGHT), "12");
    EXPECT_EQ(SelectedText(IDC_GRID_PAGE_BORDER), Message(56101));
    EXPECT_EQ(SelectedText(IDC_GRID_PAGE_STYLE), Message(56095));
    EXPECT_EQ(SelectedText(IDC_GRID_PAGE_COLOUR_OF), Message(56104));
    const auto* shown = static_cast<CGridPage*>(page.get());
    EXPECT_EQ(shown->CurrentColour(0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(shown->CurrentColour(1), RGB(1, 2, 3));
    EXPECT_EQ(shown->CurrentColour(2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_NAME), "Arial");
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_SIZE), "9");
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_STYLE), CConvert().OptionCodeText(12));
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_WEIGHT), "700");
    // The font fields are for display and cannot be typed into; the font is changed through its
    // dialog.
    EXPECT_FALSE(Enabled(IDC_GRID_PAGE_FONT_NAME));
    Photograph("grid_page");
    // Showing defaults must not store them: closing the untouched page leaves the blank and
    // missing colours as they were.
    EXPECT_EQ(Close(), PropertyList{});
    EXPECT_FALSE(host.changed);
}

TEST_F(GridPageTest, WritesExactlyWhatTheDeveloperChanged) {
    struct Case {
        const char* name;
        std::vector<TestProperty> stored;
        // Drives the open page through the fixture; it runs between opening and closing, and an
        // empty one stands for a page that was just looked at.
        std::function<void(GridPageTest&)> act;
        PropertyList written;
    };
    // Choosing the default colour does not remove the property but writes the colour of the button
    // face as text, so the expected text is made with the same conversion.
    const std::string face = CConvert().ColorToText(GetSysColor(COLOR_BTNFACE));
    // The first border is written as 4294967295, which is -1 read as an unsigned number. A stored
    // -1 must therefore count as that same border, and leaving the list without a choice must not
    // write it again.
    const Case cases[] = {
        {"nothing done to a grid without colours", {{16, 0}}, [](GridPageTest&) {}, {}},
        {"an unlisted border kept", {{16, 1}}, [](GridPageTest&) {}, {}},
        {"the first border chosen",
         {{16, 0}},
         [](GridPageTest& t) { t.Pick(IDC_GRID_PAGE_BORDER, 0); },
         {{16, std::to_string(0xFFFFFFFFu)}}},
        {"a stored -1 border left alone",
         {{16, -1}},
         [](GridPageTest& t) { t.Notify(IDC_GRID_PAGE_BORDER, CBN_KILLFOCUS); },
         {}},
        {"sizes typed",
         {},
         [](GridPageTest& t) {
             t.Type(IDC_GRID_PAGE_COLUMNS, "12");
             // Text that is no number is not stored, so the list has an entry for the 12 columns
             // and none for the row height.
             t.Type(IDC_GRID_PAGE_ROW_HEIGHT, "x");
         },
         {{41, "12"}}},
        {"the default heading colour of a grid with one",
         {{48, 0, "1,2,3"}},
         [](GridPageTest& t) {
             t.Pick(IDC_GRID_PAGE_COLOUR_OF, 1);
             t.Click(IDC_GRID_PAGE_DEFAULT_COLOUR);
         },
         {{48, face}}},
        {"a custom colour for the border lines",
         {},
         [](GridPageTest& t) {
             // The list chooses which colour the buttons act on: position 1 writes property 48 and
             // position 2 writes 49.
             t.Pick(IDC_GRID_PAGE_COLOUR_OF, 2);
             // The colour dialog keeps the click below from returning until it is closed, so both
             // steps, choosing the swatch and pressing OK, are queued first.
             t.Desk().script([] { click_colour_swatch(COLOR_CUSTOM1, 8, 2, 0); });
             t.Desk().script([] { click_item(IDOK); });
             t.Click(IDC_GRID_PAGE_NEW_COLOUR);
         },
         {{49, "255,0,0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG grid = AddElement(kGrid, c.stored);
        Open(kStyleTab, grid);
        c.act(*this);
        EXPECT_EQ(Close(), c.written);
        EXPECT_EQ(host.changed, !c.written.empty());
        // A step left over would mean that the colour dialog never came up.
        EXPECT_FALSE(Desk().steps_left());
    }
}

TEST_F(GridPageTest, TheFontDialogStartsFromTheStoredFontAndGivesItsStyleCode) {
    // Style 21 is strike out without italic or underline, so the dialog must open with one of its
    // two boxes checked and the other clear.
    const LONG grid = AddElement(kGrid, {{20, 0, "Arial"}, {21, 9}, {22, 400}, {23, 21}});
    Open(kStyleTab, grid);
    std::string face, size;
    // Both start as the opposite of what is expected, so the checks fail if the step that reads
    // them does not run.
    bool struckOut = false, underlined = true;
    Desk().script([&] {
        face = item_text(cmb1);
        size = item_text(cmb3);
        struckOut = ::IsDlgButtonChecked(common_dialog(), chx1) == BST_CHECKED;
        underlined = ::IsDlgButtonChecked(common_dialog(), chx2) == BST_CHECKED;
        type_into(cmb2, "Bold Italic");
    });
    // The boxes are toggled: this click clears strike out and the next one sets underline. With
    // "Bold Italic" typed before, the style becomes 1 + 1 + 10 = 12 and the weight 700.
    Desk().script([] { click_item(chx1); });
    Desk().script([] { click_item(chx2); });
    Desk().script([] { click_item(IDOK); });
    Click(IDC_GRID_PAGE_FONT);
    EXPECT_FALSE(Desk().steps_left());
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(size, "9");
    EXPECT_TRUE(struckOut);
    EXPECT_FALSE(underlined);
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_STYLE), CConvert().OptionCodeText(12));
    EXPECT_EQ(Text(IDC_GRID_PAGE_FONT_WEIGHT), "700");
    // Face and size were confirmed as they stood, so 20 and 21 must not be written although the
    // dialog gave them back too.
    EXPECT_EQ(Close(), (PropertyList{{22, "700"}, {23, "12"}}));
}

} // namespace
