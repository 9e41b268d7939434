// The FTP client against a scripted server on loopback: the login's dialogue and its failures,
// replies of one and of many lines, the transfer options, listings in passive and active mode
// with both line forms, and data connections that only ever involve the control connection's host.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/file_replace.h"
#include "runtime/net/ftp_client.h"
#include "tests/runtime/net/net_fixture.h"
#include "tests/runtime/net/scripted_server.h"
#include "tests/support/file_held_elsewhere.h"
#include "tests/support/temp_dir.h"

namespace {

using nettest::ScriptedServer;
using Lines = std::vector<std::string>;

// One acceptance shared by the three option commands that follow a successful login: TYPE A, MODE
// S and STRU F.
constexpr const char* OPTIONS_OK = "200 ok\r\n";

// Each test queues the server's whole script first, then starts the server, then logs in; LoggedIn
// only queues replies, and LogIn is what drives the client through them. A login scripted this way
// takes four commands, so a test's own commands begin at index 4 of the server's received lines.
class FtpClientTest : public NetTest {
protected:
    // The server side of a login that goes through: greeting, USER 230, the three options.
    static void LoggedIn(ScriptedServer& server) {
        // Send speaks without waiting, as the greeting must, while Answer pairs its reply with one
        // command from the client. The replies therefore have to be queued in the order in which
        // the client sends its commands.
        server.Send("220 ready\r\n").Answer("230 welcome\r\n");
        server.Answer(OPTIONS_OK).Answer(OPTIONS_OK).Answer(OPTIONS_OK);
    }
    // Points the client at the scripted server's own port before connecting. The account is handed
    // over in each login, but the client sends it only when the server asks for it after the
    // password.
    static int LogIn(CFtpClient& client, ScriptedServer& server) {
        client.controlPort = server.port();
        return client.Login("127.0.0.1", "alice", "secret", "acct");
    }
};

// One login conversation: what the server says, how it then ends, and what the client must return
// and have sent.
struct LoginCase {
    const char* name;
    std::vector<const char*> replies; // the greeting, then one reply per command
    bool closeAfter;                  // the server closes after its replies (else it falls silent)
    int result;
    // The commands expected in order, without the closing Quit, which the test strips before
    // comparing.
    Lines sent;
};

TEST_F(FtpClientTest, LoginDialogue) {
    const Lines options = {"TYPE A", "MODE S", "STRU F"};
    // Takes its list by value, so each case gets its own commands followed by the three options; a
    // login that goes through must send them all.
    auto with_options = [&](Lines lines) {
        lines.insert(lines.end(), options.begin(), options.end());
        return lines;
    };
    // The result tells how far the dialogue came. From 3 on, an odd number means that no reply
    // came and the next even one that the reply was a refusal: 3 and 4 for the greeting, 5 and 6
    // for USER, 7 and 8 for PASS, 9 and 10 for ACCT.
    const LoginCase cases[] = {
        {"user alone",
         {"220 ready\r\n", "230 in\r\n", OPTIONS_OK, OPTIONS_OK, OPTIONS_OK},
         false,
         0,
         with_options({"USER alice"})},
        {"password",
         {"220 ready\r\n", "331 password\r\n", "230 in\r\n", OPTIONS_OK, OPTIONS_OK, OPTIONS_OK},
         false,
         0,
         with_options({"USER alice", "PASS secret"})},
        // 332 asks for the account: it is no login.
        {"account after 332",
         {"220 ready\r\n", "331 password\r\n", "332 account\r\n", "230 in\r\n", OPTIONS_OK, OPTIONS_OK,
          OPTIONS_OK},
         false,
         0,
         with_options({"USER alice", "PASS secret", "ACCT acct"})},
        {"account after 300",
         {"220 ready\r\n", "331 password\r\n", "300 more\r\n", "202 fine\r\n", OPTIONS_OK, OPTIONS_OK,
          OPTIONS_OK},
         false,
         0,
         with_options({"USER alice", "PASS secret", "ACCT acct"})},
        {"account refused",
         {"220 ready\r\n", "331 password\r\n", "332 account\r\n", "530 no\r\n"},
         false,
         10,
         {"USER alice", "PASS secret", "ACCT acct"}},
        {"no reply to account",
         {"220 ready\r\n", "331 password\r\n", "332 account\r\n"},
         true,
         9,
         {"USER alice", "PASS secret", "ACCT acct"}},
        {"password refused",
         {"220 ready\r\n", "331 password\r\n", "530 wrong\r\n"},
         false,
         8,
         {"USER alice", "PASS secret"}},
        {"no reply to password",
         {"220 ready\r\n", "331 password\r\n"},
         true,
         7,
         {"USER alice", "PASS secret"}},
        {"user refused", {"220 ready\r\n", "530 who\r\n"}, false, 6, {"USER alice"}},
        {"no reply to user", {"220 ready\r\n"}, true, 5, {"USER alice"}},
        {"greeting refused", {"421 busy\r\n"}, false, 4, {}},
        {"preliminary greeting", {"120 soon\r\n"}, false, 4, {}},
        {"silent server", {}, false, 3, {}},
        {"closed in the greeting", {"220-first line\r\n"}, true, 3, {}},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // The silent server has no replies at all, so even the greeting has to be optional here.
        if (!c.replies.empty()) server.Send(c.replies[0]);
        for (size_t i = 1; i < c.replies.size(); ++i)
            server.Answer(c.replies[i]);
        // Commands that get no reply must still be read, or they would be missing from the
        // received lines. In "no reply to account" there are three replies and three commands, so
        // i runs from 3 to below 4 and adds one Expect for ACCT. When every command has its reply
        // the loop adds nothing, and the silent server is left out by the last condition.
        for (size_t i = c.replies.size(); i < c.sent.size() + 1 && !c.replies.empty(); ++i)
            server.Expect();
        // Closing shows the client a lost connection, while holding leaves it open; the silent
        // server needs the latter, so that its result 3 comes from waiting in vain.
        c.closeAfter ? server.Close() : server.Hold();
        server.Start();
        {
            // The client lives in a block of its own so that it is gone before Join; a server that
            // holds the connection is then not waited for while the client still keeps its end.
            CFtpClient client;
            EXPECT_EQ(LogIn(client, server), c.result);
        }
        server.Join();
        Lines sent = server.Lines();
        // The client's farewell may or may not have been read before the close.
        if (!sent.empty() && sent.back() == "Quit") sent.pop_back();
        EXPECT_EQ(sent, c.sent);
    }
}

// The two results below 3 come before any dialogue: 1 when the host name does not resolve, 2 when
// no connection can be made.
TEST_F(FtpClientTest, LoginFailsForUnknownHostsAndClosedPorts) {
    CFtpClient client;
    // The .invalid top-level domain is reserved and never resolves, so this does not depend on the
    // network the test runs in.
    EXPECT_EQ(client.Login("no-such-host.invalid", "a", "b", ""), 1);
    int port = 0;
    // Listening and closing again yields a port number that was free a moment ago, so a connection
    // to it is refused.
    const int listener = nettest::listen_on("127.0.0.1", &port);
    ::close(listener);
    client.controlPort = port;
    EXPECT_EQ(client.Login("127.0.0.1", "a", "b", ""), 2);
    // The failed socket is closed by the next login.
    EXPECT_EQ(client.Login("localhost", "a", "b", ""), 2);
}

TEST_F(FtpClientTest, MultiLineRepliesAndTheirText) {
    ScriptedServer server;
    // The greeting itself has several lines, so the login has to read all three before it sends
    // USER; otherwise the leftover lines would be taken for the reply to it.
    server.Send("220-Welcome\r\n220-  to the\r\n220 test server\r\n").Answer("230 in\r\n");
    server.Answer(OPTIONS_OK).Answer(OPTIONS_OK).Answer(OPTIONS_OK);
    // A multi-line reply whose middle lines look like codes of other replies.
    server.Answer("211-Status\r\n 211 not the end\r\n200 nor this\r\n211 End\r\n");
    // A single-line reply keeps the list of the last multi-line one.
    server.Answer("215 UNIX\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    EXPECT_EQ(client.replyLines, (Lines{"220-Welcome", "220-  to the", "220 test server"}));

    // Sent straight over the control connection, so that ReadReply is tested by itself, without a
    // client method that interprets the code.
    client.control.SendText("STAT\r\n");
    char text[8];
    // The reply ends only at a line with the opening code followed by a blank. " 211 not the end"
    // starts with a blank and "200 nor this" has another code, so both are kept as text and the
    // result is 211. The text buffer receives what follows the code on the last line.
    EXPECT_EQ(client.ReadReply(client.control, text, sizeof text), 211);
    EXPECT_EQ(client.replyLines, (Lines{"211-Status", " 211 not the end", "200 nor this", "211 End"}));
    EXPECT_STREQ(client.lastReply, "211 End");
    EXPECT_STREQ(text, "End");

    client.control.SendText("SYST\r\n");
    // Room for three characters and the NUL: "UNIX" is cut to "UNI", while lastReply keeps the
    // line whole.
    char longer[4];
    EXPECT_EQ(client.ReadReply(client.control, longer, sizeof longer), 215);
    EXPECT_STREQ(longer, "UNI");
    EXPECT_EQ(client.replyLines.size(), 4u);
    EXPECT_STREQ(client.lastReply, "215 UNIX");
}

TEST_F(FtpClientTest, TransferOptions) {
    ScriptedServer server;
    LoggedIn(server);
    server.Answer("200 binary\r\n").Answer("504 no records\r\n").Answer("200 block\r\n");
    // The last command is read but not answered, which makes the missing reply to MODE C certain.
    server.Expect().Close();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    // The setters share their results: 1 for a value out of range, 2 for no reply, 3 for a refusal
    // and 0 when the server agrees.
    EXPECT_EQ(client.SetMode(3), 1); // nothing is sent for a value outside the range
    EXPECT_EQ(client.SetType(2), 1);
    EXPECT_EQ(client.SetType(-1), 1);
    EXPECT_EQ(client.SetType(FTP_TYPE_IMAGE), 0);
    EXPECT_EQ(client.transferType, FTP_TYPE_IMAGE);
    EXPECT_EQ(client.SetStructure(FTP_STRUCTURE_RECORD), 3);
    EXPECT_EQ(client.SetMode(FTP_MODE_BLOCK), 0);
    EXPECT_EQ(client.SetMode(FTP_MODE_COMPRESSED), 2); // the server closed instead of answering
    // The field holds the mode that was asked for, even though no reply confirmed it.
    EXPECT_EQ(client.transferMode, FTP_MODE_COMPRESSED);
    client.Quit();
    server.Join();
    // The three calls with values out of range leave no trace between STRU F and TYPE I.
    EXPECT_EQ(server.Lines(),
              (Lines{"USER alice", "TYPE A", "MODE S", "STRU F", "TYPE I", "STRU R", "MODE B", "MODE C"}));
}

// Covers a directory, a month in lower case, an unknown month, a name with inner and trailing
// blanks, and a second "total" line, which is parsed like any other line. The entries expected
// from it are in kUnixEntries, in the same order.
const char* const kUnixListing = "total 12\r\n"
                                 "drwxr-xr-x   2 owner group     4096 Mar  3  2019 Old Reports\r\n"
                                 "-rw-r--r--   1 owner group   123456 jun 14 09:05 data.vdf\r\n"
                                 "-rw-r--r--   1 owner group       10 Xyz  1 23:59 two  blanks \r\n"
                                 "total 99\r\n";
// The DOS form has the date first and either <DIR> or a size before the name. Years come with two
// digits and with four; the entries expected are in kDosEntries.
const char* const kDosListing = "01-15-03  10:30AM       <DIR>          My Documents\r\n"
                                "12-31-99  11:59PM                 1234 old.txt\r\n"
                                "06-01-70  01:02AM                    0 seventy\r\n"
                                "02-28-2004  07:45PM              99999 four digit year.doc\r\n";

// A comparable copy of the client's list entry: the name is a std::string, so that the defaulted
// comparison compares the characters, and whole listings can be checked with one EXPECT_EQ.
struct EntryView {
    std::string name;
    int size, day, month, year, hour, minute, isDirectory;
    bool operator==(const EntryView&) const = default;
};

std::vector<EntryView> entries(const CFtpClient& client) {
    std::vector<EntryView> out;
    for (const FtpListEntry& e : client.listing)
        out.push_back({e.name, e.size, e.day, e.month, e.year, e.hour, e.minute, e.isDirectory});
    return out;
}

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of EntryView; without it a failed comparison would print raw bytes instead of the fields.
void PrintTo(const EntryView& e, std::ostream* os) {
    *os << "{" << e.name << "," << e.size << "," << e.day << "," << e.month << "," << e.year << "," << e.hour
        << "," << e.minute << "," << e.isDirectory << "}";
}

// A line that gives a year has no time of day, so hour and minute stay 0; a line that gives a time
// takes the current year, which these tests expect to be 2021.
const std::vector<EntryView> kUnixEntries = {
    {"Old Reports", 4096, 3, 3, 2019, 0, 0, 1},
    {"data.vdf", 123456, 14, 6, 2021, 9, 5, 0},  // a time of day: this year
    {"two  blanks ", 10, 1, 1, 2021, 23, 59, 0}, // an unknown month is January
    {"", 0, 0, 1, 0, 0, 0, 0},                   // only the first "total" line is skipped
};
// The hour is expected as it is printed, so 11:59PM gives 11. A directory has no size in its line
// and gets 0.
const std::vector<EntryView> kDosEntries = {
    {"My Documents", 0, 15, 1, 2003, 10, 30, 1},
    {"old.txt", 1234, 31, 12, 1999, 11, 59, 0},
    {"seventy", 0, 1, 6, 1970, 1, 2, 0},
    {"four digit year.doc", 99999, 28, 2, 2004, 7, 45, 0},
};

TEST_F(FtpClientTest, PassiveListingGoesToTheControlPeerWhateverTheReplySays) {
    ScriptedServer server;
    LoggedIn(server);
    // The reply names an address that is not the server's: the client must not go there.
    server.Expect().OfferPassive("10,1,2,3");
    // The data can arrive only if the client connects to the host of its control connection, since
    // the script serves it from there and not from the address in the reply.
    server.Answer("150 here it comes\r\n").SendPassiveData(kUnixListing).Send("226 done\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    EXPECT_EQ(client.ListPassive(), 0);
    EXPECT_EQ(entries(client), kUnixEntries);
    EXPECT_EQ(client.listingCount, 4);
    // The data connection belongs to one listing and must be closed when that listing is done,
    // while the control connection stays usable for Quit.
    EXPECT_FALSE(client.data.IsConnected());
    client.Quit();
    server.Join();
    const Lines sent = server.Lines();
    // An assertion rather than an expectation, because the indexes below would run past the end of
    // a shorter list.
    ASSERT_GE(sent.size(), 6u);
    EXPECT_EQ(sent[4], "PASV");
    EXPECT_EQ(sent[5], "LIST");
}

TEST_F(FtpClientTest, ActiveListingOnTheControlSocketsAddress) {
    ScriptedServer server;
    LoggedIn(server);
    server.Answer("200 port ok\r\n")
        .Answer("150 opening\r\n")
        .SendActiveData(kDosListing)
        .Send("226 done\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    EXPECT_EQ(client.ListActive(), 0);
    EXPECT_EQ(entries(client), kDosEntries);
    client.Quit();
    server.Join();
    const Lines sent = server.Lines();
    ASSERT_GE(sent.size(), 6u);
    // Only the address part is compared, since the port differs from run to run; rfind with
    // position 0 tests whether the line starts with the prefix.
    EXPECT_EQ(sent[4].rfind("PORT 127,0,0,1,", 0), 0u) << sent[4];
    EXPECT_EQ(sent[5], "LIST");
}

TEST_F(FtpClientTest, ActiveModeAcceptsTheDataConnectionOnlyFromTheServer) {
    ScriptedServer server;
    LoggedIn(server);
    server.Answer("200 port ok\r\n").Answer("150 opening\r\n");
    // The stranger connects first, from another loopback address. The client has to drop that
    // connection and go on waiting for the server's own; taking the first one that comes would
    // list "planted".
    server.SendActiveData("-rw-r--r-- 1 o g 1 Jan 1 2000 planted\r\n", "127.0.0.2");
    server.SendActiveData("-rw-r--r-- 1 o g 1 Jan 1 2000 genuine\r\n", "127.0.0.1").Send("226 done\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    EXPECT_EQ(client.ListActive(), 0);
    ASSERT_EQ(client.listing.size(), 1u);
    EXPECT_EQ(client.listing[0].name, "genuine");
}

TEST_F(FtpClientTest, ActiveModeSkipsLocalPortsInUse) {
    // Five ports in a row taken on the control socket's address, the sixth free.
    std::vector<int> held;
    int base = 0;
    // The process id spreads the starting points, so tests running side by side rarely try the
    // same ports: id 1234 gives 20000 + 34 * 200 = 26800. The step of 7 is wider than the six
    // ports tried, so a new attempt never overlaps the one before.
    for (int candidate = 20000 + static_cast<int>(getpid() % 50) * 200; candidate < 32000 && !base;
         candidate += 7) {
        // Ports kept from a failed attempt are released before the next one.
        for (int fd : held)
            ::close(fd);
        held.clear();
        bool ok = true;
        for (int i = 0; i < 6 && ok; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(candidate + i));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Listening as well as binding makes the port truly taken. A failure on any of the six
            // gives up this candidate.
            ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0;
            if (!ok || i == 5)
                ::close(fd); // the sixth only had to be free
            else
                held.push_back(fd);
        }
        if (ok) base = candidate;
    }
    // Without six ports in a row the test could prove nothing, so it stops here.
    ASSERT_NE(base, 0);

    ScriptedServer server;
    LoggedIn(server);
    // A data connection that closes without sending a byte is a listing with no entries, not a
    // failure.
    server.Answer("200 port ok\r\n").Answer("150 opening\r\n").SendActiveData("").Send("226 empty\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    // The search starts at the first taken port, so the client has to pass over five before one
    // can be used.
    client.dataPortBase = base;
    EXPECT_EQ(client.ListActive(), 0);
    // The base moves to the port after the one used: base + 5 served this listing, and the next
    // one starts at base + 6.
    EXPECT_EQ(client.dataPortBase, base + 6);
    EXPECT_TRUE(client.listing.empty());
    client.Quit();
    server.Join();
    // PORT gives the port as its high and low byte: with a base of 26800 the port is 26805, sent
    // as 104,181.
    const int port = base + 5;
    EXPECT_EQ(server.Lines().at(4),
              "PORT 127,0,0,1," + std::to_string(port >> 8) + "," + std::to_string(port & 255));
    for (int fd : held)
        ::close(fd);
}

// One way for a listing to fail. The script holds only what follows the login, and passive chooses
// between ListPassive and ListActive.
struct ListFailure {
    const char* name;
    bool passive;
    std::function<void(ScriptedServer&)> script;
    // The numbers are not unique to one cause: in passive mode 3 stands for a reply without an
    // address as well as for a refused LIST, and 4 for an address out of range as well as for a
    // transfer that did not end well.
    int result;
};

TEST_F(FtpClientTest, ListingFailures) {
    // A port that was just closed, so that a well-formed PASV reply leads to a refused data
    // connection.
    int closedPort = 0;
    ::close(nettest::listen_on("127.0.0.1", &closedPort));
    // Written as the two byte values that a PASV reply carries for its port.
    const std::string closed = std::to_string(closedPort >> 8) + "," + std::to_string(closedPort & 255);
    const ListFailure cases[] = {
        {"PASV refused", true, [](ScriptedServer& s) { s.Answer("500 no\r\n"); }, 2},
        {"PASV without address", true, [](ScriptedServer& s) { s.Answer("227 somewhere\r\n"); }, 3},
        {"PASV with a bad address", true, [](ScriptedServer& s) { s.Answer("227 (999,0,0,1,4,1)\r\n"); }, 4},
        {"PASV with port 0", true, [](ScriptedServer& s) { s.Answer("227 (127,0,0,1,0,0)\r\n"); }, 5},
        {"data connection fails", true,
         [&](ScriptedServer& s) { s.Answer("227 (127,0,0,1," + closed + ")\r\n"); }, 6},
        {"LIST refused", true,
         [](ScriptedServer& s) { s.Expect().OfferPassive("127,0,0,1").Answer("550 no such\r\n"); }, 3},
        {"transfer fails", true,
         [](ScriptedServer& s) {
             // The data arrives in full, but the final reply reports a loss, and that reply
             // decides the result.
             s.Expect()
                 .OfferPassive("127,0,0,1")
                 .Answer("150 go\r\n")
                 .SendPassiveData("x\r\n")
                 .Send("451 lost\r\n");
         },
         4},
        {"PORT refused", false, [](ScriptedServer& s) { s.Answer("500 no\r\n"); }, 2},
        {"LIST refused in active mode", false,
         [](ScriptedServer& s) { s.Answer("200 port ok\r\n").Answer("425 cannot\r\n"); }, 3},
        {"no data connection comes", false, [](ScriptedServer& s) { s.Answer("200 port ok\r\n").Expect(); },
         3},
        {"no end of the transfer", false,
         [](ScriptedServer& s) { s.Answer("200 port ok\r\n").Answer("150 go\r\n").SendActiveData("a\r\n"); },
         4},
        // More preliminary replies than a transfer takes, however fast they come.
        {"endless preliminary replies", true,
         [](ScriptedServer& s) {
             // Three times the limit, sent in one piece, so the client must stop by counting and
             // not by running out of time.
             std::string many;
             for (int i = 0; i < 3 * FTP_MAX_PRELIMINARY_REPLIES; ++i)
                 many += "150 still opening\r\n";
             // Data and final reply are scripted as for a good transfer, so only the number of
             // preliminary replies can cause the failure.
             s.Expect().OfferPassive("127,0,0,1").Answer(many).SendPassiveData("x\r\n").Send("226 done\r\n");
         },
         4},
        // A line far longer than any listing line: the rest is not taken for entries.
        {"a listing line without end", true,
         [](ScriptedServer& s) {
             // The transfer ends with 226 and has a short line after the long one, so only the
             // length of the first line can cause the failure.
             s.Expect()
                 .OfferPassive("127,0,0,1")
                 .Answer("150 go\r\n")
                 .SendPassiveData(std::string(4 * NET_LINE_SKIP_LIMIT, 'a') + "\r\nb\r\n")
                 .Send("226 done\r\n");
         },
         4},
    };
    for (const ListFailure& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        LoggedIn(server);
        c.script(server);
        server.Hold();
        server.Start();
        CFtpClient client;
        ASSERT_EQ(LogIn(client, server), 0);
        EXPECT_EQ(c.passive ? client.ListPassive() : client.ListActive(), c.result);
        // However the listing failed, neither a data connection nor a listening socket may be left
        // open for the next command to stumble over.
        EXPECT_FALSE(client.data.IsConnected());
        EXPECT_FALSE(client.data.IsListening());
    }
}

// A single listing line and its entry, parsed without any server.
struct ParseCase {
    const char* line;
    bool dos;
    EntryView entry;
};

TEST_F(FtpClientTest, ListingLineForms) {
    // Two-digit years from 70 on belong to the 1900s and those below to the 2000s: 70 gives 1970,
    // 69 gives 2069. A size too large for an int is held at 2147483647. Month names and the
    // leading d count in either case, a link keeps its arrow and target in the name, and a line
    // with too few fields gives an empty entry whose month is 1.
    const ParseCase cases[] = {
        {"01-15-03  10:30AM       <DIR>          My Documents",
         true,
         {"My Documents", 0, 15, 1, 2003, 10, 30, 1}},
        {"03-04-03  09:00PM  12 a", true, {"a", 12, 4, 3, 2003, 9, 0, 0}},
        {"12-31-99  11:59PM  3000000000  huge", true, {"huge", 2147483647, 31, 12, 1999, 11, 59, 0}},
        {"06-01-70  01:02AM  0 x", true, {"x", 0, 1, 6, 1970, 1, 2, 0}},
        {"06-01-69  01:02AM  0 x", true, {"x", 0, 1, 6, 2069, 1, 2, 0}},
        {"06-01-2004  01:02AM  0 x", true, {"x", 0, 1, 6, 2004, 1, 2, 0}},
        {"lrwxrwxrwx 1 o g 7 DEC 24 2020 link -> target",
         false,
         {"link -> target", 7, 24, 12, 2020, 0, 0, 0}},
        {"Drwx 1 o g 0 Feb 2 12:34 dir", false, {"dir", 0, 2, 2, 2021, 12, 34, 1}},
        {"-rw 1 o g", false, {"", 0, 0, 1, 0, 0, 0, 0}},
    };
    CFtpClient client;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The parsers take no line as argument; they read the client's line buffer, so it has to
        // be filled before the call.
        std::snprintf(client.lineBuffer, sizeof client.lineBuffer, "%s", c.line);
        FtpListEntry entry;
        c.dos ? client.ParseListLine(&entry) : client.ParseUnixListLine(&entry);
        const EntryView got{entry.name, entry.size, entry.day,    entry.month,
                            entry.year, entry.hour, entry.minute, entry.isDirectory};
        EXPECT_EQ(got, c.entry);
    }
}

// A greeting sent at a given pace and the login result it must lead to.
struct PaceCase {
    const char* name;
    std::function<void(ScriptedServer&)> greeting;
    int result;
};

// One reply has one deadline: bytes or lines that keep coming do not stretch it.
TEST_F(FtpClientTest, AReplyThatComesTooSlowlyIsNoReply) {
    // The greeting "220 ready" has 11 bytes with its line end: a pause of 5 for each comes to
    // about 55, one of 80 to about 880. The four-line greeting has 32 bytes, about 1280 at a pause
    // of 40, though none of its lines takes longer than 440; only a deadline for the whole reply,
    // not for each line, is sure to count all of it.
    const PaceCase cases[] = {
        {"a greeting a byte at a time, in time", [](ScriptedServer& s) { s.Drip("220 ready\r\n", 5); }, 0},
        {"a greeting a byte at a time, too slowly", [](ScriptedServer& s) { s.Drip("220 ready\r\n", 80); },
         3},
        {"greeting lines too slowly",
         [](ScriptedServer& s) { s.Drip("220-a\r\n220-b\r\n220-c\r\n220 ready\r\n", 40); }, 3},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        c.greeting(server);
        server.Answer("230 welcome\r\n").Answer(OPTIONS_OK).Answer(OPTIONS_OK).Answer(OPTIONS_OK);
        server.Hold();
        server.Start();
        CFtpClient client;
        EXPECT_EQ(LogIn(client, server), c.result);
        client.Quit();
    }
}

// A download shorter than the size its preliminary reply announced is not complete, though the
// server ends it as done; one of the announced size is.
TEST_F(FtpClientTest, ADownloadShorterThanAnnouncedIsCutOff) {
    const std::string target = registry_.dir() + "/down.bin";
    // The first round sends just what the reply announces, the second stops 60 bytes short; all
    // else is equal, so the size alone makes the difference.
    for (const size_t sent : {size_t(100), size_t(40)}) {
        SCOPED_TRACE(sent);
        ScriptedServer server;
        LoggedIn(server);
        server.Expect().OfferPassive("127,0,0,1");
        server.Answer("150 Opening BINARY mode data connection for f (100 bytes).\r\n")
            .SendPassiveData(std::string(sent, 'z'))
            .Send("226 done\r\n");
        server.Hold();
        server.Start();
        CFtpClient client;
        ASSERT_EQ(LogIn(client, server), 0);
        const bool whole = sent == 100;
        // A short download gives 4 even though the server closed the transfer with 226.
        EXPECT_EQ(client.Retrieve("f", target.c_str(), true), whole ? 0 : 4);
        // A cut-off download must leave neither the target nor the scratch file beside it.
        EXPECT_EQ(std::filesystem::exists(target), whole);
        EXPECT_FALSE(std::filesystem::exists(target + FILE_SCRATCH_SUFFIX));
        // The file of the complete round has to go, or the next round would find it and its check
        // that no target exists would fail.
        std::filesystem::remove(target);
        client.Quit();
    }
}

// A whole download does not replace a local file that another program has open: that program would go on
// with the old file, which nobody sees any more. The file stays as it was, and nothing is left beside it.
TEST_F(FtpClientTest, ADownloadLeavesAFileAnotherProgramHasOpenAsItWas) {
    const std::string target = registry_.dir() + "/held.vdf";
    { std::ofstream(target) << "in use"; }
    // The callback opens the file through file_open_shared, which gets both the way to open it and
    // the way to close it again; a descriptor of 0 or more counts as held.
    FileHeldElsewhere other([&] {
        return file_open_shared(
                   target, [&] { return ::open(target.c_str(), O_RDWR | O_CLOEXEC); },
                   [](int fd) { ::close(fd); }) >= 0;
    });
    // If the file were not held, the download would be free to replace it and the checks below
    // would test something else.
    ASSERT_TRUE(other.Holding());
    ScriptedServer server;
    LoggedIn(server);
    server.Expect().OfferPassive("127,0,0,1");
    // The announced 3 bytes match "new" exactly, so the download is complete and only the held
    // file can stop it.
    server.Answer("150 Opening BINARY mode data connection for f (3 bytes).\r\n")
        .SendPassiveData("new")
        .Send("226 done\r\n");
    server.Hold();
    server.Start();
    CFtpClient client;
    ASSERT_EQ(LogIn(client, server), 0);
    // 6 is a result of its own, distinct from the 4 of a transfer that was cut off: the data came,
    // but could not take the file's place.
    EXPECT_EQ(client.Retrieve("f", target.c_str(), true), 6);
    EXPECT_EQ(read_file(target), "in use");
    EXPECT_FALSE(std::filesystem::exists(target + FILE_SCRATCH_SUFFIX));
    client.Quit();
}

} // namespace
