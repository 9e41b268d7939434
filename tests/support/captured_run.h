// Starts a program with its standard error going to a file, waits for its end and reads what it wrote: how
// the tests run the real programs (k5, ostsetup) under a script.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/base/process.h"
#include "tests/support/temp_dir.h"

// Starts the null-terminated `argv` with standard error into `errors_file`; its pid, or -1.
inline pid_t start_with_errors_to(const char* const argv[], const std::string& errors_file) {
    int saved = dup(2);
    int err = open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    close(err);
    pid_t pid = process_start(argv);
    dup2(saved, 2);
    close(saved);
    return pid;
}

// Runs the null-terminated `argv` with standard error into `errors_file`; its exit status (-1 when it cannot
// start), with what it wrote to standard error in `*errors`.
inline int run_with_errors_captured(const char* const argv[], const std::string& errors_file,
                                    std::string* errors) {
    pid_t pid = start_with_errors_to(argv, errors_file);
    int status = pid < 0 ? -1 : process_wait(pid);
    *errors = read_file(errors_file);
    return status;
}
