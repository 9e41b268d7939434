// Windows Sockets on POSIX: blocking stream sockets of both internet families, as the program's
// socket class uses them.
//
// Types, constants and the address structures are those both platforms share (sockaddr_in,
// sockaddr_in6, AF_INET, SOCK_STREAM, MSG_PEEK, htons, inet_pton, getaddrinfo, getsockname ...);
// calls whose POSIX form behaves the same are used as they are. The calls that differ are here:
// start-up and clean-up, the last socket error, closesocket and ioctlsocket, and in the namespace
// `winsock` the forms of socket, accept, send, recv and setsockopt that behave as on Windows:
// sockets are not inherited by started programs, a send to a closed connection fails instead of
// raising a signal and sends the whole buffer, an interrupted call is resumed, and the receive and
// send time-outs are given in milliseconds. Readiness tests poll one socket, so any descriptor
// number works.
//
// Every wait is bounded: connected sockets get receive and send time-outs (30 seconds unless tests
// shorten them through `net_waits`), and readiness tests take their own time limit.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <string>

#include "platform/base/types.h"

typedef int SOCKET;
typedef unsigned long u_long;

constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

// Directions of shutdown.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// Error values of WSAGetLastError (documented numbers).
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};

// Starts the socket layer for a version (major in the low byte). Versions 1.1 to 2.2 are offered;
// 0 on success, else WSAVERNOTSUPPORTED (10092) with the versions offered in `data`.
int WSAStartup(WORD version, WSADATA* data);
// Ends one start-up; 0.
int WSACleanup();
// The error of the last failed socket call of this thread, as a Windows Sockets error value.
int WSAGetLastError();
void WSASetLastError(int error);

// Closes a socket; 0, or SOCKET_ERROR.
int closesocket(SOCKET s);
// FIONREAD: the number of bytes waiting to be read; FIONBIO: blocking off (nonzero) or on.
int ioctlsocket(SOCKET s, long command, u_long* argument);

namespace winsock {

// A socket that started programs do not inherit.
SOCKET socket(int family, int type, int protocol);
// Accepts a connection; the new socket is not inherited either. The peer's address in `address`.
SOCKET accept(SOCKET s, sockaddr* address, socklen_t* length);
// Sends the whole buffer (fewer bytes only when the connection failed or the send time-out ran out
// part-way); a closed connection gives SOCKET_ERROR, never a signal.
int send(SOCKET s, const char* data, int length, int flags);
// Receives up to `length` bytes; 0 at the end of the stream, SOCKET_ERROR on failure and when the
// receive time-out runs out (WSAETIMEDOUT).
int recv(SOCKET s, char* buffer, int length, int flags);
// As on Windows: SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds (0 waits for ever);
// other options pass through.
int setsockopt(SOCKET s, int level, int name, const char* value, int length);

} // namespace winsock

// Waits up to `timeout_ms` milliseconds (negative: for ever) until the socket is readable (a
// listening socket: a connection is waiting); 1 when it is, 0 when the time ran out, SOCKET_ERROR
// on failure.
int socket_wait_readable(SOCKET s, int timeout_ms);
// The same for several sockets: 1 + the index of the first readable one, 0 when the time ran out,
// SOCKET_ERROR on failure. INVALID_SOCKET entries are never readable.
int socket_wait_any(const SOCKET* sockets, int count, int timeout_ms);

// Internet addresses of either family, in text form: the dotted IPv4 form or the IPv6 form.

// An address with a port, filled from its text; false when the text is no address.
bool net_address_from_text(const char* text, int port, sockaddr_storage* address, socklen_t* length);
// The text of an address (without the port); empty for another family.
std::string net_address_text(const sockaddr* address);
// The port of an address in host order.
int net_address_port(const sockaddr* address);
// True when two addresses name the same host (an IPv4 address and its IPv4-mapped IPv6 form are
// the same host); ports are not compared.
bool net_same_host(const sockaddr* a, const sockaddr* b);
// Looks a host name (or an address text) up: the first IPv4 address when it has one, else its first
// IPv6 address, as text. Empty when the name is unknown.
std::string net_resolve_host(const char* name);

// How long network calls wait. Connected sockets take `socket_ms` as receive and send time-out
// when they are made; the FTP client waits `data_connection_ms` for a server's data connection.
// `reply_ms` bounds the whole of one reply (a greeting, a command's reply with all its lines, the
// preliminary replies before a transfer's data or end): a peer that sends a byte now and then
// does not stretch it. Only tests change them (to keep waits for silent peers short).
struct NetWaits {
    DWORD socket_ms = 30000;
    DWORD data_connection_ms = 15000;
    DWORD reply_ms = 30000;
};
NetWaits& net_waits();

// Puts other waits in force for the lifetime of this object.
class ScopedNetWaits {
public:
    explicit ScopedNetWaits(NetWaits waits) : saved_(net_waits()) { net_waits() = waits; }
    ~ScopedNetWaits() { net_waits() = saved_; }
    ScopedNetWaits(const ScopedNetWaits&) = delete;
    ScopedNetWaits& operator=(const ScopedNetWaits&) = delete;

private:
    NetWaits saved_;
};
