// The edit field page: the lists its line style offers, the item a stored value selects, and exactly what it
// writes back.
#include <functional>

#include "tests/tools/graphed/element_pages_fixture.h"
#include "tools/graphed/edit_field_page.h"

namespace {

using EditFieldPageTest = ElementPagesTest;
using PropertyList = ElementPagesTest::PropertyList;

constexpr int kStyleTab = 1;
constexpr DWORD kEditField = 4;

// Each position function turns a line style and a stored value into an index into the list offered
// for that style, or -1 when nothing is to be selected. A value missing from the list may fall
// back to position 0, as input style 4 does on line style 0, while 7 gives -1 there. Line style 2
// has empty lists, hence -1 for the values tried with it.
TEST(EditFieldChoices, AStoredValueSelectsItsItemByTheLineStyle) {
    struct Case {
        LONG lineStyle;
        LONG value;
        int scrollBars;
        int inputStyle;
    };
    // Columns are line style, stored value, scroll bar position and input style position.
    // Positions are not values: on line style 0 the list lacks input style 4, so 5 sits at
    // position 4 and 9 at position 5.
    const Case cases[] = {
        {0, 0, 0, 0},  {0, 9, 1, 5},   {0, 3, 0, 3},   {0, 4, 0, 0},   {0, 5, 0, 4},
        {0, 7, 0, -1}, {1, 0, 0, 0},   {1, 9, 5, 0},   {1, 3, 3, 3},   {1, 4, 4, 4},
        {1, 5, 5, 5},  {1, 7, -1, -1}, {2, 0, -1, -1}, {2, 9, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line style " << c.lineStyle << ", value " << c.value);
        EXPECT_EQ(ScrollBarPosition(c.lineStyle, c.value), c.scrollBars);
        EXPECT_EQ(InputStylePosition(c.lineStyle, c.value), c.inputStyle);
    }
    EXPECT_TRUE(ScrollBarChoices(2).empty());
    EXPECT_TRUE(InputStyleChoices(2).empty());
}

TEST_F(EditFieldPageTest, ShowsTheStoredStyle) {
    // Property 28 holds the line style, 13 the scroll bars, 17 the length, 34 the input style and
    // 36 the mask. With 28 at 0, the 9 stored in 13 selects the second of two scroll bar items.
    const LONG single = AddElement(kEditField, {{28, 0}, {32, 1}, {13, 9}, {17, 0}, {34, 4}, {36, 0, "999"}});
    Open(kStyleTab, single);
    EXPECT_EQ(SelectedText(IDC_EDIT_FIELD_LINE_STYLE), Message(56022));
    EXPECT_FALSE(Enabled(IDC_EDIT_FIELD_ALIGNMENT));
    EXPECT_EQ(Choices(IDC_EDIT_FIELD_SCROLL_BARS),
              (std::vector<std::string>{Message(56032), Message(56037)}));
    EXPECT_EQ(SelectedText(IDC_EDIT_FIELD_SCROLL_BARS), Message(56037));
    // Digits-only input is not offered on one line: the first item shows, and 4 stays stored.
    EXPECT_EQ(SelectedText(IDC_EDIT_FIELD_INPUT_STYLE), Message(56041));
    EXPECT_EQ(Text(IDC_EDIT_FIELD_LENGTH), Message(MESSAGE_NO_LENGTH_LIMIT));
    EXPECT_FALSE(Enabled(IDC_EDIT_FIELD_MASK));
    EXPECT_EQ(Text(IDC_EDIT_FIELD_MASK), "");
    EXPECT_EQ(Text(IDC_EDIT_FIELD_NOTE), Message(56049));
    Photograph("edit_field_page");
    // Closing writes the page back, so an empty result shows that neither the fallback input style
    // nor the emptied mask field replaced the stored 4 and "999".
    EXPECT_EQ(Close(), PropertyList{});
    EXPECT_FALSE(host.changed);

    const LONG other = AddElement(kEditField, {{28, 2}});
    Open(kStyleTab, other);
    EXPECT_TRUE(Choices(IDC_EDIT_FIELD_SCROLL_BARS).empty());
    EXPECT_TRUE(Choices(IDC_EDIT_FIELD_INPUT_STYLE).empty());
}

TEST_F(EditFieldPageTest, WritesExactlyWhatTheDeveloperChanged) {
    struct Case {
        const char* name;
        std::vector<TestProperty> stored;
        std::function<void(EditFieldPageTest&)> act;
        PropertyList written;
    };
    const std::vector<TestProperty> multi = {{28, 1},  {32, 2}, {16, 0},    {13, 3},
                                             {17, 30}, {34, 0}, {36, 0, ""}};
    // A row expects the changed properties alone. A length of -20 is written as 20 and an empty
    // one as 0. Going single-line resets 13 from 3 to 0, because 3 is not among the single-line
    // scroll bars, but 9 is offered on both line styles and stays.
    const Case cases[] = {
        {"nothing done", multi, [](EditFieldPageTest&) {}, {}},
        {"a negative length",
         multi,
         [](EditFieldPageTest& t) { t.Type(IDC_EDIT_FIELD_LENGTH, "-20"); },
         {{17, "20"}}},
        {"an empty length",
         multi,
         [](EditFieldPageTest& t) { t.Type(IDC_EDIT_FIELD_LENGTH, ""); },
         {{17, "0"}}},
        {"multi-line made single-line",
         multi,
         [](EditFieldPageTest& t) { t.Pick(IDC_EDIT_FIELD_LINE_STYLE, 0); },
         {{28, "0"}, {32, "0"}, {13, "0"}}},
        {"multi-line without scrolling made single-line",
         {{28, 1}, {32, 0}, {13, 9}},
         [](EditFieldPageTest& t) { t.Pick(IDC_EDIT_FIELD_LINE_STYLE, 0); },
         {{28, "0"}}},
        {"border chosen",
         multi,
         [](EditFieldPageTest& t) {
             t.Pick(IDC_EDIT_FIELD_BORDER, 1);
             t.Notify(IDC_EDIT_FIELD_BORDER, CBN_KILLFOCUS);
         },
         {{16, "1"}}},
        {"password chosen",
         {{28, 0}, {34, 0}},
         [](EditFieldPageTest& t) { t.Pick(IDC_EDIT_FIELD_INPUT_STYLE, 5); },
         {{34, "9"}}},
        {"a mask typed",
         {{28, 0}, {34, 0}, {36, 0, ""}},
         [](EditFieldPageTest& t) {
             // The style comes first because it enables the mask field; position 4 is stored as 5
             // on a single line.
             t.Pick(IDC_EDIT_FIELD_INPUT_STYLE, 4);
             t.Type(IDC_EDIT_FIELD_MASK, "##.##");
         },
         {{34, "5"}, {36, "##.##"}}},
        // Another input style empties the mask field, but the stored mask stays.
        {"masked field given another style",
         {{28, 0}, {34, 5}, {36, 0, "##"}},
         [](EditFieldPageTest& t) { t.Pick(IDC_EDIT_FIELD_INPUT_STYLE, 2); },
         {{34, "2"}}},
    };
    // A new element and a new Open per row give a fresh snapshot and a cleared change flag, so no
    // row sees the writes of another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LONG field = AddElement(kEditField, c.stored);
        Open(kStyleTab, field);
        c.act(*this);
        EXPECT_EQ(Close(), c.written);
        EXPECT_EQ(host.changed, !c.written.empty());
    }
}

TEST_F(EditFieldPageTest, TheMaskFollowsTheInputStyle) {
    const LONG field = AddElement(kEditField, {{28, 0}, {34, 5}, {36, 0, "##"}});
    Open(kStyleTab, field);
    EXPECT_TRUE(Enabled(IDC_EDIT_FIELD_MASK));
    EXPECT_EQ(Text(IDC_EDIT_FIELD_MASK), "##");
    Pick(IDC_EDIT_FIELD_INPUT_STYLE, 0);
    EXPECT_FALSE(Enabled(IDC_EDIT_FIELD_MASK));
    EXPECT_EQ(Text(IDC_EDIT_FIELD_MASK), "");
    // The text returns although the field was just emptied, so the page cannot rely on the control
    // alone to keep the mask.
    Pick(IDC_EDIT_FIELD_INPUT_STYLE, 4);
    EXPECT_EQ(Text(IDC_EDIT_FIELD_MASK), "##");
    Type(IDC_EDIT_FIELD_LENGTH, "0");
    EXPECT_EQ(Text(IDC_EDIT_FIELD_LENGTH), Message(MESSAGE_NO_LENGTH_LIMIT));
}

} // namespace
