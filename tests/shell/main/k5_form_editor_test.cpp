// The real k5 edits a form through Edit Form: the editor opens on the recent form, an element is added, a
// property typed and saved, an event verb made, the form run through Run, and the editor comes back with
// the rows it had; a value typed last is written when the program ends with the editor open. The vocab then
// holds the element, its value and its event verb.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/item_creator.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_process.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/formedit/add_item_dlg.h"
#include "tools/formedit/form_edit_lists.h"
#include "tools/formedit/form_editor_dlg.h"

namespace {

class K5FormEditorTest : public VocabTextTest {};

TEST_F(K5FormEditorTest, AnElementAddedTypedGivenAnEventVerbAndRunIsStored) {
    const DWORD formAt = CItemCreator().CreateUserForm(vocab(), "ORDER");
    ASSERT_NE(formAt, 0u);
    CloseVocab(vocab());
    set_vocab_handle(nullptr);
    TempDir work;
    prepare_program(work);
    std::filesystem::copy_file(vocab_path_, work / "OLVOCAB.VDF",
                               std::filesystem::copy_options::overwrite_existing);
    work.write("ostrel.des", "");
    CUtilities().SetKeyValue("Graphed Forms", "ORDER;", "", work / "ostrel.des");

    const auto id = [](int n) { return " id=" + std::to_string(n); };
    // Rows are picked near the top left corner: the first row of each sorted list.
    const std::string firstRow = " at=4,3";
    const std::string script =
        "advance 4000\n"
        "menu id=" +
        std::to_string(ID_EDIT_FORM) +
        "\n"
        "expect-window" +
        id(IDC_FORMED_ELEMENTS) +
        "\n"
        // Add: an element of the first kind, named BUY.
        "click" +
        id(IDC_FORMED_ADD) +
        "\n"
        "expect-window" +
        id(IDC_ADD_KINDS) + "\nclick" + id(IDC_ADD_KINDS) + firstRow + "\nclick" + id(IDC_ADD_NAME) +
        "\n"
        "type \"BUY\"\n"
        "click id=1\n"
        "expect-gone" +
        id(IDC_ADD_KINDS) +
        "\n"
        // The first property of the new element gets 77, and Save writes it.
        "click" +
        id(IDC_FORMED_PROPERTIES) + firstRow +
        "\n"
        "type \"77\"\n"
        "click" +
        id(IDC_FORMED_SAVE) +
        "\n"
        // The first event of the element gets its event verb; the item editor is not
        // in this version and says so.
        "click" +
        id(IDC_FORMED_EVENTS) + firstRow + "\ndouble-click" + id(IDC_FORMED_EVENTS) + firstRow +
        "\n"
        "answer OK\n"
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
        "click text=\"Ostrel 5\" at=900,600\n"
        "key Alt+F4\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    CVocab reopened;
    ASSERT_TRUE(reopened.Open(work / "OLVOCAB.VDF", 0));
    set_vocab_handle(reopened.m_handle);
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
    // One event verb, named by the form, the element and the event.
    ASSERT_EQ(element.eventCount, 1u);
    ScopedVocabItem verb(Read(element.events[0].verb));
    ASSERT_NE(verb, nullptr);
    DWORD formAddress = 0, elementIndex = 9, event = 99;
    event_verb_name_parts(verb->name, &formAddress, &elementIndex, &event);
    EXPECT_EQ(formAddress, formAt);
    EXPECT_EQ(elementIndex, 0u);
    EXPECT_EQ(event, element.events[0].event);
    EXPECT_EQ(CUtilities().GetKeyValue(PROPERTY_INDEX_KEY, "-1", work / "ostrel.des"), "0");
}

} // namespace
