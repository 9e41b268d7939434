// A scripted peer on loopback for the socket, FTP and server command tests: it accepts one
// connection on 127.0.0.1 and runs its steps in order on its own thread (send bytes, read a line,
// offer or make a data connection, fall silent, close), recording the lines it read. Every wait of
// the peer is bounded, so a client that misbehaves fails the test instead of hanging it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

// How long the peer waits for anything (a connection, a line, the client's close).
constexpr int PEER_WAIT_MS = 5000;

inline bool wait_readable(int fd, int ms = PEER_WAIT_MS) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// A listening socket on an address of loopback with a port the system chose.
inline int listen_on(const char* address, int* port, int family = AF_INET) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_storage a{};
    socklen_t length;
    if (family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
        v4->sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &v4->sin_addr);
        length = sizeof *v4;
    } else {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
        v6->sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, address, &v6->sin6_addr);
        length = sizeof *v6;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), length) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t got = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &got);
    *port = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port)
                              : ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
    return fd;
}

inline int accept_within(int listener, int ms = PEER_WAIT_MS) {
    if (!wait_readable(listener, ms)) return -1;
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

inline void send_all(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// Connects from `from` (an address of loopback) to an IPv4 address and port.
inline int connect_from(const char* from, const std::string& to, int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, to.c_str(), &remote.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class ScriptedServer {
public:
    explicit ScriptedServer(const char* address = "127.0.0.1", int family = AF_INET)
        : listener_(listen_on(address, &port_, family)) {}
    ~ScriptedServer() {
        Join();
        if (listener_ >= 0) ::close(listener_);
        if (dataListener_ >= 0) ::close(dataListener_);
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }

    // Steps.
    ScriptedServer& Send(std::string bytes) {
        return Step([bytes](ScriptedServer& s) { send_all(s.conn_, bytes); });
    }
    // Reads one line (through its CR LF) and records it without the line end.
    ScriptedServer& Expect() {
        return Step([](ScriptedServer& s) { s.Record(s.ReadLine()); });
    }
    // Reads one line and answers it.
    ScriptedServer& Answer(std::string reply) { return Expect().Send(std::move(reply)); }
    // Sends the bytes one at a time, `gapMs` apart (or sooner when the client goes away): a peer
    // that is slow, yet never silent for long.
    ScriptedServer& Drip(std::string bytes, int gapMs) {
        return Step([bytes, gapMs](ScriptedServer& s) {
            for (char c : bytes) {
                send_all(s.conn_, std::string(1, c));
                pollfd p{s.conn_, POLLRDHUP, 0};
                if (::poll(&p, 1, gapMs) == 1) return;
            }
        });
    }
    // Falls silent until the client closes the connection (or the peer's wait runs out).
    ScriptedServer& Hold() {
        return Step([](ScriptedServer& s) {
            char c;
            while (wait_readable(s.conn_) && ::recv(s.conn_, &c, 1, 0) > 0) {
            }
        });
    }
    // Falls silent until the client closes the connection, however long that takes: only the client can
    // end the wait.
    ScriptedServer& HoldUntilClosed() {
        return Step([](ScriptedServer& s) {
            char c;
            while (wait_readable(s.conn_, -1) && ::recv(s.conn_, &c, 1, 0) > 0) {
            }
        });
    }
    ScriptedServer& Close() {
        return Step([](ScriptedServer& s) {
            ::close(s.conn_);
            s.conn_ = -1;
        });
    }
    // Opens a data listener on 127.0.0.1 and answers PASV naming `advertised` (four numbers
    // separated by commas) and the listener's port.
    ScriptedServer& OfferPassive(const std::string& advertised) {
        return Step([advertised](ScriptedServer& s) {
            s.dataListener_ = listen_on("127.0.0.1", &s.dataPort_);
            char reply[128];
            std::snprintf(reply, sizeof reply, "227 Entering Passive Mode (%s,%d,%d).\r\n",
                          advertised.c_str(), s.dataPort_ >> 8, s.dataPort_ & 0xFF);
            send_all(s.conn_, reply);
        });
    }
    // Accepts the client's data connection, sends the bytes and closes it.
    ScriptedServer& SendPassiveData(std::string bytes) {
        return Step([bytes](ScriptedServer& s) {
            const int fd = accept_within(s.dataListener_);
            if (fd < 0) return;
            send_all(fd, bytes);
            ::close(fd);
        });
    }
    // Connects from `from` to the address and port of the last PORT line read, sends the bytes and
    // closes the connection.
    ScriptedServer& SendActiveData(std::string bytes, const char* from = "127.0.0.1") {
        return Step([bytes, from](ScriptedServer& s) {
            int h1, h2, h3, h4, p1, p2;
            const std::string port = s.LastLineStarting("PORT ");
            if (std::sscanf(port.c_str(), "PORT %d,%d,%d,%d,%d,%d", &h1, &h2, &h3, &h4, &p1, &p2) != 6)
                return;
            const std::string to = std::to_string(h1) + "." + std::to_string(h2) + "." + std::to_string(h3) +
                                   "." + std::to_string(h4);
            const int fd = connect_from(from, to, p1 * 256 + p2);
            if (fd < 0) return;
            send_all(fd, bytes);
            ::close(fd);
        });
    }
    ScriptedServer& Step(std::function<void(ScriptedServer&)> step) {
        steps_.push_back(std::move(step));
        return *this;
    }

    // Runs the script on its own thread.
    void Start() {
        thread_ = std::thread([this] {
            conn_ = accept_within(listener_);
            if (conn_ < 0) return;
            for (auto& step : steps_) {
                if (conn_ < 0) break;
                step(*this);
            }
            if (conn_ >= 0) ::close(conn_);
            conn_ = -1;
        });
    }
    // Waits until the script has ended.
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    // The lines read so far, without line ends.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::string ReadLine() {
        std::string line;
        char c;
        while (wait_readable(conn_) && ::recv(conn_, &c, 1, 0) == 1) {
            line += c;
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) {
                line.resize(line.size() - 2);
                return line;
            }
        }
        return line + "<cut>";
    }
    void Record(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
    }
    std::string LastLineStarting(const std::string& start) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
            if (it->compare(0, start.size(), start) == 0) return *it;
        return std::string();
    }

    int port_ = 0;
    int listener_ = -1;
    int conn_ = -1;
    int dataListener_ = -1;
    int dataPort_ = 0;
    std::vector<std::function<void(ScriptedServer&)>> steps_;
    std::vector<std::string> lines_;
    std::mutex mutex_;
    std::thread thread_;
};

using Lines = std::vector<std::string>;

// The server side of an anonymous login and its three options.
inline void AnonymousLogin(ScriptedServer& server, const char* greeting = "220 command port\r\n") {
    server.Send(greeting).Answer("331 password\r\n").Answer("230 in\r\n");
    server.Answer("200 ok\r\n").Answer("200 ok\r\n").Answer("200 ok\r\n");
}

// The lines a client sends for that login with the default anonymous password.
inline const Lines kLoginLines = {"USER anonymous", "PASS ostrel-user@example.com", "TYPE A", "MODE S",
                                  "STRU F"};

} // namespace nettest
