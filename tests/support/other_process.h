// Runs a step as another program would: in a child process of its own, which opens what it needs itself (its
// own descriptors, so its own locks) and leaves without the test's clean-up. The test waits for it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// `step` runs in the child; its result (0 for done) is the child's exit status, which the test expects to be
// 0.
inline void in_another_process(const std::function<int()>& step) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(step());
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process ended with " << status;
}
