/*
 * Checks curve evaluation against values worked out by hand. Keys are kept sorted by time, each
 * neighbouring pair forms a cubic segment shaped by the tangents at its ends, and times outside
 * the keys take the value of the nearest end. Curves with no key, one key or infinite tangents are
 * covered as special cases.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Curve.h"

using namespace Engine;

TEST(AnimationCurve, LinearIsAStraightLineClampedOutside) {
    AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);
    struct Case {
        float t, v;
    };
    for (Case k : {Case{1, 10}, Case{1.5f, 12.5f}, Case{2, 15}, Case{3, 20}, Case{-5, 10}, Case{9, 20}})
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << k.t;
    EXPECT_EQ(c.LastKeyTime(), 3.0f);
}

TEST(AnimationCurve, HermiteFollowsTheTangents) {
    // Flat tangents give the smooth step 3s^2 - 2s^3.
    AnimationCurve flat({Keyframe(0, 0), Keyframe(2, 1)});
    // Time 0.5 of 2 is s = 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(1.0f), 0.5f, 1e-6f);

    // The slope leaving and arriving at each key is the key's tangent.
    AnimationCurve c({Keyframe(0, 0, 0, 3), Keyframe(1, 1, -2, 0)});
    // A small step estimates the slope: leaving the first key at 3, its last argument, and
    // arriving at the second at -2, its third.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 3.0f, 0.02f);
    EXPECT_NEAR((c.Evaluate(1) - c.Evaluate(1 - h)) / h, -2.0f, 0.02f);
}

TEST(AnimationCurve, PassesThroughEveryKeyOfItsSegments) {
    AnimationCurve c({Keyframe(2, 5, 1, 1), Keyframe(0, 1, 4, 4), Keyframe(1, -3, 0, 0)});  // unsorted
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_NEAR(c.Evaluate(0), 1, 1e-6f);
    EXPECT_NEAR(c.Evaluate(1), -3, 1e-6f);
    EXPECT_NEAR(c.Evaluate(2), 5, 1e-6f);
    // Between 1 and 2 the curve belongs to that segment only: flat start at -3, rising to 5.
    EXPECT_GT(c.Evaluate(1.5f), -3.0f);
    EXPECT_LT(c.Evaluate(1.5f), 5.0f);
    EXPECT_EQ(c.LastKeyTime(), 2.0f);
}

TEST(AnimationCurve, DegenerateCurvesAndSteps) {
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
    EXPECT_EQ(AnimationCurve().LastKeyTime(), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(4, 7)}).Evaluate(-1), 7.0f);
    // Start and end at the same time collapse to a single key.
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
    EXPECT_EQ(AnimationCurve::Constant(0, 5, 0.25f).Evaluate(2.5f), 0.25f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the segment hold its left value until the next key is reached.
    AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 2, inf, 0)});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1, 1), 0);
    // The result is the index of the new key, so a key placed before the first one also returns 0.
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 4), 2);
    // A key at time 1 exists already: -1 is returned and the old value stays.
    EXPECT_EQ(c.AddKey(1, 9), -1);
    EXPECT_EQ(c[1].value, 1.0f);
    c.RemoveKey(0);
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_ANY_THROW(c.RemoveKey(5));
}
