#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/startup/platform_services.h"

namespace {

// A window that never agrees to close.
LRESULT stubborn_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) return 0;
    return DefWindowProc(h, msg, wp, lp);
}

// The program in the child: a window that refuses WM_CLOSE and a timer keeping the loop busy. It says "ready"
// once its loop runs, then either goes on with its loop or stops looking at its queue; after the loop it
// says "exit path".
[[noreturn]] void child_program(int out, bool stuck) {
    VirtualClock clock;
    ScopedClock use(clock);
    install_platform_services();
    display_open(DisplayKind::Headless, 320, 240);
    WNDCLASS wc{};
    wc.lpfnWndProc = stubborn_proc;
    wc.lpszClassName = "Stubborn";
    RegisterClass(&wc);
    HWND h = CreateWindowEx(0, "Stubborn", "Stubborn", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                            nullptr, nullptr, nullptr, nullptr);
    SetTimer(h, 1, 100, nullptr);
    MSG m;
    bool told = false;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER && !told) {
            told = write(out, "ready;", 6) == 6;
            while (stuck)
                pause();
        }
        DispatchMessage(&m);
    }
    std::string end = "exit path " + std::to_string(m.wParam) + ";";
    ssize_t n = write(out, end.data(), end.size());
    (void)n;
    display_close();
    _exit(0);
}

// What the child wrote until it closed the pipe; gives up after ten seconds of silence.
std::string read_all(int fd) {
    std::string got;
    char buf[64];
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
        if (got == "ready;") return got;
    }
    return got;
}

} // namespace

TEST(QuitSignals, SignalsEndTheProgramThroughItsExitPathOrAtASecondSignal) {
    struct Case {
        const char* name;
        int sig;
        bool stuck;       // the program stops looking at its queue
        std::string said; // what the program said after "ready;"
        int status;       // its exit status
    };
    const Case cases[] = {
        {"SIGTERM posts the quit", SIGTERM, false, "exit path 143;", 0},
        {"SIGINT posts the quit", SIGINT, false, "exit path 130;", 0},
        {"a second signal ends a program that does not look", SIGINT, true, "", 128 + SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            child_program(fds[1], c.stuck);
        }
        close(fds[1]);
        ASSERT_EQ(read_all(fds[0]), "ready;");
        kill(pid, c.sig);
        // A second signal of another kind: two of one kind could arrive as one. SIGTERM after SIGINT, because
        // two pending signals are taken lowest number first.
        if (c.stuck) kill(pid, SIGTERM);
        EXPECT_EQ(read_all(fds[0]), c.said);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
}
