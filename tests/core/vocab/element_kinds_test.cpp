// The element kinds' table against itself: the lists of one kind, which the item creator, the form editor,
// the text export and the text import each read, agree with one another and with the property and event
// numbering, so that what one tool makes of an element another can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/messages/message_file.h"
#include "core/vocab/element_kinds.h"
#include "core/vocab/form_property_table.h"

namespace {

bool is_element_property(DWORD number) {
    return number < FORM_PROPERTY_COUNT && FORM_PROPERTY_ROWS[number].known;
}

std::multiset<DWORD> defaults_but_name(const ElementKindInfo& kind) {
    std::multiset<DWORD> numbers;
    for (const ElementDefaultProperty& p : kind.defaults)
        if (p.number != PROPERTY_NAME) numbers.insert(p.number);
    return numbers;
}

TEST(ElementKinds, EveryListNamesPropertiesTheTableKnows) {
    for (const ElementKindInfo& kind : element_kinds()) {
        SCOPED_TRACE(kind.kind);
        for (const ElementDefaultProperty& p : kind.defaults)
            EXPECT_TRUE(is_element_property(p.number)) << p.number;
        for (DWORD number : kind.properties)
            EXPECT_TRUE(is_element_property(number)) << number;
        for (const ElementTextDefault& p : kind.textDefaults)
            EXPECT_TRUE(is_element_property(p.number)) << p.number;
        // The export writes a line only for a property the table lets an element's block hold; any other
        // would be written as an unknown property.
        for (DWORD number : kind.textLines)
            EXPECT_TRUE(is_element_property(number) && FORM_PROPERTY_ROWS[number].ofElements) << number;
    }
}

// A new element has exactly the properties the form editor offers for its kind, and its name, once.
TEST(ElementKinds, TheFormEditorOffersWhatANewElementHas) {
    for (const ElementKindInfo& kind : element_kinds()) {
        SCOPED_TRACE(kind.kind);
        if (kind.defaults.empty()) continue;
        EXPECT_EQ(
            std::count_if(kind.defaults.begin(), kind.defaults.end(),
                          [](const ElementDefaultProperty& p) { return p.source == DEFAULT_FROM_NAME; }),
            1);
        EXPECT_EQ(defaults_but_name(kind),
                  std::multiset<DWORD>(kind.properties.begin(), kind.properties.end()));
    }
}

// What the export writes of an element, the form editor offers for its kind.
TEST(ElementKinds, TheTextExportWritesOnlyOfferedProperties) {
    for (const ElementKindInfo& kind : element_kinds()) {
        SCOPED_TRACE(kind.kind);
        const std::set<DWORD> offered(kind.properties.begin(), kind.properties.end());
        for (DWORD number : kind.textLines)
            EXPECT_TRUE(offered.count(number)) << number;
        EXPECT_EQ(std::set<DWORD>(kind.textLines.begin(), kind.textLines.end()).size(),
                  kind.textLines.size());
    }
}

// An imported element is named by its block; read over a default set, its keys only change values the new
// element has (a property it lacked would be appended out of the stored order).
TEST(ElementKinds, TheTextImportNamesEveryElementAndKeepsTheDefaultSetsOrder) {
    for (const ElementKindInfo& kind : element_kinds()) {
        SCOPED_TRACE(kind.kind);
        if (kind.textDefaults.empty()) {
            EXPECT_EQ(kind.textWord, nullptr);
            continue;
        }
        const auto named =
            std::count_if(kind.textDefaults.begin(), kind.textDefaults.end(),
                          [](const ElementTextDefault& p) { return p.number == PROPERTY_NAME; });
        if (!kind.textOverDefaults) {
            EXPECT_EQ(named, 1);
            continue;
        }
        ASSERT_FALSE(kind.defaults.empty());
        EXPECT_EQ(named, 0);
        const std::multiset<DWORD> created = defaults_but_name(kind);
        for (const ElementTextDefault& p : kind.textDefaults)
            EXPECT_TRUE(created.count(p.number)) << p.number;
    }
}

// The events a kind raises are element events (the form's own are 0 and 1), each once and each with a name.
TEST(ElementKinds, EveryEventIsAnElementsNamedEvent) {
    for (const ElementKindInfo& kind : element_kinds()) {
        SCOPED_TRACE(kind.kind);
        std::set<DWORD> seen;
        for (DWORD event : kind.events) {
            EXPECT_TRUE(seen.insert(event).second) << event;
            EXPECT_GE(event, ELEMENT_EVENT_CLICK);
            EXPECT_NE(CMessageFile::EventNameNumber(LONG(event)), 0) << event;
        }
    }
}

} // namespace
