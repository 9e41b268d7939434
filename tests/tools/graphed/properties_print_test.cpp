// The sheet's Print button prints the recap of the form or of the element as the vocab holds it, not the
// editor's unsaved changes.
#include "tests/runtime/print/print_desk.h"
#include "tests/tools/graphed/properties_fixture.h"
#include "tests/tools/utilities/utilities_fixture.h"
#include "tools/graphed/properties_dlg.h"

namespace {

class PropertiesPrintTest : public UtilitiesTest {
protected:
    void SetUp() override {
        UtilitiesTest::SetUp();
        desk_.desk.ProgramResources({"print_cancel.rct", "properties_sheet.rct", "stock_pictures.rct"});
        form.position = Find("ORDERS");
        // The item read here belongs to the fixture, and the two changes below go into it alone.
        // Nothing writes it back, so the vocab keeps the texts that the test expects in print.
        form.item.reset(Read(form.position));
        // An unsaved change in the editor's item.
        CVocab::SetFormStringProperty(&form.item->form, 8, "Unsaved caption");
        CVocab::SetElementStringProperty(&form.item->form.elements[0], 43, "unsaved");
    }
    void TearDown() override {
        // The held item is released before the base class takes down what it was read from.
        form.item.reset();
        UtilitiesTest::TearDown();
    }
    // Joins all pages of the document, so a text is found, or its absence proven, on whichever
    // page it would fall.
    std::string All(const std::string& document) {
        std::string text;
        for (const std::string& page : desk_.pages(document))
            text += page;
        return text;
    }

    PrintDesk desk_{false};
    HeldForm form;
};

TEST_F(PropertiesPrintTest, PrintTakesTheStoredFormOrElement) {
    const struct {
        LONG control;
        const char* document;
        const char* stored;
    } table[] = {
        {0, "Ostrel Recap Form", "\"Orders\""},
        {ELEMENT_CONTROL_BASE, "Ostrel Recap Element", "\"go\""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.document);
        // Control 0 stands for the form. ELEMENT_CONTROL_BASE + 0 stands for element 0, the one
        // whose property 43 was changed in SetUp.
        form.control = row.control;
        CPropertiesDlg sheet(form);
        ASSERT_TRUE(sheet.CreateSheet());
        // The Enter key must be scripted before the click, because SendMessage returns only after
        // the print dialog has been answered.
        desk_.desk.script([] { DialogDesktop::queue_key(VK_RETURN); });
        ::SendMessage(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PROPERTIES_PRINT, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(sheet.m_hWnd, IDC_PROPERTIES_PRINT)));
        ASSERT_TRUE(desk_.printed(row.document));
        const std::string text = All(row.document);
        EXPECT_NE(text.find(row.stored), std::string::npos) << text;
        // The search is case-sensitive. Leaving out the first letter catches both "Unsaved
        // caption" and "unsaved".
        EXPECT_EQ(text.find("nsaved"), std::string::npos) << text;
        sheet.OnCancel();
    }
}

} // namespace
