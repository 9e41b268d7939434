// The real k5 edits a form through Edit Form: the editor opens on the recent form, two elements are added,
// a property typed and saved, an event verb made and a statement typed into it in the item editor, the form
// run through Run, and the editor comes back with the rows it had; a value typed last is taken in when the
// first element is deleted through the trace dialog, and the form is written when the program ends with the
// editor open. The vocab then holds the one element left, its value and its event verb, renumbered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/item_creator.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_graphed_form_fixture.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_edit_lists.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/trace/trace_dlg.h"

namespace {

class K5FormEditorTest : public K5GraphedFormTest {};

TEST_F(K5FormEditorTest, AnElementAddedTypedGivenAnEventVerbAndRunIsStored) {
    const DWORD formAt = CItemCreator().CreateUserForm(vocab(), "ORDER");
    ASSERT_NE(formAt, 0u);
    TempDir work;
    HandOver(work);

    const auto id = [](int n) { return " id=" + std::to_string(n); };
    // Rows are picked near the top left corner: the first row of each sorted list.
    const std::string firstRow = " at=4,3";
    const std::string trace = " in=\"Remove Element\"";
    // Add: an element of the first kind with the name.
    const auto add = [&](const std::string& name) {
        return "click" + id(IDC_FORMED_ADD) + "\nexpect-window" + id(IDC_ADD_KINDS) + "\nclick" +
               id(IDC_ADD_KINDS) + firstRow + "\nclick" + id(IDC_ADD_NAME) + "\ntype \"" + name +
               "\"\nclick id=1\nexpect-gone" + id(IDC_ADD_KINDS) + "\n";
    };
    // One word typed into the item editor's field once it asks, ended by Enter.
    const auto word = [](const std::string& text) {
        return "wait-input\ntype \"" + text + "\"\nkey Enter\n";
    };
    const std::string script =
        "advance 4000\n"
        "menu id=" +
        std::to_string(ID_EDIT_FORM) +
        "\n"
        "expect-window" +
        id(IDC_FORMED_ELEMENTS) + "\n" +
        // Add: two elements of the first kind, ZAP and BUY.
        add("ZAP") + add("BUY") +
        // The first property of the new element gets 77, and Save writes it.
        "click" + id(IDC_FORMED_PROPERTIES) + firstRow +
        "\n"
        "type \"77\"\n"
        "click" +
        id(IDC_FORMED_SAVE) +
        "\n"
        // The first event of the element gets its event verb, and the item editor opens on it: a
        // statement naming the element is typed and saved with F3.
        "click" +
        id(IDC_FORMED_EVENTS) + firstRow + "\ndouble-click" + id(IDC_FORMED_EVENTS) + firstRow + "\n" +
        word("SET PROGRESS POSITION") + word("BUY") + word("5") +
        "wait-input\n"
        "key F3\n"
        // Run runs the form; its window is closed and the editor comes back.
        "click" +
        id(IDC_FORMED_RUN) +
        "\n"
        "key Alt+F4\n"
        "expect-text" +
        id(IDC_FORMED_VALUE) +
        " \"77\"\n"
        // A value typed and left in its field is written when the program ends
        // with the editor open.
        "click" +
        id(IDC_FORMED_VALUE) +
        "\n"
        "key End\nkey BackSpace\nkey BackSpace\ntype \"78\"\n"
        // ZAP, the last of the sorted rows, is deleted: the trace dialog finds it unused and removes
        // it.
        "click" +
        id(IDC_FORMED_ELEMENTS) + firstRow +
        "\n"
        "key End\n"
        "click" +
        id(IDC_FORMED_DELETE) +
        "\n"
        "answer OK\n"
        "click id=1" +
        trace +
        "\n"
        "expect-text" +
        id(IDC_TRACE_STATUS) + trace +
        " \"The element has been removed from the form.\"\n"
        "click id=2" +
        trace +
        "\n"
        "expect-gone" +
        id(IDC_TRACE_LIST) +
        "\n"
        // The form is shown as the vocab now holds it: BUY's first property has the value taken in.
        "click" +
        id(IDC_FORMED_ELEMENTS) + firstRow + "\nclick" + id(IDC_FORMED_PROPERTIES) + firstRow +
        "\n"
        "expect-text" +
        id(IDC_FORMED_VALUE) +
        " \"78\"\n"
        "click text=\"Ostrel 5\" at=900,600\n"
        "key Alt+F4\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    ScopedVocabItem form(Read(Find("ORDER")));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->form.elementCount, 1u);
    const ElementRecord& element = form->form.elements[0];
    EXPECT_EQ(GetElementName(&element), "BUY");
    EXPECT_EQ(element.number, 0u);
    // The property typed holds 78, as a number or as a text.
    bool found = false;
    for (DWORD property : OfferedProperties(static_cast<LONG>(element.kind))) {
        const int at = CVocab::IndexOfKey(element.propertyNumbers, element.propertyCount, property);
        if (at < 0) continue;
        const PropertyValue& value = element.propertyValues[at];
        if (IsTextProperty(property)
                ? value.text && std::string(value.text->buffer, value.text->length) == "78"
                : value.number == 78)
            found = true;
    }
    EXPECT_TRUE(found);
    // One event verb, named by the form, the element (second when it was made, first now) and the event.
    ASSERT_EQ(element.eventCount, 1u);
    ScopedVocabItem verb(Read(element.events[0].verb));
    ASSERT_NE(verb, nullptr);
    DWORD formAddress = 0, elementIndex = 9, event = 99;
    event_verb_name_parts(verb->name, &formAddress, &elementIndex, &event);
    EXPECT_EQ(formAddress, formAt);
    EXPECT_EQ(elementIndex, 0u);
    EXPECT_EQ(event, element.events[0].event);
    // Its code is the statement typed, naming the element by its new number: as the same line imported
    // into a form whose only element is BUY.
    ASSERT_FALSE(Import("form=TWIN\r\nnumber of objects=0\r\n\r\n"
                        "element=Pushbutton\r\nelement name=BUY\r\nparent form=TWIN\r\n\r\n"
                        "eventverb=Initialization\r\nparent form=TWIN\r\n" +
                        Line({"SET PROGRESS POSITION", "BUY", "5"}) + "\r\n"))
        << result_;
    ScopedVocabItem twin(Read(Find("TWIN")));
    ASSERT_NE(twin, nullptr);
    ScopedVocabItem twinVerb(Read(twin->form.initEvent.verb));
    ASSERT_NE(twinVerb, nullptr);
    const auto code = [](const VocabItem* item) {
        std::vector<std::pair<DWORD, DWORD>> pairs;
        for (DWORD i = 0; i < item->verb.instructionCount; ++i)
            pairs.emplace_back(item->verb.instructions[i].kind, item->verb.instructions[i].operand);
        return pairs;
    };
    EXPECT_EQ(code(verb.get()), code(twinVerb.get()));
    EXPECT_EQ(code(verb.get()).size(), 3u);
    EXPECT_EQ(CUtilities().GetKeyValue(PROPERTY_INDEX_KEY, "-1", work / "ostrel.des"), "0");
}

} // namespace
