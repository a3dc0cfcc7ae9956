// A controller riding a spline whose control points are child objects: it reports each point it
// reaches in order (never the one it starts on), stops exactly on a point when told to, and while
// stopped turns its object to the path orientation there.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/RemapFields.h"
#include "engine/core/Errors.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineController.h"
#include "engine/testing/Headless.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Marks a point at which the rider should stop, as a level's control point would.
class StopHere final : public Component {
public:
    SPELLRAIL_CLONABLE(StopHere)
};

class SplineRide : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        GameObject* path = GameObject::Create("Path");
        path->transform()->SetPosition({10, 0, 0});  // world values go through the spline's transform
        spline = path->AddComponent<Spline>();
        // A path that turns right by 90 degrees; "b" and "d" are plain shaping points.
        const std::pair<const char*, Vector3> points[] = {{"a", {0, 1.7f, 0}},
                                                          {"b", {0, 1.7f, 8}},
                                                          {"c", {4, 1.7f, 14}},
                                                          {"d", {10, 1.7f, 16}},
                                                          {"e", {18, 1.7f, 16}}};
        for (auto& [name, at] : points) {
            GameObject* p = GameObject::Create(name, path->transform());
            p->transform()->SetLocalPosition(at);
            if (name != std::string("b") && name != std::string("d")) p->AddComponent<StopHere>();
        }
        GameObject* rig = GameObject::Create("Rig");
        rider = rig->AddComponent<SplineController>();
        subscription = rider->PointPassed().Subscribe([this](GameObject* point) {
            passed.push_back(point->name());
            passedAt.push_back(rider->position());
            if (point->GetComponent<StopHere>()) rider->SetSpeed(0);
        });
        rider->SetSpline(spline);
        rider->SetRotation(spline->OrientationAt(0));
    }
    void TearDown() override { World::Reset(); }

    // Runs frames of 1/60 s until the rider stops (or a frame limit).
    int RunUntilStopped(int maxFrames = 2000) {
        int frames = 0;
        while (rider->speed() > 0 && frames < maxFrames) {
            SplineController::AdvanceAll(1.0f / 60);
            ++frames;
        }
        return frames;
    }
    float AngleToPath() const {
        return Quaternion::Angle(rider->rotation(), spline->OrientationAt(rider->relativePosition()));
    }

    Disposable subscription;
    Spline* spline = nullptr;
    SplineController* rider = nullptr;
    std::vector<std::string> passed;
    std::vector<Vector3> passedAt;
};

TEST_F(SplineRide, ReportsEachPointInOrderAndStopsExactlyOnTheMarkedOnes) {
    rider->SetSpeed(15);
    RunUntilStopped();
    // The start point "a" is never reported; "b" is passed without stopping.
    EXPECT_THAT(passed, ElementsAre("b", "c"));
    EXPECT_TRUE(rider->position().ExactlyEquals(spline->transform()->TransformPoint({4, 1.7f, 14})));
    EXPECT_EQ(rider->relativePosition(), spline->ParameterOf(spline->GetPoint(2)));
    EXPECT_TRUE(passedAt[0].ExactlyEquals(spline->transform()->TransformPoint({0, 1.7f, 8})));

    // Standing on "c": moving on does not report it again.
    rider->SetSpeed(15);
    RunUntilStopped();
    EXPECT_THAT(passed, ElementsAre("b", "c", "d", "e"));
    EXPECT_EQ(rider->relativePosition(), 1.0f);
    // At the end it stays, and nothing more is reported.
    rider->SetSpeed(15);
    for (int i = 0; i < 30; ++i) SplineController::AdvanceAll(1.0f / 60);
    EXPECT_EQ(passed.size(), 4u);
    EXPECT_EQ(rider->relativePosition(), 1.0f);
}

TEST_F(SplineRide, AFastStepPassesSeveralPointsButStillStopsOnTheFirstMarkedOne) {
    rider->SetSpeed(1000);
    rider->Advance(0.1f);  // 100 units: far past the end
    EXPECT_THAT(passed, ElementsAre("b", "c"));
    EXPECT_EQ(rider->relativePosition(), spline->ParameterOf(spline->GetPoint(2)));
}

TEST_F(SplineRide, TurnsToThePathWithinFiveDegreesWhileStopped) {
    rider->SetTurnSpeed(30);
    rider->SetSpeed(40);
    RunUntilStopped();
    ASSERT_THAT(passed, ElementsAre("b", "c"));
    // The bend came faster than 30 degrees per second allows: it arrives still turning.
    float atArrival = AngleToPath();
    EXPECT_GT(atArrival, 5.0f);
    int frames = 0;
    while (AngleToPath() > 5.0f && frames < 600) {
        SplineController::AdvanceAll(1.0f / 60);
        ++frames;
    }
    EXPECT_LE(AngleToPath(), 5.0f);
    // At 30 degrees per second it needs no more than the angle's worth of frames.
    EXPECT_LE(frames, static_cast<int>(atArrival / 30.0f * 60.0f) + 1);
    // It keeps standing on the point while it turns.
    EXPECT_EQ(rider->relativePosition(), spline->ParameterOf(spline->GetPoint(2)));
    for (int i = 0; i < 120; ++i) SplineController::AdvanceAll(1.0f / 60);
    EXPECT_LT(AngleToPath(), 0.1f);
}

TEST_F(SplineRide, FollowsPointsThatMoveAndKnowsFirstAndNext) {
    EXPECT_EQ(spline->FirstPoint()->name(), "a");
    EXPECT_EQ(spline->NextPoint(spline->GetPoint(3))->name(), "e");
    EXPECT_EQ(spline->NextPoint(spline->GetPoint(4)), nullptr);
    EXPECT_EQ(spline->NextPoint(rider->gameObject()), nullptr);
    EXPECT_THROW(spline->ParameterOf(rider->gameObject()), ArgumentError);
    float before = spline->length();
    spline->GetPoint(4)->transform()->SetLocalPosition({28, 1.7f, 16});
    EXPECT_NEAR(spline->length(), before + 10, 0.05f);
    // Setting a place on a point counts as standing on it.
    rider->SetRelativePosition(spline->ParameterOf(spline->GetPoint(1)));
    rider->SetSpeed(15);
    RunUntilStopped();
    EXPECT_THAT(passed, ElementsAre("c"));
}

TEST_F(SplineRide, ACopiedRigRidesTheSameSplineAndADisabledOneStands) {
    rider->SetSpeed(15);
    GameObject* copy = Instantiate(*rider->gameObject());
    auto* second = copy->GetComponent<SplineController>();
    EXPECT_EQ(second->spline(), spline);  // outside the copied tree: kept
    rider->SetEnabled(false);
    for (int i = 0; i < 10; ++i) SplineController::AdvanceAll(1.0f / 60);
    EXPECT_EQ(rider->distance(), 0.0f);
    EXPECT_GT(second->distance(), 2.0f);
}

}  // namespace

namespace {

TEST(SplineModule, ControllersRideInTheEngineFrame) {
    Engine::Testing::Headless engine;
    GameObject* path = GameObject::Create("Path");
    auto* spline = path->AddComponent<Spline>();
    for (float z : {0.0f, 10.0f, 20.0f})
        GameObject::Create("p", path->transform())->transform()->SetLocalPosition({0, 0, z});
    auto* rider = GameObject::Create("Rig")->AddComponent<SplineController>();
    rider->SetSpline(spline);
    rider->SetSpeed(6);
    int passed = 0;
    Disposable d = rider->PointPassed().Subscribe([&](GameObject*) { ++passed; });
    engine.Seconds(1.0);
    EXPECT_NEAR(rider->distance(), 6.0f, 0.11f);  // one frame of 1/60 s either way
    engine.Seconds(1.0);
    EXPECT_EQ(passed, 1);
}

}  // namespace
