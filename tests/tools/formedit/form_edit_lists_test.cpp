// The rows the form editor offers for each element kind and for the form, against the table the editor is
// specified with, and the names and value kinds of those rows as the message file and the vocab see them.
#include <set>

#include "core/vocab/form_properties.h"
#include "tests/core/vocab/open_vocab_fixture.h"
#include "tools/formedit/form_edit_lists.h"

namespace {

using FormEditListsTest = OpenVocabTest;

TEST_F(FormEditListsTest, EveryKindOffersItsPropertiesAndEventsInOrder) {
    const struct {
        LONG kind;
        std::vector<DWORD> properties;
        std::vector<LONG> events;
    } table[] = {
        {0, {0, 1, 2, 3, 8, 6, 15, 27, 19, 43, 9, 55}, {10, 11, 12}},
        {1, {0, 1, 2, 3, 8, 5, 6, 15, 19, 43, 55}, {9, 11, 12}},
        {2, {0, 1, 2, 3, 8, 6, 15, 19, 43, 55}, {7, 8, 11, 12}},
        {3, {0, 1, 2, 3, 8, 15, 16, 32, 19}, {-1}},
        {4, {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 55}, {11, 12}},
        {5, {0, 1, 2, 3, 8, 6, 15, 16, 32, 34, 17, 19, 13}, {11, 12}},
        {6, {0, 1, 2, 3, 6, 11, 28, 30, 19, 15, 43, 55}, {13, 14, 11, 12}},
        {7, {0, 1, 2, 3, 6, 15, 19, 28, 43, 55}, {16, 6, 15, 11, 12}},
        {8, {0, 1, 2, 3, 8, 6, 19}, {-1}},
        {9, {0, 1, 2, 3, 8, 5, 6, 15}, {-1}},
        {10, {0, 1, 2, 3, 9, 13, 28, 19}, {-1}},
        {11, {0, 1, 2, 3, 8, 15, 16, 32, 19, 20, 21, 22, 23, 53, 54}, {-1}},
        {12, {0, 15, 8}, {}},
        {13, {0, 1, 15, 8, 31, 29}, {17}},
        {14, {0, 1}, {-1}},
        {15, {0, 1, 2, 3, 6, 15, 19, 28}, {18}},
        {16, {28, 43}, {19}},
        {17, {0, 1, 2, 3, 6, 15, 19, 40, 41, 42, 30, 43, 47, 48, 49, 28, 16, 20, 23, 21, 22}, {11, 12, 2, 3}},
        {18, {0, 1, 2, 3, 19, 43}, {-1}},
        {19, {0, 1, 15, 8, 50, 29}, {-1}},
        {20, {0, 1, 2, 3, 6, 15, 19, 43, 28, 36}, {11, 12}},
        {21, {0, 1, 2, 3, 6, 15, 19, 43, 28}, {-1}},
        {22, {0, 1, 2, 3, 8, 6, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 52, 55}, {11, 12}},
        {23, {0, 1, 2, 3, 6, 28, 30, 41, 19, 15, 43, 52, 53, 54, 55}, {11, 12, 2, 3}},
        {FORM_KIND_ROW, {0, 1, 2, 3, 8, 14, 28, 20, 21, 9, 38, 39, 43, 52}, {0, 1}},
        {24, {}, {}},
        {-2, {}, {}},
    };
    CMessageFile messages;
    for (const auto& row : table) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(OfferedProperties(row.kind), row.properties);
        EXPECT_EQ(OfferedEvents(row.kind), row.events);
        const bool ofForm = row.kind == FORM_KIND_ROW;
        // Every row has a name in the message file, and the value field treats texts as the vocab does.
        for (DWORD property : row.properties) {
            SCOPED_TRACE(property);
            const LONG message = PropertyNameMessage(property, ofForm);
            ASSERT_NE(message, 0);
            EXPECT_FALSE(messages.LoadText(message).empty());
            EXPECT_EQ(IsTextValue(property, ofForm), IsTextProperty(property) != 0);
        }
        for (LONG event : row.events) {
            SCOPED_TRACE(event);
            ASSERT_NE(EventNameMessage(event), 0);
            EXPECT_FALSE(messages.LoadText(EventNameMessage(event)).empty());
        }
    }
    // The form's picture file has a name of its own; the "no events" row is message 597.
    EXPECT_EQ(PropertyNameMessage(9, true), 664);
    EXPECT_EQ(PropertyNameMessage(9, false), 606);
    EXPECT_EQ(EventNameMessage(NO_EVENTS_ROW), 597);
}

TEST_F(FormEditListsTest, TheKindRowsNameEachKindOnce) {
    std::set<LONG> kinds;
    for (const ListRow& row : KindListRows())
        EXPECT_TRUE(kinds.insert(row.value).second) << row.value;
    EXPECT_EQ(kinds.size(), 25u);
    EXPECT_EQ(kinds.count(FORM_KIND_ROW), 1u);
    const struct {
        bool menu;
        std::set<LONG> kinds;
    } offered[] = {
        {false, {0, 1, 2, 3, 4, 6, 7, 8, 10, 11, 15, 16, 17, 18, 20, 21, 22, 23}},
        {true, {12, 13, 14, 19}},
    };
    for (const auto& o : offered) {
        SCOPED_TRACE(o.menu);
        std::set<LONG> got;
        for (const ListRow& row : AddKindRows(o.menu)) {
            got.insert(row.value);
            // A row of the Add dialog shows the same name as the editor's row of that kind.
            bool named = false;
            for (const ListRow& kindRow : KindListRows())
                named = named || (kindRow.value == row.value && kindRow.message == row.message);
            EXPECT_TRUE(named) << row.value;
        }
        EXPECT_EQ(got, o.kinds);
    }
}

} // namespace
