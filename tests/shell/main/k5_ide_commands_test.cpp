// The real k5: a development menu command whose dialog this version lacks says so, and the program goes on.
#include <gtest/gtest.h>

#include "shell/app/ide_commands.h"
#include "tests/shell/main/k5_process.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(K5IdeCommands, ACommandWithoutItsDialogSaysSoAndTheProgramGoesOn) {
    TempDir work;
    prepare_program(work);
    work.write("ostrel.des", "");
    std::string errors;
    // The splash window goes after its four seconds.
    const std::string script = std::string("advance 4000\nmenu id=") + std::to_string(ID_LIST_REFERENCES) +
                               "\n"
                               "expect-window class=Static text=\"" +
                               NOT_AVAILABLE_TEXT +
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
