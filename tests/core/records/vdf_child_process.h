// A child process for tests of two stations: the body runs in a forked copy of the test and
// talks to the parent through two pipes; the child ends with the body's result, or with the exit
// code of a fatal error.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"

namespace vdftest {

class ChildProcess {
public:
    // The body gets the end it reads from and the end it writes to.
    explicit ChildProcess(const std::function<int(int in, int out)>& body) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            const int code = run_guarded([&] { return body(down[0], up[1]); });
            _exit(code);
        }
        close(down[0]);
        close(up[1]);
        out_ = down[1];
        in_ = up[0];
    }
    ~ChildProcess() {
        if (out_ >= 0) close(out_);
        if (in_ >= 0) close(in_);
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Ends the child at once, wherever it is.
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    void send(char c) { (void)!write(out_, &c, 1); }
    // Whether a byte from the child (or its end) is there to receive, without waiting for one.
    bool HasWord() const {
        struct pollfd p = {in_, POLLIN, 0};
        return poll(&p, 1, 0) == 1;
    }
    // The next byte from the child; 0 when the child ended without sending one.
    char receive() {
        char c = 0;
        return read(in_, &c, 1) == 1 ? c : 0;
    }
    // The child's exit status (-1 when it did not end normally).
    int wait() {
        int status = 0;
        waited_ = waitpid(pid_, &status, 0) == pid_;
        return waited_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits until the child has stopped (SIGSTOP); false when it ended instead.
    bool WaitStopped() {
        int status = 0;
        return waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
    }

    static void send_to(int fd, char c) { (void)!write(fd, &c, 1); }
    static char receive_from(int fd) {
        char c = 0;
        return read(fd, &c, 1) == 1 ? c : 0;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
};

// A clock for a station that is to wait: its first pause tells the other process that the wait
// has begun and lasts until that process answers; later pauses only move virtual time on, so a
// wait that is not ended by the other process runs out.
class HandshakeClock : public Clock {
public:
    HandshakeClock(int in, int out) : in_(in), out_(out) {}
    DWORD tick_count() override { return ticks_; }
    time_t now() override { return 0; }
    void sleep_ms(DWORD ms) override {
        if (done_) {
            ticks_ += ms;
            return;
        }
        done_ = true;
        ChildProcess::send_to(out_, 'W');
        ChildProcess::receive_from(in_);
    }

private:
    int in_, out_;
    bool done_ = false;
    DWORD ticks_ = 0;
};

} // namespace vdftest
