// The general page: what it shows for each kind and for the form, and exactly what it writes back for the
// developer's edits, with the rows where it writes nothing.
#include "tests/tools/graphed/properties_fixture.h"
#include "tools/graphed/general_page.h"

namespace {

using GeneralPageTest = PropertiesTest;

// A developer's edit of one control: a text typed (edits) or a check state set (check boxes, "0"/"1").
struct Edit {
    int id;
    // A check box edit looks at the first character alone, so "1" checks it and "0" clears it; for
    // the other controls the whole string is typed.
    const char* value;
};

// Each row adds an element, reads its properties, opens the page on it, applies the edits and
// closes the page. The difference between the two readings must equal the row's list, so a
// property written without need fails the row as surely as a missing one.
TEST_F(GeneralPageTest, ElementEditsWriteExactlyTheChangedProperties) {
    // The entries are a property number, its numeric value and, where needed, a text. The rows
    // below tie the numbers to the controls: 0 to 3 are position and size, 6 the tab order, 8 the
    // text and 19 the visible box.
    const std::vector<TestProperty> frame = {{0, 12},       {1, 18}, {2, 60}, {3, 40},
                                             {8, 0, "Box"}, {6, 3},  {19, 1}};
    const struct {
        const char* name;
        DWORD kind;
        std::vector<TestProperty> stored;
        std::vector<Edit> edits;
        PropertyList written;
    } table[] = {
        {"a picture window opened and closed",
         10,
         {{0, 5}, {1, 5}, {2, 50}, {3, 50}, {19, 1}, {6, 0}},
         {},
         {}},
        {"a rectangle opened and closed", 14, {{0, 5}, {1, 5}}, {}, {}},
        {"a frame box opened and closed", 8, frame, {}, {}},
        {"only the visible box", 8, frame, {{IDC_GENERAL_VISIBLE, "0"}}, {{19, "0"}}},
        {"position and size",
         8,
         frame,
         {{IDC_GENERAL_X, "24"},
          {IDC_GENERAL_Y, "30"},
          {IDC_GENERAL_WIDTH, "66"},
          {IDC_GENERAL_HEIGHT, "42"}},
         {{0, "24"}, {1, "30"}, {2, "66"}, {3, "42"}}},
        {"a size that is no number", 8, frame, {{IDC_GENERAL_WIDTH, "abc"}}, {{2, "0"}}},
        {"a frame box's text", 8, frame, {{IDC_GENERAL_TEXT, "Address"}}, {{8, "Address"}}},
        {"tab order 256 is stored as 0", 8, frame, {{IDC_GENERAL_TAB_ORDER, "256"}}, {{6, "0"}}},
        {"tab order 255 is kept", 8, frame, {{IDC_GENERAL_TAB_ORDER, "255"}}, {{6, "255"}}},
        {"a stored tab order of 300 becomes 0 unedited", 8, {{6, 300}, {19, 1}}, {}, {{6, "0"}}},
        {"an edit field disabled", 4, {{15, 1}, {19, 1}}, {{IDC_GENERAL_ENABLED, "0"}}, {{15, "0"}}},
        {"a tag and tool tip appended",
         4,
         {{19, 1}},
         {{IDC_GENERAL_TAG, "T1"}, {IDC_GENERAL_TOOL_TIP, "Tip"}},
         {{43, "T1"}, {55, "Tip"}}},
        {"a pushbutton's text is never written",
         0,
         {{8, 0, "OK"}, {19, 1}},
         {{IDC_GENERAL_TEXT, "Other"}},
         {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Elements of earlier rows stay in the form, so the index returned here, not a fixed one,
        // picks the row's element.
        const LONG n = AddElement(row.kind, row.stored);
        // The flag would otherwise still be set from an earlier row that wrote something, and a
        // row expecting no write would fail.
        host.changed = false;
        // Read before the page opens, so a write made by merely opening or closing it is counted
        // too. The stored tab order of 300 relies on this: it has no edits, yet 6 must come out as
        // "0".
        const PropertyList before = ElementProperties(n);
        ASSERT_NE(OpenPage(0, n), nullptr);
        for (const Edit& edit : row.edits) {
            if (edit.id == IDC_GENERAL_VISIBLE || edit.id == IDC_GENERAL_ENABLED)
                Check(edit.id, edit.value[0] == '1');
            else
                Type(edit.id, edit.value);
        }
        ClosePage();
        EXPECT_EQ(Written(before, ElementProperties(n)), row.written);
        // The host must hear of a change exactly when a property was written; opening and closing
        // alone must not mark the form as changed.
        EXPECT_EQ(host.changed, !row.written.empty());
    }
}

TEST_F(GeneralPageTest, EachKindShowsItsOptionalFields) {
    const struct {
        DWORD kind;
        bool enabled, text, tag, toolTip;
    } table[] = {
        {0, true, false, true, true},    {1, true, true, true, true},      {3, true, true, false, false},
        {8, false, true, false, false},  {10, false, false, false, false}, {17, true, false, true, false},
        {18, false, false, true, false}, {22, true, true, true, true},     {23, true, false, true, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind);
        // The text is stored for kinds that hide the field too. Kind 0 has "Shown" in property 8
        // but must leave its text control empty, which shows that the page skips the value and
        // does not just hide it.
        const LONG n = AddElement(row.kind, {{8, 0, "Shown"}, {6, 4}});
        ASSERT_NE(OpenPage(0, n), nullptr);
        EXPECT_EQ(Shown(IDC_GENERAL_ENABLED), row.enabled);
        EXPECT_EQ(Shown(IDC_GENERAL_TEXT), row.text);
        EXPECT_EQ(Shown(IDC_GENERAL_TAG), row.tag);
        EXPECT_EQ(Shown(IDC_GENERAL_TOOL_TIP), row.toolTip);
        // These two controls and the missing form note are the same for every kind in the table,
        // so they have no column there.
        EXPECT_TRUE(Shown(IDC_GENERAL_VISIBLE));
        EXPECT_TRUE(Shown(IDC_GENERAL_TAB_ORDER));
        EXPECT_FALSE(Shown(IDC_GENERAL_FORM_NOTE));
        EXPECT_EQ(Text(IDC_GENERAL_TEXT), row.text ? "Shown" : "");
        EXPECT_EQ(Text(IDC_GENERAL_TAB_ORDER), "4");
        ClosePage();
    }
}

// The same page serves the form when it is opened with -1 in place of an element index; the
// controls that make sense for elements alone must then be hidden.
TEST_F(GeneralPageTest, TheFormShowsItsNoteAndWritesOnlyPositionSizeAndCaption) {
    CVocab::SetFormIntProperty(&form.item->form, 2, 200);
    CVocab::SetFormStringProperty(&form.item->form, 8, "Orders");
    // Taken after the two properties are set, so the setup itself does not count as something the
    // page wrote.
    const PropertyList before = FormProperties();
    ASSERT_NE(OpenPage(0, -1), nullptr);
    EXPECT_EQ(Text(IDC_GENERAL_FORM_NOTE), CMessageFile().LoadText(MESSAGE_GENERAL_FORM_NOTE));
    EXPECT_EQ(Text(IDC_GENERAL_WIDTH), "200");
    EXPECT_EQ(Text(IDC_GENERAL_TEXT), "Orders");
    for (int id : {IDC_GENERAL_VISIBLE, IDC_GENERAL_ENABLED, IDC_GENERAL_TAB_ORDER, IDC_GENERAL_TAG,
                   IDC_GENERAL_TOOL_TIP})
        EXPECT_FALSE(Shown(id)) << id;
    Type(IDC_GENERAL_WIDTH, "240");
    Type(IDC_GENERAL_TEXT, "All orders");
    ClosePage();
    // The position was not touched and must be missing from the list: the width goes from 200 to
    // 240 and the caption from "Orders" to "All orders", and nothing else may differ.
    EXPECT_EQ(Written(before, FormProperties()), (PropertyList{{2, "240"}, {8, "All orders"}}));
    EXPECT_TRUE(host.changed);
}

} // namespace
