// How often the shell lets a running verb serve its window messages: at every asking while a script
// drives the program (its steps run at the pumps, and its clock stands still while the verb loops), and
// otherwise once a few milliseconds have passed since the last pump.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/window/desktop.h"
#include "shell/app/app_pump.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(RunPump, UnderAScriptEveryAskingPumps) {
    desktop_set_idle_hook([] { return false; });
    ShellInterpreterHost host;
    for (int asking = 0; asking < 100; ++asking)
        ASSERT_TRUE(host.RunPumpDue()) << asking;
    desktop_set_idle_hook(nullptr);
}

TEST(RunPump, WithoutAScriptAPumpComesEveryFewMilliseconds) {
    ASSERT_FALSE(desktop_idle_hooked());
    ShellInterpreterHost host;
    const Clock::time_point pumped = Clock::now();
    EXPECT_TRUE(host.RunPumpDue()) << "the first asking pumps";
    // Askings until the next yes: none before the interval has passed, and one soon after.
    int refused = 0;
    while (!host.RunPumpDue()) {
        ++refused;
        ASSERT_LT(Clock::now() - pumped, std::chrono::seconds(5));
    }
    const Clock::duration waited = Clock::now() - pumped;
    EXPECT_GE(waited, std::chrono::milliseconds(kRunPumpMilliseconds));
    EXPECT_GT(refused, 0);
}

} // namespace
