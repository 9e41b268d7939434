// The real k5 with the list dialogs: the form chosen in the list of forms shows its elements in List
// Elements, reordered by the radios and printed; List Standards takes a search prefix and prints.
#include <gtest/gtest.h>

#include "core/util/utilities.h"
#include "shell/app/ide_commands.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/shell/main/k5_pdf_printer.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/lists/list_elements_dlg.h"
#include "tools/lists/list_standards_dlg.h"
#include "tools/utilities/vocab_list_dlg.h"

namespace {

std::string menu(UINT id) {
    return menu_line(id);
}
std::string click(int id) {
    return "click id=" + std::to_string(id) + "\n";
}

const std::string kPrint = "expect-window class=#32770 text=\"Print\"\n"
                           "key Enter\n"
                           "expect-gone class=#32770 text=\"Print\"\n";

TEST_F(K5RunModeTest, ListElementsShowsAndPrintsAFormAndListStandardsFindsAndPrints) {
    // The elements are stored as zeta, alpha, mid; alphabetical order alpha, mid, zeta.
    std::string text = "form=ORDERS\r\nnumber of objects=0\r\nText=Orders\r\n\r\n";
    for (const char* name : {"zeta", "alpha", "mid"})
        text += std::string("element=Pushbutton\r\nelement name=") + name + "\r\nparent form=ORDERS\r\n\r\n";
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(text, work, "Vocab List Type = 0\r\n"));
    const std::string printed = use_pdf_printer(work);
    ScopedEnv noServer("CUPS_SERVER", work / "no-print-server.sock");
    ScopedEnv locale("LC_ALL", "C");
    const std::string elements = "Elements of the form ORDERS";
    std::string errors;
    const std::string script =
        "advance 4000\n" +
        // The form double-clicked in the list of forms becomes the current form.
        menu(ID_LIST_ITEMS) + "expect-window text=\"Vocab List\"\n" + click(IDC_LIST_LIST) +
        "double-click id=" + std::to_string(IDC_LIST_ITEMS) +
        " at=30,27\n"
        "expect-gone text=\"Vocab List\"\n" +
        // List Elements: alphabetical, then by creation, printed.
        menu(ID_LIST_ELEMENTS) + "expect-window text=\"" + elements + "\"\n" + click(IDC_ELEMENTS_TAB_STOPS) +
        click(IDC_ELEMENTS_CREATION) + click(IDC_ELEMENTS_PRINT) + kPrint + "click id=2 in=\"" + elements +
        "\"\n"
        "expect-gone text=\"" +
        elements + "\"\n" +
        // List Standards: a prefix finds its word; the list prints.
        menu(ID_LIST_STANDARDS) + "expect-window text=\"List Standards\"\n" + click(IDC_STANDARDS_SEARCH) +
        "type \"write ou\"\n" + "expect-text id=" + std::to_string(IDC_STANDARDS_SEARCH) + " \"write ou\"\n" +
        click(IDC_STANDARDS_PRINT) + kPrint +
        "click id=2 in=\"List Standards\"\n"
        "expect-gone text=\"List Standards\"\n"
        "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    EXPECT_EQ(CUtilities().GetKeyValue(KEY_ELEMENT_LIST_MODE, "", work / "ostrel.des"), "0");
    const std::string list = pdf_text(work, printed + "/Ostrel List Elements.pdf");
    EXPECT_NE(list.find("Elements of the form ORDERS"), std::string::npos) << list;
    const size_t zeta = list.find("zeta"), alpha = list.find("alpha"), mid = list.find("mid");
    ASSERT_NE(mid, std::string::npos) << list;
    EXPECT_LT(zeta, alpha) << list;
    EXPECT_LT(alpha, mid) << list;
    EXPECT_NE(list.find("Number of elements: 3"), std::string::npos) << list;
    const std::string standards = pdf_text(work, printed + "/Ostrel List Standards.pdf");
    EXPECT_NE(standards.find("WRITE OUTPUT FILE"), std::string::npos) << standards;
    EXPECT_NE(standards.find("Items listed: "), std::string::npos) << standards;
}

} // namespace
