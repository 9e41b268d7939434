// Serial ports: names, the device table, and a pseudo-terminal as the line for reads and writes with their
// time-outs on a virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/clock.h"
#include "platform/devices/comm.h"
#include "tests/support/pty_pair.h"
#include "tests/support/temp_dir.h"

namespace {

// Case is ignored, but the whole string must be "COM" and one digit from 1 to 9; anything else
// gives 0. "COM12" must not pass as COM1 with something after it, nor "COM1 " with its trailing
// space.
TEST(Comm, PortNamesAreWholeNamesOfOneToNine) {
    const struct {
        const char* name;
        int port;
    } cases[] = {{"COM1", 1},  {"com9", 9}, {"Com5", 5}, {"COM0", 0}, {"COM10", 0}, {"COM12", 0},
                 {"COM1 ", 0}, {"COM", 0},  {"LPT1", 0}, {"", 0},     {"COMA", 0},  {"XCOM1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comm_port_number(c.name), c.port);
    }
}

// Port n defaults to /dev/ttyS(n-1), so COM9 is /dev/ttyS8, and ports outside 1 to 9 have an empty
// device name.
TEST(Comm, DeviceTableDefaultsToTheStandardPortsAndTakesTheUsersEntries) {
    unsetenv("OSTREL_COM_PORTS");
    reset_comm_port_table();
    EXPECT_EQ(comm_port_device(1), "/dev/ttyS0");
    EXPECT_EQ(comm_port_device(9), "/dev/ttyS8");
    EXPECT_EQ(comm_port_device(0), "");
    EXPECT_EQ(comm_port_device(10), "");

    // Entries are parted by semicolons, and a bad one does not spoil its neighbours: "junk" has no
    // equals sign, COM12 is no port, and the empty COM5 keeps its default. The split is at the
    // first equals sign, so COM2 gets "/dev/a=b".
    setenv("OSTREL_COM_PORTS", "COM3=/dev/ttyUSB0;junk;COM12=/dev/x;com4=/dev/ttyACM1;COM5=;COM2=/dev/a=b",
           1);
    // The table is reset after each change of the variable, so that the checks see the new
    // entries.
    reset_comm_port_table();
    EXPECT_EQ(comm_port_device(3), "/dev/ttyUSB0");
    EXPECT_EQ(comm_port_device(4), "/dev/ttyACM1");
    EXPECT_EQ(comm_port_device(5), "/dev/ttyS4");
    EXPECT_EQ(comm_port_device(2), "/dev/a=b");
    EXPECT_EQ(comm_port_device(1), "/dev/ttyS0");

    set_comm_port_device(3, "/dev/other");
    EXPECT_EQ(comm_port_device(3), "/dev/other");
    // A null device brings back the built-in default, /dev/ttyS2, and not the /dev/ttyUSB0 that
    // the environment variable still names.
    set_comm_port_device(3, nullptr);
    EXPECT_EQ(comm_port_device(3), "/dev/ttyS2");
    unsetenv("OSTREL_COM_PORTS");
    reset_comm_port_table();
}

// Must stay the number in the "COM5" that Open() uses.
constexpr int kPort = 5;

// Points port 5 at the pseudo-terminal's device, so a test opens it by name as a program would and
// plays the far end through pty_. TearDown closes a port still open before the device entry is
// reset, and both happen before pty_ is destroyed.
class CommPortTest : public ::testing::Test {
protected:
    void SetUp() override { set_comm_port_device(kPort, pty_.device().c_str()); }
    void TearDown() override {
        if (port_ != INVALID_HANDLE_VALUE) CloseCommPort(port_);
        set_comm_port_device(kPort, nullptr);
    }
    void Open() {
        port_ = OpenCommPort("COM5");
        ASSERT_NE(port_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    // The zero between the two constants is the write multiplier, so a write's time-out does not
    // grow with its length.
    void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant, DWORD writeConstant = 0) {
        COMMTIMEOUTS t = {interval, multiplier, constant, 0, writeConstant};
        ASSERT_TRUE(SetCommTimeouts(port_, &t));
    }
    // A read that times out still succeeds, so the bytes are cut to the count reported and a short
    // result is not an error.
    std::string Read(DWORD count) {
        std::string buffer(count, '\0');
        DWORD n = 0;
        EXPECT_TRUE(ReadCommPort(port_, buffer.data(), count, &n));
        buffer.resize(n);
        return buffer;
    }

    PtyPair pty_;
    HANDLE port_ = INVALID_HANDLE_VALUE;
};

// All 256 values are sent because a cooked line would alter or swallow some of them, such as
// carriage return, the interrupt character or XON and XOFF.
TEST_F(CommPortTest, BytesPassUnchangedBothWays) {
    Open();
    const std::string all = [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s.push_back(static_cast<char>(i));
        return s;
    }();
    DWORD n = 0;
    ASSERT_TRUE(WriteCommPort(port_, all.data(), static_cast<DWORD>(all.size()), &n));
    EXPECT_EQ(n, all.size());
    EXPECT_EQ(pty_.receive(all.size()), all);

    VirtualClock clock;
    ScopedClock use(clock);
    SetTimeouts(0, 0, 1000);
    pty_.send(all);
    EXPECT_EQ(Read(256), all);
}

// The total wait is multiplier times count plus constant: 100 * 4 + 50 gives 450 ms. The interval
// runs only once a byte has come, so "AB" ends after 100 ms while an empty line waits the full
// 700.
TEST_F(CommPortTest, ReadsWaitAsTheTimeoutsSay) {
    Open();
    VirtualClock clock(0, 0);
    ScopedClock use(clock);
    struct Case {
        const char* name;
        DWORD interval, multiplier, constant;
        std::string sent;
        DWORD count;
        std::string got;
        DWORD waited; // milliseconds the virtual clock moved on
    } cases[] = {
        {"all there: no wait", 0, 0, 5000, "ABCDE", 5, "ABCDE", 0},
        {"fewer than asked: the whole total", 0, 0, 5000, "ABC", 10, "ABC", 5000},
        {"nothing: the whole total", 0, 0, 5000, "", 1, "", 5000},
        {"multiplier by the count", 0, 100, 50, "", 4, "", 450},
        {"interval after the first byte", 100, 0, 5000, "AB", 10, "AB", 100},
        {"interval does not start without a byte", 100, 0, 700, "", 10, "", 700},
        {"at once with what is there", MAXDWORD, 0, 0, "XY", 10, "XY", 0},
        {"no limit set: the longest wait", 0, 0, 0, "", 1, "", COMM_LONGEST_WAIT_MS},
    };
    // The cases share one open port and one running clock. Each must therefore read all that it
    // sent, or the next would find the rest, and the wait is measured as a difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTimeouts(c.interval, c.multiplier, c.constant);
        if (!c.sent.empty()) pty_.send(c.sent);
        const DWORD start = GetTickCount();
        EXPECT_EQ(Read(c.count), c.got);
        EXPECT_EQ(GetTickCount() - start, c.waited);
    }
}

// Running into the write time-out counts as success with a partial count, so callers must compare
// n with the length they asked for.
TEST_F(CommPortTest, AWriteTheLineHoldsBackEndsAtItsTimeout) {
    Open();
    VirtualClock clock(0, 0);
    ScopedClock use(clock);
    SetTimeouts(0, 0, 0, 2000);
    // Nobody reads the other end: the line's buffer fills and the rest waits out the write time-out.
    const std::string big(1 << 20, 'x');
    DWORD n = 0;
    ASSERT_TRUE(WriteCommPort(port_, big.data(), static_cast<DWORD>(big.size()), &n));
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, big.size());
    EXPECT_EQ(GetTickCount(), 2000u);
}

// n starts at 7 to show that a failing read sets it to 0. The clock staying at 0 shows that the
// 5000 ms are not waited out.
TEST_F(CommPortTest, AHungUpLineFailsAtOnce) {
    Open();
    VirtualClock clock(0, 0);
    ScopedClock use(clock);
    SetTimeouts(0, 0, 5000);
    pty_.hang_up();
    char b;
    DWORD n = 7;
    EXPECT_FALSE(ReadCommPort(port_, &b, 1, &n));
    EXPECT_EQ(GetLastError(), ERROR_READ_FAULT);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetTickCount(), 0u);
}

TEST_F(CommPortTest, StateIsReadBackAndImpossibleStatesLeaveThePortAsItWas) {
    Open();
    DCB dcb;
    ASSERT_TRUE(GetCommState(port_, &dcb));
    EXPECT_EQ(dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(dcb.fBinary, 1u);
    dcb.BaudRate = 19200;
    dcb.fDtrControl = DTR_CONTROL_DISABLE; // kept as set, though the line has no use for it
    ASSERT_TRUE(SetCommState(port_, &dcb));
    DCB back;
    ASSERT_TRUE(GetCommState(port_, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    EXPECT_EQ(back.fDtrControl, DTR_CONTROL_DISABLE);

    // A copy of the current state with one impossible pair, 7 data bits and 1.5 stop bits. The
    // refusal must leave the earlier speed and stop bits in force.
    DCB bad = back;
    bad.ByteSize = 7;
    bad.StopBits = ONE5STOPBITS;
    EXPECT_FALSE(SetCommState(port_, &bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(GetCommState(port_, &back));
    EXPECT_EQ(back.BaudRate, 19200u);
    EXPECT_EQ(back.StopBits, ONESTOPBIT);
}

// A name that is no port, a device that does not exist and a file that is no terminal all report
// the same error, file not found.
TEST_F(CommPortTest, OpeningFailsForWrongNamesMissingDevicesBusyPortsAndStaleHandles) {
    TempDir dir;
    dir.write("plain", "not a terminal");
    set_comm_port_device(6, (dir / "missing").c_str());
    set_comm_port_device(7, (dir / "plain").c_str());
    const struct {
        const char* name;
        DWORD error;
    } cases[] = {
        {"COM12", ERROR_FILE_NOT_FOUND}, {"COM6", ERROR_FILE_NOT_FOUND}, {"COM7", ERROR_FILE_NOT_FOUND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenCommPort(c.name), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The device table outlives this test, so both ports go back to their defaults.
    set_comm_port_device(6, nullptr);
    set_comm_port_device(7, nullptr);

    // One program at a time.
    Open();
    EXPECT_EQ(OpenCommPort("COM5"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CloseCommPort(port_));
    // The closed handle is kept aside for the checks below, and port_ is marked invalid so that
    // TearDown does not close it a second time.
    HANDLE stale = port_;
    port_ = INVALID_HANDLE_VALUE;
    DCB dcb;
    EXPECT_FALSE(GetCommState(stale, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseCommPort(stale));
    Open(); // free again once closed
}

} // namespace
