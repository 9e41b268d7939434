/*
 * Starts child programs and collects their exit statuses. The starting calls settle which program
 * is meant and go through spawn, which converts the arguments and launches it with the current
 * environment. No table of children is kept: the process id is also the handle that _cwait takes.
 * Waiting and polling both use waitpid, which yields an ended child's status once, so after a poll
 * has returned 1 a later wait for that id fails.
 */
#include "platform/base/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/paths.h"

extern char** environ;

namespace {

bool names_a_path(const char* name) {
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\') return true;
    return name[0] && name[1] == ':';
}

// Folds waitpid's raw value into 0-255: a child killed by SIGKILL (9) gives 137, the same as one
// that exits with 137 itself.
int status_of(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return 255;
}

// Starts `program` (already a POSIX path unless `search`) with `argv` converted to UTF-8.
pid_t spawn(const std::string& program, const char* const argv[], bool search) {
    std::vector<std::string> args;
    for (size_t i = 0; argv[i]; ++i)
        args.push_back(ansi_to_utf8(argv[i]));
    std::vector<char*> ptrs;
    // Pointers are taken only once args is complete, since a push_back that grows the vector moves
    // the strings and would leave earlier pointers dangling.
    for (std::string& a : args)
        ptrs.push_back(a.data());
    ptrs.push_back(nullptr);

    posix_spawnattr_t attr;
    // The posix_spawn family returns its error code instead of setting errno, so it is copied
    // there for the callers.
    if (int err = posix_spawnattr_init(&attr)) {
        errno = err;
        return -1;
    }
    // The program starts with no blocked signals and with the default action for a broken pipe.
    sigset_t none, pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &pipe);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    int err = search ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, ptrs.data(), environ)
                     : posix_spawn(&pid, program.c_str(), nullptr, &attr, ptrs.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (err) {
        errno = err;
        return -1;
    }
    return pid;
}

} // namespace

pid_t process_start(const char* const argv[]) {
    if (!argv || !argv[0] || !argv[0][0]) {
        errno = EINVAL;
        return -1;
    }
    if (names_a_path(argv[0])) return spawn(map_path(argv[0]), argv, false);
    return spawn(ansi_to_utf8(argv[0]), argv, true);
}

int process_wait(pid_t pid) {
    int raw;
    for (;;) {
        pid_t r = waitpid(pid, &raw, 0);
        if (r == pid) return status_of(raw);
        // A signal handled during the wait interrupts it with EINTR while the child still runs, so
        // the wait starts again.
        if (r < 0 && errno != EINTR) return -1;
    }
}

int process_poll(pid_t pid, int* status) {
    int raw;
    pid_t r;
    do
        r = waitpid(pid, &raw, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r < 0) return -1;
    if (r == 0) return 0;
    if (status) *status = status_of(raw);
    return 1;
}

intptr_t _spawnv(int mode, const char* path, const char* const argv[]) {
    if (!path || !*path || !argv || !argv[0] || (mode != _P_WAIT && mode != _P_NOWAIT)) {
        errno = EINVAL;
        return -1;
    }
    pid_t pid = spawn(map_path(path), argv, false);
    if (pid < 0) return -1;
    if (mode == _P_NOWAIT) return pid;
    return process_wait(pid);
}

intptr_t _spawnl(int mode, const char* path, const char* arg0, ...) {
    // With a null arg0 the list holds just that null, which _spawnv refuses with EINVAL; the
    // variable arguments are then not touched.
    std::vector<const char*> argv{arg0};
    if (arg0) {
        va_list ap;
        va_start(ap, arg0);
        while (const char* a = va_arg(ap, const char*))
            argv.push_back(a);
        va_end(ap);
        argv.push_back(nullptr);
    }
    return _spawnv(mode, path, argv.data());
}

intptr_t _cwait(int* termstat, intptr_t handle, int /*action*/) {
    // waitpid reads 0 and negative ids as process groups or any child, so they are refused here.
    if (handle <= 0) {
        errno = ECHILD;
        return -1;
    }
    int status = process_wait(static_cast<pid_t>(handle));
    if (status < 0) return -1;
    if (termstat) *termstat = status;
    return handle;
}

int run_shell_command(const char* command) {
    if (!command) return access("/bin/sh", X_OK) == 0 ? 1 : 0;
    const char* argv[] = {"sh", "-c", command, nullptr};
    pid_t pid = spawn("/bin/sh", argv, false);
    if (pid < 0) return -1;
    return process_wait(pid);
}
