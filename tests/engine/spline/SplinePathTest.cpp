// The path curve: it goes through its points, measures its length along the curve, and maps
// distances, relative positions and nearby positions onto each other consistently.

#include <gtest/gtest.h>

#include "engine/spline/SplinePath.h"

using namespace Engine;

namespace {

std::vector<Vector3> Bend() {
    return {{0, 1.7f, 0}, {0, 1.7f, 6}, {2, 1.7f, 14}, {1, 1.7f, 22}, {0, 1.7f, 30}};
}

TEST(SplinePath, StraightPointsGiveTheStraightLength) {
    for (auto mode : {SplinePath::Interpolation::CatmullRom, SplinePath::Interpolation::Linear}) {
        SplinePath path({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}, mode);
        EXPECT_NEAR(path.length(), 10.0f, 1e-4);
        EXPECT_NEAR(path.ParameterOfPoint(1), 0.4f, 1e-5);
        EXPECT_LT(Vector3::Distance(path.PositionAt(0.7f), {0, 0, 7}), 1e-3f) << path.PositionAt(0.7f);
        EXPECT_TRUE(path.DirectionAt(0.5f) == Vector3::forward());
    }
}

TEST(SplinePath, PassesExactlyThroughEveryControlPoint) {
    SplinePath path(Bend());
    ASSERT_EQ(path.pointCount(), 5);
    EXPECT_EQ(path.ParameterOfPoint(0), 0.0f);
    EXPECT_EQ(path.ParameterOfPoint(4), 1.0f);
    for (int i = 0; i < path.pointCount(); ++i)
        EXPECT_TRUE(path.PositionAtDistance(path.DistanceOfPoint(i)).ExactlyEquals(path.point(i))) << i;
    // The curve is longer than the chords through the points, but not by much on this gentle bend.
    float chords = 0;
    for (int i = 1; i < 5; ++i) chords += Vector3::Distance(path.point(i - 1), path.point(i));
    EXPECT_GT(path.length(), chords);
    EXPECT_LT(path.length(), chords * 1.02f);
}

TEST(SplinePath, EvenSpeedAlongTheCurve) {
    SplinePath path(Bend());
    // Equal distance steps cover equal straight-line steps (to sampling accuracy).
    float step = path.length() / 200;
    for (int i = 0; i < 200; ++i) {
        float chord =
            Vector3::Distance(path.PositionAtDistance(step * i), path.PositionAtDistance(step * (i + 1)));
        EXPECT_NEAR(chord, step, step * 0.01f) << i;
    }
}

TEST(SplinePath, DirectionFollowsTheTangent) {
    SplinePath path(Bend());
    for (float t = 0; t <= 1.0f; t += 0.05f) {
        float d = t * path.length();
        Vector3 ahead = path.PositionAtDistance(std::min(d + 0.01f, path.length()));
        Vector3 behind = path.PositionAtDistance(std::max(d - 0.01f, 0.0f));
        EXPECT_LT(Vector3::Angle(path.DirectionAtDistance(d), ahead - behind), 1.0f) << t;
        EXPECT_NEAR(path.DirectionAtDistance(d).magnitude(), 1.0f, 1e-5);
    }
}

TEST(SplinePath, NextPointAndNearestParameter) {
    SplinePath path(Bend());
    EXPECT_EQ(path.NextPointAfter(0), 1);  // the point it stands on is not "next"
    EXPECT_EQ(path.NextPointAfter(path.DistanceOfPoint(2)), 3);
    EXPECT_EQ(path.NextPointAfter(path.length()), -1);
    for (float t : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) {
        Vector3 p = path.PositionAt(t) + Vector3(0, 0.5f, 0);  // a little above the path
        EXPECT_NEAR(path.ParameterOfPosition(p), t, 1e-3) << t;
    }
}

TEST(SplinePath, DegeneratePathsStayFinite) {
    SplinePath empty;
    EXPECT_EQ(empty.length(), 0);
    EXPECT_TRUE(empty.PositionAt(0.5f) == Vector3::zero());
    SplinePath one({{1, 2, 3}});
    EXPECT_TRUE(one.PositionAt(0.5f) == Vector3(1, 2, 3));
    EXPECT_TRUE(one.DirectionAt(0.5f) == Vector3::forward());
    EXPECT_EQ(one.ParameterOfPoint(0), 0.0f);
    SplinePath repeated({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}});
    EXPECT_NEAR(repeated.length(), 5.0f, 1e-3);
    Vector3 p = repeated.PositionAt(0.5f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
