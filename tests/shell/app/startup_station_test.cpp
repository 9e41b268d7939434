// The station settings and the server hosts a start reads, seen where they are used: the record engine
// marks the vocab's header lock with the station number exactly when network locking is on, and each server
// link logs in at the host the start read, sending the station number in its commands.
#include <string>

#include "core/files/file_layer.h"
#include "tests/runtime/net/scripted_server.h"
#include "tests/shell/app/startup_fixture.h"

namespace shelltest {

// The owner byte of a record file: byte 7 of its header.
inline int owner_byte(const fs::path& path) {
    return static_cast<unsigned char>(file_text(path).at(7));
}

TEST_F(StartupTest, TheStationSettingsOfTheStartAreWhatTheEngineLocksWith) {
    struct Case {
        const char* name;
        int processId, networkLocking; // the registry's values before the start
        DWORD station;                 // the station number after it
        int owner;                     // the vocab's owner byte while its header is held
    };
    const Case cases[] = {
        {"a station under network locking marks the lock", 9, 1, 9, 9},
        {"without network locking the lock is not marked", 9, 0, 9, 0},
        {"network locking without a station is switched off", 0, 1, 0, 0},
        {"a station over 255 becomes 0, and network locking with it", 300, 1, 0, 0},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            EndScene();
            NewScene();
        }
        first = false;
        SetRegistryInt("Initialization", "Process ID", c.processId);
        SetRegistryInt("Initialization", "Network Locking", c.networkLocking);
        ASSERT_EQ(Start(), -1);
        EXPECT_EQ(app_->m_nStation, c.station);
        EXPECT_EQ(vdf_station(), c.station);
        EXPECT_EQ(value_to_long(standard_noun_cell(40)), static_cast<LONG>(c.station));
        EXPECT_EQ(vdf_network_locking(), c.owner != 0 ? 1 : 0);
        // The file layer's operation on the vocab, as a run's verbs reach it.
        FileHandle* vocab = vocab_handle();
        ASSERT_NE(vocab, nullptr);
        ASSERT_EQ(file_execute(vocab, VDF_OP_LOCK_HEADER, 0), 0);
        EXPECT_EQ(owner_byte(work_ / "OLVOCAB.VDF"), c.owner);
        ASSERT_EQ(file_execute(vocab, VDF_OP_UNLOCK_HEADER, 0), 0);
        EXPECT_EQ(owner_byte(work_ / "OLVOCAB.VDF"), 0);
    }
}

TEST_F(StartupTest, EachServerLinkConnectsToTheHostTheStartRead) {
    SetRegistryInt("Initialization", "Process ID", 9);
    SetRegistryText(SERVER_SECTION, "FTPHost", "127.0.0.1");
    SetRegistryText(SERVER_SECTION, "MIRLHost", "localhost");
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(app_->m_strVastornHost, "127.0.0.1");
    EXPECT_EQ(app_->m_strMirelHost, "localhost");

    // The links read their ports when they connect.
    nettest::ScriptedServer vastorn;
    nettest::AnonymousLogin(vastorn);
    vastorn.Answer("200-\r\nOK.opened\r\n200 \r\n").Hold();
    vastorn.Start();
    nettest::ScriptedServer mirel;
    nettest::AnonymousLogin(mirel);
    mirel.Hold();
    mirel.Start();
    CUtilities().SetMachineRegistryInt(SERVER_SECTION, "Command Port", vastorn.port());
    CUtilities().SetMachineRegistryInt(SERVER_SECTION, "Mirel Port", mirel.port());

    EXPECT_EQ(server_link(SERVER_VASTORN).client.OpenServer1(), 0);
    EXPECT_EQ(server_link(SERVER_VASTORN).answerLines, nettest::Lines{"opened"});
    EXPECT_EQ(server_link(SERVER_MIREL).client.ConnectServer2(), 0);
    server_links_reset();
    vastorn.Join();
    mirel.Join();
    const nettest::Lines opened = vastorn.Lines();
    ASSERT_EQ(opened.size(), nettest::kLoginLines.size() + 1);
    // The open command carries the station number of the start.
    EXPECT_EQ(opened.back().rfind("D5OV012009", 0), 0u) << opened.back();
    EXPECT_EQ(mirel.Lines(), nettest::kLoginLines);
}

} // namespace shelltest
