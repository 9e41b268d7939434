// A body run in a forked copy of the test, for a call that may wait for ever when what it is tested for
// goes wrong (an open of a FIFO that nobody writes): the test waits for it within a wide bound, which it
// leaves as soon as the body has ended, and the child is killed when the bound runs out.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/base/exit_seam.h"

// What the body did: whether it ended within the bound, its result (its exit status: 0 to 255), and what
// it wrote to standard error (where the core's boxes go while no box service is in place).
struct BoundedOutcome {
    bool ended = false;
    int status = -1;
    std::string said;
};

inline BoundedOutcome run_bounded(const std::function<int()>& body, int seconds = 10) {
    BoundedOutcome outcome;
    int ends[2];
    if (pipe(ends) != 0) return outcome;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        dup2(ends[1], 2);
        close(ends[1]);
        _exit(run_guarded(body));
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        struct pollfd p = {ends[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) != 1) break;
        char buffer[512];
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n <= 0) {
            outcome.ended = true;
            break;
        }
        outcome.said.append(buffer, size_t(n));
    }
    close(ends[0]);
    if (!outcome.ended) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (outcome.ended && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    return outcome;
}
