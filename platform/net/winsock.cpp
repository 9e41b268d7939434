/*
 * Offers Winsock-style calls on top of POSIX sockets. A failed socket call passes errno through
 * one table into a per-thread WSA code, which WSAGetLastError returns; success leaves the old code
 * in place, so it has meaning only right after a failure. Accepting, sending, receiving and
 * waiting start again when a signal interrupts them. The address helpers turn addresses into text
 * and back, compare hosts and resolve names; they report failure by false, 0 or an empty string
 * and leave the error code alone.
 */
#include "platform/net/winsock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

thread_local int t_last_socket_error = 0;

constexpr int WSAVERNOTSUPPORTED = 10092;

// Several errno values share one code, and an unlisted one gives WSAEINVAL. EAGAIN becomes
// WSAETIMEDOUT because that is what an expired receive or send timeout leaves in errno;
// EINPROGRESS, from a connection under way, becomes WSAEWOULDBLOCK as in Winsock.
int wsa_error_of(int err) {
    switch (err) {
    case 0:
        return 0;
    case EINTR:
        return WSAEINTR;
    case EBADF:
        return WSAEBADF;
    case EACCES:
    case EPERM:
        return WSAEACCES;
    case EFAULT:
        return WSAEFAULT;
    case EINVAL:
        return WSAEINVAL;
    case EMFILE:
    case ENFILE:
        return WSAEMFILE;
    case EAGAIN:
    case ETIMEDOUT:
        return WSAETIMEDOUT;
    case EINPROGRESS:
        return WSAEWOULDBLOCK;
    case ENOTSOCK:
        return WSAENOTSOCK;
    case EAFNOSUPPORT:
        return WSAEAFNOSUPPORT;
    case EADDRINUSE:
        return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
        return WSAEADDRNOTAVAIL;
    case ENETDOWN:
        return WSAENETDOWN;
    case ENETUNREACH:
        return WSAENETUNREACH;
    case ECONNABORTED:
        return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
        return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
        return WSAENOBUFS;
    case EISCONN:
        return WSAEISCONN;
    case ENOTCONN:
        return WSAENOTCONN;
    case ESHUTDOWN:
        return WSAESHUTDOWN;
    case ECONNREFUSED:
        return WSAECONNREFUSED;
    case EHOSTUNREACH:
        return WSAEHOSTUNREACH;
    default:
        return WSAEINVAL;
    }
}

// Records the error of a failed call and passes its result on.
int failed(int result = SOCKET_ERROR) {
    // Must run before another call can change errno; code that refuses an argument itself sets
    // errno first.
    t_last_socket_error = wsa_error_of(errno);
    return result;
}

bool is_timeout_option(int level, int name) {
    return level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO);
}

} // namespace

int WSAStartup(WORD version, WSADATA* data) {
    // The low byte is the major version, the high byte the minor: 0x0202 is 2.2 and 0x0101 is 1.1.
    // A request above 2.2 is answered with 2.2; one below 1.1 is refused through the return value
    // alone, after `data` has been filled.
    const int major = version & 0xFF, minor = version >> 8;
    if (data) {
        std::memset(data, 0, sizeof *data);
        data->wHighVersion = MAKEWORD(2, 2);
        data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : version;
        std::strcpy(data->szDescription, "POSIX sockets");
        std::strcpy(data->szSystemStatus, "Running");
        data->iMaxSockets = 0;
        data->iMaxUdpDg = 0;
    }
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    return 0;
}

int WSACleanup() {
    return 0;
}

int WSAGetLastError() {
    return t_last_socket_error;
}

void WSASetLastError(int error) {
    t_last_socket_error = error;
}

int closesocket(SOCKET s) {
    // A close interrupted by a signal is not repeated: Linux has released the descriptor by then,
    // and another thread may already have been given its number.
    return ::close(s) == 0 ? 0 : failed();
}

int ioctlsocket(SOCKET s, long command, u_long* argument) {
    if (!argument) {
        errno = EFAULT;
        return failed();
    }
    if (command == static_cast<long>(FIONREAD)) {
        // FIONREAD writes an int, while u_long can be wider, so the count goes through a local.
        int waiting = 0;
        if (::ioctl(s, FIONREAD, &waiting) != 0) return failed();
        *argument = static_cast<u_long>(waiting);
        return 0;
    }
    if (command == static_cast<long>(FIONBIO)) {
        const int flags = ::fcntl(s, F_GETFL);
        if (flags < 0) return failed();
        const int wanted = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
        return ::fcntl(s, F_SETFL, wanted) == 0 ? 0 : failed();
    }
    errno = EINVAL;
    return failed();
}

namespace winsock {

SOCKET socket(int family, int type, int protocol) {
    const SOCKET s = ::socket(family, type | SOCK_CLOEXEC, protocol);
    return s >= 0 ? s : failed(INVALID_SOCKET);
}

SOCKET accept(SOCKET s, sockaddr* address, socklen_t* length) {
    for (;;) {
        const SOCKET client = ::accept4(s, address, length, SOCK_CLOEXEC);
        if (client >= 0) return client;
        if (errno != EINTR) return failed(INVALID_SOCKET);
    }
}

// Repeats until everything is sent. If an error comes after part has gone, the count so far is
// returned and the error is not recorded: 600 of 1000 bytes gives 600. MSG_NOSIGNAL makes a closed
// connection fail with EPIPE instead of raising a signal that ends the process by default.
int send(SOCKET s, const char* data, int length, int flags) {
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::send(s, data + sent, static_cast<size_t>(length - sent), flags | MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return sent > 0 ? sent : failed();
        }
        sent += static_cast<int>(n);
    }
    return sent;
}

int recv(SOCKET s, char* buffer, int length, int flags) {
    for (;;) {
        const ssize_t n = ::recv(s, buffer, static_cast<size_t>(length < 0 ? 0 : length), flags);
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return failed();
    }
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
    if (is_timeout_option(level, name)) {
        if (!value || length < static_cast<int>(sizeof(DWORD))) {
            errno = EFAULT;
            return failed();
        }
        DWORD ms;
        std::memcpy(&ms, value, sizeof ms);
        // Winsock takes these timeouts as milliseconds in a DWORD, POSIX as a timeval: 1500
        // becomes 1 second and 500000 microseconds, and 0 means no limit in both.
        timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        return ::setsockopt(s, level, name, &tv, sizeof tv) == 0 ? 0 : failed();
    }
    return ::setsockopt(s, level, name, value, static_cast<socklen_t>(length)) == 0 ? 0 : failed();
}

} // namespace winsock

int socket_wait_readable(SOCKET s, int timeout_ms) {
    return socket_wait_any(&s, 1, timeout_ms);
}

// Returns the position plus one of the first ready socket, which leaves 0 for a timeout: the third
// socket gives 3. When several are ready the lowest position wins, so the order of `sockets` is
// their priority. A negative timeout waits without end.
int socket_wait_any(const SOCKET* sockets, int count, int timeout_ms) {
    constexpr int MAX_WAITED = 8;
    if (!sockets || count <= 0 || count > MAX_WAITED) {
        errno = EINVAL;
        return failed();
    }
    pollfd p[MAX_WAITED];
    for (int i = 0; i < count; ++i)
        p[i] = {sockets[i], POLLIN, 0};
    for (;;) {
        // Negative descriptors are skipped by poll.
        const int n = ::poll(p, static_cast<nfds_t>(count), timeout_ms);
        if (n > 0) {
            // Errors and hang-ups set revents too, so such a socket counts as ready and the
            // caller's next recv finds out.
            for (int i = 0; i < count; ++i)
                if (p[i].revents) return i + 1;
        }
        if (n == 0) return 0;
        // An interrupted wait starts again with the whole time: a signal is rare and the wait
        // stays bounded.
        if (n < 0 && errno != EINTR) return failed();
    }
}

// Takes numeric addresses alone and asks no name server; IPv4 is tried first. The port is cut to
// 16 bits, so it must be within 0 to 65535. When the text is neither form, `length` is not
// written.
bool net_address_from_text(const char* text, int port, sockaddr_storage* address, socklen_t* length) {
    if (!text || !address) return false;
    std::memset(address, 0, sizeof *address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(address);
    if (::inet_pton(AF_INET, text, &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        if (length) *length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
    if (::inet_pton(AF_INET6, text, &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        if (length) *length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

std::string net_address_text(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!address) return std::string();
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return text;
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return text;
    }
    return std::string();
}

int net_address_port(const sockaddr* address) {
    if (!address) return 0;
    if (address->sa_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(address)->sin_port);
    if (address->sa_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(address)->sin6_port);
    return 0;
}

namespace {

// The 16 bytes of an address in IPv6 form (IPv4 as IPv4-mapped); false for another family.
bool as_ipv6_bytes(const sockaddr* address, BYTE out[16]) {
    if (address->sa_family == AF_INET6) {
        std::memcpy(out, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, 16);
        return true;
    }
    if (address->sa_family == AF_INET) {
        std::memset(out, 0, 10);
        out[10] = out[11] = 0xFF;
        std::memcpy(out + 12, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, 4);
        return true;
    }
    return false;
}

} // namespace

// Both sides go to IPv6 form first, so an IPv4 host matches itself when a dual-stack socket
// reports it as IPv4-mapped. Ports are not compared.
bool net_same_host(const sockaddr* a, const sockaddr* b) {
    BYTE x[16], y[16];
    if (!a || !b || !as_ipv6_bytes(a, x) || !as_ipv6_bytes(b, y)) return false;
    return std::memcmp(x, y, 16) == 0;
}

std::string net_resolve_host(const char* name) {
    if (!name || !*name) return std::string();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return std::string();
    std::string first_v4, first_v6;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && first_v4.empty()) first_v4 = net_address_text(a->ai_addr);
        if (a->ai_family == AF_INET6 && first_v6.empty()) first_v6 = net_address_text(a->ai_addr);
    }
    ::freeaddrinfo(found);
    // IPv4 is preferred wherever it stands in the list; IPv6 is the answer if there is none.
    return first_v4.empty() ? first_v6 : first_v4;
}

NetWaits& net_waits() {
    // Built on the first call; the language makes sure that one thread alone does it.
    static NetWaits waits;
    return waits;
}
