// A test and a program under a script meet at a named pipe: the script's `dump` into it blocks until the
// test reads it, so the program goes on only once the test has come that far, and the test knows the
// program has come as far as that step. Neither pauses for a time of its own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Makes the named pipe `path`: true when made.
inline bool make_meeting(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Waits until the program's script writes into the named pipe `path` and reads what it wrote: false when it
// wrote nothing within a generous real limit (the program ended or hangs).
inline bool meet(const std::string& path, std::string* written = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const bool came = ::poll(&ready, 1, 120000) == 1;
    std::string text;
    char chunk[4096];
    // The writer writes everything and closes; what it wrote is read to the end.
    fcntl(fd, F_SETFL, 0);
    for (ssize_t n; came && (n = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, size_t(n));
    ::close(fd);
    if (written) *written = text;
    return came;
}
