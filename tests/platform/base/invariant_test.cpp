// The invariants that the code's comments promise are checked in the build of the tests: one found broken
// ends the process at once, naming the place, the promise and the condition. Every assertion of the tree
// counts on this; without it they would all pass unseen.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/base/invariant.h"

namespace {

TEST(InvariantTest, ABrokenInvariantEndsTheProcessNamingThePlaceAndThePromise) {
    const int two = 2;
    EXPECT_EXIT(OSTREL_ASSERT(two + 1 == 4, "two and one make four"), testing::KilledBySignal(SIGABRT),
                "invariant_test\\.cpp:[0-9]+: invariant broken: two and one make four \\(two \\+ 1 == 4\\)");
}

} // namespace
