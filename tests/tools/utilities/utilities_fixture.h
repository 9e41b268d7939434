// The vocab the vocab utilities' tests list, recap and unpack: verbs in name order around B and C, a verb
// with two objects, a verb and a file without code, a file with three indexes, and a form with an object, two
// elements (one without a tag) and event verbs of its own and of an element. Made from vocab text.
#pragma once

#include <functional>
#include <string>

#include "core/base/memory.h"
#include "core/vocab/form_properties.h"
#include "core/vocab/vocab.h"
#include "forms/creator/item_creator.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"

class UtilitiesTest : public VocabTextTest {
protected:
    static constexpr DWORD TAG_PROPERTY = 43;

    void SetUp() override {
        VocabTextTest::SetUp();
        const std::string text =
            VerbBlock("B", Line({"RETURN"})) + VerbBlock("BA", Line({"RETURN"})) +
            VerbBlock("C", Line({"RETURN"})) + VerbBlock("CA", Line({"RETURN"})) +
            "verb=PRICE\r\nnumber of objects=2\r\nprompt for object 1=The amount\r\nname of object "
            "1=AMOUNT\r\n"
            "prompt for object 2=The rate\r\nname of object 2=RATE\r\n" +
            Line({"COPY", "AMOUNT", "TOTAL"}) + Line({"IF", "TOTAL", "\">", "100"}) + "DO\r\n" +
            Line({"ADD", "RATE", "TOTAL"}) + "ELSE\r\nENDIF\r\n" + Line({"RETURN"}) + "\r\n" +
            "file=CUSTOMERS\r\nshortname=CUST\r\nbtrieve open mode=-1\r\npagesize=1024\r\nmock flag=17\r\n"
            "number of indexes=3\r\nsignificant length of index 1=8\r\nsignificant length of index 2=30\r\n"
            "significant length of index 3=4\r\nCUSTNO\r\nCUSTNAME\r\nCITY\r\n\r\n"
            "form=ORDERS\r\nnumber of objects=1\r\nname of object 1=CUSTOMER\r\nprompt for object 1=Who\r\n"
            "Text=Orders\r\nWidth=300\r\n\r\n" +
            Element("Pushbutton", "OK", "Horizontal position=10\r\nVertical position=20\r\nTag=go\r\n") +
            Element("Edit field", "QTY", "Horizontal position=30\r\nVertical position=40\r\n") +
            "eventverb=Initialization\r\nparent form=ORDERS\r\n" + Line({"COPY", "\"start", "STATE"}) +
            "\r\n" + "eventverb=Termination\r\nparent form=ORDERS\r\n" + Line({"COPY", "\"end", "STATE"}) +
            "\r\n" + "eventverb=Button clicked\r\nparent form=ORDERS\r\nparent element=OK\r\n" +
            Line({"COPY", "QTY", "CUSTOMER"}) + Line({"RETURN"}) + "\r\n";
        ASSERT_FALSE(Import(text)) << result_;
        CItemCreator creator;
        ASSERT_NE(creator.CreateUserVerb(vocab(), "EMPTY"), 0u);
        ASSERT_NE(creator.CreateUserFile(vocab(), "NOUNLESS"), 0u);
        // QTY has an empty tag.
        ASSERT_NO_FATAL_FAILURE(EditOrders([](FormDefinition& form) {
            CVocab::SetElementStringProperty(&form.elements[1], TAG_PROPERTY, "");
        }));
        boxes_.boxes.clear();
    }

    static std::string Element(const std::string& word, const std::string& name, const std::string& lines) {
        return "element=" + word + "\r\nelement name=" + name + "\r\nparent form=ORDERS\r\n" + lines + "\r\n";
    }

    // Changes the form ORDERS and stores it again.
    void EditOrders(const std::function<void(FormDefinition&)>& change) {
        const DWORD address = Find("ORDERS");
        VocabItem* form = Read(address);
        ASSERT_NE(form, nullptr);
        change(form->form);
        DWORD length = 0;
        BYTE* record = PackVocabItem(form, &length);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(UpdateItemRecord(vocab(), address, record, length), 1);
        mem_free(record);
    }

    // Takes the name property from element `index` of the form ORDERS.
    void DropElementName(DWORD index) {
        EditOrders([index](FormDefinition& form) {
            ElementRecord& element = form.elements[index];
            for (DWORD i = 0; i < element.propertyCount; ++i) {
                if (element.propertyNumbers[i] != PROPERTY_NAME) continue;
                value_delete(element.propertyValues[i].text);
                element.propertyNumbers[i] = element.propertyNumbers[element.propertyCount - 1];
                element.propertyValues[i] = element.propertyValues[element.propertyCount - 1];
                --element.propertyCount;
                return;
            }
        });
    }

    // Sets the mark the vocab utilities keep in an item's kind word (bit 0x10000).
    void Mark(DWORD address) {
        std::vector<BYTE> record = Record(address);
        ASSERT_GE(record.size(), 4u);
        record[2] |= 1;
        ASSERT_EQ(UpdateItemRecord(vocab(), address, record.data(), DWORD(record.size())), 1);
    }
};
