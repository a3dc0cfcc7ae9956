// The matcher on plain shapes: what it ignores (place, size, direction of travel, start of a loop),
// what it tolerates (a turn up to its limit) and what it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/gestures/GestureMatcher.h"

namespace {

using Engine::Vector2;
using namespace Engine::Gestures;

// Labels handed to AddTemplate and returned in GestureMatch::label.
constexpr int kVee = 0, kLine = 1, kCircle = 2;

// Turns each point about the origin, then scales it, then moves it, so the offset is neither
// turned nor scaled.
Stroke Transformed(const Stroke& s, float scale, float degrees, Vector2 offset) {
    const float a = degrees * Engine::Mathf::Deg2Rad, c = std::cos(a), sn = std::sin(a);
    Stroke out;
    for (Vector2 p : s) out.push_back(Vector2{p.x * c - p.y * sn, p.x * sn + p.y * c} * scale + offset);
    return out;
}

// Takes 41 points in steps of 9 degrees on a radius of 50. As 40 * 9 = 360, the last point falls
// back on the first and closes the loop. Angles grow from +x towards +y, so 90 starts at (0, 50).
Stroke Circle(float startDegrees) {
    Stroke s;
    for (int i = 0; i <= 40; ++i) {
        float a = (startDegrees + 9.0f * static_cast<float>(i)) * Engine::Mathf::Deg2Rad;
        s.push_back({std::cos(a) * 50, std::sin(a) * 50});
    }
    return s;
}

// Gives every test a fresh matcher holding one template for each of the three labels; a test may
// change its settings without touching the others.
class Matcher : public ::testing::Test {
protected:
    void SetUp() override {
        Add(kVee, {{0, 100}, {50, 0}, {100, 100}});
        Add(kLine, {{0, 0}, {100, 0}});
        Add(kCircle, Circle(90));
    }
    // Wraps the stroke in a list because a template may have several strokes. The assertion makes
    // a refused template fail the setup.
    void Add(int label, Stroke s) {
        std::vector<Stroke> d{std::move(s)};
        ASSERT_TRUE(matcher.AddTemplate(label, d));
    }
    // Views the single stroke as a span of length 1 without copying it; the span is needed only
    // during the call.
    GestureMatch Match(const Stroke& s) const { return matcher.Match(std::span<const Stroke>(&s, 1)); }
    GestureMatcher matcher;
};

TEST_F(Matcher, PlaceSizeDirectionAndTheStartOfALoopDoNotMatter) {
    const Stroke vee{{0, 100}, {25, 50}, {50, 0}, {75, 50}, {100, 100}};
    struct Case {
        const char* what;
        Stroke drawing;
        int label;
    };
    // Built from reverse iterators: the same points, travelled from the last to the first.
    Stroke backwards(vee.rbegin(), vee.rend());
    Stroke clockwise = Circle(0);
    std::reverse(clockwise.begin(), clockwise.end());
    for (const Case& c :
         {Case{"moved and grown", Transformed(vee, 4.0f, 0, {700, 300}), kVee},
          Case{"shrunk", Transformed(vee, 0.05f, 0, {-3, 2}), kVee}, Case{"backwards", backwards, kVee},
          Case{"a line turned by 30 degrees", Transformed({{0, 0}, {10, 0}}, 1, 30, {}), kLine},
          Case{"a circle begun at the bottom", Circle(270), kCircle},
          Case{"a circle begun at the right, clockwise", clockwise, kCircle}}) {
        GestureMatch m = Match(c.drawing);
        EXPECT_EQ(m.label, c.label) << c.what;
        EXPECT_GT(m.score, 0.95f) << c.what;
    }
}

TEST_F(Matcher, ATurnCountsFullyUpToTheLimitAndAgainstTheMatchPastIt) {
    const Stroke vee{{0, 100}, {50, 0}, {100, 100}};
    EXPECT_GT(Match(Transformed(vee, 1, 35, {})).score, 0.99f);
    EXPECT_LT(Match(Transformed(vee, 1, 70, {})).score, 0.95f);
    // A half turn makes the vee a caret. The check below passes if another label wins or if the
    // vee scores 0.85 or less.
    const GestureMatch caret = Match(Transformed(vee, 1, 180, {}));
    EXPECT_FALSE(caret.label == kVee && caret.score > 0.85f) << "a caret is not a vee";
    matcher.SetMaxRotation(180);
    // With the limit raised to 180 degrees, the same half turn counts fully.
    EXPECT_GT(Match(Transformed(vee, 1, 180, {})).score, 0.99f);
}

TEST_F(Matcher, DrawingsWithoutLengthMatchNothingAndMultistrokeInputIsOnePath) {
    EXPECT_FALSE(Match({}));
    EXPECT_FALSE(Match({{5, 5}, {5, 5}}));
    std::vector<Stroke> none;
    EXPECT_FALSE(matcher.Match(none));
    EXPECT_FALSE(matcher.AddTemplate(3, std::vector<Stroke>{{{1, 1}}}));
    // Still the three of SetUp: the refused one-point template left nothing behind.
    EXPECT_EQ(matcher.TemplateCount(), 3u);
    // A vee drawn as two strokes is the same path.
    std::vector<Stroke> twoStrokes{{{0, 100}, {50, 0}}, {{50, 0}, {100, 100}}};
    EXPECT_EQ(matcher.Match(twoStrokes).label, kVee);
    // Empty strokes before and after the line must not disturb the joined path.
    std::vector<Stroke> withEmpty{{}, {{0, 0}, {100, 0}}, {}};
    EXPECT_EQ(matcher.Match(withEmpty).label, kLine);
    GestureMatcher empty;
    EXPECT_FALSE(empty.Match(twoStrokes));
}

}  // namespace
