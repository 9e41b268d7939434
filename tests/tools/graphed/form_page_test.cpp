// The form page: the form's style, help id, font and background colour as shown, the font and colour
// dialogs, and exactly what the page writes back.
#include <functional>

#include "core/util/convert.h"
#include "tests/support/commdlg_harness.h"
#include "tests/tools/graphed/element_pages_fixture.h"
#include "tools/graphed/form_page.h"

namespace {

using FormPageTest = ElementPagesTest;
using PropertyList = ElementPagesTest::PropertyList;

constexpr int kStyleTab = 1;
constexpr LONG kForm = -1;

// The expected default is worked out from the system's button face colour, so the tests do not
// depend on one colour scheme.
std::string button_face_text() {
    return CConvert().ColorToText(GetSysColor(COLOR_BTNFACE));
}

// The settings go into the unpacked form before Open, because the fixture takes its snapshot
// there; set any later, they would be counted among the page's own writes.
TEST_F(FormPageTest, ShowsTheStoredFormSettings) {
    CVocab::SetFormIntProperty(&form.item->form, 28, 4);
    CVocab::SetFormIntProperty(&form.item->form, 14, 1200);
    CVocab::SetFormStringProperty(&form.item->form, 20, "Arial");
    CVocab::SetFormIntProperty(&form.item->form, 21, 10);
    CVocab::SetFormStringProperty(&form.item->form, 52, "10,20,30");
    Open(kStyleTab, kForm);
    EXPECT_EQ(Choices(IDC_FORM_PAGE_STYLE).size(), static_cast<size_t>(FORM_PAGE_STYLE_COUNT));
    EXPECT_EQ(SelectedText(IDC_FORM_PAGE_STYLE), "Form with thin borders, caption bar with system menu");
    EXPECT_EQ(Text(IDC_FORM_PAGE_HELP_ID), "1200");
    EXPECT_EQ(Text(IDC_FORM_PAGE_FONT_NAME), "Arial");
    EXPECT_EQ(Text(IDC_FORM_PAGE_FONT_SIZE), "10");
    EXPECT_EQ(Text(IDC_FORM_PAGE_COLOUR), "10,20,30");
    EXPECT_EQ(static_cast<CFormPage*>(page.get())->CurrentColour(), RGB(10, 20, 30));
    Photograph("form_page");
    // An untouched page writes nothing back, not even the colour text it has parsed into an RGB
    // value.
    EXPECT_EQ(Close(), PropertyList{});
    EXPECT_FALSE(host.changed);
}

TEST_F(FormPageTest, WritesExactlyWhatTheDeveloperChanged) {
    struct Case {
        const char* name;
        std::vector<TestProperty> stored;
        std::function<void(FormPageTest&)> act;
        PropertyList written;
    };
    // The default colour writes nothing on a form without a colour, yet on a form with one it
    // writes the button face colour. The default font is stored as a single space with size 0, and
    // an emptied size also becomes 0. Style 20 matches no item and must survive unless the
    // developer picks another.
    const Case cases[] = {
        {"the default colour of a form without one",
         {},
         [](FormPageTest& t) { t.Click(IDC_FORM_PAGE_DEFAULT_COLOUR); },
         {}},
        {"the default colour of a form with one",
         {{52, 0, "10,20,30"}},
         [](FormPageTest& t) { t.Click(IDC_FORM_PAGE_DEFAULT_COLOUR); },
         {{52, button_face_text()}}},
        {"the default font",
         {{20, 0, "Arial"}, {21, 10}},
         [](FormPageTest& t) { t.Click(IDC_FORM_PAGE_DEFAULT_FONT); },
         {{20, " "}, {21, "0"}}},
        {"a style of no item kept", {{28, 20}}, [](FormPageTest&) {}, {}},
        {"a style chosen", {{28, 20}}, [](FormPageTest& t) { t.Pick(IDC_FORM_PAGE_STYLE, 2); }, {{28, "2"}}},
        {"a help id typed", {}, [](FormPageTest& t) { t.Type(IDC_FORM_PAGE_HELP_ID, "77"); }, {{14, "77"}}},
        {"a font size typed",
         {},
         [](FormPageTest& t) { t.Type(IDC_FORM_PAGE_FONT_SIZE, "12"); },
         {{21, "12"}}},
        {"a font size emptied",
         {{21, 9}},
         [](FormPageTest& t) { t.Type(IDC_FORM_PAGE_FONT_SIZE, ""); },
         {{21, "0"}}},
        {"a font name outside ascii",
         {},
         [](FormPageTest& t) { t.Type(IDC_FORM_PAGE_FONT_NAME, "Cour\xE9"); },
         {{20, "Cour\xE9"}}},
        {"a custom colour chosen",
         {},
         [](FormPageTest& t) {
             // The dialog is modal and runs inside the click, so its steps are queued first: one
             // clicks a swatch, the next presses OK.
             t.Desk().script([] { click_colour_swatch(COLOR_CUSTOM1, 8, 2, 8); });
             t.Desk().script([] { click_item(IDOK); });
             t.Click(IDC_FORM_PAGE_NEW_COLOUR);
         },
         {{52, "210,11,70"}}},
        {"the colour dialog cancelled",
         {{52, 0, "10,20,30"}},
         [](FormPageTest& t) {
             t.Desk().script([] { click_item(IDCANCEL); });
             t.Click(IDC_FORM_PAGE_NEW_COLOUR);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unpacks the stored record again, dropping the properties the previous row left in
        // memory.
        form.item.reset(Read(form.position));
        for (const TestProperty& p : c.stored) {
            // A null text marks a number: {21, 10} is set as an integer and {52, 0, "10,20,30"} as
            // a string.
            if (p.text)
                CVocab::SetFormStringProperty(&form.item->form, p.number, p.text);
            else
                CVocab::SetFormIntProperty(&form.item->form, p.number, static_cast<DWORD>(p.value));
        }
        Open(kStyleTab, kForm);
        c.act(*this);
        EXPECT_EQ(Close(), c.written);
        // Using a control is not a change in itself: cancelling the colour dialog, for one, must
        // leave the flag clear.
        EXPECT_EQ(host.changed, !c.written.empty());
        // A step left over would mean that an expected dialog never opened.
        EXPECT_FALSE(desk.steps_left());
    }
}

TEST_F(FormPageTest, TheColourDialogOpensFullyWithTheCurrentColourAndTheCustomColours) {
    CVocab::SetFormStringProperty(&form.item->form, 52, "10,20,30");
    Open(kStyleTab, kForm);
    std::string red, blue;
    bool mixing = false;
    // This step runs during the Click below, while the dialog is up, and fills the variables
    // captured by reference, so they can be checked only after that call.
    desk.script([&] {
        // The red field is visible only while the dialog shows its colour-mixing part, so it tells
        // whether the dialog opened in full.
        mixing = ::IsWindowVisible(::GetDlgItem(common_dialog(), COLOR_RED)) != 0;
        red = item_text(COLOR_RED);
        blue = item_text(COLOR_BLUE);
        click_colour_swatch(COLOR_CUSTOM1, 8, 2, 15);
    });
    desk.script([] { click_item(IDOK); });
    Click(IDC_FORM_PAGE_NEW_COLOUR);
    EXPECT_TRUE(mixing);
    EXPECT_EQ(red, "10");
    EXPECT_EQ(blue, "30");
    EXPECT_EQ(Text(IDC_FORM_PAGE_COLOUR), "91,91,91");
}

TEST_F(FormPageTest, TheFontDialogCancelledChangesNothing) {
    CVocab::SetFormStringProperty(&form.item->form, 20, "Arial");
    Open(kStyleTab, kForm);
    desk.script([] { click_item(IDCANCEL); });
    Click(IDC_FORM_PAGE_FONT);
    EXPECT_FALSE(desk.steps_left());
    EXPECT_EQ(Text(IDC_FORM_PAGE_FONT_NAME), "Arial");
    EXPECT_EQ(Close(), PropertyList{});
}

} // namespace
