// The choice page and the text field page: the items and selection they show for the stored values, and
// exactly what they write back for the developer's choices, with the rows where they write nothing.
#include "tests/tools/graphed/properties_fixture.h"
#include "tools/graphed/alignment_page.h"
#include "tools/graphed/style_page.h"

namespace {

using StylePagesTest = PropertiesTest;

// A developer's action: pick the item at a position of a list, or type a text into an edit and leave it.
struct Action {
    int id;
    int position;               // for lists
    // A null text marks a list action that uses position. With a text set, position is ignored,
    // which is why the edit rows give 0 there.
    const char* text = nullptr; // for edits
};

// Each row opens page 1 for a new element, plays its actions and compares the element's properties
// before and after. A list position is not always the stored value: for the month calendar (kind
// 21), position 6 stands for style 12 and position 5 writes "11", while position 1 writes "1".
TEST_F(StylePagesTest, ChoicesWriteExactlyWhatChanged) {
    const struct {
        const char* name;
        DWORD kind;
        std::vector<TestProperty> stored;
        // It is -1 when the stored value has no item in the list, such as style 7 of a tab control
        // or group start 2 of a radio button. Closing the page must then leave that value alone
        // instead of replacing it with a listed one.
        int selected; // the list's selection when the page opens
        // Played in this order. In the multicolumn row, item 2 has to come first because it brings
        // up the width edit, into which " 40 " is then typed; the blanks are trimmed and property
        // 30 receives "40".
        std::vector<Action> actions;
        // Property numbers with their new values as text. An empty list means that the page must
        // write nothing at all, not even the same value again.
        PropertyList written;
    } table[] = {
        {"a combo box unchanged", 7, {{28, 1}}, 1, {}, {}},
        {"a combo box made simple", 7, {{28, 1}}, 1, {{IDC_STYLE_LIST, 2}}, {{28, "2"}}},
        {"the same item picked again", 7, {{28, 1}}, 1, {{IDC_STYLE_LIST, 1}}, {}},
        {"a month calendar's style 12 at position 6", 21, {{28, 12}}, 6, {}, {}},
        {"a month calendar made 'No Today date displayed'",
         21,
         {{28, 12}},
         6,
         {{IDC_STYLE_LIST, 1}},
         {{28, "1"}}},
        {"a month calendar given week numbers", 21, {{28, 0}}, 0, {{IDC_STYLE_LIST, 5}}, {{28, "11"}}},
        {"a tab control without a stored style", 15, {}, 0, {{IDC_STYLE_LIST, 3}}, {{28, "3"}}},
        {"a style the page does not list stays", 15, {{28, 7}}, -1, {}, {}},
        {"a radio button starts a group", 1, {{5, 0}}, 0, {{IDC_STYLE_CHOICE, 1}}, {{5, "1"}}},
        {"a radio button with group start 2 keeps it", 1, {{5, 2}}, -1, {}, {}},
        {"a list box made multicolumn with a width",
         6,
         {{28, 0}},
         0,
         {{IDC_STYLE_LIST, 2}, {IDC_STYLE_VALUE, 0, " 40 "}},
         {{28, "2"}, {30, "40"}}},
        {"a list box's tab positions trimmed",
         6,
         {{28, 0}, {11, 0, "10"}},
         0,
         {{IDC_STYLE_THIRD, 0, "  10 20  "}},
         {{11, "10 20"}}},
        {"a date-time picker's mask",
         20,
         {{28, 0}},
         0,
         {{IDC_STYLE_VALUE, 0, "dd.MM.yyyy"}},
         {{36, "dd.MM.yyyy"}}},
        {"a date-time picker unchanged", 20, {{28, 3}, {36, 0, "yy"}}, 3, {}, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const LONG n = AddElement(row.kind, row.stored);
        // The host is shared by all rows, so a change reported in an earlier row has to be cleared
        // first.
        host.changed = false;
        // Taken before the page opens, so a write made merely by opening it would show up as a
        // difference too.
        const PropertyList before = ElementProperties(n);
        ASSERT_NE(OpenPage(1, n), nullptr);
        ASSERT_EQ(page->TemplateId(), IDD_STYLE_PAGE);
        // A radio button (kind 1) has its False/True choice in a control of its own; the other
        // kinds here use the style list.
        EXPECT_EQ(Selected(row.kind == 1 ? IDC_STYLE_CHOICE : IDC_STYLE_LIST), row.selected);
        for (const Action& action : row.actions) {
            if (action.text)
                Type(action.id, action.text);
            else
                Pick(action.id, action.position);
        }
        ClosePage();
        // Compared only after the page has closed, so whatever it writes on closing is included.
        EXPECT_EQ(Written(before, ElementProperties(n)), row.written);
        // The host must hear of a change exactly when something was written. Picking the item
        // already selected does not count.
        EXPECT_EQ(host.changed, !row.written.empty());
    }
}

TEST_F(StylePagesTest, EachKindShowsItsControls) {
    const struct {
        DWORD kind;
        std::vector<std::string> items;
        // Whether the choice, the value edit, the third edit and the note are visible, in that
        // order.
        bool choice, value, third, note;
    } table[] = {
        {1, {}, true, false, false, false},
        {6,
         {"Single selection only allowed", "Multiple selection allowed", "Multicolumn, single selection"},
         false,
         false,
         true,
         true},
        {7, {"Dropdown combo", "Dropdown list", "Simple"}, false, false, false, true},
        {20,
         {"Long date format, calendar available", "Short date format, calendar available",
          "Short time format", "Short date format"},
         false,
         true,
         false,
         true},
        {21,
         {"Today date displayed, circled date", "No Today date displayed",
          "Today date displayed, no circled date", "No Today date, no circled date",
          "Today date, circled date, week numbers", "No Today date, week numbers",
          "Today, no circled date, week numbers", "No Today, no circled date, week numbers"},
         false,
         false,
         false,
         false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind);
        // Without stored properties the page shows its defaults. A list box therefore starts
        // without multicolumn, and its row expects the value edit to be hidden.
        const LONG n = AddElement(row.kind, {});
        ASSERT_NE(OpenPage(1, n), nullptr);
        EXPECT_EQ(Shown(IDC_STYLE_LIST), !row.items.empty());
        // For a radio button this also checks that the hidden style list holds no items.
        EXPECT_EQ(Choices(IDC_STYLE_LIST), row.items);
        EXPECT_EQ(Shown(IDC_STYLE_CHOICE), row.choice);
        EXPECT_EQ(Shown(IDC_STYLE_VALUE), row.value);
        EXPECT_EQ(Shown(IDC_STYLE_THIRD), row.third);
        EXPECT_EQ(Shown(IDC_STYLE_NOTE), row.note);
        if (row.choice) {
            EXPECT_EQ(Text(IDC_STYLE_CHOICE_LABEL), "Beginning of group");
            EXPECT_EQ(Choices(IDC_STYLE_CHOICE), (std::vector<std::string>{"False", "True"}));
        }
        ClosePage();
    }
}

TEST_F(StylePagesTest, AListBoxShowsItsColumnWidthOnlyWhileMulticolumn) {
    // A stored width of 55 does not bring up the edit by itself; the style decides, and here it is
    // 0.
    const LONG n = AddElement(6, {{28, 0}, {30, 55}});
    ASSERT_NE(OpenPage(1, n), nullptr);
    EXPECT_FALSE(Shown(IDC_STYLE_VALUE));
    Pick(IDC_STYLE_LIST, 2);
    EXPECT_TRUE(Shown(IDC_STYLE_VALUE));
    EXPECT_EQ(Text(IDC_STYLE_VALUE_LABEL), "Column width");
    // Leaving multicolumn must hide the edit again, so visibility follows each pick and not just
    // the first one.
    Pick(IDC_STYLE_LIST, 1);
    EXPECT_FALSE(Shown(IDC_STYLE_VALUE));
    ClosePage();

    // With style 2 already stored, the edit must be visible and filled from the start, before any
    // pick.
    const LONG m = AddElement(6, {{28, 2}, {30, 55}});
    ASSERT_NE(OpenPage(1, m), nullptr);
    EXPECT_TRUE(Shown(IDC_STYLE_VALUE));
    EXPECT_EQ(Text(IDC_STYLE_VALUE), "55");
    ClosePage();
}

// The page is judged by the final selection, not by the picks on the way. In the last row the
// stored alignment 2 is changed to 0 and back to 2, and nothing may be written.
TEST_F(StylePagesTest, TheTextFieldPageWritesAlignmentAndBorderWhenChanged) {
    const struct {
        const char* name;
        std::vector<TestProperty> stored;
        std::vector<Action> actions;
        PropertyList written;
    } table[] = {
        {"closed without a change", {{32, 2}, {16, 1}}, {}, {}},
        {"right aligned", {{32, 0}, {16, 0}}, {{IDC_ALIGNMENT_LIST, 1}}, {{32, "1"}}},
        {"given a border", {{32, 0}, {16, 0}}, {{IDC_BORDER_LIST, 1}}, {{16, "1"}}},
        {"both, without stored values",
         {},
         {{IDC_ALIGNMENT_LIST, 3}, {IDC_BORDER_LIST, 1}},
         {{32, "3"}, {16, "1"}}},
        {"picked back to the stored value",
         {{32, 2}},
         {{IDC_ALIGNMENT_LIST, 0}, {IDC_ALIGNMENT_LIST, 2}},
         {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const LONG n = AddElement(3, row.stored);
        host.changed = false;
        const PropertyList before = ElementProperties(n);
        ASSERT_NE(OpenPage(1, n), nullptr);
        ASSERT_EQ(page->TemplateId(), IDD_ALIGNMENT_PAGE);
        // The order of the items matters as well as their wording, because the position is what
        // gets stored: picking 1 writes "1" (Right) and picking 3 writes "3" (Left with word
        // wrap).
        EXPECT_EQ(Choices(IDC_ALIGNMENT_LIST), (std::vector<std::string>{"Left, no word wrap", "Right",
                                                                         "Centred", "Left with word wrap"}));
        EXPECT_EQ(Choices(IDC_BORDER_LIST), (std::vector<std::string>{"No border", "With border"}));
        // This page is driven through its two lists alone, so the actions carry no text.
        for (const Action& action : row.actions)
            Pick(action.id, action.position);
        ClosePage();
        EXPECT_EQ(Written(before, ElementProperties(n)), row.written);
        EXPECT_EQ(host.changed, !row.written.empty());
    }
}

} // namespace
