// The real k5 around its item editor: the START window goes out of the editor's way on every path that opens
// it and comes back after, the status bar keeps nothing of the editing run, and Help's "Using Help" says
// which help file it did not find.
#include <gtest/gtest.h>

#include <string>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_run_fixture.h"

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
