// The default property sets of new elements: counts, stored order, first values, text cells, and the
// placement the form editor gives each kind.
#include "forms/creator/element_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"

namespace {

// A new element record freed with the test.
struct NewElement {
    // Zeroed because the destructor also runs for kinds that get no defaults, and the last test
    // expects a count of 0 and a null array there.
    ElementRecord record{};
    // The struct owns what the record points to, so it must not be copied: both copies would free
    // the same memory.
    ~NewElement() { FreeElementRecord(&record); }
    std::vector<DWORD> Numbers() const {
        return std::vector<DWORD>(record.propertyNumbers, record.propertyNumbers + record.propertyCount);
    }
    // The property must be in the set. Index is negative for a missing one, which would read
    // before the array, so check Index first where a set may lack it.
    DWORD Number(DWORD property) const { return record.propertyValues[Index(property)].number; }
    std::string Text(DWORD property) const { return CVocab::GetElementStringProperty(&record, property); }
    int Index(DWORD property) const {
        return CVocab::IndexOfKey(record.propertyNumbers, record.propertyCount, property);
    }
};

// The order itself is under test, and it is not numeric: kind 0 ends in 43, 9, 55 and kind 23
// starts with 7. Kinds 5 and 9 have no row, as they have no defaults.
TEST(ElementDefaultsTest, EveryKindHasItsPropertiesInStoredOrder) {
    const struct {
        DWORD kind;
        std::vector<DWORD> numbers;
    } cases[] = {
        {0, {0, 1, 2, 3, 6, 7, 8, 15, 19, 27, 43, 9, 55}},
        {1, {0, 1, 2, 3, 5, 6, 7, 8, 15, 19, 43, 55}},
        {2, {0, 1, 2, 3, 6, 7, 8, 15, 19, 43, 55}},
        {3, {0, 1, 2, 3, 7, 8, 15, 16, 32, 19}},
        {4, {0, 1, 2, 3, 6, 7, 8, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 55}},
        {6, {0, 1, 2, 3, 6, 7, 11, 28, 30, 19, 15, 43, 55}},
        {7, {0, 1, 2, 3, 6, 7, 15, 19, 28, 43, 55}},
        {8, {0, 1, 2, 3, 6, 7, 8, 19}},
        {10, {0, 1, 2, 3, 7, 9, 13, 28, 19}},
        {11, {0, 1, 2, 3, 7, 8, 15, 16, 32, 19, 20, 21, 22, 23, 53, 54}},
        {12, {0, 7, 8, 15}},
        {13, {0, 1, 7, 8, 15, 31, 29}},
        {14, {0, 1, 7}},
        {15, {0, 1, 2, 3, 6, 7, 15, 19, 28}},
        {16, {28, 7, 43}},
        {17, {0, 1, 2, 3, 6, 7, 15, 19, 40, 41, 42, 30, 43, 47, 48, 49, 28, 16, 20, 21, 22, 23}},
        {18, {0, 1, 2, 3, 7, 19, 43}},
        {19, {0, 1, 7, 8, 15, 50, 29}},
        {20, {0, 1, 2, 3, 6, 7, 15, 19, 28, 43, 36}},
        {21, {0, 1, 2, 3, 6, 7, 15, 19, 28, 43}},
        {22, {0, 1, 2, 3, 6, 7, 8, 15, 16, 34, 17, 19, 32, 13, 28, 36, 43, 52, 55}},
        {23, {7, 0, 1, 2, 3, 6, 28, 30, 41, 19, 15, 43, 52, 53, 54, 55}},
    };
    for (const auto& c : cases) {
        NewElement e;
        // Four different numbers, so that swapped coordinates show up. A kind that fails here ends
        // the whole test, since nothing after it could be compared.
        ASSERT_TRUE(InitElementDefaults(&e.record, c.kind, "E1", 11, 22, 33, 44)) << c.kind;
        EXPECT_EQ(e.Numbers(), c.numbers) << c.kind;
        EXPECT_EQ(e.Text(PROPERTY_NAME), "E1") << c.kind;
        // Every text property holds a cell, every other one none.
        for (DWORD i = 0; i < e.record.propertyCount; ++i)
            EXPECT_EQ(e.record.propertyValues[i].text != nullptr,
                      IsTextProperty(e.record.propertyNumbers[i]) != 0)
                << c.kind << " property " << e.record.propertyNumbers[i];
        // x, y, width and height go where the set has them.
        const DWORD given[4] = {11, 22, 33, 44};
        // Properties 0 to 3 are x, y, width and height. Sets may lack some: kind 12 has only x,
        // kind 14 has x and y, and kind 16 has none, so its placement is dropped.
        for (DWORD p = 0; p < 4; ++p) {
            if (e.Index(p) >= 0) {
                EXPECT_EQ(e.Number(p), given[p]) << c.kind;
            }
        }
    }
}

TEST(ElementDefaultsTest, FirstValuesAndPlacements) {
    NewElement button;
    DWORD x, y, w, h;
    // The placement is fed straight into the defaults, as a chain: 10, 50, 45 and 12 must come out
    // again as properties 0 to 3.
    ASSERT_TRUE(DefaultElementPlacement(ELEMENT_PUSHBUTTON, &x, &y, &w, &h));
    InitElementDefaults(&button.record, ELEMENT_PUSHBUTTON, "OK", x, y, w, h);
    EXPECT_EQ(button.record.propertyCount, 13u);
    EXPECT_EQ(std::vector<DWORD>({button.Number(0), button.Number(1), button.Number(2), button.Number(3)}),
              std::vector<DWORD>({10, 50, 45, 12}));
    EXPECT_EQ(button.Text(8), "Pushbutton");
    EXPECT_EQ(button.Text(43), "your tag");
    EXPECT_EQ(button.Text(55), "");
    EXPECT_EQ(button.Number(15), 1u);

    NewElement submenu;
    // Property 50 occurs only in the set of kind 19. That set has no width or height, so the two
    // zeros are stored nowhere.
    InitSubmenuItemElement(&submenu.record, "SUB", 1, 1, 0, 0);
    EXPECT_EQ(submenu.Number(50), 21u);

    NewElement menu;
    ASSERT_TRUE(DefaultElementPlacement(ELEMENT_MENU, &x, &y, &w, &h));
    InitMenuElement(&menu.record, "FILE", x, y, w, h);
    EXPECT_EQ(menu.Number(0), 1u);
    // The menu's set has no y, so the one from the placement is not kept.
    EXPECT_LT(menu.Index(1), 0);

    NewElement listView;
    InitListViewElement(&listView.record, "LV", 10, 50, 50, 36);
    // The name comes first here and x only second, so code must find a property by its number and
    // never by a fixed slot.
    EXPECT_EQ(listView.record.propertyNumbers[0], PROPERTY_NAME);
    for (DWORD colour : {52u, 53u, 54u})
        EXPECT_EQ(listView.Text(colour), " ");
    EXPECT_EQ(listView.Number(30), 100u);

    NewElement superText;
    InitSuperTextElement(&superText.record, "ST", 1, 2, 3, 4);
    EXPECT_EQ(superText.Text(20), "Arial");
    EXPECT_EQ(superText.Number(22), 400u);

    NewElement frame;
    InitFrameBoxElement(&frame.record, "F", 1, 2, 3, 4);
    // The blanks at both ends belong to the stored text.
    EXPECT_EQ(frame.Text(8), " Frame box ");

    // The script element has a set but no place on the form.
    EXPECT_FALSE(DefaultElementPlacement(ELEMENT_SCRIPT, &x, &y, &w, &h));
}

// 5 and 9 are gaps among the kinds, 24 and 100 lie beyond the last one, 23. A refused kind must
// leave the record untouched, with no array half set up, and gets no placement either.
TEST(ElementDefaultsTest, KindsWithoutADefaultSetAreLeftAlone) {
    for (DWORD kind : {5u, 9u, 24u, 100u}) {
        NewElement e;
        EXPECT_FALSE(InitElementDefaults(&e.record, kind, "X", 1, 2, 3, 4)) << kind;
        EXPECT_EQ(e.record.propertyCount, 0u);
        EXPECT_EQ(e.record.propertyNumbers, nullptr);
        DWORD x, y, w, h;
        EXPECT_FALSE(DefaultElementPlacement(kind, &x, &y, &w, &h));
    }
}

} // namespace
