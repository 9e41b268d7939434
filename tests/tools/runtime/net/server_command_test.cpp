// The server command client against a scripted server on loopback: the command line's bytes, the
// statuses of the replies (greetings, multi-line replies, CR and LF split apart, over-long lines,
// silence, a close in the middle of a reply), opening and closing a link with a fresh login, and
// the two verbs as a user verb reaches them, run by the interpreter.
#include <string>
#include <vector>

#include "core/records/vdf_engine.h"
#include "core/values/standard_cells.h"
#include "runtime/interp/builtin_table.h"
#include "runtime/interp/verb_interpreter.h"
#include "runtime/net/server_link.h"
#include "runtime/net/server_verbs.h"
#include "tests/runtime/net/net_fixture.h"
#include "tests/runtime/net/scripted_server.h"
#include "tests/tools/runtime/net/server_verb_fixture.h"

namespace {

using nettest::AnonymousLogin;
using nettest::kLoginLines;
using nettest::Lines;
using nettest::Plus;
using nettest::ScriptedServer;

class ServerCommandTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        savedStation_ = vdf_station();
        vdf_set_station(7);
    }
    void TearDown() override {
        vdf_set_station(savedStation_);
        NetTest::TearDown();
    }
    DWORD savedStation_ = 0;
};

struct ReplyCase {
    const char* name;
    std::string reply; // what the server sends after reading the command ("" : nothing)
    bool close;        // then it closes (else it falls silent)
    int status;
    std::string statusText;
    Lines answer;
};

TEST_F(ServerCommandTest, RepliesAndTheirStatuses) {
    const ReplyCase cases[] = {
        {"ok", "200-\r\nOK.42\r\n200 \r\n", false, 0, "Success", {"42"}},
        {"ok with more lines",
         "200-start\r\nOK.first\r\nsecond\r\n200 end\r\n",
         false,
         0,
         "Success",
         {"first", "second"}},
        {"not ok",
         "200-\r\nDENIED by rule\r\nmore\r\n200 \r\n",
         false,
         1,
         "DENIED by rule",
         {"DENIED by rule", "more"}},
        {"single line", "200 OK.5\r\n", false, 9, "The transaction is OK, but the command failed", {}},
        {"two lines", "200-\r\n200 OK.\r\n", false, 9, "The transaction is OK, but the command failed", {}},
        {"code below 100", "99 OK.5\r\n", false, 3, "The D5OV002007 command failed", {}},
        {"no code", "hello\r\n", false, 8, "No response back from server", {}},
        {"silence", "", false, 8, "No response back from server", {}},
        {"closed at once", "", true, 8, "No response back from server", {}},
        {"closed in the middle", "200-\r\nOK.1\r\n", true, 8, "No response back from server", {}},
        {"cut in the middle of a line", "200-\r\nOK.1\r\n200", true, 8, "No response back from server", {}},
        // CR and LF in separate writes still end a line.
        {"split line ends", "200-\r", false, 0, "Success", {"split"}},
        // An over-long answer line keeps its first 255 bytes; the reply is read to its end.
        {"over-long line",
         "200-\r\nOK." + std::string(300, 'z') + "\r\n200 \r\n",
         false,
         0,
         "Success",
         {std::string(252, 'z')}},
        // Lines that look like the end but are not (another code, no blank).
        {"false ends",
         "200-\r\nOK.a\r\n201 b\r\n200-c\r\n200 \r\n",
         false,
         0,
         "Success",
         {"a", "201 b", "200-c"}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        AnonymousLogin(server);
        server.Expect();
        if (!c.reply.empty()) server.Send(c.reply);
        if (std::string(c.name) == "split line ends") server.Send("\nOK.split\r").Send("\n200 \r\n");
        c.close ? server.Close() : server.Hold();
        server.Start();
        UseServer(SERVER_VASTORN, server.port());
        ServerLink& link = server_link(SERVER_VASTORN);
        ASSERT_EQ(link.client.ConnectServer1(), 0);
        EXPECT_EQ(link.connected, 1);
        EXPECT_EQ(link.client.SendServerCommand("D5OV", "002", "0", SERVER_VASTORN), c.status);
        EXPECT_EQ(link.status, c.status);
        EXPECT_EQ(link.statusText, c.statusText);
        if (c.status == 0 || c.status == 1) {
            EXPECT_EQ(link.answerLines, c.answer);
        }
        link.client.Quit();
        server.Join();
        // Data "0" is left out: header, code, station.
        EXPECT_EQ(server.Lines(), Plus(kLoginLines, {"D5OV002007"}));
        server_links_reset();
    }
}

TEST_F(ServerCommandTest, CommandLines) {
    struct Case {
        const char* header;
        const char* code;
        const char* data;
        const char* line;
    };
    const Case cases[] = {
        {"D5OV", "012", "0", "D5OV012007"},
        {"R5UV", "001", "", "R5UV001007"},
        {"MIRL", "120", " ", "MIRL120007"},
        {"D5OV", "003", "C:\\DATA", "D5OV003007C:\\DATA"},
        {"D5OV", "003", "  two blanks", "D5OV003007  two blanks"},
        // One command is one line: what follows a line break is not sent.
        {"D5OV", "003", "dir\r\nD5OV099007", "D5OV003007dir"},
    };
    ScriptedServer server;
    AnonymousLogin(server);
    for (size_t i = 0; i < std::size(cases); ++i)
        server.Answer("200-\r\nOK.\r\n200 \r\n");
    server.Hold();
    server.Start();
    UseServer(SERVER_VASTORN, server.port());
    ServerLink& link = server_link(SERVER_VASTORN);
    ASSERT_EQ(link.client.ConnectServer1(), 0);
    Lines expected = kLoginLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(link.client.SendServerCommand(c.header, c.code, c.data, SERVER_VASTORN), 0);
        EXPECT_EQ(link.answerLines, Lines{""});
        expected.push_back(c.line);
    }
    link.client.Quit();
    server.Join();
    EXPECT_EQ(server.Lines(), expected);
}

TEST_F(ServerCommandTest, OpenAndCloseLogInAfresh) {
    // Open: a login with a multi-line greeting, then command 012 with who this station is.
    ScriptedServer first;
    AnonymousLogin(first, "220-Vastorn\r\n220-command port\r\n220 ready\r\n");
    first.Answer("200-\r\nOK.opened\r\n200 \r\n").Hold();
    first.Start();
    UseServer(SERVER_VASTORN, first.port());
    ServerLink& link = server_link(SERVER_VASTORN);
    EXPECT_EQ(link.client.OpenServer1(), 0);
    EXPECT_EQ(link.answerLines, Lines{"opened"});
    EXPECT_EQ(link.connected, 1);

    // Close: a new server on another port; the login quits the first connection.
    ScriptedServer second;
    AnonymousLogin(second);
    second.Answer("200-\r\nOK.closed\r\n200 \r\n").Hold();
    second.Start();
    UseServer(SERVER_VASTORN, second.port());
    EXPECT_EQ(link.client.CloseServer1(), 0);
    EXPECT_EQ(link.answerLines, Lines{"closed"});
    first.Join();
    const Lines opened = first.Lines();
    ASSERT_EQ(opened.size(), kLoginLines.size() + 1);
    EXPECT_EQ(opened.back().rfind("D5OV012007", 0), 0u);
    EXPECT_NE(opened.back().find(", "), std::string::npos) << opened.back();
    link.client.Quit();
    second.Join();
    EXPECT_EQ(second.Lines(), Plus(kLoginLines, {"D5OV013007"}));

    // A server that cannot be reached: open gives status 5 and the login's result, close status 6
    // and 0; the connected flag stays as it was.
    int closedPort = 0;
    ::close(nettest::listen_on("127.0.0.1", &closedPort));
    UseServer(SERVER_MIREL, closedPort);
    ServerLink& mirel = server_link(SERVER_MIREL);
    EXPECT_EQ(mirel.client.OpenServer2(), 2);
    EXPECT_EQ(mirel.status, 5);
    EXPECT_EQ(mirel.statusText, "Unable to connect to Mirel");
    EXPECT_EQ(mirel.client.CloseServer2(), 0);
    EXPECT_EQ(mirel.status, 6);
    EXPECT_EQ(mirel.statusText, "Unable to connect to Mirel to return the connection");
    EXPECT_EQ(mirel.connected, 0);
    UseServer(SERVER_VASTORN, closedPort, "");
    EXPECT_EQ(link.client.OpenServer1(), 1); // no host
    EXPECT_EQ(link.statusText, "Unable to connect to Vastorn");
}

TEST_F(ServerCommandTest, HostsComeFromTheRegistry) {
    CUtilities().SetRegistryString(SERVER_SECTION, "FTPHost", "vastorn.example");
    CUtilities().SetRegistryString(SERVER_SECTION, "MIRLHost", "10.0.0.9");
    server_links_read_hosts();
    EXPECT_EQ(server_host(SERVER_VASTORN), "vastorn.example");
    EXPECT_EQ(server_host(SERVER_MIREL), "10.0.0.9");
}

TEST_F(ServerVerbTest, ServerVerbsRunThroughTheInterpreter) {
    ScriptedServer vastorn;
    AnonymousLogin(vastorn);
    vastorn.Answer("200-\r\nOK.first\r\nsecond \xE4\r\n200 \r\n");
    vastorn.Answer("200-\r\nNO such command\r\n200 \r\n");
    vastorn.Hold();
    vastorn.Start();
    ScriptedServer mirel;
    AnonymousLogin(mirel);
    mirel.Answer("200-\r\nOK.\r\n200 \r\n").Hold();
    mirel.Start();
    CUtilities().SetMachineRegistryInt(SERVER_SECTION, "Command Port", vastorn.port());
    CUtilities().SetMachineRegistryInt(SERVER_SECTION, "Mirel Port", mirel.port());
    server_host(SERVER_VASTORN) = "127.0.0.1";
    server_host(SERVER_MIREL) = "localhost";

    ASSERT_FALSE(Import(ServerVerb("OPEN", "VASTORN COMMAND", "d5ov", "5", "") +
                        ServerVerb("CUSTOM", "VASTORN COMMAND", "r5uv", "7", "C:\\TEMP") +
                        ServerVerb("BAD", "VASTORN COMMAND", "XXXX", "1", "") +
                        ServerVerb("MIREL", "MIREL COMMAND", "MIRL", "120", "0")))
        << result_;

    // Code 5 of the system header opens the link: a login, then command 012.
    Run("OPEN");
    EXPECT_EQ(Noun("REPLY"), "first\r\nsecond \x84\r\n"); // the answer in the OEM code page
    EXPECT_EQ(Noun("ERRNUM"), "0");
    EXPECT_EQ(Noun("ERRMSG"), "OK");
    EXPECT_EQ(server_link(SERVER_VASTORN).connected, 1);

    // A header in lower case is sent in capitals; the reply did not begin with "OK.".
    Run("CUSTOM");
    EXPECT_EQ(Noun("REPLY"), "NO such command");
    EXPECT_EQ(Noun("ERRNUM"), "1");
    EXPECT_EQ(Noun("ERRMSG"), "The response string did not start with OK.");

    // Any other header sends nothing.
    Run("BAD");
    EXPECT_EQ(Noun("REPLY"), "The control header is not recognized.");
    EXPECT_EQ(Noun("ERRNUM"), "4");

    // The second verb talks to the second server over its own link, logged in by hand here.
    ASSERT_EQ(server_link(SERVER_MIREL).client.ConnectServer2(), 0);
    Run("MIREL");
    EXPECT_EQ(Noun("REPLY"), "\r\n");
    EXPECT_EQ(Noun("ERRNUM"), "0");
    EXPECT_TRUE(errors_.raised.empty());

    server_links_reset();
    vastorn.Join();
    mirel.Join();
    const Lines sent = vastorn.Lines();
    ASSERT_EQ(sent.size(), kLoginLines.size() + 2);
    EXPECT_EQ(sent[kLoginLines.size()].rfind("D5OV012007", 0), 0u);
    EXPECT_EQ(sent.back(), "R5UV007007C:\\TEMP");
    EXPECT_EQ(mirel.Lines(), Plus(kLoginLines, {"MIRL120007"}));
}

} // namespace
