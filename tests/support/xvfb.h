// An X server of a test's own (Xvfb) and the X tools a test drives it with (xdotool), for tests of the sdl
// display and of the real program on it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Runs a program with its arguments; its pid, or -1. `keep_fd` stays open in the child.
inline pid_t spawn(const std::vector<std::string>& argv, int keep_fd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// An X server of its own: Xvfb picks a free display number and tells it through a pipe. It keeps what a test
// set up (its keyboard) when the test's own connection closes. Stopped when done.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten",
                      "tcp", "-noreset"},
                     fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The display's name (":N"), or "" when the server did not start.
    const std::string& Name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs xdotool with the given commands and waits for it.
inline bool xdotool(const std::vector<std::string>& commands) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), commands.begin(), commands.end());
    pid_t pid = spawn(argv);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
