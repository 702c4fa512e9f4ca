/*
 * Feeds the clock second and millisecond pairs by hand, so frame times and rates come out exact.
 */
#include "app/orvane/FrameClock.h"

#include <gtest/gtest.h>

TEST(FrameClock, SameSecondLeavesTheTitleAlone)
{
    FrameClock clock;
    clock.reset(10, 100);
    EXPECT_FALSE(clock.tick(10, 130));
    EXPECT_EQ(clock.frameMilliseconds, 30);
    EXPECT_TRUE(clock.tick(11, 5));
    // From 130 to 1005 is 875 ms, and 1000 / 875 leaves 1.
    EXPECT_EQ(clock.frameMilliseconds, 875);
    EXPECT_EQ(clock.framesPerSecond(), 1u);
}

TEST(FrameClock, MinuteWrapGivesAPositiveFrameTime)
{
    FrameClock clock;
    clock.reset(59, 990);
    EXPECT_TRUE(clock.tick(0, 4));
    EXPECT_EQ(clock.frameMilliseconds, 14);
    EXPECT_EQ(clock.framesPerSecond(), 71u);
}
