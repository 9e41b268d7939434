// The real k5's status bar as the screen shows it: the idle prompt on the grey bar and the indicator panes in
// their sunken boxes, at start-up (the second start, without the settings-file warning in between).
#include <gtest/gtest.h>

#include <string>

#include "tests/shell/main/k5_process.h"
#include "tests/shell/main/screen_picture.h"
#include "tests/support/temp_dir.h"

TEST(K5StatusBar, ReadsTheIdlePromptOnTheGreyBarWithTheIndicatorsInTheirBoxesAtStartUp) {
    TempDir work;
    prepare_program(work);
    std::string errors;
    // The first start makes the settings file; the second opens straight into the development environment.
    ASSERT_EQ(run_k5(work, "answer OK\nexpect-gone text=\"Ostrel - Warning\"\nquit 0\n", &errors), 0)
        << errors;
    const std::string shot = work / "status.png";
    ASSERT_EQ(run_k5(work,
                     "expect-text id=59393 \"For Help, press F1\"\n"
                     "idle\n"
                     "screenshot " +
                         shot + " id=59393 in=\"Ostrel 5\"\nquit 0\n",
                     &errors),
              0)
        << errors;
    Picture bar(shot);
    ASSERT_EQ(bar.width, 1024);
    ASSERT_GT(bar.height, 16);
    const int h = bar.height;
    // The message pane: grey, nowhere white, with the prompt's dark letters at its left.
    EXPECT_EQ(bar.count(kWhite, 0, 0, 900, h), 0);
    EXPECT_EQ(bar.at(600, h / 2), kFace);
    EXPECT_GT(bar.count(kBlack, 0, 0, 120, h), 20);
    // The indicators at the right: each pane's top edge is the shadow's grey, and "NUM" is written in one.
    EXPECT_GT(bar.count(kShadow, 900, 0, 1024, 4), 60);
    EXPECT_GT(bar.count(kBlack, 900, 0, 1024, h), 10);
    EXPECT_EQ(bar.count(kWhite, 900, 0, 1024, 2), 0);
}
