#include "platform/base/process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A PATH of the test's own for the length of a scope: programs named without a folder are looked up
// in the system's folders only, whatever the caller's PATH holds (a folder the user may not read
// would turn "not found" into "access denied").
class OwnPath {
public:
    OwnPath() {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        if (old) saved_ = old;
        setenv("PATH", "/usr/bin:/bin", 1);
    }
    ~OwnPath() {
        if (had_)
            setenv("PATH", saved_.c_str(), 1);
        else
            unsetenv("PATH");
    }

private:
    bool had_ = false;
    std::string saved_;
};

} // namespace

TEST(Process, ExitStatusOfStartedPrograms) {
    OwnPath path;
    struct Case {
        std::vector<const char*> argv;
        int status;
    };
    const Case cases[] = {
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"/bin/true"}, 0},
        {{"true"}, 0},                                                               // found in PATH
        {{"sh", "-c", "kill -9 $$"}, 128 + 9},                                       // ended by a signal
        {{"sh", "-c", "test \"$1\" = \"$(printf '\\303\\244')\"", "sh", "\xE4"}, 0}, // ANSI arrives as UTF-8
        {{"sh", "-c", "test \"$0|$1\" = 'a b|*'", "a b", "*"}, 0}, // no shell between: kept as given
    };
    for (const Case& k : cases) {
        std::vector<const char*> argv = k.argv;
        argv.push_back(nullptr);
        pid_t pid = process_start(argv.data());
        ASSERT_GT(pid, 0) << k.argv[0];
        EXPECT_EQ(process_wait(pid), k.status) << k.argv.back();
    }
}

TEST(Process, MissingProgramFails) {
    OwnPath path;
    for (const char* name : {"/no/such/program", "no-such-program-for-this-test", "C:\\NO\\SUCH.EXE"}) {
        const char* argv[] = {name, nullptr};
        errno = 0;
        EXPECT_EQ(process_start(argv), -1) << name;
        EXPECT_EQ(errno, ENOENT) << name;
        errno = 0;
        EXPECT_EQ(_spawnl(_P_WAIT, name, name, nullptr), -1) << name;
        EXPECT_EQ(errno, ENOENT) << name;
    }
    const char* empty[] = {nullptr};
    EXPECT_EQ(process_start(empty), -1);
    EXPECT_EQ(_spawnl(2 /* overlay */, "/bin/true", "true", nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(Process, WaitOrNot) {
    // The child blocks reading a pipe until the test writes a line to it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    std::string script = "read x <&" + std::to_string(fds[0]) + "; exit 5";
    intptr_t h = _spawnl(_P_NOWAIT, "/bin/sh", "sh", "-c", script.c_str(), nullptr);
    close(fds[0]);
    ASSERT_GT(h, 0);
    int status = -1;
    EXPECT_EQ(process_poll(static_cast<pid_t>(h), &status), 0);
    ASSERT_EQ(write(fds[1], "go\n", 3), 3);
    close(fds[1]);
    EXPECT_EQ(_cwait(&status, h, _WAIT_CHILD), h);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(process_poll(static_cast<pid_t>(h), &status), -1); // already collected

    EXPECT_EQ(_spawnl(_P_WAIT, "/bin/sh", "sh", "-c", "exit 7", nullptr), 7);
}

TEST(Process, ShellCommand) {
    EXPECT_NE(run_shell_command(nullptr), 0);
    EXPECT_EQ(run_shell_command("exit 4"), 4);
    EXPECT_EQ(run_shell_command("test a = a && exit 0 || exit 1"), 0);
}
