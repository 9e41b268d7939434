// The FTP client and the server verbs against a real FTP server on loopback (pyftpdlib): logins,
// listings in passive and active mode, transfers both ways in both modes, and the server verbs
// run by the interpreter opening, using and closing a link. The server's PASV replies name an
// address that is not its own; the client reaches it all the same, through the control
// connection's peer.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/base/file_replace.h"
#include "runtime/net/ftp_client.h"
#include "tests/runtime/net/net_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/runtime/net/ftp_server_process.h"
#include "tests/tools/runtime/net/server_verb_fixture.h"

namespace {

namespace fs = std::filesystem;
using nettest::FtpServerProcess;

std::string binary_bytes() {
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>((i * 7) & 0xFF);
    return bytes;
}

class RealFtpTest : public NetTest {
protected:
    static void SetUpTestSuite() {
        homeDir_ = new TempDir;
        home_ = new std::string(homeDir_->path());
        std::ofstream(*home_ + "/report one.txt", std::ios::binary) << "twelve bytes";
        std::ofstream(*home_ + "/data.bin", std::ios::binary) << binary_bytes();
        fs::create_directory(*home_ + "/archive");
        // PASV replies name an address of no host of this test.
        server_ = new FtpServerProcess(*home_, "127.0.0.1", "10.9.8.7");
    }
    static void TearDownTestSuite() {
        delete server_;
        delete home_;
        delete homeDir_;
    }
    void SetUp() override {
        NetTest::SetUp();
        ASSERT_NE(server_->port(), 0) << "the FTP server (python3-pyftpdlib) did not start";
        client_.controlPort = server_->port();
    }
    void TearDown() override {
        client_.Quit();
        NetTest::TearDown();
    }

    std::map<std::string, FtpListEntry> Listed() {
        std::map<std::string, FtpListEntry> byName;
        for (const FtpListEntry& e : client_.listing)
            byName[e.name] = e;
        return byName;
    }

    static TempDir* homeDir_;
    static std::string* home_;
    static FtpServerProcess* server_;
    CFtpClient client_;
    TempDir localDir_;
    const std::string local_ = localDir_.path();
};

TempDir* RealFtpTest::homeDir_ = nullptr;
std::string* RealFtpTest::home_ = nullptr;
FtpServerProcess* RealFtpTest::server_ = nullptr;

TEST_F(RealFtpTest, Logins) {
    EXPECT_EQ(client_.Login("127.0.0.1", "tester", "wrong", ""), 8);
    EXPECT_EQ(client_.Login("127.0.0.1", "tester", "secret", ""), 0);
    EXPECT_NE(std::string(client_.lastReply).find("200"), std::string::npos) << client_.lastReply;
    EXPECT_EQ(client_.LoginAnonymous("localhost"), 0);
    EXPECT_EQ(client_.SetType(FTP_TYPE_IMAGE), 0);
    EXPECT_EQ(client_.SetStructure(FTP_STRUCTURE_PAGE), 3); // offered by the protocol, not by this server
}

TEST_F(RealFtpTest, ListingsInBothModes) {
    ASSERT_EQ(client_.Login("127.0.0.1", "tester", "secret", ""), 0);
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        EXPECT_EQ(passive ? client_.ListPassive() : client_.ListActive(), 0) << client_.lastReply;
        std::map<std::string, FtpListEntry> listed = Listed();
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_EQ(listed["report one.txt"].size, 12);
        EXPECT_EQ(listed["report one.txt"].isDirectory, 0);
        EXPECT_EQ(listed["data.bin"].size, 3000);
        EXPECT_EQ(listed["archive"].isDirectory, 1);
        EXPECT_EQ(client_.listingCount, 3);
    }
}

TEST_F(RealFtpTest, TransfersBothWaysInBothModes) {
    ASSERT_EQ(client_.Login("127.0.0.1", "tester", "secret", ""), 0);
    ASSERT_EQ(client_.SetType(FTP_TYPE_IMAGE), 0);
    for (bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        const std::string down = local_ + (passive ? "/down passive.bin" : "/down active.bin");
        // An older file of that name is replaced.
        std::ofstream(down) << "old contents";
        EXPECT_EQ(client_.Retrieve("data.bin", down.c_str(), passive), 0);
        EXPECT_TRUE(read_file(down) == binary_bytes()) << read_file(down).size() << " bytes";
        EXPECT_FALSE(fs::exists(down + FILE_SCRATCH_SUFFIX));

        const std::string remote = passive ? "up passive.bin" : "up active.bin";
        EXPECT_EQ(client_.Store(down.c_str(), remote.c_str(), passive), 0);
        EXPECT_TRUE(read_file(*home_ + "/" + remote) == binary_bytes());
    }

    // A file the server does not have: refused, and the local file stays as it was.
    const std::string kept = local_ + "/kept.txt";
    std::ofstream(kept) << "keep me";
    EXPECT_EQ(client_.Retrieve("missing.bin", kept.c_str(), true), 3);
    EXPECT_EQ(client_.Retrieve("missing.bin", kept.c_str(), false), 3);
    EXPECT_EQ(read_file(kept), "keep me");
    EXPECT_EQ(client_.Retrieve("data.bin\r\nDELE data.bin", kept.c_str(), true), 5);
    EXPECT_EQ(client_.Store((local_ + "/no such file").c_str(), "x.bin", true), 1);
    EXPECT_TRUE(fs::exists(*home_ + "/data.bin"));

    // Anonymous logins may read but not write.
    ASSERT_EQ(client_.LoginAnonymous("127.0.0.1"), 0);
    EXPECT_EQ(client_.Store(kept.c_str(), "anonymous.txt", true), 3);
    EXPECT_FALSE(fs::exists(*home_ + "/anonymous.txt"));
}

TEST_F(RealFtpTest, OverIPv6) {
    const std::string home = local_ + "/six";
    fs::create_directory(home);
    std::ofstream(home + "/only.txt") << "1";
    FtpServerProcess server(home, "::1");
    if (server.port() == 0) GTEST_SKIP() << "no IPv6 loopback";
    CFtpClient client;
    client.controlPort = server.port();
    ASSERT_EQ(client.Login("::1", "tester", "secret", ""), 0);
    EXPECT_EQ(client.control.addressFamily, AF_INET6);
    // The PASV reply names no IPv4 address here; the port is all that is read from it.
    EXPECT_EQ(client.ListPassive(), 0);
    ASSERT_EQ(client.listing.size(), 1u);
    EXPECT_EQ(client.listing[0].name, "only.txt");
    // PORT can only name an IPv4 address.
    EXPECT_EQ(client.ListActive(), 2);
}

class RealServerVerbTest : public ServerVerbTest {
protected:
    TempDir homeDir_;
    const std::string home_ = homeDir_.path();
};

TEST_F(RealServerVerbTest, OpenCommandAndCloseThroughTheInterpreter) {
    FtpServerProcess server(home_);
    ASSERT_NE(server.port(), 0) << "the FTP server (python3-pyftpdlib) did not start";
    CUtilities().SetMachineRegistryInt(SERVER_SECTION, "Command Port", server.port());
    CUtilities().SetRegistryString(SERVER_SECTION, "FTPHost", "localhost");
    server_links_read_hosts();

    ASSERT_FALSE(Import(ServerVerb("OPEN", "VASTORN COMMAND", "D5OV", "5", "") +
                        ServerVerb("ASK", "VASTORN COMMAND", "D5OV", "2", "what version") +
                        ServerVerb("CLOSE", "VASTORN COMMAND", "D5OV", "6", "")))
        << result_;
    Run("OPEN");
    // The server answers with the command line: command 012 with this station and who runs it.
    EXPECT_EQ(Noun("REPLY").rfind("D5OV012007", 0), 0u) << Noun("REPLY");
    EXPECT_EQ(Noun("ERRNUM"), "0");
    EXPECT_EQ(server_link(SERVER_VASTORN).connected, 1);
    Run("ASK");
    EXPECT_EQ(Noun("REPLY"), "D5OV002007what version\r\n");
    Run("CLOSE");
    EXPECT_EQ(Noun("REPLY"), "D5OV013007\r\n");
    EXPECT_EQ(Noun("ERRMSG"), "OK");
    EXPECT_TRUE(errors_.raised.empty());
}

} // namespace
