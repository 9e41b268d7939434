// The real k5 with the vocab utilities: Run offers and runs the last verb; the list of verbs hands a
// double-clicked name on as the current item, which Recap shows and prints; the list, shown again as it was,
// prints; View Unpacked Item and View Log show the working folder's items and log. Every showing of the
// list, from the menu and from the START window, starts on its List button.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/utilities.h"
#include "shell/app/ide_commands.h"
#include "tests/runtime/print/print_desk.h"
#include "tests/shell/main/k5_pdf_printer.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/utilities/recap_dlg.h"
#include "tools/utilities/view_file_dlg.h"
#include "tools/utilities/view_unpacked_item_dlg.h"
#include "tools/utilities/vocab_list_dlg.h"
#include "tools/utilities/vocab_run_dlg.h"

namespace {

std::string menu(UINT id) {
    return menu_line(id);
}

TEST_F(K5RunModeTest, TheVocabUtilitiesRunListRecapPrintAndView) {
    const std::string text = VerbBlock("GREET", Line({"COPY", "\"ran", "STATE"}) + Line({"RETURN"})) +
                             VerbBlock("SHOW", Line({"RETURN"}));
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(
        text, work,
        "WRITE NOUNS = YES\r\nLast Run Type = Verb\r\nLast Verb Run = GREET\r\nVocab List Type = 1\r\n"));
    // The PDF printer writes into the working folder; no print server is reached.
    const std::string printed = use_pdf_printer(work);
    ScopedEnv noServer("CUPS_SERVER", work / "no-print-server.sock");
    ScopedEnv locale("LC_ALL", "C");
    work.write("ostrel.log", "The fixture's first entry.\r\n");
    const std::string tree = work / "tree.txt";
    std::string errors;
    const std::string script = "advance 4000\n" +
                               // Run offers the last verb and runs it.
                               menu(ID_RUN) +
                               "expect-window text=\"Run\"\n"
                               "expect-text id=" +
                               std::to_string(IDC_RUN_NAME) +
                               " \"GREET\"\n"
                               "key Enter\n"
                               "expect-gone text=\"Run\"\n" +
                               // The list of verbs (the type the settings file keeps); a double-clicked name
                               // becomes the current item.
                               menu(ID_LIST_ITEMS) +
                               "expect-window text=\"Vocab List\"\n"
                               "click id=" +
                               std::to_string(IDC_LIST_LIST) +
                               "\n"
                               "double-click id=" +
                               std::to_string(IDC_LIST_ITEMS) +
                               " at=30,27\n"
                               "expect-gone text=\"Vocab List\"\n" +
                               // Recap shows it and prints it.
                               menu(ID_RECAP) +
                               "expect-window text=\"Recap\"\n"
                               "expect-text id=" +
                               std::to_string(IDC_RECAP_NAME) +
                               " \"GREET\"\n"
                               "click id=" +
                               std::to_string(IDC_RECAP_PRINT) +
                               "\n"
                               "expect-window class=#32770 text=\"Print\"\n"
                               "key Enter\n"
                               "expect-gone class=#32770 text=\"Print\"\n"
                               "click id=2 in=\"Recap\"\n"
                               "expect-gone text=\"Recap\"\n" +
                               // The list comes back as it was, and prints.
                               menu(ID_LIST_ITEMS) +
                               "expect-window text=\"Vocab List\"\n"
                               "click id=" +
                               std::to_string(IDC_LIST_PRINT) +
                               "\n"
                               "expect-window class=#32770 text=\"Print\"\n"
                               "key Enter\n"
                               "expect-gone class=#32770 text=\"Print\"\n"
                               "click id=2 in=\"Vocab List\"\n" +
                               // The unpacked verb.
                               menu(ID_VIEW_UNPACKED_ITEM) +
                               "expect-window text=\"View Unpacked Item\"\n"
                               "click id=" +
                               std::to_string(IDC_UNPACKED_NAME) +
                               "\n"
                               "type \"GREET\"\n"
                               "key Enter\n"
                               "dump " +
                               tree +
                               "\n"
                               "key Escape\n"
                               "expect-gone text=\"View Unpacked Item\"\n" +
                               // The log.
                               menu(ID_VIEW_LOG) +
                               "expect-window text=\"View File\"\n"
                               "dump " +
                               tree +
                               ".log\n"
                               "key Escape\n"
                               "expect-gone text=\"View File\"\n"
                               "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;

    // The verb ran; its name is still the last run.
    ASSERT_NO_FATAL_FAILURE(ReopenVocab(work));
    EXPECT_EQ(Noun("STATE"), "ran");
    CUtilities utilities;
    EXPECT_EQ(utilities.GetKeyValue(KEY_LAST_VERB_RUN, "", work / "ostrel.des"), "GREET");
    EXPECT_EQ(utilities.GetKeyValue(KEY_VOCAB_LIST_TYPE, "", work / "ostrel.des"), "1");
    // The recap window kept its place in the registry.
    EXPECT_NE(read_file(work / "registry/user.reg").find(RECAP_PLACEMENT_VALUE), std::string::npos);
    // The recap and the list reached the PDF printer.
    const std::string recap = pdf_text(work, printed + "/Ostrel Recap.pdf");
    EXPECT_NE(recap.find("Recap of GREET"), std::string::npos) << recap;
    EXPECT_NE(recap.find("COPY \"ran\" STATE"), std::string::npos) << recap;
    const std::string list = pdf_text(work, printed + "/Ostrel List.pdf");
    EXPECT_NE(list.find("List Verbs"), std::string::npos) << list;
    EXPECT_NE(list.find("GREET"), std::string::npos) << list;
    EXPECT_NE(list.find("SHOW"), std::string::npos) << list;
    // The unpacked verb's rows and the log's fixture entry were shown.
    const std::string rows = read_file(tree);
    EXPECT_NE(
        rows.find("id=" + std::to_string(IDC_UNPACKED_UNIT) + " \"" + std::to_string(Find("GREET")) + "\""),
        std::string::npos)
        << rows;
    const std::string log = read_file(tree + ".log");
    EXPECT_NE(log.find("The fixture's first entry."), std::string::npos) << log;
    EXPECT_NE(log.find("\"Size in bytes: "), std::string::npos) << log;
}

// Every way the vocab list opens puts the focus on its List button, so Enter lists at once: the menu's
// modeless list when it is made, when it is shown again after Cancel and when it is shown again while it is
// still up behind the main window (each time after the focus went elsewhere in it), and each modal list the
// START window asks for.
TEST_F(K5RunModeTest, EveryShowingOfTheVocabListPutsTheFocusOnList) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("GREET", Line({"RETURN"})), work, ""));
    const std::string list = " in=\"Vocab List\"\n";
    const std::string onList = "expect-focus id=" + std::to_string(IDC_LIST_LIST) + list;
    const std::string intoFrom = "click id=" + std::to_string(IDC_LIST_FROM) + list +
                                 "expect-focus id=" + std::to_string(IDC_LIST_FROM) + list;
    std::string script = "advance 4000\n" + menu(ID_LIST_ITEMS) + "expect-window text=\"Vocab List\"\n" +
                         onList + intoFrom + "click id=2" + list + "expect-gone text=\"Vocab List\"\n" +
                         menu(ID_LIST_ITEMS) + "expect-window text=\"Vocab List\"\n" + onList + intoFrom +
                         "click class=MDICLIENT at=900,500\n" + menu(ID_LIST_ITEMS) + onList + "click id=2" +
                         list + "expect-gone text=\"Vocab List\"\n" +
                         "menu id=" + std::to_string(ID_GO_TO_START) + "\nexpect-window text=\"START\"\n";
    // The START window's modal lists, each ended by Escape.
    for (const char* word : {"LSTV", "LSTF", "LSTN", "LSTU"})
        script += std::string("type \"") + word + "\"\nkey Enter\nexpect-window text=\"Vocab List\"\n" +
                  onList + "key Escape\nexpect-gone text=\"Vocab List\"\n";
    script += "quit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

} // namespace
