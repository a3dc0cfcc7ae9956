/*
 * Pins down the easing curves as plain functions of time: exact end values, known points in
 * between, curves that must not turn back, and the conversion between eases and their names. The
 * loops cast 0 to EaseCount - 1 to Ease, so they rely on the enum values being contiguous from 0.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace Engine;

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(e)));
        // Exact comparison on purpose: a tween that ends must land on its target, not just near
        // it.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Outside [0, 1] the time is clamped.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f);
        // Continuous near the ends: no jump at the last step of a tween.
        EXPECT_NEAR(Easing::Evaluate(e, 0.999f), 1.0f, 0.05f);
        // The circular curves are the steep ones here: OutCirc at 0.001 is already about 0.045, so
        // a much tighter bound would fail.
        EXPECT_NEAR(Easing::Evaluate(e, 0.001f), 0.0f, 0.05f);
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // In and Out forms mirror each other, Out(t) = 1 - In(1 - t): OutBounce gives 0.765625 at 0.5
    // and InBounce the remaining 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBack, 0.5f, 0.5f},
        // The back ease-in-out with overshoot 1.70158 x 1.525 dips below 0 and peaks above 1.
        {Ease::InOutBack, 0.25f, -0.0997f},
        {Ease::InOutBack, 0.75f, 1.0997f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Easing, MonotoneEasesNeverStepBack) {
    // A back curve cannot join this list: InBack starts at 0 and is about -0.088 at 0.5, so it
    // steps back.
    const Ease monotone[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                             Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic,
                             Ease::InExpo,  Ease::OutExpo,   Ease::InCirc,  Ease::OutCirc};
    for (Ease e : monotone) {
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = Easing::Evaluate(e, static_cast<float>(i) / 100.0f);
            EXPECT_GE(v, last) << Easing::Name(e) << " at step " << i;
            last = v;
        }
    }
}

TEST(Easing, NamesRoundTrip) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(static_cast<Ease>(i)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    // A failed parse must leave the output as it was, so a caller can preset a default.
    Ease untouched = Ease::OutBack;
    EXPECT_FALSE(Easing::TryParse("OutBak", untouched));
    EXPECT_EQ(untouched, Ease::OutBack);
    EXPECT_EQ(Easing::Name(static_cast<Ease>(999)), "Unknown");
}
