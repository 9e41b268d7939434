// The real k5 with the list dialogs: the form chosen in the list of forms shows its elements in List
// Elements, reordered by the radios and printed; List Standards takes a search prefix and prints; List
// References lists a record file's keys from a From key to a To key and prints them.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/util/utilities.h"
#include "shell/app/ide_commands.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/shell/main/k5_pdf_printer.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tests/support/keyed_user_file.h"
#include "tools/lists/list_elements_dlg.h"
#include "tools/lists/list_references_dlg.h"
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

// The record file KEYS in `folder` with the number keys 1 to 20.
void make_number_keys(const std::string& folder) {
    ScopedInternalRecordFiles files(folder);
    ASSERT_TRUE(create_keyed_record_file(folder, "KEYS"));
    EXPECT_EQ(insert_keyed_records("KEYS", 2, 20,
                                   [](int i, std::vector<ValueCell*>& f) {
                                       value_set_int(f[0], i + 1);
                                       value_set_text(f[1], std::string("record"));
                                   }),
              20);
}

TEST_F(K5RunModeTest, ListReferencesListsARecordFilesKeysFromAFromKeyAndPrintsThem) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(make_number_keys(work.path() + "/"));
    ASSERT_NO_FATAL_FAILURE(
        PrepareRun("file=KEYS\r\nshortname=KEYS\r\nbtrieve open mode=0\r\npagesize=1024\r\nmock flag=16\r\n"
                   "number of indexes=1\r\nsignificant length of index 1=20\r\nKEY\r\nNAME\r\n\r\n",
                   work, "INTERNAL FILE PATH = " + work.path() + "/\r\nList Ref File = KEYS\r\n"));
    const std::string printed = use_pdf_printer(work);
    ScopedEnv noServer("CUPS_SERVER", work / "no-print-server.sock");
    ScopedEnv locale("LC_ALL", "C");
    std::string errors;
    // The file kept from the last time is loaded; From 12 and To 15 list four keys, which print.
    const std::string script = "advance 4000\n" + menu(ID_LIST_REFERENCES) +
                               "expect-window text=\"List References\"\n"
                               "expect-text id=" +
                               std::to_string(IDC_REFERENCES_SHORT_NAME) + " \"KEYS\"\n" +
                               click(IDC_REFERENCES_FROM) + "type \"12\"\n" + click(IDC_REFERENCES_TO) +
                               "type \"15\"\n" + click(IDOK) +
                               "expect-text id=" + std::to_string(IDC_REFERENCES_RECORD_COUNT) +
                               " \"Number of records: 20\"\n" + click(IDC_REFERENCES_PRINT) + kPrint +
                               "click id=2 in=\"List References\"\n"
                               "expect-gone text=\"List References\"\n"
                               "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    EXPECT_EQ(CUtilities().GetKeyValue(KEY_REFERENCES_FILE, "", work / "ostrel.des"), "KEYS");
    const std::string list = pdf_text(work, printed + "/Ostrel List References.pdf");
    EXPECT_NE(list.find("List References of KEYS"), std::string::npos) << list;
    EXPECT_NE(list.find("Number of records: 20"), std::string::npos) << list;
    std::istringstream lines(list);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int number = 0, reference = 0;
        if (fields >> number >> reference)
            rows.push_back(std::to_string(number) + ":" + std::to_string(reference));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1:12", "2:13", "3:14", "4:15"})) << list;
}

} // namespace
