// The real k5: a development menu command whose dialog this version lacks says so, and the program goes on.
#include <gtest/gtest.h>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_pdf_printer.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/utilities/vocab_list_dlg.h"

namespace {

TEST_F(K5RunModeTest, ACommandWithoutItsDialogSaysSoAndTheProgramGoesOn) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun("form=ORDERS\r\nnumber of objects=0\r\nText=Orders\r\n\r\n", work,
                                       "Vocab List Type = 0\r\n"));
    std::string errors;
    // The splash window goes after its four seconds. The form double-clicked in the list of forms becomes
    // the current form, which the graphical form editor, not part of this version, would open.
    const std::string script =
        "advance 4000\n" + menu_line(ID_LIST_ITEMS) +
        "expect-window text=\"Vocab List\"\n"
        "click id=" +
        std::to_string(IDC_LIST_LIST) + "\ndouble-click id=" + std::to_string(IDC_LIST_ITEMS) +
        " at=30,27\n"
        "expect-gone text=\"Vocab List\"\n" +
        menu_line(ID_GRAPHICAL_FORM_EDITOR) + "expect-window class=Static text=\"" + NOT_AVAILABLE_TEXT +
        "\"\n"
        "answer OK\n"
        "expect-gone class=Static text=\"" +
        NOT_AVAILABLE_TEXT +
        "\"\n"
        "expect-text id=59393 \"For Help, press F1\"\n"
        "quit 0\n";
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

} // namespace
