/*
 * Checks that exit_unwind ends the nearest enclosing run_guarded with its code, and outside a
 * guard ends the process. The last exit code outlives the guard, so tests that read it reset it
 * first.
 */
#include "platform/base/exit_seam.h"

#include <gtest/gtest.h>

namespace {

struct Tracker {
    bool* destroyed;
    ~Tracker() { *destroyed = true; }
};

// No return is needed, as exit_unwind does not come back.
int innermost(bool* destroyed) {
    Tracker t{destroyed};
    exit_unwind(13);
}

int deep(int level, bool* destroyed) {
    if (level <= 0) return 0;
    Tracker t{destroyed};
    int below = level > 1 ? deep(level - 1, destroyed) : innermost(destroyed);
    // Skipped during an unwind: were 13 returned normally, five levels would make it 18.
    return below + 1;
}

} // namespace

TEST(ExitSeam, UnwindsToGuardWithCodeAndRunsDestructors) {
    bool destroyed = false;
    reset_last_exit_code();
    int code = run_guarded([&] { return deep(5, &destroyed); });
    EXPECT_EQ(code, 13);
    EXPECT_EQ(last_exit_code(), 13);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(exit_seam_active());
}

TEST(ExitSeam, NormalReturnPassesResultThrough) {
    reset_last_exit_code();
    EXPECT_EQ(run_guarded([] { return 7; }), 7);
    // Still the reset value, since a normal return records no code.
    EXPECT_EQ(last_exit_code(), -1);
}

TEST(ExitSeam, InnermostGuardCatches) {
    int outer = run_guarded([] {
        int inner = run_guarded([]() -> int { exit_unwind(21); });
        EXPECT_EQ(inner, 21);
        return 3;
    });
    EXPECT_EQ(outer, 3);
}

TEST(ExitSeam, ProcessStatusOfCodes) {
    EXPECT_EQ(exit_status_of(0), 0);
    // Code 30 counts as success for the process.
    EXPECT_EQ(exit_status_of(30), 0);
    EXPECT_EQ(exit_status_of(21), 21);
}

TEST(ExitSeamDeathTest, OutsideAnyGuardEndsProcessWithStatus) {
    EXPECT_EXIT(exit_unwind(22), ::testing::ExitedWithCode(22), "");
    EXPECT_EXIT(exit_unwind(30), ::testing::ExitedWithCode(0), "");
}
