#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using namespace Engine;

namespace {
std::vector<uint32_t> Draws(RandomGenerator& g, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.NextUInt());
    return out;
}
}  // namespace

// Fixed outputs: a change of algorithm or seeding (or a platform difference) breaks saved replays.
TEST(Random, SeedGivesTheSameSequenceEverywhere) {
    RandomGenerator g(42);
    EXPECT_EQ(Draws(g, 4), (std::vector<uint32_t>{4076870683u, 2922739962u, 1700172395u, 2620808347u}));
    RandomGenerator a(42), b(43);
    EXPECT_NE(Draws(a, 4), Draws(b, 4));
    a.Seed(42);
    RandomGenerator c(42);
    EXPECT_EQ(Draws(a, 100), Draws(c, 100));
}

TEST(Random, StateRoundTripsAndAllZeroStateIsRefused) {
    RandomGenerator g(5);
    g.NextUInt();
    auto saved = g.GetState();
    auto first = Draws(g, 10);
    g.SetState(saved);
    EXPECT_EQ(Draws(g, 10), first);

    g.SetState({0, 0, 0, 0});
    RandomGenerator zero(0);
    EXPECT_EQ(Draws(g, 4), Draws(zero, 4));
}

// A state whose next draw is all zero bits or all one bits reaches both ends of the float range.
TEST(Random, FloatRangeIncludesBothEnds) {
    RandomGenerator g;
    g.SetState({0, 1, 0, 0});  // next raw draw is 0
    EXPECT_EQ(g.Range(2.0f, 5.0f), 2.0f);
    g.SetState({0, 1, 0, 0xFFFFE000u});  // next raw draw is 0xFFFFFFFF
    EXPECT_EQ(g.Range(2.0f, 5.0f), 5.0f);
    g.SetState({0, 1, 0, 0xFFFFE000u});
    EXPECT_EQ(g.value(), 1.0f);

    RandomGenerator h(9);
    for (int i = 0; i < 10000; ++i) {
        float v = h.Range(-0.3f, 0.7f);
        ASSERT_GE(v, -0.3f);
        ASSERT_LE(v, 0.7f);
        float r = h.Range(4.0f, 1.0f);  // reversed bounds still stay between them
        ASSERT_GE(r, 1.0f);
        ASSERT_LE(r, 4.0f);
    }
}

TEST(Random, IntRangeIsHalfOpen) {
    struct Case {
        int min, max;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {5, 5, {5}}, {3, 0, {1, 2, 3}},  // reversed: (max, min]
        {0, 1, {0}},
    };
    RandomGenerator g(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(g.Range(c.min, c.max));
        EXPECT_EQ(seen, c.expected) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 1000; ++i) {
        int v = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, IntRangeIsUniform) {
    RandomGenerator g(3);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[g.Range(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 60);
}

TEST(Random, SphereAndCircleDraws) {
    RandomGenerator g(11);
    Vector3 sum;
    for (int i = 0; i < 5000; ++i) {
        Vector3 in = g.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        Vector3 on = g.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        Vector2 c = g.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        sum += on;
    }
    // Directions cover the sphere evenly: their mean is near the centre.
    EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

TEST(Random, FacadeDrawsFromTheReseedableGlobal) {
    Random::Seed(77);
    float a = Random::Range(0.0f, 10.0f);
    int b = Random::Range(0, 100);
    RandomGenerator same(77);
    EXPECT_EQ(a, same.Range(0.0f, 10.0f));
    EXPECT_EQ(b, same.Range(0, 100));
    Random::Seed(77);
    EXPECT_EQ(Random::Range(0.0f, 10.0f), a);
}
