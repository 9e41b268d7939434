// The real ostsetup and its media as the tests use them: media made by mkmedia from a program of this build,
// and a run of ostsetup on the headless display, started in a folder of the test's choice and driven by a
// script, with a destination and a registry folder of the test's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/process.h"
#include "tests/support/captured_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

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
    const std::string exe = ostsetup_program();
    const char* argv[] = {exe.c_str(), nullptr};
    return run_with_errors_captured(argv, work / "stderr.txt", errors);
}

// Starts the program `exe` (k5 where the tests put it) in the folder `folder` on the headless display, driven
// by the script file `script`, with its registry in `registry` and its standard error in `errors`: the pid,
// or -1.
inline pid_t start_scripted_in(const std::string& exe, const std::string& folder, const std::string& script,
                               const std::string& registry, const std::string& errors) {
    ScopedEnv script_env("OSTREL_SCRIPT", script);
    ScopedEnv display("OSTREL_DISPLAY", "headless");
    ScopedEnv registry_env("OSTREL_REGISTRY_DIR", registry);
    KeepCurrentDirectory keep;
    std::filesystem::current_path(folder);
    const char* argv[] = {exe.c_str(), nullptr};
    return start_with_errors_to(argv, errors);
}
