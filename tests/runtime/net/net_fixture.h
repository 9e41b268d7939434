// What the network tests stand on: short waits for silent peers, a registry of their own (ports,
// the anonymous password), fresh server links, the settings (the links' hosts) as the test found
// them, and a clock that stands on a known day.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/util/utilities.h"
#include "platform/base/clock.h"
#include "runtime/net/server_link.h"
#include "tests/support/scoped_settings.h"
#include "tests/support/temp_dir.h"

// The waits of the tests: long enough for loopback, short enough that silence costs little.
inline constexpr NetWaits kTestWaits{400, 400, 400};

class NetRegistry {
public:
    const std::string& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    ScopedEnv registry_{"OSTREL_REGISTRY_DIR", dir_ / "registry"};
};

class NetTest : public ::testing::Test {
protected:
    void SetUp() override { server_links_reset(); }
    void TearDown() override { server_links_reset(); }

    // Points a server link at a port on loopback.
    static void UseServer(int server, int port, const std::string& host = "127.0.0.1") {
        CUtilities().SetMachineRegistryInt(SERVER_SECTION, SERVER_PORT_VALUES[server - 1], port);
        server_host(server) = host;
    }

    ScopedSettings settings_;
    NetRegistry registry_;
    ScopedNetWaits waits_{kTestWaits};
    // 2021-06-15 12:00 UTC: the middle of a year in every time zone.
    VirtualClock clock_{1623758400};
    ScopedClock scopedClock_{clock_};
};
