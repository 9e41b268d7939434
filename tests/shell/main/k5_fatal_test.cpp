// A damaged data file met while the real k5 runs ends it through the exit helper, as every other end
// does: the final box with the closing text, the closing line in the log and the fatal error's code as
// the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shell/main/k5_process.h"

TEST(K5Fatal, ADamagedMessageFileEndsTheProgramWithItsBoxAndLogLine) {
    TempDir work;
    prepare_program(work);
    // The message file cut in half: the texts of the options sheet's last page lie beyond its end.
    const std::string messages = work / "bin/OLMSG.VDF";
    std::filesystem::resize_file(messages, std::filesystem::file_size(messages) / 2);
    const std::string script = "answer OK\n"
                               "advance 4000\n"
                               "menu id=32792\n"
                               "expect-window text=\"Options\"\n"
                               "click id=222 in=\"Options\" at=417,10\n"
                               "expect-window class=#32770 text=\"Ostrel 5\"\n"
                               "answer OK\n";
    std::string errors;
    EXPECT_EQ(run_k5(work, script, &errors), 15) << errors;
    const std::string log = read_file(work / "ostrel.log");
    EXPECT_NE(log.find("Record file error 15"), std::string::npos) << log;
}
