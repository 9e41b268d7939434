/*
 * Carries TCP traffic over one connected and one listening socket. Received bytes pass through
 * `pending`: ReceiveLine fills it with FillPending and leaves there what follows the line, and
 * Receive and the readiness tests look there before they turn to the socket. Ahead of their recv,
 * Receive and FillPending let WaitBeforeRead merge the caller's wait, the receive time-out and the
 * read deadline into one limit, which wait_readable spends in slices when a pump is in force.
 * Connect or Accept has to succeed before data moves, and both empty `pending` so that no bytes
 * pass from one connection to the next.
 */
#include "runtime/net/socket_base.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The pump in force while a window waits (ScopedNetWaitPump), or none.
NetWaitPump& net_wait_pump() {
    // All sockets share this one slot and access to it is not synchronised, so installing a pump
    // and waiting belong on one thread.
    static NetWaitPump pump;
    return pump;
}

// How long one slice of a pumped wait lasts.
constexpr int kPumpSliceMs = 50;

// Waits until `s` is readable within `ms` (negative: no limit): 1 readable, 0 the time ran out (or the pump
// gave the wait up), -1 failed. With a pump in force the wait is cut into slices with the pump between them.
int wait_readable(SOCKET s, int ms) {
    const NetWaitPump& pump = net_wait_pump();
    if (!pump) return socket_wait_readable(s, ms);
    // For a negative `ms` this value is never consulted: both tests of it ask for ms >= 0 first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        int slice = kPumpSliceMs;
        if (ms >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            // The end is absolute, so time spent in the pump counts too. With a quick pump, 120 ms
            // becomes slices of 50, 50 and about 20.
            slice = static_cast<int>(std::clamp<long long>(left, 0, kPumpSliceMs));
        }
        const int r = socket_wait_readable(s, slice);
        if (r != 0) return r;
        // Tested before the pump runs, so a wait of 0 ms makes one immediate test and returns
        // without pumping.
        if (ms >= 0 && std::chrono::steady_clock::now() >= end) return 0;
        if (!pump()) return 0;
    }
}

} // namespace

// Moves the pump in force into `saved_` and puts the new one in its place. Nested scopes have to
// end in reverse order, or an outer pump is put back too early. An empty pump turns slicing off
// for the scope.
ScopedNetWaitPump::ScopedNetWaitPump(NetWaitPump pump) : saved_(std::move(net_wait_pump())) {
    net_wait_pump() = std::move(pump);
}

ScopedNetWaitPump::~ScopedNetWaitPump() {
    net_wait_pump() = std::move(saved_);
}

namespace {

constexpr int RECEIVE_CHUNK = 4096;

// Rounds down to whole milliseconds: 2 s and 500000 us give 2500, while 999 us alone give 0, an
// immediate test. The sum is 64-bit because 3000000 s would overflow an int. A negative sum
// becomes 0, since wait_readable takes a negative value as no limit.
int wait_ms(int seconds, int microseconds) {
    const long long ms = static_cast<long long>(seconds) * 1000 + microseconds / 1000;
    return static_cast<int>(std::clamp<long long>(ms, 0, 0x7FFFFFFF));
}

// Copies at most `count` bytes of `from` into `out` and terminates it.
void copy_terminated(const char* from, size_t count, char* out) {
    // `out` needs room for count + 1 bytes; the callers check or cut `count` beforehand.
    std::memcpy(out, from, count);
    out[count] = '\0';
}

// The index just after the first CR LF at or after `from`, or npos.
size_t line_end_after(const std::string& bytes, size_t from) {
    const size_t at = bytes.find("\r\n", from);
    return at == std::string::npos ? std::string::npos : at + 2;
}

} // namespace

CSocketBase::CSocketBase()
    : port(0), hostAddress{}, protocol(0), addressFamily(AF_INET),
      socketType(SOCK_STREAM), startupData{}, connectAddress{}, listenSocket(INVALID_SOCKET), listenAddress{},
      winsockReady(0), sendTimeout(static_cast<int>(net_waits().socket_ms)),
      receiveTimeout(static_cast<int>(net_waits().socket_ms)), firstCallback(nullptr),
      secondCallback(nullptr), connectedSocket(INVALID_SOCKET) {
    // A failed start does not stop construction; the flag records whether the destructor owes the
    // matching WSACleanup.
    winsockReady = WSAStartup(MAKEWORD(1, 1), &startupData) == 0 ? 1 : 0;
}

CSocketBase::~CSocketBase() {
    // The sockets are closed while the socket library is still started, so this precedes
    // WSACleanup.
    Close();
    if (winsockReady) WSACleanup();
}

int CSocketBase::OnEvent1(int argument) {
    return firstCallback ? firstCallback(argument) : 1;
}

int CSocketBase::OnEvent2(int argument) {
    return secondCallback ? secondCallback(argument) : 1;
}

void CSocketBase::ApplyTimeouts(SOCKET s) {
    // A negative time-out becomes 0, meaning none; cast directly, -1 would turn into about 49
    // days.
    const DWORD receive = static_cast<DWORD>(std::max(receiveTimeout, 0));
    const DWORD send = static_cast<DWORD>(std::max(sendTimeout, 0));
    winsock::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&receive), sizeof receive);
    winsock::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&send), sizeof send);
}

int CSocketBase::Connect(int portNumber, const char* address, int type) {
    if (connectedSocket != INVALID_SOCKET) return 1;
    port = portNumber;
    hostAddress[0] = '\0';
    if (address) {
        // strncpy writes no terminator when the text fills the field, so the last byte is set
        // separately.
        std::strncpy(hostAddress, address, sizeof hostAddress - 1);
        hostAddress[sizeof hostAddress - 1] = '\0';
    }
    socketType = type;
    socklen_t length = 0;
    // The text is parsed before a socket exists, because the address decides the family the socket
    // is opened with; a text that is no address leaves nothing to close.
    if (!net_address_from_text(hostAddress, portNumber, &connectAddress, &length)) return 3;
    addressFamily = connectAddress.ss_family;
    connectedSocket = winsock::socket(addressFamily, socketType, 0);
    if (connectedSocket == INVALID_SOCKET) return 2;
    pending.clear();
    lineOverflow = false;
    ApplyTimeouts(connectedSocket);
    // The send time-out bounds the connect as well.
    for (;;) {
        if (::connect(connectedSocket, reinterpret_cast<const sockaddr*>(&connectAddress), length) == 0)
            return 0;
        if (errno != EINTR) return 3;
    }
}

int CSocketBase::Listen(int portNumber, int backlog, const char* address) {
    if (listenSocket != INVALID_SOCKET) return 1;
    socklen_t length = 0;
    if (!net_address_from_text(address ? address : "0.0.0.0", portNumber, &listenAddress, &length)) return 3;
    listenSocket = winsock::socket(listenAddress.ss_family, SOCK_STREAM, protocol);
    if (listenSocket == INVALID_SOCKET) return 2;
    // When bind or listen fails, listenSocket stays set and a further Listen returns 1 until Close
    // has run.
    if (::bind(listenSocket, reinterpret_cast<const sockaddr*>(&listenAddress), length) != 0) return 3;
    if (::listen(listenSocket, backlog) != 0) return 4;
    return 0;
}

// No time-out is put on the listening socket, so call WaitForConnection first where the wait must
// be bounded.
int CSocketBase::Accept() {
    if (listenSocket == INVALID_SOCKET) return 1;
    socklen_t length = sizeof listenAddress;
    const SOCKET accepted =
        winsock::accept(listenSocket, reinterpret_cast<sockaddr*>(&listenAddress), &length);
    if (accepted == INVALID_SOCKET) return 1;
    // The old connection is closed only once a new one has been accepted; a failed accept leaves
    // it in use.
    if (connectedSocket != INVALID_SOCKET) closesocket(connectedSocket);
    connectedSocket = accepted;
    pending.clear();
    lineOverflow = false;
    ApplyTimeouts(connectedSocket);
    return 0;
}

int CSocketBase::WaitForConnection(int seconds, int microseconds) {
    if (listenSocket == INVALID_SOCKET) return 1;
    // Time run out, a pump that gave up and a failed wait all come back as 1.
    return wait_readable(listenSocket, wait_ms(seconds, microseconds)) == 1 ? 0 : 1;
}

void CSocketBase::DropConnection() {
    if (connectedSocket == INVALID_SOCKET) return;
    closesocket(connectedSocket);
    connectedSocket = INVALID_SOCKET;
    pending.clear();
}

// Goes through all steps even when one fails and adds up the bits: a failed shutdown of the
// connection and a failed close of the listener give 1 + 8 = 9. Both handles are reset regardless,
// so a second call finds nothing to close and returns 0.
int CSocketBase::Close() {
    int result = 0;
    if (connectedSocket != INVALID_SOCKET) {
        if (socketType == SOCK_STREAM && ::shutdown(connectedSocket, SHUT_RDWR) != 0 && errno != ENOTCONN)
            result |= 1;
        if (closesocket(connectedSocket) != 0) result |= 2;
        connectedSocket = INVALID_SOCKET;
    }
    if (listenSocket != INVALID_SOCKET) {
        // A listening socket has no connection to shut down; only a real failure counts.
        if (::shutdown(listenSocket, SHUT_RDWR) != 0 && errno != ENOTCONN) result |= 4;
        if (closesocket(listenSocket) != 0) result |= 8;
        listenSocket = INVALID_SOCKET;
    }
    pending.clear();
    return result;
}

int CSocketBase::Send(const char* data, int length) {
    if (!data || connectedSocket == INVALID_SOCKET) return SOCKET_ERROR;
    // Here `data` must be terminated; with a positive length it may hold any bytes.
    if (length <= 0) length = static_cast<int>(std::strlen(data));
    return winsock::send(connectedSocket, data, length, 0);
}

int CSocketBase::SendText(const char* text) {
    return Send(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

int CSocketBase::WaitReadable(int seconds, int microseconds) {
    // Bytes already taken from the socket no longer make it readable, so waiting on it could run
    // out although a line is at hand.
    if (!pending.empty()) return 0;
    if (connectedSocket == INVALID_SOCKET) return 1;
    return wait_readable(connectedSocket, ReadTimeLeft(wait_ms(seconds, microseconds))) == 1 ? 0 : 1;
}

// Replaces a deadline already in force, even one that ends sooner, unlike ReadDeadline.
void CSocketBase::SetReadDeadline(DWORD ms) {
    hasDeadline = true;
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

void CSocketBase::ClearReadDeadline() {
    hasDeadline = false;
}

CSocketBase::ReadDeadline::ReadDeadline(CSocketBase& socket, DWORD ms)
    : socket_(socket), hadDeadline_(socket.hasDeadline), saved_(socket.deadline) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // With 2 s left on the outer deadline, asking for 5 s changes nothing and asking for 1 s
    // shortens it.
    if (!hadDeadline_ || end < saved_) {
        socket_.hasDeadline = true;
        socket_.deadline = end;
    }
}

// Restores both fields, which also undoes a SetReadDeadline or ClearReadDeadline made inside the
// scope. The socket has to outlive this object.
CSocketBase::ReadDeadline::~ReadDeadline() {
    socket_.hasDeadline = hadDeadline_;
    socket_.deadline = saved_;
}

int CSocketBase::ReadTimeLeft(int otherwise) const {
    if (!hasDeadline) return otherwise;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    // Less than a whole millisecond left counts as 0, that is, passed. With 1500 ms left,
    // `otherwise` of 1000 gives 1000 and -1 gives 1500.
    const int bounded = static_cast<int>(std::clamp<long long>(left, 0, 0x7FFFFFFF));
    return otherwise >= 0 ? std::min(bounded, otherwise) : bounded;
}

bool CSocketBase::WaitBeforeRead(int wait) {
    // Without a wait or a deadline the receive time-out alone bounds the read.
    if (wait <= 0 && !hasDeadline) return true;
    // A receive time-out of 0 is none: only the deadline bounds the wait then.
    const int limit = ReadTimeLeft(wait > 0 ? wait_ms(wait, 0) : receiveTimeout > 0 ? receiveTimeout : -1);
    // A limit of 0 means the deadline has passed, and the read is refused even if bytes are
    // waiting; otherwise a peer that keeps sending could stretch the read. With 10 s left, a wait
    // of 3 gives 3000 ms, and a wait of 0 with a 30 s receive time-out gives about 10000.
    return limit > 0 && wait_readable(connectedSocket, limit) == 1;
}

// Makes one recv of at most RECEIVE_CHUNK bytes. The wait starts afresh on each call, so a line
// arriving in pieces can take several waits; only a read deadline bounds the whole line.
bool CSocketBase::FillPending(int wait) {
    if (connectedSocket == INVALID_SOCKET) return false;
    if (!WaitBeforeRead(wait)) return false;
    char chunk[RECEIVE_CHUNK];
    const int n = winsock::recv(connectedSocket, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    pending.append(chunk, static_cast<size_t>(n));
    return true;
}

int CSocketBase::Receive(char* buffer, int size, int wait) {
    if (!buffer || size <= 0) return 0;
    if (!pending.empty()) {
        // Kept bytes are handed out alone, without topping up from the socket: 10 kept bytes and a
        // size of 100 return 10.
        const size_t n = std::min(pending.size(), static_cast<size_t>(size));
        std::memcpy(buffer, pending.data(), n);
        pending.erase(0, n);
        return static_cast<int>(n);
    }
    if (connectedSocket == INVALID_SOCKET) return SOCKET_ERROR;
    if (!WaitBeforeRead(wait)) return 0;
    return winsock::recv(connectedSocket, buffer, size, 0);
}

// Works in two stages: the first loop gathers bytes until a line end appears or the line outgrows
// the buffer, and the second discards the rest of an over-long line.
int CSocketBase::ReceiveLine(char* buffer, int size, int wait) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    const size_t room = static_cast<size_t>(size - 1);
    if (room == 0) return 0;
    // Bytes of `pending` already searched for a line end; the last one may be a CR whose LF comes
    // with the next segment, so it is searched again.
    size_t searched = 0;
    for (;;) {
        const size_t end = line_end_after(pending, searched);
        if (end != std::string::npos) {
            // The CR LF counts towards the length. With size 8, room is 7: "abc" and its CR LF
            // return 5, while "abcdef" and its CR LF return 7, ending in the CR. The whole line
            // leaves `pending` either way.
            const size_t kept = std::min(end, room);
            copy_terminated(pending.data(), kept, buffer);
            pending.erase(0, end);
            return static_cast<int>(kept);
        }
        // Past this test `pending` holds at most `room` bytes, so the partial line copied after a
        // failed fill fits with its terminator.
        if (pending.size() > room) break;
        searched = pending.empty() ? 0 : pending.size() - 1;
        if (!FillPending(wait)) {
            const size_t kept = pending.size();
            copy_terminated(pending.data(), kept, buffer);
            pending.clear();
            return static_cast<int>(kept);
        }
    }
    // An over-long line: keep its start and read on to its end, dropping what lies between.
    copy_terminated(pending.data(), room, buffer);
    size_t skipped = 0;
    for (;;) {
        // Search from the byte after the kept part: the kept part and the retained byte were not
        // neighbours in the stream.
        const size_t end = line_end_after(pending, room);
        if (end != std::string::npos) {
            pending.erase(0, end);
            break;
        }
        // Drop all but the last byte (a CR that may pair with the next LF).
        const size_t drop = pending.size() - room - 1;
        // `pending` holds at least room + 1 bytes on each pass, so `drop` cannot wrap below 0.
        // With room 7 and 20 bytes it is 12, leaving the 7 kept bytes and the last one.
        pending.erase(room, drop);
        skipped += drop;
        if (skipped >= NET_LINE_SKIP_LIMIT) {
            lineOverflow = true;
            pending.erase(0, room);
            break;
        }
        if (!FillPending(wait)) {
            pending.erase(0, room);
            break;
        }
    }
    return static_cast<int>(room);
}

int CSocketBase::TrimLineEnd(char* text) {
    if (!text) return 0;
    size_t length = std::strlen(text);
    if (length == 0) return 0;
    auto is_end = [](char c) { return c == '\r' || c == '\n'; };
    if (length >= 2 && is_end(text[length - 2]))
        length -= 2;
    else if (is_end(text[length - 1]))
        length -= 1;
    text[length] = '\0';
    return static_cast<int>(length);
}

bool CSocketBase::HasPendingData() {
    if (!pending.empty()) return true;
    if (connectedSocket == INVALID_SOCKET) return false;
    u_long waiting = 0;
    // Asks without waiting. A stream that has ended has no bytes to count and gives false.
    return ioctlsocket(connectedSocket, FIONREAD, &waiting) == 0 && waiting > 0;
}

int CSocketBase::DrainInput() {
    pending.clear();
    size_t dropped = 0;
    char chunk[RECEIVE_CHUNK];
    // Asking before each recv keeps the loop from blocking once the input is used up, and the
    // limit ends it when a peer sends without pause.
    while (dropped < NET_DRAIN_LIMIT && HasPendingData()) {
        const int n = winsock::recv(connectedSocket, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        dropped += static_cast<size_t>(n);
    }
    return 0;
}

int CSocketBase::ResolveHost(const char* name, char* out, int size) {
    if (!name) return 2;
    // The last '@' counts, so "a@b@host" looks up "host".
    const char* at = std::strrchr(name, '@');
    const std::string address = net_resolve_host(at ? at + 1 : name);
    if (address.empty()) return 2;
    if (!out || static_cast<int>(address.size()) + 1 > size) return 1;
    copy_terminated(address.data(), address.size(), out);
    return 0;
}

bool CSocketBase::IsDottedAddress(const char* text) {
    in_addr address{};
    if (!text || ::inet_pton(AF_INET, text, &address) != 1) return false;
    // All four bytes are equal, so the comparison needs no change of byte order.
    return address.s_addr != 0xFFFFFFFFu;
}

int CSocketBase::GetLocalAddress(char* out, int size, bool socketOnly) {
    if (!out || size <= 0) return 1;
    if (!socketOnly) {
        char name[256] = {};
        // An `out` too small for the resolved address also leads on to the socket's address, which
        // is cut to fit.
        if (::gethostname(name, sizeof name - 1) == 0 && ResolveHost(name, out, size) == 0) return 0;
    }
    if (connectedSocket == INVALID_SOCKET) return 1;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (::getsockname(connectedSocket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 1;
    const std::string text = net_address_text(reinterpret_cast<const sockaddr*>(&local));
    copy_terminated(text.data(), std::min(text.size(), static_cast<size_t>(size - 1)), out);
    return 0;
}

bool CSocketBase::GetPeerAddress(sockaddr_storage* address) const {
    if (!address || connectedSocket == INVALID_SOCKET) return false;
    socklen_t length = sizeof *address;
    return ::getpeername(connectedSocket, reinterpret_cast<sockaddr*>(address), &length) == 0;
}

int CSocketBase::GetToken(const char* text, const char* delimiters, int index, char* out, int size) {
    if (out && size > 0) out[0] = '\0';
    if (!text || !delimiters || index < 0) return 1;
    const char* p = text;
    for (int i = 0;; ++i) {
        // Skipping whole runs means there are no empty tokens: in "a,,b" split at ",", index 1 is
        // "b".
        p += std::strspn(p, delimiters);
        if (!*p) return 1;
        const size_t length = std::strcspn(p, delimiters);
        if (i == index) {
            if (!out || static_cast<int>(length) >= size) return 1;
            copy_terminated(p, length, out);
            return 0;
        }
        p += length;
    }
}

// `out` is written only on success. A token that does not start with a number gives 0 and still
// counts as success.
int CSocketBase::GetTokenInt(const char* text, const char* delimiters, int index, int* out) {
    char token[60];
    if (!out || GetToken(text, delimiters, index, token, sizeof token) != 0) return 1;
    *out = std::atoi(token);
    return 0;
}
