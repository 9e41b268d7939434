// The real k5 as the tests start it: the layout ./run makes in a working folder of the test's own, and a run
// on the headless display driven by a script, with its standard error kept.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "tests/support/captured_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

// The k5 of this build, beside the test programs.
inline std::string k5_path() {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<size_t>(n));
    return dir.substr(0, dir.find_last_of('/')) + "/../shell/k5";
}

// The layout ./run makes: the program with the message and standards files in its folder (bin/, the program
// linked there), and the working folder with the vocab.
inline std::string prepare_program(const TempDir& work) {
    work.mkdir("bin");
    std::string exe = work / "bin/k5";
    std::error_code ec;
    std::filesystem::create_hard_link(k5_path(), exe, ec);
    if (ec) std::filesystem::copy_file(k5_path(), exe);
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
        std::filesystem::copy_file(test_data_dir() + "/" + name, work / ("bin/" + std::string(name)));
    std::filesystem::copy_file(test_data_dir() + "/OLVOCAB.VDF", work / "OLVOCAB.VDF");
    return exe;
}

// Starts k5 in `work` on `display` ("headless" or "sdl"); its standard error goes to `errors` (stderr.txt)
// there. With `script` (a path) the script drives it; with "" nothing does, as when a user starts it. The
// pid, or -1.
inline pid_t start_k5(const TempDir& work, const std::string& display, const std::string& script,
                      const std::string& errors = "stderr.txt") {
    ScopedEnv script_env("OSTREL_SCRIPT", script);
    if (script.empty()) unsetenv("OSTREL_SCRIPT");
    ScopedEnv display_env("OSTREL_DISPLAY", display);
    ScopedEnv registry("OSTREL_REGISTRY_DIR", work / "registry");
    KeepCurrentDirectory keep;
    std::filesystem::current_path(work.path());
    std::string exe = work / "bin/k5";
    const char* argv[] = {exe.c_str(), nullptr};
    return start_with_errors_to(argv, work / errors);
}

// Runs k5 in `work` on the headless display; its standard error goes to `errors`. With `script` the script
// drives it; without one (null) nothing does, as when a user starts it where no screen is.
inline int run_k5_headless(const TempDir& work, const std::string* script, std::string* errors) {
    if (script) work.write("script.txt", *script);
    pid_t pid = start_k5(work, "headless", script ? work / "script.txt" : std::string());
    int status = pid < 0 ? -1 : process_wait(pid);
    *errors = read_file(work / "stderr.txt");
    return status;
}

// Runs k5 in `work` on the headless display with `script`; its standard error goes to `errors`.
inline int run_k5(const TempDir& work, const std::string& script, std::string* errors) {
    return run_k5_headless(work, &script, errors);
}
