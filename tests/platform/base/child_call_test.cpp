// Work in a child process: what it writes comes back whole, a child that fails, dies or runs past its time
// hands back nothing and leaves no process behind, and the parent goes on calling.
#include "platform/base/child_call.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kAmple{60000};

bool write_text(int out, const std::string& text) {
    return write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// No child of this process is left, running or unreaped.
void expect_no_child_left() {
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace

TEST(ChildCall, WhatTheChildWritesComesBackWhole) {
    // More than a pipe holds at once, so that the parent reads while the child writes.
    std::string big(3 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 % 251);
    const ChildCallResult result = call_in_child(
        [&big](int out) {
            for (size_t at = 0; at < big.size(); at += 4096)
                if (!write_text(out, big.substr(at, 4096))) return false;
            return true;
        },
        kAmple);
    EXPECT_EQ(result.end, ChildCallEnd::Finished);
    EXPECT_TRUE(result.output == big);
    expect_no_child_left();
}

TEST(ChildCall, AChildThatFailsOrDiesHandsBackNothingAndTheParentGoesOn) {
    struct Case {
        const char* what;
        bool (*work)(int out);
    };
    const Case cases[] = {
        {"work that fails", [](int out) { return !write_text(out, "half"); }},
        {"a child killed",
         [](int out) {
             write_text(out, "half");
             kill(getpid(), SIGKILL);
             return true;
         }},
        {"a child that faults",
         [](int out) {
             write_text(out, "half");
             raise(SIGSEGV);
             return true;
         }},
        {"work that throws",
         [](int out) -> bool {
             write_text(out, "half");
             throw std::runtime_error("no picture");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const ChildCallResult result = call_in_child(k.work, kAmple);
        EXPECT_EQ(result.end, ChildCallEnd::Failed);
        EXPECT_EQ(result.output, "");
        expect_no_child_left();
        const ChildCallResult next = call_in_child([](int out) { return write_text(out, "whole"); }, kAmple);
        EXPECT_EQ(next.end, ChildCallEnd::Finished);
        EXPECT_EQ(next.output, "whole");
    }
}

TEST(ChildCall, AChildPastItsTimeIsKilledAndHandsBackNothing) {
    // The child waits for a signal that only its killing brings.
    const ChildCallResult result = call_in_child(
        [](int out) {
            write_text(out, "started");
            pause();
            return true;
        },
        milliseconds(50));
    EXPECT_EQ(result.end, ChildCallEnd::TimedOut);
    EXPECT_EQ(result.output, "");
    expect_no_child_left();
}

TEST(ChildCall, TheChildKeepsNoneOfTheParentsFiles) {
    const int file = open("/dev/null", O_RDONLY);
    ASSERT_GE(file, 0);
    const ChildCallResult result = call_in_child(
        [file](int out) {
            return write_text(out, fcntl(file, F_GETFD) < 0 && errno == EBADF ? "closed" : "open");
        },
        kAmple);
    close(file);
    EXPECT_EQ(result.end, ChildCallEnd::Finished);
    EXPECT_EQ(result.output, "closed");
}
