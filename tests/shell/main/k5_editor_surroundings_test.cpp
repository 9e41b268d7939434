// The real k5 around its item editor: the START window goes out of the editor's way on every path that opens
// it and comes back after, the status bar keeps nothing of the editing run, and Help's "Using Help" says
// which help file it did not find.
#include <gtest/gtest.h>

#include <string>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_graphed_form_fixture.h"
#include "tests/shell/main/k5_run_fixture.h"
#include "tools/formedit/form_editor_dlg.h"
#include "tools/graphed/events_page.h"
#include "tools/graphed/properties_dlg.h"

namespace {

class K5EditorSurroundingsTest : public K5RunModeTest {};

std::string go_to_start() {
    return "menu id=" + std::to_string(ID_GO_TO_START) + "\nexpect-window text=\"START\"\n";
}

TEST_F(K5EditorSurroundingsTest, StartStepsAsideForTheEditorOnEveryPathAndTheStatusBarIsClearedAfter) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun(VerbBlock("TWIN", Line({"COPY", "\"done", "STATE"})), work, ""));
    // Each path opens the editor from the START window; while it asks for input the window is gone, and after
    // F3 (save and exit) it is back with its own prompt in the status bar, not the editor's last word.
    const char* const paths[] = {
        "type \"EDIT\"\nkey Enter\ntype \"TWIN\"\nkey Enter\n", // an existing verb
        "type \"TWIN\"\nkey Enter\nidle\ntype \"EDIT\"\nkey Enter\ntype \"TWIN\"\nkey Enter\n", // after a run
        "type \"NEW VERB\"\nkey Enter\ntype \"FRESH\"\nkey Enter\n",                            // a new verb
    };
    std::string script = "advance 4000\n" + go_to_start();
    for (const char* path : paths)
        script += std::string(path) +
                  "wait-input\nexpect-gone text=\"START\"\nkey F3\n"
                  "expect-window text=\"START\"\n"
                  "expect-text id=59393 \"Type the name of a verb, a form or a command and press Enter.\"\n";
    // The Alter toolbar's command opens the editor on its item: the START window steps aside there too.
    script += "click id=2 in=\"START\"\nexpect-gone text=\"START\"\n" + go_to_start() +
              "click class=MDICLIENT at=900,500\nmenu id=" + std::to_string(ID_ALTER_ITEM) +
              "\nwait-input\nexpect-gone text=\"START\"\nkey F3\n"
              "expect-window text=\"START\"\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

// The form editors open the item editor on an event verb themselves: the START window steps aside there
// too while the editor asks for input, and comes back when it ends.
class K5EditorFromFormsTest : public K5GraphedFormTest {};

TEST_F(K5EditorFromFormsTest, StartStepsAsideWhenAFormEditorOpensAnEventVerb) {
    const auto id = [](int n) { return " id=" + std::to_string(n); };
    const std::string firstRow = " at=4,3";
    const std::string element = id(4096);
    struct Case {
        const char* name;
        std::string open; // from the main window, with START open, to the item editor asking for input
    };
    const Case cases[] = {
        {"the form editor's events list", "menu id=" + std::to_string(ID_EDIT_FORM) + "\nexpect-window" +
                                              id(IDC_FORMED_ELEMENTS) + "\nclick" + id(IDC_FORMED_ELEMENTS) +
                                              firstRow + "\nclick" + id(IDC_FORMED_EVENTS) + firstRow +
                                              "\ndouble-click" + id(IDC_FORMED_EVENTS) + firstRow + "\n"},
        {"the graphical editor's events page",
         "menu id=" + std::to_string(ID_GRAPHICAL_FORM_EDITOR) + "\nexpect-window" + element + "\nclick" +
             element + "\nclick" + element + " button=right\nexpect-window text=\"GO\"\nclick" +
             id(IDC_PROPERTIES_TABS) + " at=120,10\nexpect-window" + id(IDC_EVENTS_LIST) + "\nclick" +
             id(IDOK) + " text=\"Edit event\"\n"},
    };
    ASSERT_NE(MakeForm(0, "GO", 60, 14, "Go", [](FormDefinition&, ElementRecord&) {}), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work;
        HandOver(work);
        const std::string script = "advance 4000\n" + go_to_start() + "click class=MDICLIENT at=900,500\n" +
                                   c.open +
                                   "wait-input\nexpect-gone text=\"START\"\nkey F3\n"
                                   "expect-window text=\"START\"\nquit 0\n";
        std::string errors;
        EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
    }
}

// The editor's own status text stays through a command run while it is open: after the help command's box
// the status line says again what is being edited.
TEST_F(K5EditorSurroundingsTest, TheEditorsStatusTextComesBackAfterACommand) {
    TempDir work;
    ASSERT_NO_FATAL_FAILURE(PrepareRun("", work, ""));
    const UINT commands[] = {ID_HELP_MENUS, ID_HELP_VARIABLES, ID_HELP_TUTORIAL};
    std::string script =
        "advance 4000\n" + go_to_start() + "type \"NEW VERB\"\nkey Enter\ntype \"FRESH\"\nkey Enter\n";
    for (UINT command : commands)
        script +=
            "wait-input\nexpect-text id=59393 \"Editing FRESH (1)\"\nmenu id=" + std::to_string(command) +
            "\nexpect-window class=#32770 text=\"Ostrel - Warning\"\nanswer OK\n"
            "expect-text id=59393 \"Editing FRESH (1)\"\n";
    script += "wait-input\nkey F3\nexpect-window text=\"START\"\nquit 0\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 0) << errors;
}

TEST(K5UsingHelp, SaysWhichHelpFileIsMissing) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    const std::string box = "The help file " + (work / "bin/k5.HLP") + " cannot be found.";
    std::string errors;
    EXPECT_EQ(run_k5(work,
                     "advance 4000\nmenu id=" + std::to_string(ID_HELP_USING_COMMAND) +
                         "\nexpect-window text=\"" + box + "\"\nanswer OK\nquit 0\n",
                     &errors),
              0)
        << errors;
}

} // namespace
