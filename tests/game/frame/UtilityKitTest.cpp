// The utility kit: the seedable generator, the weighted table, the cached number texts and the
// ranged float.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/frame/CRandom.h"
#include "game/frame/ProbabilityTable.h"
#include "game/frame/RangedFloat.h"
#include "game/frame/StringCache.h"

namespace {

using Utility::CRandom;

// Takes the generator by reference, so the caller's sequence moves on by n draws.
std::vector<int32_t> Draw(CRandom& r, int n) {
    std::vector<int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

// Reference sequences of the subtractive generator, as the well-known runtime generator with the
// same seeds produces them.
TEST(CRandom, MatchesTheReferenceSequences) {
    struct Case {
        int32_t seed;
        std::vector<int32_t> expected;
    };
    // The seeds cover zero, both signs and both ends of the range. INT32_MIN has no positive
    // counterpart in 32 bits, so it needs its own rule. Its sequence differs from that of seed 0
    // only in the third value, so a check of fewer draws would miss the difference.
    const Case cases[] = {
        {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        {-7, {822959691, 1871007331, 1419354884, 112231158, 786909589}},
        // The most negative seed counts as the largest positive one.
        {INT32_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
        {INT32_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    };
    for (const Case& c : cases) {
        CRandom r(c.seed);
        EXPECT_EQ(Draw(r, 5), c.expected) << "seed " << c.seed;
    }
}

TEST(CRandom, DerivedDrawsMatchTheReference) {
    // All draws below share this one generator, so each expected value depends on the calls before
    // it. Adding, removing or swapping a line changes the results that follow.
    CRandom r(12345);
    EXPECT_EQ(r.Next(100), 6);
    EXPECT_EQ(r.Next(100), 7);
    EXPECT_EQ(r.Next(100), 77);
    EXPECT_EQ(r.Range(-50, 50), 1);
    EXPECT_EQ(r.Range(-50, 50), 29);
    // Ranges wider than 2^31 - 1 take the two-draw sample.
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), 1776631025);
    EXPECT_EQ(r.Range(INT32_MIN, INT32_MAX), -1580828478);
    // The width here is 4,000,000,000, above 2,147,483,647, so this range also takes the wide path
    // although neither bound is extreme.
    EXPECT_EQ(r.Range(-2000000000, 2000000000), 1012009701);
    EXPECT_EQ(r.NextDouble(), 0.38714044326317515);
    EXPECT_EQ(r.NextDouble(), 0.21598061510174563);
}

TEST(CRandom, CopyContinuesTheSameSequenceAndReseedRestarts) {
    CRandom a(2024);
    Draw(a, 100);  // wrap the 55-entry state more than once
    CRandom b = a;
    // Each side advances its own state, so it makes no difference which argument is evaluated
    // first.
    EXPECT_EQ(Draw(a, 200), Draw(b, 200));

    // By now this generator has made 300 draws. Seeding has to rebuild the whole state, not just
    // store the number, for it to match a fresh one.
    a.SetSeed(2024);
    CRandom fresh(2024);
    EXPECT_EQ(Draw(a, 20), Draw(fresh, 20));
    EXPECT_EQ(a.Seed(), 2024);
}

TEST(CRandom, FloatRangeStaysInsideAndFollowsTheSample) {
    // Two generators with one seed run in lockstep: a float range uses up exactly one sample, so
    // the second predicts each result of the first.
    CRandom a(9), b(9);
    for (int i = 0; i < 1000; ++i) {
        float v = a.Range(-2.0f, 3.0f);
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
        // The range is 5 wide and starts at -2. The sum is done in double and narrowed once at the
        // end; working in float throughout could round differently and fail this exact comparison.
        EXPECT_EQ(v, static_cast<float>(b.Sample() * 5.0 - 2.0));
    }
    EXPECT_EQ(a.Range(4, 4), 4);
}

class ProbabilityTableTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::Seed(77); }

    // Each roll adds 1/n to its element, so the results are shares that sum to about 1. The roll
    // is dereferenced unchecked, so the table must not be empty. An element that never came up has
    // no key.
    static std::map<std::string, double> Frequencies(const Utility::ProbabilityTable<std::string>& t, int n) {
        std::map<std::string, double> counts;
        for (int i = 0; i < n; ++i) counts[*t.RollRandom()] += 1.0 / n;
        return counts;
    }
};

TEST_F(ProbabilityTableTest, ChancesFollowTheWeightsAndSurviveRemoval) {
    Utility::ProbabilityTable<std::string> t;
    t.Add(1, "a");
    t.Add(2, "b");
    t.Add(3, "c");
    // With 60000 rolls the standard deviation of a share is about 0.002 at most, so a tolerance of
    // 0.01 leaves ample room.
    auto f = Frequencies(t, 60000);
    EXPECT_NEAR(f["a"], 1.0 / 6, 0.01);
    EXPECT_NEAR(f["b"], 2.0 / 6, 0.01);
    EXPECT_NEAR(f["c"], 3.0 / 6, 0.01);

    t.RemoveElement("b");
    EXPECT_FLOAT_EQ(t.SumWeight(), 4.0f);
    f = Frequencies(t, 60000);
    // Counting the key matters here, since indexing the map would insert "b" with a share of 0.
    EXPECT_EQ(f.count("b"), 0u);
    EXPECT_NEAR(f["a"], 1.0 / 4, 0.01);
    EXPECT_NEAR(f["c"], 3.0 / 4, 0.01);

    // The others keep their own weights: "c" now sits at 1 + 3.
    std::vector<std::pair<float, std::string>> entries(t.begin(), t.end());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FLOAT_EQ(entries[0].first, 1.0f);
    EXPECT_FLOAT_EQ(entries[1].first, 4.0f);
}

TEST_F(ProbabilityTableTest, WeightsThatCouldNeverBeDrawnAreIgnored) {
    Utility::ProbabilityTable<std::string> t;
    t.Add(2, "a");
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) t.Add(bad, "bad");
    // Neighbouring floats near 2 lie about 0.0000002 apart, so adding 1e-9 gives 2 again and the
    // entry would own an interval of no width.
    t.Add(1e-9f, "tiny");  // too small to change the total
    EXPECT_EQ(t.Count(), 1u);
    EXPECT_FALSE(t.Contains("bad"));
    EXPECT_FALSE(t.Contains("tiny"));
    EXPECT_FLOAT_EQ(t.SumWeight(), 2.0f);

    // Removing an element that is not there changes nothing; the rest still rolls.
    t.RemoveElement("bad");
    EXPECT_EQ(*t.RollRandom(), "a");
}

TEST_F(ProbabilityTableTest, EmptyTableRollsNoneAndCopyKeepsWeights) {
    Utility::ProbabilityTable<int> t;
    EXPECT_FALSE(t.RollRandom().has_value());

    t.Add(1, 10);
    t.Add(2, 20);
    // The old weight of 1 goes away with the old entry, so the total is 2 + 5 = 7 and not 8.
    t.Add(5, 10);  // re-adding moves 10 to the end with its new weight
    EXPECT_EQ(t.Count(), 2u);
    EXPECT_FLOAT_EQ(t.SumWeight(), 7.0f);

    Utility::ProbabilityTable<int> copy;
    // The target starts with an entry of its own, to show that copying replaces the contents
    // instead of adding to them.
    copy.Add(9, 99);
    t.CopyTo(copy);
    std::vector<std::pair<float, int>> a(t.begin(), t.end()), b(copy.begin(), copy.end());
    EXPECT_EQ(a, b);
    EXPECT_FALSE(copy.Contains(99));

    t.Clear();
    EXPECT_EQ(t.Count(), 0u);
    EXPECT_FLOAT_EQ(t.SumWeight(), 0.0f);
    EXPECT_FALSE(t.RollRandom().has_value());
}

TEST(StringCache, FormatsAreCultureIndependent) {
    using Utility::StringCache;
    // The braced type picks the overload. The next two values do not fit in a signed 32-bit
    // integer, so a wrong conversion would change the digits.
    EXPECT_EQ(StringCache::CachedString(int32_t{-42}), "-42");
    EXPECT_EQ(StringCache::CachedString(int64_t{9000000000}), "9000000000");
    EXPECT_EQ(StringCache::CachedString(uint32_t{4000000000u}), "4000000000");
    EXPECT_EQ(StringCache::CachedDotString(3), "3.");
    EXPECT_EQ(StringCache::CachedDoubleDigits(7), "07");
    EXPECT_EQ(StringCache::CachedDoubleDigits(0), "00");
    EXPECT_EQ(StringCache::CachedDoubleDigits(12), "12");
    EXPECT_EQ(StringCache::CachedString(true), "true");
    EXPECT_EQ(StringCache::CachedString(false), "false");
    EXPECT_EQ(StringCache::CachedStringAnalytics(true), "1");
    EXPECT_EQ(StringCache::CachedStringAnalytics(false), "0");

    // The cases sit on both sides of a group boundary, with and without a sign: -999 must not gain
    // a comma because of its minus, and INT64_MIN cannot be negated in 64 bits.
    const std::pair<int64_t, const char*> grouped[] = {
        {0, "0"},          {999, "999"},   {1000, "1,000"},     {1234567, "1,234,567"},
        {-1000, "-1,000"}, {-999, "-999"}, {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (auto [value, text] : grouped) EXPECT_EQ(StringCache::CachedThousandsString(value), text) << value;
}

TEST(StringCache, PurgeEmptiesAllButTheThousandsCache) {
    using Utility::StringCache;
    // The caches are static and other tests may have filled them, so the count below is only
    // meaningful after a purge.
    StringCache::PurgeCache();
    StringCache::CachedString(int32_t{1});
    StringCache::CachedString(uint32_t{1});
    StringCache::CachedDotString(1);
    StringCache::CachedDoubleDigits(1);
    // The same number 1 gives four entries because the signed, unsigned, dotted and two-digit
    // texts are held apart.
    EXPECT_EQ(StringCache::PurgeableCount(), 4u);
    StringCache::CachedString(int32_t{1});  // a second lookup reuses the entry
    EXPECT_EQ(StringCache::PurgeableCount(), 4u);
    StringCache::PurgeCache();
    EXPECT_EQ(StringCache::PurgeableCount(), 0u);
    EXPECT_EQ(StringCache::CachedDoubleDigits(1), "01");
}

TEST(RangedFloat, RollStaysInsideItsRange) {
    Engine::Random::Seed(5);
    EditorExtensions::Data::RangedFloat range(0.8f, 1.2f, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(range.Min(), 0.8f);
    EXPECT_FLOAT_EQ(range.Max(), 1.2f);
    EXPECT_FLOAT_EQ(range.RangeMax(), 2.0f);
    // Both trackers start at the far side of the range, so the first roll replaces them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float v = range.Roll();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.2f);
    // The outer 0.02 at each end is a twentieth of the 0.4 width, so 2000 rolls practically always
    // reach both.
    EXPECT_LT(lo, 0.82f);
    EXPECT_GT(hi, 1.18f);
    // The minimum is set first and for a moment exceeds the maximum of 1.2. Both also lie above
    // the range limit of 2, yet the roll gives 3: the setters do not clamp.
    range.SetMin(3.0f);
    range.SetMax(3.0f);
    EXPECT_FLOAT_EQ(range.Roll(), 3.0f);
}

}  // namespace
