/*
 * Drives the tick count, Sleep and local time from a virtual clock that a scoped object installs
 * and later removes.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockMovesOnlyWhenAdvancedOrSlept) {
    VirtualClock vc(1000000, 500);
    ScopedClock use(vc);
    EXPECT_EQ(GetTickCount(), 500u);
    EXPECT_EQ(GetTickCount(), 500u);
    Sleep(4000);
    EXPECT_EQ(GetTickCount(), 4500u);
    // now() counts seconds, so 4000 ms of sleep adds 4.
    EXPECT_EQ(current_clock().now(), 1000004);
    vc.advance(1500);
    EXPECT_EQ(GetTickCount(), 6000u);
}

TEST(Clock, TickCountWrapsAt32Bits) {
    VirtualClock vc(0, 0xFFFFFFF0u);
    ScopedClock use(vc);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, whose low 32 bits are 0x10.
    vc.advance(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(Clock, LocalTimeFollowsTheClock) {
    // Noon UTC on 1 January 2000, so a time zone up to twelve hours behind still gives the same
    // year.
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
