// A folder of a program's own files that the program a test starts cannot write, as an install for all
// users leaves the program folder: the real program then runs in one of two ways.
// - Another user's folder: the folder belongs to root with modes 0755 and 0644 (as `cmake --install` into a
//   system prefix leaves them) and the program runs as the unprivileged user "nobody" (the tests run as
//   root); a tester who is not root keeps the folder and gives it modes 0555 and 0444 instead.
// - A read-only mount: the program runs, as the tester, in a mount namespace of its own in which the folder
//   is bound read-only onto itself.
// What the runner writes (its working folder) is handed to it first. `unwritable_unavailable` says why a way
// cannot be had on this machine, so that a test can skip with that reason.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

enum class Unwritable { AnotherUsersFolder, ReadOnlyMount };

inline const char* unwritable_name(Unwritable way) {
    return way == Unwritable::AnotherUsersFolder ? "another user's folder" : "a read-only mount";
}

// The user the program runs as in another user's folder, when the tests run as root.
inline const passwd* unwritable_runner() {
    return geteuid() == 0 ? getpwnam("nobody") : nullptr;
}

// Makes `path` (a folder) passable by everyone, as the folders above an installed program are.
inline void open_to_everyone(const std::string& path) {
    chmod(path.c_str(), 0755);
}

// Hands `path` and everything below it to the program's runner, which writes there.
inline void hand_to_runner(Unwritable way, const std::string& path) {
    const passwd* runner = unwritable_runner();
    if (way != Unwritable::AnotherUsersFolder || !runner) return;
    (void)!chown(path.c_str(), runner->pw_uid, runner->pw_gid);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        (void)!lchown(entry.path().c_str(), runner->pw_uid, runner->pw_gid);
}

// Gives the program folder the modes of a system install for as long as it lives: its own and its files'
// write bits go where the runner is its owner; the executable bits stay.
class SealedFolder {
public:
    explicit SealedFolder(const std::string& folder) : folder_(folder) { Seal(geteuid() == 0 ? 0755 : 0555); }
    ~SealedFolder() { Seal(0755); }
    SealedFolder(const SealedFolder&) = delete;
    SealedFolder& operator=(const SealedFolder&) = delete;

private:
    void Seal(mode_t folderMode) {
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            struct stat st;
            if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            const bool program = (st.st_mode & S_IXUSR) != 0;
            chmod(entry.path().c_str(), (program ? 0555 : 0444) | (folderMode & 0200));
        }
        chmod(folder_.c_str(), folderMode);
    }
    std::string folder_;
};

// In a child about to start the program: becomes the runner of `way` for the program folder `folder`. False
// when that cannot be done here.
inline bool become_unwritable_runner(Unwritable way, const std::string& folder) {
    if (way == Unwritable::ReadOnlyMount) {
        return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    const passwd* runner = unwritable_runner();
    if (!runner) return geteuid() != 0;
    return setgroups(0, nullptr) == 0 && setgid(runner->pw_gid) == 0 && setuid(runner->pw_uid) == 0 &&
           getuid() == runner->pw_uid;
}

// Runs `argv` (its first word the program's path) in `cwd` as the runner of `way` for `folder`, with its
// standard output and error going to `outFile` and `errFile`, and waits for its end: its exit status, 126
// when the runner could not be had, -1 when it did not end by itself (an alarm ends it after `limitSeconds`).
inline int run_unwritable(Unwritable way, const std::string& folder, const std::vector<std::string>& argv,
                          const std::string& cwd, const std::string& outFile, const std::string& errFile,
                          unsigned limitSeconds = 60) {
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (std::string& w : words)
        args.push_back(w.data());
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(cwd.c_str()) != 0)
            _exit(127);
        if (!become_unwritable_runner(way, folder)) _exit(126);
        alarm(limitSeconds); // kept across the exec
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Why `way` cannot be had here, or "" when it can: a child becomes its runner and must then fail to make a
// file in a sealed folder.
inline std::string unwritable_unavailable(Unwritable way) {
    if (geteuid() == 0 && way == Unwritable::AnotherUsersFolder && !unwritable_runner())
        return "there is no user \"nobody\" to run the program as";
    TempDir probe;
    open_to_everyone(probe.path());
    probe.mkdir("folder");
    const std::string folder = probe / "folder";
    SealedFolder sealed(folder);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!become_unwritable_runner(way, folder)) _exit(2);
        const int fd = open((folder + "/made").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        _exit(fd < 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return "the probe did not run";
    switch (WEXITSTATUS(status)) {
    case 0:
        return "";
    case 1:
        return std::string("the folder stays writable in ") + unwritable_name(way);
    default:
        return way == Unwritable::ReadOnlyMount
                   ? "no mount namespace can be made here (unshare and mount need the right to administer)"
                   : "the probe could not become an unprivileged user";
    }
}
