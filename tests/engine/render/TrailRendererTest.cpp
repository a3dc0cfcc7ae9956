// A trail keeps the object's recent positions: spaced by the minimum distance, aged out after its
// time, capped in count, and nothing new while it does not emit.

#include <gtest/gtest.h>

#include "engine/core/ModuleState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {
class Trails : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleState::ResetAll();
        go = GameObject::Create("Tip");
        trail = go->AddComponent<TrailRenderer>();
    }
    void TearDown() override { ModuleState::ResetAll(); }
    void MoveAndAdvance(Vector3 to, float dt) {
        go->transform()->SetPosition(to);
        trail->Advance(dt);
    }
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
};
}  // namespace

TEST_F(Trails, PointsAreSpacedByTheMinimumDistanceAndAgeOut) {
    // Defaults: 0.5 s, 0.02 units apart.
    MoveAndAdvance({0, 0, 0}, 0.1f);
    MoveAndAdvance({0, 0, 0.01f}, 0.1f);  // too close to the last point
    MoveAndAdvance({0, 0, 0.1f}, 0.1f);
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_FLOAT_EQ(trail->GetPosition(1).z, 0.1f);
    MoveAndAdvance({0, 0, 0.2f}, 0.35f);  // the first point is now 0.55 s old
    ASSERT_EQ(trail->positionCount(), 2);
    EXPECT_FLOAT_EQ(trail->GetPosition(0).z, 0.1f);
    EXPECT_EQ(TrailRenderer::enabledRenderers().size(), 1u);
}

TEST_F(Trails, AStoppedTrailAddsNothingAndClearEmptiesIt) {
    MoveAndAdvance({0, 0, 0}, 0.01f);
    trail->SetEmitting(false);
    MoveAndAdvance({0, 0, 1}, 0.01f);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trails, TheOldestPointsGiveWayAtTheCap) {
    for (int i = 0; i < 100; ++i) MoveAndAdvance({0, 0, 0.1f * static_cast<float>(i)}, 0.001f);
    EXPECT_EQ(trail->positionCount(), static_cast<int>(TrailRenderer::kMaxPoints));
    EXPECT_FLOAT_EQ(trail->GetPosition(trail->positionCount() - 1).z, 9.9f);
}
