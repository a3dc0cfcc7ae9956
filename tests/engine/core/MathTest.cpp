/*
 * Pins down the tolerances of vector normalising and equality, the clamping of MoveTowards and the
 * conventions of Quaternion. Angles are in degrees, and results are compared within small margins
 * except where an exact value is promised. The tests share no state.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace Engine;

TEST(Math, NormalizeCutsOffAtOneInHundredThousand) {
    EXPECT_EQ(Vector3(0, 0, 9e-6f).normalized().sqrMagnitude(), 0.0f);
    EXPECT_NEAR(Vector3(0, 0, 2e-5f).normalized().z, 1.0f, 1e-6f);
}

TEST(Math, VectorEqualityBelowOneInTenBillionSquared) {
    // The gap of about 1e-6 squares to 1e-12, under the limit of 1e-10; the 1e-4 of the next check
    // squares to 1e-8, over it.
    EXPECT_TRUE(Vector3(0, 1, 0) == Vector3(0, 1.000001f, 0));
    EXPECT_FALSE(Vector3(0, 1, 0) == Vector3(0, 1.0001f, 0));
}

TEST(Math, MoveTowardsNeverOvershoots) {
    EXPECT_TRUE(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 5).ExactlyEquals({1, 0, 0}));
    EXPECT_NEAR(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 2).x, 2.0f, 1e-6f);
    EXPECT_EQ(Mathf::MoveTowards(0, -3, 1), -1);
}

TEST(Math, EulerRoundTripAndAxes) {
    Quaternion q = Quaternion::Euler(30, 45, 10);
    Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // Yaw of 90 degrees turns forward to the right.
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.z, 0, 1e-6);
}

TEST(Math, LookRotationAndAngle) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    Vector3 f = q * Vector3::forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * Vector3::up()).y, 1, 1e-5);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3);
    // Both signs of the same rotation are the same rotation.
    Quaternion r = Quaternion::Euler(10, 20, 30);
    // The dot product of these two is -1, so the angle comes out as 0 only when that sign is
    // ignored.
    EXPECT_EQ(Quaternion::Angle(r, Quaternion{-r.x, -r.y, -r.z, -r.w}), 0);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
}
