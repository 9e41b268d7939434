// A pseudo-terminal pair as the serial line of a test: the slave side stands for the port's device, the
// master side for the peer at the other end of the line.
//
// The kernel hands bytes from one side to the other in the background, so the peer's helpers wait (on the
// descriptors, a minute at most) until the bytes are there instead of assuming they arrived at once. They
// return as soon as the bytes are there; the bound is wide so that a loaded machine does not fail them.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

class PtyPair {
public:
    // How long the peer's helpers wait for bytes at most.
    static constexpr std::chrono::seconds kPatience{60};

    PtyPair() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) std::abort();
        device_ = ptsname(master_);
        // Watches what the slave side has received; opened before the port, which then takes the device
        // alone.
        watch_ = open(device_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (watch_ < 0) std::abort();
        // The line is raw from the start, so the peer may send before the port is opened.
        struct termios t;
        if (tcgetattr(watch_, &t) != 0) std::abort();
        cfmakeraw(&t);
        if (tcsetattr(watch_, TCSANOW, &t) != 0) std::abort();
    }
    ~PtyPair() {
        hang_up();
        close(watch_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The slave's device path, for the device table.
    const std::string& device() const { return device_; }

    // The peer sends bytes; returns when the slave side holds them.
    void send(const std::string& bytes) {
        const int before = pending_at_slave();
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (pending_at_slave() < before + static_cast<int>(bytes.size()) &&
               std::chrono::steady_clock::now() < deadline) {
            struct pollfd p = {watch_, POLLIN, 0};
            poll(&p, 1, 10);
        }
    }
    // What the peer has received: up to `count` bytes, waiting `kPatience` at most for them.
    std::string receive(size_t count) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            struct pollfd p = {master_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - got.size()));
            if (n > 0) got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    // The peer goes away: the line hangs up.
    void hang_up() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

private:
    int pending_at_slave() const {
        int n = 0;
        ioctl(watch_, FIONREAD, &n);
        return n;
    }

    int master_ = -1;
    int watch_ = -1;
    std::string device_;
};
