// The development frame's own state across starts of the real k5: the place and size of its window and the
// places and visibility of its bars are what the last development start left, whatever a start that runs a
// program ("OSTRUN") did with its frame in between.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/shell/main/k5_run_fixture.h"

namespace {

// The frame's state as the registry keeps it: the bars' sections and the window's place, line by line.
std::string frame_state(const TempDir& work) {
    std::istringstream in(read_file(work / "registry/user.reg"));
    std::string line, out;
    bool bars = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') bars = line.find("BarSettings") != std::string::npos;
        if (bars || line.find("\"Window Position\"") != std::string::npos) out += line + "\n";
    }
    return out;
}

class K5FrameStateTest : public K5RunModeTest {};

TEST_F(K5FrameStateTest, ARunModeStartLeavesTheDevelopmentFramesPlaceAndBarsAsTheyWere) {
    TempDir work;
    // The run stops at a break and goes on to its end; meanwhile its frame has its bars hidden.
    ASSERT_NO_FATAL_FAILURE(
        PrepareRun(VerbBlock("BREAKING", Line({"COPY", "\"before", "ANSWER"}) + Line({"BREAK"})), work, ""));
    const std::string development = "advance 4000\n"
                                    "expect-window id=59392\n"
                                    "expect-window id=469\n"
                                    "menu id=57665\n";
    // The developer's window is not maximised: a place and a size of its own.
    work.mkdir("registry");
    work.write("registry/user.reg",
               "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brennik\\Ostrel\\Initialization]\r\n"
               "\"Window Position\"=\"0,1,-1,-1,-1,-1,40,30,700,500\"\r\n\r\n");
    std::string errors;
    ASSERT_EQ(run_k5(work, development, &errors), 0) << errors;
    const std::string left = frame_state(work);
    ASSERT_NE(left.find("40,30,700,500"), std::string::npos) << left;
    ASSERT_NE(left.find("BarSettings"), std::string::npos) << left;
    ASSERT_NE(left.find("Window Position"), std::string::npos) << left;

    work.write("ostrel.des", "OSTRUN = BREAKING\r\n");
    const std::string run = "expect-window text=\"Debug\"\n"
                            "click id=2 in=\"Debug\"\n"
                            "expect-exit 30\n";
    ASSERT_EQ(run_k5(work, run, &errors), 0) << errors;
    EXPECT_EQ(frame_state(work), left);

    // The next development start shows both bars, the Alter bar with its item box among them.
    work.write("ostrel.des", "");
    ASSERT_EQ(run_k5(work, development, &errors), 0) << errors;
    EXPECT_EQ(frame_state(work), left);
}

} // namespace
