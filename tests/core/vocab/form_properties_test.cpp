// Properties of unpacked forms and elements.
#include <gtest/gtest.h>

#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "tests/core/vocab/vocab_test_util.h"

namespace {

TEST(FormProperties, GettersGiveLow16BitsAndEmptyValuesWhenAbsent) {
    Item form(NewVocabItem(ITEM_USER_FORM));
    FormDefinition* f = &form->form;
    EXPECT_EQ(CVocab::SetFormIntProperty(f, 2, 0x12345), 1);
    EXPECT_EQ(GetFormIntProperty(f, 2), 0x2345u);
    EXPECT_EQ(GetFormIntProperty(f, 50), 0u);
    EXPECT_EQ(GetFormStringProperty(f, 60), "");
    EXPECT_EQ(f->propertyCount, 12u); // property 2 was there already
}

TEST(FormProperties, SettersAppendMissingPropertiesAndStoreTextsAsOem) {
    Item form(NewVocabItem(ITEM_USER_FORM));
    FormDefinition* f = &form->form;
    // A text property that the new form lacks: appended with a cell; the ANSI a-umlaut becomes OEM.
    EXPECT_EQ(CVocab::SetFormStringProperty(f, 52, "K\xe4se"), 1);
    ASSERT_EQ(f->propertyCount, 13u);
    EXPECT_EQ(f->propertyNumbers[12], 52u);
    EXPECT_EQ(GetFormStringProperty(f, 52), "K\x84se");

    ElementRecord e{0, 3, 0, 0, nullptr, nullptr, nullptr};
    EXPECT_EQ(GetElementName(&e), "no name");
    CVocab::SetElementStringProperty(&e, PROPERTY_NAME, "OK");
    CVocab::SetElementIntProperty(&e, 15, 1);
    CVocab::SetElementStringProperty(&e, PROPERTY_NAME, "CANCEL");
    EXPECT_EQ(e.propertyCount, 2u);
    EXPECT_EQ(GetElementName(&e), "CANCEL");
    EXPECT_EQ(GetElementIntProperty(&e, 15), 1u);
    // A fresh slot of a text property holds an empty text cell, of any other property 0.
    const DWORD text = AppendPropertySlot(&e.propertyNumbers, &e.propertyCount, &e.propertyValues, 43);
    const DWORD number = AppendPropertySlot(&e.propertyNumbers, &e.propertyCount, &e.propertyValues, 42);
    ASSERT_NE(e.propertyValues[text].text, nullptr);
    EXPECT_EQ(e.propertyValues[text].text->length, 0u);
    EXPECT_EQ(e.propertyValues[number].text, nullptr);
    EXPECT_EQ(CVocab::GetElementStringProperty(&e, 43), "");

    f->elements = grow(f->elements, 0);
    f->elements[0] = e;
    f->elementCount = 1;
    EXPECT_EQ(ReplaceElementProperty(f, 0, 15, 0), 1);
    EXPECT_EQ(GetElementIntProperty(&f->elements[0], 15), 0u);
    EXPECT_EQ(ReplaceElementProperty(f, 0, 29, 1), 0); // not there: left alone
    EXPECT_EQ(ReplaceElementProperty(f, 1, 15, 1), 0);
    EXPECT_EQ(f->elements[0].propertyCount, 4u);
    EXPECT_EQ(GetElementType(f, 0), 3);
    EXPECT_EQ(GetElementType(f, 1), -1);
}

TEST(FormProperties, TextPropertiesArePackedAsTexts) {
    // Every property number from 0 to 80 set on an element survives a record as the same kind of
    // value, which holds only when packing and unpacking agree on which properties are texts.
    Item form(NewVocabItem(ITEM_USER_FORM));
    FormDefinition* f = &form->form;
    f->elements = grow(f->elements, 0);
    f->elements[0] = ElementRecord{0, 1, 0, 0, nullptr, nullptr, grow<FormEventEntry>(nullptr, 0)};
    f->elementCount = 1;
    for (DWORD p = 0; p <= 80; ++p) {
        if (IsTextProperty(p))
            CVocab::SetElementStringProperty(&f->elements[0], p, "t" + std::to_string(p));
        else
            CVocab::SetElementIntProperty(&f->elements[0], p, p + 1000);
    }
    Item back(unpack(pack(form.release())));
    ASSERT_NE(back.item, nullptr);
    const ElementRecord* e = &back->form.elements[0];
    for (DWORD p = 0; p <= 80; ++p) {
        if (IsTextProperty(p))
            EXPECT_EQ(CVocab::GetElementStringProperty(e, p), "t" + std::to_string(p)) << p;
        else
            EXPECT_EQ(GetElementIntProperty(e, p), p + 1000) << p;
    }
    const DWORD texts[] = {7, 8, 9, 11, 12, 20, 36, 38, 43, 44, 47, 48, 49, 51, 60, 62, 63, 65, 67, 72};
    for (DWORD p : texts)
        EXPECT_TRUE(IsTextProperty(p)) << p;
    for (DWORD p : {0u, 6u, 10u, 13u, 37u, 50u, 61u, 64u, 66u, 73u})
        EXPECT_FALSE(IsTextProperty(p)) << p;
}

} // namespace
