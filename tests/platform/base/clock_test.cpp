#include "platform/base/clock.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

TEST(Clock, VirtualClockMovesOnlyWhenAdvancedOrSlept) {
    VirtualClock vc(1000000, 500);
    ScopedClock use(vc);
    EXPECT_EQ(GetTickCount(), 500u);
    EXPECT_EQ(GetTickCount(), 500u);
    Sleep(4000);
    EXPECT_EQ(GetTickCount(), 4500u);
    EXPECT_EQ(current_clock().now(), 1000004);
    vc.advance(1500);
    EXPECT_EQ(GetTickCount(), 6000u);
}

TEST(Clock, AVirtualClockStartedAtAnyTickCountShowsItsStartTime) {
    // The script runner starts its clock at the wall time and the machine's tick count (its uptime): the time
    // shown is the wall time, not the wall time plus the uptime.
    for (DWORD tick : {0u, 500u, 86400000u, 0xFFFFFF00u}) {
        SCOPED_TRACE(tick);
        VirtualClock vc(1000000, tick);
        EXPECT_EQ(vc.now(), 1000000);
        vc.advance(2500);
        EXPECT_EQ(vc.now(), 1000002);
        EXPECT_EQ(vc.tick_count(), static_cast<DWORD>(tick + 2500u));
    }
}

TEST(Clock, TickCountWrapsAt32Bits) {
    VirtualClock vc(0, 0xFFFFFFF0u);
    ScopedClock use(vc);
    vc.advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(Clock, LocalTimeFollowsTheClock) {
    VirtualClock vc(946684800 + 3600 * 12);
    ScopedClock use(vc);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wMonth, 1);
}

TEST(Clock, ScopedClockRestoresSystemClock) {
    {
        VirtualClock vc;
        ScopedClock use(vc);
        EXPECT_EQ(&current_clock(), &vc);
    }
    EXPECT_NE(dynamic_cast<SystemClock*>(&current_clock()), nullptr);
}

// Waiting for a descriptor: a virtual clock looks once and lets the whole wait pass when nothing is there.
TEST(Clock, WaitingForADescriptorOnBothClocks) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        VirtualClock vc(0, 100);
        ScopedClock use(vc);
        EXPECT_EQ(current_clock().wait_ready(fds[0], POLLIN, 5000), 0);
        EXPECT_EQ(GetTickCount(), 5100u);
        ASSERT_EQ(write(fds[1], "x", 1), 1);
        EXPECT_EQ(current_clock().wait_ready(fds[0], POLLIN, 5000), 1);
        EXPECT_EQ(GetTickCount(), 5100u);
    }
    // The system clock waits for real, and a ready descriptor ends the wait at once.
    EXPECT_EQ(current_clock().wait_ready(fds[0], POLLIN, 60000), 1);
    EXPECT_EQ(current_clock().wait_ready(fds[1], POLLOUT, 60000), 1);
    close(fds[0]);
    close(fds[1]);
}
