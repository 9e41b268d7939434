// The real k5 edits a form in the graphical editor: the editor opens on the recent form through the menu,
// an element is selected and dragged (stored snapped to the grid), a right click opens the Properties sheet,
// the general page moves the element and changes its text, the style page makes it start a group, the
// element shows the changes when the sheet closes; a right click on the form's background opens the sheet on
// the form, whose form page changes the help id and the form style; and the close question saves the form.
// The vocab then holds exactly those values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/utilities.h"
#include "core/vocab/form_properties.h"
#include "forms/creator/element_defaults.h"
#include "forms/creator/item_creator.h"
#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_graphed_form_fixture.h"
#include "tests/tools/vocabtext/vocab_text_fixture.h"
#include "tools/graphed/form_page.h"
#include "tools/graphed/general_page.h"
#include "tools/graphed/properties_dlg.h"
#include "tools/graphed/style_page.h"

namespace {

class K5GraphEditorTest : public K5GraphedFormTest {
protected:
    // The form ORDER, caption "Orders", with one radio button, CHOICE, at (24, 24), 60 x 12, text "No"; its
    // record position.
    DWORD MakeForm() {
        return K5GraphedFormTest::MakeForm(1, "CHOICE", 60, 12, "No",
                                           [](FormDefinition& form, ElementRecord& element) {
                                               CVocab::SetFormStringProperty(&form, 8, "Orders");
                                               CVocab::SetElementIntProperty(&element, 5, 0);
                                           });
    }
};

TEST_F(K5GraphEditorTest, AnElementDraggedAndEditedInTheSheetIsSaved) {
    const DWORD formAt = MakeForm();
    ASSERT_NE(formAt, 0u);
    TempDir work;
    HandOver(work);

    const auto id = [](int n) { return " id=" + std::to_string(n); };
    const std::string element = id(4096);
    const std::string script = "advance 4000\n"
                               "menu id=" +
                               std::to_string(ID_GRAPHICAL_FORM_EDITOR) +
                               "\n"
                               "expect-window" +
                               element +
                               "\n"
                               // The first click selects the element, a press on it moves it 30 pixels down.
                               "click" +
                               element +
                               "\n"
                               "drag" +
                               element +
                               " from=40,8 to=40,38\n"
                               // A right click on it opens the sheet on the general page.
                               "click" +
                               element +
                               " button=right\n"

                               "expect-window text=\"CHOICE\"\n"
                               "expect-text" +
                               id(IDC_GENERAL_X) +
                               " \"24\"\n"
                               "click" +
                               id(IDC_GENERAL_X) +
                               "\n"
                               "key End\nkey BackSpace\nkey BackSpace\ntype \"36\"\n"
                               "click" +
                               id(IDC_GENERAL_TEXT) +
                               "\n"
                               "key End\nkey BackSpace\nkey BackSpace\ntype \"Yes\"\n"
                               // The style tab: the radio button starts a group.
                               "click" +
                               id(IDC_PROPERTIES_TABS) +
                               " at=75,10\n"
                               "expect-window" +
                               id(IDC_STYLE_CHOICE) +
                               "\n"
                               "click" +
                               id(IDC_STYLE_CHOICE) +
                               "\n"
                               "key Down\nkey Return\n"
                               // Closing the sheet writes the page back; the element shows its new text.
                               "click id=2 in=\"CHOICE\"\n"
                               "expect-gone text=\"CHOICE\"\n"
                               "expect-text" +
                               element +
                               " \"Yes\"\n"
                               // A right click on the form's background opens the sheet on the form (titled
                               // with the form's name); its style tab is the form page: help id 0 becomes 57,
                               // and the form style goes from the first item to the second.
                               "click class=#32770 text=\"Orders\" at=3,3 button=right\n"
                               "expect-window class=#32770 text=\"ORDER\"\n"
                               "click" +
                               id(IDC_PROPERTIES_TABS) +
                               " at=75,10\n"
                               "expect-text" +
                               id(IDC_FORM_PAGE_HELP_ID) +
                               " \"0\"\n"
                               "click" +
                               id(IDC_FORM_PAGE_HELP_ID) +
                               "\n"
                               "key End\nkey BackSpace\ntype \"57\"\n"
                               "click" +
                               id(IDC_FORM_PAGE_STYLE) +
                               "\n"
                               "key Down\nkey Return\n"
                               "click id=2 in=\"ORDER\"\n"
                               "expect-gone class=#32770 text=\"ORDER\"\n"
                               "expect-window class=#32770 text=\"Orders\"\n"
                               // Escape closes the editor; the question saves the form.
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
    ScopedVocabItem form(Read(Find("ORDER")));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->form.elementCount, 1u);
    const ElementRecord& stored = form->form.elements[0];
    EXPECT_EQ(GetElementIntProperty(&stored, 0), 36u);
    // Dragged down and snapped to the grid of 6.
    const DWORD y = GetElementIntProperty(&stored, 1);
    EXPECT_GT(y, 24u);
    EXPECT_EQ(y % 6, 0u);
    EXPECT_EQ(GetElementIntProperty(&stored, 2), 60u);
    EXPECT_EQ(CVocab::GetElementStringProperty(&stored, 8), "Yes");
    EXPECT_EQ(GetElementIntProperty(&stored, 5), 1u);
    EXPECT_EQ(GetElementName(&stored), "CHOICE");
    // The form page's changes.
    EXPECT_EQ(GetFormIntProperty(&form->form, 14), 57u);
    EXPECT_EQ(GetFormIntProperty(&form->form, 28), 1u);
    EXPECT_EQ(GetFormStringProperty(&form->form, 8), "Orders");
}

} // namespace
