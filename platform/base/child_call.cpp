// A child process for work that may not finish or may keep memory (child_call.h). The parent watches the
// pipe and, once the child closes it, the child's own end through a process descriptor, so that both waits
// stay within the time limit; without a process descriptor (an old kernel) the end is waited for unbounded
// after the pipe has closed, which the child does only by ending.
#include "platform/base/child_call.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <initializer_list>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The child's part: only the standard descriptors and its end of the pipe stay open, so that the parent's
// files (and the locks held through them) are not kept by the child; a fault in the work ends the child
// alone, without the handlers the parent set for its own faults (reports, the sanitizers' and the fuzzer's
// findings); and it ends without the parent's exit handlers, buffers or leak checks, which belong to the
// parent.
[[noreturn]] void run_child(const std::function<bool(int)>& work, int out) {
    if (out > 3) close_range(3, static_cast<unsigned>(out) - 1, 0);
    close_range(static_cast<unsigned>(out) + 1, ~0U, 0);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        signal(fault, SIG_DFL);
    bool ok = false;
    try {
        ok = work(out);
    } catch (...) {
        ok = false;
    }
    _exit(ok ? 0 : 1);
}

int wait_for_end(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

int milliseconds_until(SteadyClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, INT_MAX));
}

} // namespace

ChildCallResult call_in_child(const std::function<bool(int out)>& work, std::chrono::milliseconds limit) {
    const SteadyClock::time_point deadline = SteadyClock::now() + limit;
    ChildCallResult result;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return result;
    }
    if (pid == 0) run_child(work, pipe_fds[1]);
    close(pipe_fds[1]);
    const int in = pipe_fds[0];
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));

    std::string output;
    char buffer[1 << 16];
    bool open = true, done = false, failed = false;
    while (!done && !failed) {
        const int wait_ms = milliseconds_until(deadline);
        if (wait_ms == 0) break;
        pollfd watch = open ? pollfd{in, POLLIN, 0} : pollfd{ended, POLLIN, 0};
        if (!open && ended < 0) break; // no process descriptor: the end is waited for below
        const int ready = poll(&watch, 1, wait_ms);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) failed = true;
        if (ready <= 0) continue;
        if (!open) {
            done = true; // the child has ended
            continue;
        }
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n > 0) output.append(buffer, static_cast<size_t>(n));
        if (n == 0) open = false;
    }
    const bool timed_out = !failed && !done && (open || ended >= 0);
    close(in);
    if (timed_out || failed) kill(pid, SIGKILL);
    const int status = wait_for_end(pid);
    if (ended >= 0) close(ended);
    if (timed_out) {
        result.end = ChildCallEnd::TimedOut;
    } else if (!failed && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.end = ChildCallEnd::Finished;
        result.output = std::move(output);
    }
    return result;
}
