// vdftool run as a program, as the build and the developers run it: its arguments, its standard
// input, its exit status and what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/test_paths.h"

namespace vdftooltest {

struct ToolRun {
    int status = -1; // the exit status; -1 when the program did not end by itself
    std::string out, err;
};

// vdftool running: started with its arguments and input, then waited for. A run that has not
// ended after `limitSeconds` is ended by an alarm and gives status -1, so a walk that never ends
// fails the test instead of holding it up.
class ToolProcess {
public:
    explicit ToolProcess(const std::vector<std::string>& args, const std::string& input = "",
                         unsigned limitSeconds = 60) {
        io_.write("in", input);
        const std::string in = io_ / "in", out = io_ / "out", err = io_ / "err";
        std::vector<std::string> words{vdftool_program()};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int fdIn = open(in.c_str(), O_RDONLY);
            const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fdIn < 0 || fdOut < 0 || fdErr < 0 || dup2(fdIn, 0) < 0 || dup2(fdOut, 1) < 0 ||
                dup2(fdErr, 2) < 0)
                _exit(127);
            alarm(limitSeconds); // kept across the exec
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    ToolRun wait() {
        ToolRun run;
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        pid_ = -1;
        run.out = read_file(io_ / "out");
        run.err = read_file(io_ / "err");
        return run;
    }
    ~ToolProcess() {
        if (pid_ > 0) wait();
    }

private:
    TempDir io_;
    pid_t pid_ = -1;
};

// Runs vdftool to its end.
inline ToolRun run_vdftool(const std::vector<std::string>& args, const std::string& input = "") {
    return ToolProcess(args, input).wait();
}

// The lines of a text.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace vdftooltest

using namespace vdftooltest;
