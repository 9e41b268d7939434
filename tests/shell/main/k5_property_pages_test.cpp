// The real k5 edits a pushbutton through the Properties sheet's pages: in the graphical editor a right click
// on the button opens the sheet, the style page gives the button a built-in picture, and the events page
// makes the button's click verb, stores the form and opens the verb in the item editor in the terminal
// window. The sheet closes, the editor's close question saves the form, and the vocab holds the picture and
// the binding.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "platform/base/byte_order.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_graphed_form_fixture.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/graphed/button_page.h"
#include "tools/graphed/events_page.h"
#include "tools/graphed/objects_page.h"
#include "tools/graphed/properties_dlg.h"

namespace {

class K5PropertyPagesTest : public K5GraphedFormTest {
protected:
    // The form ORDER with one pushbutton, GO, at (24, 24), 60 x 14, text "Go"; its record position.
    DWORD MakeForm() {
        return K5GraphedFormTest::MakeForm(0, "GO", 60, 14, "Go",
                                           [](FormDefinition&, ElementRecord& element) {
                                               CVocab::SetElementStringProperty(&element, 9, "");
                                           });
    }
};

TEST_F(K5PropertyPagesTest, APictureAndAClickVerbGivenOnThePagesAreSaved) {
    const DWORD formAt = MakeForm();
    ASSERT_NE(formAt, 0u);
    TempDir work;
    HandOver(work);

    const auto id = [](int n) { return " id=" + std::to_string(n); };
    const std::string element = id(4096);
    const std::string script =
        "advance 4000\n"
        "menu id=" +
        std::to_string(ID_GRAPHICAL_FORM_EDITOR) +
        "\n"
        "expect-window" +
        element +
        "\n"
        "click" +
        element +
        "\n"
        "click" +
        element +
        " button=right\n"
        "expect-window text=\"GO\"\n"
        // The style tab shows the pushbutton page: the first built-in picture is chosen.
        "click" +
        id(IDC_PROPERTIES_TABS) +
        " at=75,10\n"
        "expect-window" +
        id(IDC_BUTTON_BUILTIN_MODE) +
        "\n"
        "click" +
        id(IDC_BUTTON_BUILTIN_MODE) +
        "\n"
        "expect-window" +
        id(IDC_BUTTON_PICTURES) +
        "\n"
        "click" +
        id(IDC_BUTTON_PICTURES) +
        "\n"
        "key Down\nkey Return\n"
        "expect-text" +
        id(IDC_BUTTON_PICTURES) +
        " \"1 Check mark\"\n"
        // The events tab: the click line is made, stored and edited; F3 leaves the item editor.
        "click" +
        id(IDC_PROPERTIES_TABS) +
        " at=120,10\n"
        "expect-window" +
        id(IDC_EVENTS_LIST) +
        "\n"
        "click" +
        id(IDOK) +
        " text=\"Edit event\"\n"
        "wait-input\n"
        // While the item editor runs, the graphical editor, the sheet and the page are hidden.
        "expect-gone" +
        element +
        "\n"
        "expect-gone text=\"GO\"\n"
        "expect-gone" +
        id(IDC_EVENTS_LIST) +
        "\n"
        "key F3\n"
        "expect-window" +
        id(IDC_EVENTS_LIST) +
        "\n"
        "click id=2 in=\"GO\"\n"
        "expect-gone text=\"GO\"\n"
        // A right click on the form's background opens the sheet on the form: its objects tab makes two
        // objects.
        "click" +
        element +
        " at=150,60 button=right\n"
        "expect-window" +
        id(IDC_PROPERTIES_NUMBER) + " text=\"# " + std::to_string(formAt) +
        "\"\n"
        "click" +
        id(IDC_PROPERTIES_TABS) +
        " at=170,10\n"
        "expect-window" +
        id(IDC_OBJECTS_PAGE_COUNT) +
        "\n"
        "click" +
        id(IDC_OBJECTS_PAGE_COUNT) +
        "\n"
        "key End\nkey BackSpace\ntype \"2\"\nkey Tab\n"
        "expect-text" +
        id(IDC_OBJECTS_PAGE_COUNT) +
        " \"2\"\n"
        // Closing the sheet, then the editor, whose question saves the form.
        "click" +
        id(IDCANCEL) +
        " in=\"ORDER\"\n"
        "expect-gone" +
        id(IDC_OBJECTS_PAGE_COUNT) +
        "\n"
        "key Escape\n"
        "answer OK\n"
        "expect-gone" +
        element +
        "\n"
        "click text=\"Ostrel 5\" at=900,600\n"
        "key Alt+F4\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    ASSERT_NO_FATAL_FAILURE(reopen_k5_vocab(work));
    const DWORD at = Find("ORDER");
    ScopedVocabItem form(Read(at));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->form.elementCount, 1u);
    const ElementRecord& stored = form->form.elements[0];
    EXPECT_EQ(CVocab::GetElementStringProperty(&stored, 9), "1");
    EXPECT_EQ(CVocab::GetElementStringProperty(&stored, 8), "Go");
    ASSERT_EQ(stored.eventCount, 1u);
    EXPECT_EQ(stored.events[0].event, 10u);
    ScopedVocabItem verb(Read(stored.events[0].verb));
    ASSERT_NE(verb, nullptr);
    EXPECT_TRUE(item_is_event_verb(verb->kind));
    EXPECT_EQ(read_le32(verb->name), at);
    EXPECT_EQ(read_le32(verb->name + 4), 0u);
    EXPECT_EQ(read_le32(verb->name + 8), 10u);
    ASSERT_EQ(form->form.objectCount, 2u);
    EXPECT_EQ(std::string(form->form.objectNames[1].buffer, form->form.objectNames[1].length),
              CMessageFile().LoadText(326) + "2");
}

} // namespace
