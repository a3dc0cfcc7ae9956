// Screen shake: how strong it is over time, and what a second impact does to a running one.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ScreenShake.h"
#include "engine/testing/Headless.h"

using namespace Engine;

TEST(ScreenShake, ItFadesOutOverItsTimeAndAWeakerHitLeavesAStrongerShakeAlone) {
    Testing::Headless headless;
    headless.Boot();
    EXPECT_EQ(ScreenShake::Strength(), 0);
    EXPECT_EQ(ScreenShake::Rotation(), Quaternion::identity());
    headless.Frame();
    ScreenShake::Add(2, 0.5f);
    EXPECT_NEAR(ScreenShake::Strength(), 2, 1e-4f);
    headless.Seconds(0.1);
    float early = ScreenShake::Strength();
    EXPECT_GT(Quaternion::Angle(ScreenShake::Rotation(), Quaternion::identity()), 0);
    EXPECT_LT(Quaternion::Angle(ScreenShake::Rotation(), Quaternion::identity()), 2 * 1.5f);
    ScreenShake::Add(0.5f, 2);
    EXPECT_EQ(ScreenShake::Strength(), early) << "the weaker hit changes nothing";
    headless.Seconds(0.2);
    float later = ScreenShake::Strength();
    EXPECT_LT(later, early);
    EXPECT_GT(later, 0);
    ScreenShake::Add(later * 2, 0.3f);
    EXPECT_NEAR(ScreenShake::Strength(), later * 2, 1e-4f) << "a harder hit starts over";
    headless.Seconds(0.35);
    EXPECT_EQ(ScreenShake::Strength(), 0);
    EXPECT_EQ(ScreenShake::Rotation(), Quaternion::identity());
    ScreenShake::Add(-1);
    ScreenShake::Add(1, 0);
    EXPECT_EQ(ScreenShake::Strength(), 0) << "nothing to shake";
    // The sway draws nothing from the seeded generator, so runs stay the same with or without it.
    RandomGenerator::State state = Random::GetState();
    ScreenShake::Add(3);
    ScreenShake::Rotation();
    EXPECT_EQ(Random::GetState(), state);
}
