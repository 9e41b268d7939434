// The real ostsetup and its media as the tests use them: media made by mkmedia from a program of this build,
// and a run of ostsetup on the headless display, started in a folder of the test's choice and driven by a
// script, with a destination and a registry folder of the test's own.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

// The k5 of this build.
inline std::string built_k5() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<size_t>(n));
    return dir.substr(0, dir.find_last_of('/')) + "/../shell/k5";
}

// Makes install media in `work`/media from `program` (cd/, disks/ or both).
inline int make_media(const TempDir& work, const std::string& program, const char* only = nullptr) {
    std::vector<std::string> args = {mkmedia_program(), "--program", program, "--data", test_data_dir()};
    if (only) args.insert(args.end(), {"--only", only});
    args.push_back(work / "media");
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t pid = process_start(argv.data());
    return pid < 0 ? -1 : process_wait(pid);
}

// Runs ostsetup in `start` with `script`: the destination offered is `work`/dest/ostrel/ (work/dest is
// made), the registry lies in `work`/registry. Its standard error goes to `errors`.
inline int run_ostsetup(const TempDir& work, const std::string& start, const std::string& script,
                        std::string* errors) {
    work.write("script.txt", script);
    std::error_code ec;
    std::filesystem::create_directories(work / "dest", ec);
    ScopedEnv script_env("OSTREL_SCRIPT", work / "script.txt");
    ScopedEnv display("OSTREL_DISPLAY", "headless");
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    ScopedEnv data("XDG_DATA_HOME", work / "dest");
    KeepCurrentDirectory keep;
    std::filesystem::current_path(start);
    int saved = dup(2);
    int err = open((work / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    close(err);
    const std::string exe = ostsetup_program();
    const char* argv[] = {exe.c_str(), nullptr};
    pid_t pid = process_start(argv);
    dup2(saved, 2);
    close(saved);
    int status = pid < 0 ? -1 : process_wait(pid);
    *errors = read_file(work / "stderr.txt");
    return status;
}
