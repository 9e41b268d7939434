// The socket class on loopback: connecting and listening, line reading across segments with its
// cap, waits that end, host names and addresses of both families, and the token helpers.
#include <gtest/gtest.h>

#include <string>

#include "runtime/net/socket_base.h"
#include "tests/runtime/net/scripted_server.h"

namespace {

using nettest::ScriptedServer;

// Short waits for silent peers.
const NetWaits kShortWaits{300, 300};

// Each row asks for the token at a zero-based index and checks the result code and the output
// buffer together. Result 0 means the token was copied; 1 covers an index past the last token, a
// missing argument and an output that is too small.
TEST(SocketTokens, TokensAreRunsOfNonDelimiters) {
    struct Case {
        const char* text;
        const char* delimiters;
        int index;
        int size;
        int result;
        const char* token;
    };
    // Delimiters at the front are skipped and a run of them separates only once: in "first
    // second" with two spaces, index 1 is "second", not an empty token, and index 2 is already
    // past the end.
    const Case cases[] = {
        {"first  second", " ", 0, 32, 0, "first"},
        {"first  second", " ", 1, 32, 0, "second"},
        {"first  second", " ", 2, 32, 1, ""},
        {"  lead", " ", 0, 32, 0, "lead"},
        {"227 Entering (1,2,3,4,5,6)", ",)", 1, 32, 0, "2"},
        {"abc", " ", 0, 3, 1, ""}, // a token as long as the output has no room for its terminator
        {"abc", " ", 0, 4, 0, "abc"},
        {"", " ", 0, 32, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " #" + std::to_string(c.index));
        // The buffer starts with other text, so a row that expects "" proves that a failed call
        // empties the output instead of leaving it untouched.
        char out[64] = "junk";
        EXPECT_EQ(CSocketBase::GetToken(c.text, c.delimiters, c.index, out, c.size), c.result);
        EXPECT_STREQ(out, c.token);
    }
    char out[8];
    EXPECT_EQ(CSocketBase::GetToken(nullptr, " ", 0, out, sizeof out), 1);
    EXPECT_EQ(CSocketBase::GetToken("a", nullptr, 0, out, sizeof out), 1);

    int value = -1;
    // The tokens are "PASV ", 10, 0, 0, 7, 4 and 1, so index 5 is the first of the two port
    // numbers.
    EXPECT_EQ(CSocketBase::GetTokenInt("PASV (10,0,0,7,4,1)", ",()", 5, &value), 0);
    EXPECT_EQ(value, 4); // token 0 is "PASV "
    EXPECT_EQ(CSocketBase::GetTokenInt("x", " ", 1, &value), 1);
    // Sixty digits fit no int, and the call must report 1 just as it does for a missing token.
    EXPECT_EQ(CSocketBase::GetTokenInt(std::string(60, '1').c_str(), " ", 0, &value), 1);
}

TEST(SocketTokens, TrimLineEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"\r", ""},
        {"\n", ""},
        {"abc\r\n", "abc"},
        {"abc\n", "abc"},
        {"abc\r", "abc"},
        {"abc", "abc"},
        {"ab\n\n", "ab"},
        // A line end as the second-to-last character cuts there.
        {"a\rb", "a"},
    };
    for (const auto& [text, trimmed] : cases) {
        SCOPED_TRACE(text);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%s", text);
        // The buffer is cut in place and the returned value is the length that remains, so both
        // are compared with the same expected text.
        EXPECT_EQ(CSocketBase::TrimLineEnd(buffer), static_cast<int>(std::strlen(trimmed)));
        EXPECT_STREQ(buffer, trimmed);
    }
}

TEST(SocketAddresses, DottedAddressesAndHostNames) {
    EXPECT_TRUE(CSocketBase::IsDottedAddress("127.0.0.1"));
    EXPECT_TRUE(CSocketBase::IsDottedAddress("0.0.0.0"));
    // Well formed, yet refused: this address has the same bits as INADDR_NONE, the value inet_addr
    // returns for a failure.
    EXPECT_FALSE(CSocketBase::IsDottedAddress("255.255.255.255"));
    EXPECT_FALSE(CSocketBase::IsDottedAddress("1.2.3"));
    EXPECT_FALSE(CSocketBase::IsDottedAddress("1.2.3.256"));
    EXPECT_FALSE(CSocketBase::IsDottedAddress("localhost"));
    EXPECT_FALSE(CSocketBase::IsDottedAddress(nullptr));

    struct Case {
        const char* name;
        int size;
        int result;
        const char* address;
    };
    const Case cases[] = {
        {"127.0.0.1", 64, 0, "127.0.0.1"},
        {"guest@127.0.0.1", 64, 0, "127.0.0.1"}, // only the part after the last at sign
        {"a@b@127.0.0.2", 64, 0, "127.0.0.2"},
        {"localhost", 64, 0, "127.0.0.1"},
        {"::1", 64, 0, "::1"},
        {"127.0.0.1", 9, 1, ""}, // no room for the terminator
        {"no-such-host.invalid", 64, 2, ""},
        {"", 64, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[64] = {};
        EXPECT_EQ(CSocketBase::ResolveHost(c.name, out, c.size), c.result);
        // The output is compared only after success; what a failed call leaves in it is not fixed
        // by this test.
        if (c.result == 0) {
            EXPECT_STREQ(out, c.address);
        }
    }
}

// Connect gives 0 on success, 1 while the object still holds a socket and 3 when the connection
// cannot be made. A failure with 3 keeps the socket too, which is why Close has to come before the
// next attempt.
TEST(SocketConnect, ConnectTwiceNeedsCloseAndAFailedConnectKeepsItsSocket) {
    CSocketBase closed;
    EXPECT_EQ(closed.Close(), 0);

    int port = 0;
    // Nothing ever accepts on this listener. The system completes the handshake from the listen
    // queue, so Connect succeeds all the same.
    const int listener = nettest::listen_on("127.0.0.1", &port);
    ASSERT_GE(listener, 0);
    CSocketBase socket;
    EXPECT_EQ(socket.Connect(port, "127.0.0.1"), 0);
    EXPECT_EQ(socket.Connect(port, "127.0.0.1"), 1);
    EXPECT_EQ(socket.port, port);
    EXPECT_STREQ(socket.hostAddress, "127.0.0.1");
    EXPECT_EQ(socket.Close(), 0);
    ::close(listener);

    // Nothing listens there now: the connect fails and the next one reports 1 until Close.
    EXPECT_EQ(socket.Connect(port, "127.0.0.1"), 3);
    EXPECT_EQ(socket.Connect(port, "127.0.0.1"), 1);
    socket.Close();
    EXPECT_EQ(socket.Connect(port, "not an address"), 3);
    EXPECT_FALSE(socket.IsConnected());
}

TEST(SocketConnect, ListenAcceptAndWaitForConnection) {
    CSocketBase server;
    // Port 0 lets the system choose a free port, so parallel test runs do not collide; getsockname
    // below finds out which one it was.
    ASSERT_EQ(server.Listen(0, 1, "127.0.0.1"), 0);
    EXPECT_EQ(server.Listen(0, 1, "127.0.0.1"), 1);
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(server.listenSocket, reinterpret_cast<sockaddr*>(&bound), &length);
    const int port = net_address_port(reinterpret_cast<sockaddr*>(&bound));

    // No client has connected yet, so a wait of zero returns 1 at once. Once the client is in the
    // listen queue the same call gives 0, even before Accept.
    EXPECT_EQ(server.WaitForConnection(0, 0), 1);
    CSocketBase client;
    ASSERT_EQ(client.Connect(port, "127.0.0.1"), 0);
    EXPECT_EQ(server.WaitForConnection(1), 0);
    ASSERT_EQ(server.Accept(), 0);
    EXPECT_EQ(net_address_text(reinterpret_cast<sockaddr*>(&server.listenAddress)), "127.0.0.1");

    // Only the first 6 bytes, "ping\r\n", may go out. The later ReceiveLine result of 3 proves it:
    // had "rest" been sent as well, the second line would be "restx\r\n" with 7 bytes.
    EXPECT_EQ(client.Send("ping\r\nrest", 6), 6);
    EXPECT_EQ(client.Send("x\r\n", 0), 3); // a length of 0: up to the terminator
    char line[32];
    EXPECT_EQ(server.ReceiveLine(line, sizeof line, 1), 6);
    EXPECT_STREQ(line, "ping\r\n");
    EXPECT_EQ(server.ReceiveLine(line, sizeof line, 1), 3);

    char local[NET_ADDRESS_TEXT_SIZE];
    EXPECT_EQ(client.GetLocalAddress(local, sizeof local, true), 0);
    EXPECT_STREQ(local, "127.0.0.1");
    EXPECT_EQ(server.Close(), 0);
    EXPECT_FALSE(server.IsListening());

    // A port that is taken cannot be bound.
    CSocketBase other;
    CSocketBase taken;
    ASSERT_EQ(taken.Listen(0, 1, "127.0.0.1"), 0);
    // getsockname overwrote the length with the size of the earlier address, so it is set back to
    // the full storage before the next call.
    length = sizeof bound;
    ::getsockname(taken.listenSocket, reinterpret_cast<sockaddr*>(&bound), &length);
    EXPECT_EQ(other.Listen(net_address_port(reinterpret_cast<sockaddr*>(&bound)), 1, "127.0.0.1"), 3);
}

// An unhandled SIGPIPE would end the whole test process, so reaching the last checks is itself
// part of what is tested.
TEST(SocketConnect, SendingToAClosedConnectionFailsWithoutASignal) {
    ScriptedServer peer;
    peer.Close();
    peer.Start();
    CSocketBase socket;
    ASSERT_EQ(socket.Connect(peer.port(), "127.0.0.1"), 0);
    // Once the script's thread has ended, the peer's side is certainly closed, so the read below
    // meets the end of the stream and not a time-out.
    peer.Join();
    char line[8];
    EXPECT_EQ(socket.ReceiveLine(line, sizeof line, 0), 0);
    // The peer is gone: sends fail (the first may still be taken by the system) and the process
    // goes on.
    const std::string block(65536, 'x');
    // One send may succeed before the peer's reset arrives, so sending repeats until an error
    // shows. The limit of 8 blocks keeps the loop finite if none ever does.
    int result = 0;
    for (int i = 0; i < 8 && result != SOCKET_ERROR; ++i)
        result = socket.Send(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_NE(WSAGetLastError(), 0);
}

TEST(SocketConnect, IPv6Loopback) {
    ScriptedServer peer("::1", AF_INET6);
    // The peer's port stays 0 when its listening socket could not be opened, as on a machine
    // without IPv6, and the test is then skipped instead of failed.
    if (peer.port() == 0) GTEST_SKIP() << "no IPv6 loopback";
    peer.Send("hello over six\r\n").Expect();
    peer.Start();
    CSocketBase socket;
    char address[NET_ADDRESS_TEXT_SIZE];
    ASSERT_EQ(CSocketBase::ResolveHost("::1", address, sizeof address), 0);
    ASSERT_EQ(socket.Connect(peer.port(), address), 0);
    EXPECT_EQ(socket.addressFamily, AF_INET6);
    char line[64];
    EXPECT_EQ(socket.ReceiveLine(line, sizeof line, 0), 16);
    EXPECT_STREQ(line, "hello over six\r\n");
    socket.SendText("thanks\r\n");
    char local[NET_ADDRESS_TEXT_SIZE];
    EXPECT_EQ(socket.GetLocalAddress(local, sizeof local, true), 0);
    EXPECT_STREQ(local, "::1");
    // The line is recorded on the peer's thread. Without this wait, Lines could be read before
    // "thanks" has arrived.
    peer.Join();
    EXPECT_EQ(peer.Lines(), std::vector<std::string>{"thanks"});
}

// Lines as the peer sends them, in separate writes, and what each ReceiveLine gives.
struct LineCase {
    const char* name;
    std::vector<std::string> writes;
    int size;
    std::vector<std::string> lines;
};

class SocketLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SocketLines, ReceiveLine) {
    const LineCase& c = GetParam();
    ScopedNetWaits waits(kShortWaits);
    ScriptedServer peer;
    for (const std::string& w : c.writes)
        peer.Send(w);
    // Closing after the last write lets the final read end on the end of the stream, without
    // waiting for a time-out.
    peer.Close();
    peer.Start();
    CSocketBase socket;
    ASSERT_EQ(socket.Connect(peer.port(), "127.0.0.1"), 0);
    // Allocated at exactly the limit, so a write past it leaves the allocation, where a memory
    // checker can notice it.
    std::vector<char> buffer(static_cast<size_t>(c.size));
    for (const std::string& expected : c.lines) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(socket.ReceiveLine(buffer.data(), c.size, 0), static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(buffer.data()), expected);
    }
    // Then the stream has ended.
    EXPECT_EQ(socket.ReceiveLine(buffer.data(), c.size, 0), 0);
    EXPECT_STREQ(buffer.data(), "");
}

// One byte of the size goes to the terminator: a size of 16 keeps 15 characters of a long line,
// while 14 digits with CR LF need 17. Dropping the rest of a long line has to continue across
// receives, even when its CR and LF arrive apart. The names become test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SocketLines,
    ::testing::Values(
        LineCase{"TwoLinesOneWrite", {"first\r\nsecond\r\n"}, 64, {"first\r\n", "second\r\n"}},
        LineCase{"CrAndLfInTwoWrites", {"split\r", "\nnext\r\n"}, 64, {"split\r\n", "next\r\n"}},
        LineCase{"LineInManyWrites", {"a", "b", "c\r", "\n"}, 64, {"abc\r\n"}},
        LineCase{"LoneCrIsNoLineEnd", {"a\rb\r\n"}, 64, {"a\rb\r\n"}},
        LineCase{"EndOfStreamInsideALine", {"partial"}, 64, {"partial"}},
        // A line longer than the buffer keeps its start; the rest through its line end is dropped.
        LineCase{"OverLongLine",
                 {std::string(40, 'x') + "\r\nafter\r\n"},
                 16,
                 {std::string(15, 'x'), "after\r\n"}},
        LineCase{"OverLongLineInPieces",
                 {std::string(10, 'y'), std::string(30, 'y') + "\r", "\nafter\r\n"},
                 16,
                 {std::string(15, 'y'), "after\r\n"}},
        LineCase{"LineThatJustFits", {"12345678901234\r\n"}, 17, {"12345678901234\r\n"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(SocketLinesLimits, SizeOneReadsNothingAndSilenceEnds) {
    ScopedNetWaits waits(kShortWaits);
    ScriptedServer peer;
    peer.Send("ready\r\n").Hold();
    peer.Start();
    CSocketBase socket;
    ASSERT_EQ(socket.Connect(peer.port(), "127.0.0.1"), 0);
    char one[1] = {'z'};
    // A size of 1 has room for the terminator alone. Nothing may be taken from the stream, and the
    // next read still finds all 7 bytes of "ready\r\n".
    EXPECT_EQ(socket.ReceiveLine(one, 1, 0), 0);
    EXPECT_EQ(one[0], '\0');
    char line[32];
    EXPECT_EQ(socket.ReceiveLine(line, sizeof line, 0), 7);
    EXPECT_FALSE(socket.HasPendingData());
    // The peer says nothing more: the receive time-out ends the read.
    EXPECT_EQ(socket.ReceiveLine(line, sizeof line, 0), 0);
    // WaitReadable gives 1 when the time runs out and 0 when there is something to read. After the
    // same silence Receive reports SOCKET_ERROR, whereas ReceiveLine returns 0.
    EXPECT_EQ(socket.WaitReadable(0, 1000), 1);
    EXPECT_EQ(socket.Receive(line, sizeof line, 0), SOCKET_ERROR);
    // Closing lets the peer's Hold see the end of the stream. The peer's destructor joins that
    // thread and could otherwise sit out the rest of PEER_WAIT_MS.
    socket.Close();
}

TEST(SocketLinesLimits, ReceiveAndDrainSeeBytesLeftAfterALine) {
    ScriptedServer peer;
    peer.Send("one\r\nrest of it").Hold();
    peer.Start();
    CSocketBase socket;
    ASSERT_EQ(socket.Connect(peer.port(), "127.0.0.1"), 0);
    char line[64];
    EXPECT_EQ(socket.ReceiveLine(line, sizeof line, 5), 5);
    // The bytes after the line were received with it and count as waiting.
    EXPECT_TRUE(socket.HasPendingData());
    // A wait of zero succeeds because bytes already taken from the system count as readable;
    // asking the system socket alone could miss them.
    EXPECT_EQ(socket.WaitReadable(0, 0), 0);
    char raw[4];
    // Receive must hand out the bytes kept after the line first. It takes "rest" and leaves " of
    // it" for DrainInput to discard. It adds no terminator, so the comparison names the length.
    EXPECT_EQ(socket.Receive(raw, sizeof raw, 0), 4);
    EXPECT_EQ(std::string(raw, 4), "rest");
    EXPECT_EQ(socket.DrainInput(), 0);
    EXPECT_FALSE(socket.HasPendingData());
    socket.Close();
}

} // namespace
