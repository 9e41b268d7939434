// A program killed at any instant of a change to its files: a forked copy of the test does the change and
// kills itself (SIGKILL) just before its Nth step. The steps are counted by whatever hooks the work hands
// the step function to once it is ready to begin: the change hook of the file layer
// (platform/base/file_replace.h: each write_all, and each name a set replacement makes, renames or
// removes), the record engine's unit writes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "platform/base/file_replace.h"

// The step function a child counts its steps with, for hooks of the work's own.
using KillStep = std::function<void()>;

// Runs `work` in a child that is killed before its `killAt`th step (0: never). The number of steps it took
// when it ran to its end, or -1 when it was killed; -2 when it ended otherwise (`work` answered false, or
// the child could not be made).
inline int run_killed_before_step(int killAt, const std::function<bool(const KillStep&)>& work) {
    int ends[2];
    if (pipe(ends) != 0) return -2;
    const pid_t child = fork();
    if (child < 0) return -2;
    if (child == 0) {
        close(ends[0]);
        int steps = 0;
        const KillStep step = [&] {
            if (++steps == killAt) raise(SIGKILL);
        };
        const bool ok = work(step);
        file_change_hook() = nullptr;
        const bool told = write(ends[1], &steps, sizeof steps) == sizeof steps;
        _exit(ok && told ? 0 : 1);
    }
    close(ends[1]);
    int steps = -2;
    const bool told = read(ends[0], &steps, sizeof steps) == sizeof steps;
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -2;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    return told && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? steps : -2;
}

// The names that replacements leave beside their targets in `folder` (and, with `below`, in the folders
// under it): every name holding ".k5", sorted and each followed by a blank; empty when none is left.
inline std::string replacement_side_files(const std::string& folder, bool below = false) {
    namespace fs = std::filesystem;
    std::set<std::string> sorted;
    auto note = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        if (name.find(".k5") != std::string::npos) sorted.insert(name);
    };
    if (below)
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            note(entry);
    else
        for (const auto& entry : fs::directory_iterator(folder))
            note(entry);
    std::string names;
    for (const std::string& name : sorted)
        names += name + " ";
    return names;
}
