// Under network locking a station killed while it held the file leaves its number in the owner byte.
// The lock of the station's own byte, which ended with it, says it is gone: the next station that
// takes the header, and a check with reclaim, take the byte back at once. A station that is there
// is still waited for, and not for ever.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "core/records/vdf_check.h"
#include "core/records/vdf_station_lock.h"
#include "platform/base/clock.h"
#include "platform/base/exit_seam.h"
#include "tests/core/records/vdf_child_process.h"
#include "tests/core/records/vdf_test_util.h"

namespace {

const char* kTyped = "page=256\nkey=1\nposition=0\nlength=8\nsegment=n\n";
constexpr BYTE kNetwork = 1;
constexpr BYTE kDeadStation = 7;
constexpr DWORD kMyStation = 3;

std::vector<BYTE> record(int number) {
    return typed_record({number_field(std::to_string(number).c_str()), text_field("r")});
}

BYTE owner_byte(const std::string& path) {
    return BYTE(read_file(path).at(7));
}

// A station that takes the header under network locking and is killed holding it.
void kill_a_station_holding(const std::string& path) {
    ChildProcess child([&](int, int out) {
        vdf_set_station(kDeadStation);
        Handle h;
        if (h.open(path) != 0 || h.insert(record(1), kNetwork) != 0) return 10;
        if (h.run(VDF_OP_LOCK_HEADER, nullptr, 0, nullptr, nullptr, kNetwork) != 0) return 11;
        ChildProcess::send_to(out, 'L');
        raise(SIGKILL);
        return 12;
    });
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.receive(), 'L');
    EXPECT_EQ(child.wait(), -1);
    ASSERT_EQ(owner_byte(path), kDeadStation);
}

class DeadStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        create_file(dir_, "t.vdf", kTyped);
        kill_a_station_holding(path_);
        vdf_set_station(kMyStation);
    }
    void TearDown() override { vdf_set_station(saved_); }
    const DWORD saved_ = vdf_station();
    TempDir dir_;
    const std::string path_ = dir_ / "t.vdf";
    VirtualClock clock_;
    ScopedClock scoped_{clock_};
};

TEST_F(DeadStationTest, TheNextStationTakesTheByteBack) {
    // Every later station, not only the first: the byte is cleared when the header is let go.
    for (int opener = 0; opener < 2; ++opener) {
        SCOPED_TRACE(opener);
        Handle h;
        ASSERT_EQ(h.open(path_), 0);
        EXPECT_EQ(run_guarded([&] { return h.insert(record(10 + opener), kNetwork); }), 0);
        EXPECT_EQ(owner_byte(path_), 0);
    }
    EXPECT_EQ(clock_.tick_count(), 0u); // nobody waited
    expect_sound_file(path_);
}

TEST_F(DeadStationTest, ACheckCallsTheByteALeftoverAndReclaimTakesItBack) {
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(path_.c_str(), &report), 0);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    ASSERT_EQ(report.leftovers.size(), 1u);
    EXPECT_EQ(report.leftovers[0], "header: owner station 7 is set, but that station has ended");

    ASSERT_EQ(vdf_check_file(path_.c_str(), &report, true), 0);
    EXPECT_EQ(report.reclaimed, std::vector<std::string>{"header: owner station 7 cleared"});
    EXPECT_EQ(owner_byte(path_), 0);
    expect_sound_file(path_);
}

TEST(VdfStationAlive, AStationThatIsThereIsWaitedForAndNotForEver) {
    TempDir dir;
    create_file(dir, "t.vdf", kTyped);
    const std::string path = dir / "t.vdf";
    // A station whose hold of unit 0 does not reach this one: its byte and its station's lock only.
    ChildProcess child([&](int in, int out) {
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        const BYTE station = kDeadStation;
        if (fd < 0 || !vdf_station_hold(fd, station) || pwrite(fd, &station, 1, 7) != 1) return 10;
        ChildProcess::send_to(out, 'H');
        ChildProcess::receive_from(in);
        return 0;
    });
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.receive(), 'H');
    const DWORD saved = vdf_station();
    vdf_set_station(kMyStation);
    {
        VirtualClock clock;
        ScopedClock scoped(clock);
        Handle h;
        ASSERT_EQ(h.open(path), 0);
        EXPECT_EQ(run_guarded([&] { return h.insert(record(1), kNetwork); }), int(VDF_FATAL_HEADER_LOCK));
        EXPECT_GE(clock.tick_count(), DWORD(VDF_OWNER_WAIT_LIMIT_MS));
        EXPECT_EQ(owner_byte(path), kDeadStation);
    }
    VdfCheckReport report;
    ASSERT_EQ(vdf_check_file(path.c_str(), &report, true), 0);
    EXPECT_EQ(report.problems.size(), 1u);
    EXPECT_TRUE(report.reclaimed.empty());
    EXPECT_EQ(owner_byte(path), kDeadStation);
    vdf_set_station(saved);
    child.send('Q');
    EXPECT_EQ(child.wait(), 0);
}

} // namespace
