/*
 * Checks the two modes of a scene's clock: simulated, where time moves only with the scene's
 * frames, and real, where it comes from the system.
 */
#include "engine/core/wall_clock.h"

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.h"

namespace islet::testing {
namespace {

class WallClockTest : public SceneFixture {};

TEST_F(WallClockTest, ASimulatedClockStartsWhereTheSeedSaysAndMovesWithTheFrames) {
    WallClock& clock = WallClock::Of(scene);
    EXPECT_FALSE(clock.isReal());
    clock.Simulate(5'000'990);
    EXPECT_EQ(clock.Millisecond(), 990);
    // Three frames of 4 ms add 12: 5,000,990 + 12 = 5,001,002, whose part below a second is 2.
    Frames(3, 0.004f);
    EXPECT_EQ(clock.NowMilliseconds(), 5'001'002);
    EXPECT_EQ(clock.Millisecond(), 2) << "the millisecond part wraps at the second";

    Scene other;
    WallClock::Of(other).SimulateFromSeed(7);
    clock.SimulateFromSeed(7);
    // The 12 ms this scene has already run count on top of the seeded start, while the other scene
    // has run no frames.
    EXPECT_EQ(WallClock::Of(other).NowMilliseconds(), clock.NowMilliseconds() - 12) << "same seed, same start";
    WallClock::Of(other).SimulateFromSeed(8);
    EXPECT_NE(WallClock::Of(other).NowMilliseconds(), clock.NowMilliseconds() - 12);
}

TEST_F(WallClockTest, TheRealClockReadsTheSystemClock) {
    WallClock& clock = WallClock::Of(scene);
    clock.UseRealClock();
    EXPECT_TRUE(clock.isReal());
    EXPECT_GT(clock.NowMilliseconds(), 1'600'000'000'000) << "after September 2020";
    EXPECT_GE(clock.Millisecond(), 0);
    EXPECT_LT(clock.Millisecond(), 1000);
}

}  // namespace
}  // namespace islet::testing
