// Whole programs of this build started by the benchmarks: where the build is, the files beside the program,
// and a start that waits for the program's end.
#pragma once

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/base/process.h"

// The build folder the running benchmark program belongs to (the parent of its bench/ folder).
inline std::string bench_build_dir() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    path = path.substr(0, path.find_last_of('/'));
    return path.substr(0, path.find_last_of('/'));
}

// Puts the message and standards files beside the program, as ./run lays them out.
inline void bench_place_message_files() {
    for (const char* name : {"OLMSG.VDF", "OLSTD.VDF"})
        std::filesystem::copy_file(std::string(OSTREL_DATA_DIR) + "/" + name,
                                   bench_build_dir() + "/shell/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// Starts `program` (with `argument` when one is given) and waits for its end: true when it ended with
// status 0.
inline bool bench_run_to_its_end(const std::string& program, const std::string& argument = std::string()) {
    const char* argv[] = {program.c_str(), argument.empty() ? nullptr : argument.c_str(), nullptr};
    const pid_t pid = process_start(argv);
    return pid > 0 && process_wait(pid) == 0;
}
