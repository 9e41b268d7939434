// CSocketBase: the program's small blocking TCP endpoint. One object holds at most one connected
// socket and one listening socket. It connects to an address given as text (dotted IPv4 or IPv6),
// listens and accepts (active-mode FTP data connections), sends texts, receives raw data or
// CR LF-ended lines, resolves host names, finds the local address and splits reply texts into
// tokens. Results are small integers, 0 meaning success; nothing is shown to the user.
//
// Every wait is bounded: a connected socket gets the object's receive and send time-outs
// (`net_waits().socket_ms`, 30 seconds, when the object is made), and readiness tests take their own
// time limit. Bytes received but not yet handed out (the rest of a segment after a line end) are
// kept in the object, so a line end whose CR and LF arrive in different segments is still found,
// and readiness tests count those bytes as readable.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/net/winsock.h"

// The longest dotted or IPv6 address text with its terminator.
constexpr int NET_ADDRESS_TEXT_SIZE = INET6_ADDRSTRLEN;

// What runs between the slices of every socket wait while a window waits on the network: it keeps the
// window drawn and answering (the application's pump) and returns false to give the wait up, which then
// ends as a wait whose time ran out. One pump at a time; the scope puts the one before it back.
using NetWaitPump = std::function<bool()>;
class ScopedNetWaitPump {
public:
    explicit ScopedNetWaitPump(NetWaitPump pump);
    ~ScopedNetWaitPump();
    ScopedNetWaitPump(const ScopedNetWaitPump&) = delete;
    ScopedNetWaitPump& operator=(const ScopedNetWaitPump&) = delete;

private:
    NetWaitPump saved_;
};

class CSocketBase {
public:
    CSocketBase();
    virtual ~CSocketBase();
    CSocketBase(const CSocketBase&) = delete;
    CSocketBase& operator=(const CSocketBase&) = delete;

    // The callbacks: the installed function's answer, or 1 when there is none.
    virtual int OnEvent1(int argument);
    virtual int OnEvent2(int argument);

    // 0; 1 already connected; 2 socket not created; 3 connect failed (also for a text that is no
    // address). A failed connect keeps its socket until Close.
    int Connect(int port, const char* address, int type = SOCK_STREAM);
    // Listens on a port of `address` (any local IPv4 address when none is given): 0; 1 already
    // listening; 2 socket not created; 3 bind failed; 4 listen failed.
    int Listen(int port, int backlog = 1, const char* address = nullptr);
    // Accepts a connection on the listening socket; its peer goes into listenAddress and it becomes
    // the connected socket. 0, or 1 when none could be accepted.
    int Accept();
    // 0 when a connection is waiting on the listening socket within the time, else 1.
    int WaitForConnection(int seconds, int microseconds = 0);
    // Closes the connected socket only (a connection refused after Accept).
    void DropConnection();
    // Bits: 1 shutdown of the connected socket failed, 2 its close failed, 4 shutdown of the
    // listening socket failed, 8 its close failed.
    int Close();

    // Bytes sent (a length of 0 or less sends the text up to its terminator), or SOCKET_ERROR.
    int Send(const char* data, int length);
    int SendText(const char* text);

    // 0 when the connected socket is readable within the time, else 1.
    int WaitReadable(int seconds, int microseconds);
    // Bytes received; 0 at the end of the stream or when the wait (seconds, 0 = none) ran out;
    // SOCKET_ERROR on failure.
    int Receive(char* buffer, int size, int wait);
    // One line with its CR LF, or what arrived before the stream ended, the wait ran out or the
    // receive time-out ended it; its length. The buffer is always terminated. A line longer than
    // size - 1 bytes keeps its first size - 1 bytes and the rest of it, through its CR LF, is read
    // and dropped (at most NET_LINE_SKIP_LIMIT bytes; what lies beyond comes as the next line, and
    // LineOverflowed tells that the stream lost its lines).
    int ReceiveLine(char* buffer, int size, int wait);
    // Removes a trailing line end in place: CR LF, or a single CR or LF. The new length.
    static int TrimLineEnd(char* text);
    // True when bytes are waiting to be read.
    bool HasPendingData();
    // A line that ReceiveLine read past NET_LINE_SKIP_LIMIT without finding its end: the stream can
    // no longer be read by lines. Cleared by the next connection.
    bool LineOverflowed() const { return lineOverflow; }

    // Puts an end time on every read from now on (Receive, ReceiveLine and the readiness tests of
    // the connected socket), `ms` milliseconds from now, which the bytes that arrive meanwhile do
    // not move; ClearReadDeadline takes it away. ReadDeadline does both for a scope.
    void SetReadDeadline(DWORD ms);
    void ClearReadDeadline();
    // Milliseconds left before the read deadline (0 when it has passed), or `otherwise` when none
    // is set; never more than `otherwise` when that is not negative.
    int ReadTimeLeft(int otherwise) const;
    bool ReadDeadlinePassed() const { return hasDeadline && ReadTimeLeft(-1) == 0; }
    // A deadline for a scope; one already in force that ends sooner stays, and the one before is
    // put back at the end of the scope.
    class ReadDeadline {
    public:
        ReadDeadline(CSocketBase& socket, DWORD ms);
        ~ReadDeadline();
        ReadDeadline(const ReadDeadline&) = delete;
        ReadDeadline& operator=(const ReadDeadline&) = delete;

    private:
        CSocketBase& socket_;
        bool hadDeadline_;
        std::chrono::steady_clock::time_point saved_;
    };
    // Reads and drops the bytes waiting now (at most NET_DRAIN_LIMIT); 0.
    int DrainInput();

    // The address of a host name (the part after the last '@'): 0; 1 the output is too small; 2
    // the name is unknown. An IPv4 address is given when the name has one, else an IPv6 address.
    static int ResolveHost(const char* name, char* out, int size);
    // True for a dotted IPv4 address other than 255.255.255.255.
    static bool IsDottedAddress(const char* text);
    // The machine's address: through its host name unless `socketOnly`, else (or when that fails)
    // the local address of the connected socket. 0, or 1 when neither works.
    int GetLocalAddress(char* out, int size, bool socketOnly);
    // The address of the connected socket's peer; false without one.
    bool GetPeerAddress(sockaddr_storage* address) const;

    // Token `index` (from 0) of a text split at runs of delimiter characters: 0, or 1 when there
    // is no such token or it does not fit with its terminator.
    static int GetToken(const char* text, const char* delimiters, int index, char* out, int size);
    // The integer value of a token of at most 59 characters: 0, else 1.
    static int GetTokenInt(const char* text, const char* delimiters, int index, int* out);

    bool IsConnected() const { return connectedSocket != INVALID_SOCKET; }
    bool IsListening() const { return listenSocket != INVALID_SOCKET; }

    // Port and address text of the last Connect.
    int port;
    char hostAddress[NET_ADDRESS_TEXT_SIZE];
    // Protocol of the listening socket (0); family and type of the last Connect.
    int protocol;
    int addressFamily;
    int socketType;
    WSADATA startupData;
    sockaddr_storage connectAddress;
    SOCKET listenSocket;
    // Filled by Listen, then by Accept with the peer's address.
    sockaddr_storage listenAddress;
    int winsockReady;
    // Milliseconds.
    int sendTimeout;
    int receiveTimeout;
    int (*firstCallback)(int);
    int (*secondCallback)(int);
    SOCKET connectedSocket;

private:
    // Reads what arrives next into `pending`: false at the end of the stream, on failure and when
    // the wait (seconds, 0 = only the receive time-out) ran out.
    bool FillPending(int wait);
    // Waits until the connected socket is readable within `wait` seconds (0: the receive time-out)
    // and the read deadline; true at once when neither bounds the read (the receive time-out then
    // ends a blocked read).
    bool WaitBeforeRead(int wait);
    void ApplyTimeouts(SOCKET s);

    // Received bytes not yet handed out.
    std::string pending;
    bool lineOverflow = false;
    bool hasDeadline = false;
    std::chrono::steady_clock::time_point deadline;
};

// How much of an over-long line ReceiveLine reads past the part it keeps, and how much DrainInput
// drops at most.
constexpr size_t NET_LINE_SKIP_LIMIT = 65536;
constexpr size_t NET_DRAIN_LIMIT = 1 << 20;
