// A real FTP server for the tests (fixtures/ftp_server.py over the system's pyftpdlib), started on
// a port of loopback that it chooses and reports, and stopped at the end. It also ends by itself
// when its standard input closes, so a test process that dies leaves no server behind.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace nettest {

class FtpServerProcess {
public:
    // Serves `home` on `address`; with `advertised`, its PASV replies name that address instead.
    FtpServerProcess(const std::string& home, const std::string& address = "127.0.0.1",
                     const std::string& advertised = "") {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]), ::close(in[1]);
            return;
        }
        const std::string script = test_source_dir() + "/tests/tools/runtime/net/fixtures/ftp_server.py";
        std::vector<std::string> args = {"/usr/bin/python3", script, home, address};
        if (!advertised.empty()) args.push_back(advertised);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        stdin_ = in[1];
        // The first line is the port; the server is listening once it is written.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 20000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(out[0]);
        port_ = std::atoi(line.c_str());
    }
    ~FtpServerProcess() {
        if (stdin_ >= 0) ::close(stdin_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    FtpServerProcess(const FtpServerProcess&) = delete;
    FtpServerProcess& operator=(const FtpServerProcess&) = delete;

    // The port, 0 when the server did not start.
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

} // namespace nettest
