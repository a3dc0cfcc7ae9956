// Beam and line effects as the data a renderer draws: line points, end transforms, helix points and
// texture scale and offset values; pooled arcs and the level clean-up.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/LineFX.h"
#include "game/fx/ParticleSetup.h"
#include "game/fx/ParticlesBeamFX.h"
#include "game/fx/SpiralBeamFX.h"
#include "game/fx/SpiralLineDrawer.h"
#include "game/fx/StraightBeamFX.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Engine::Vector3;
using Engine::Vector4;
using TestSupport::SetField;

// Shared fixture for the beam tests: it owns the harness and the material, while `line` stays null
// until MakeBeam or a test's own setup fills it.
class BeamEffects : public ::testing::Test {
protected:
    void SetUp() override { harness.headless().Boot(); }

    // A beam object with a start and an end child and a line; `T` is added inside one build so its
    // Awake sees its fields.
    template <class T, class Configure>
    T* MakeBeam(Configure&& configure) {
        // The build lasts until the function returns, so `configure` can still set private fields
        // before the beam wakes.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* go = Engine::GameObject::Create("Beam");
        Engine::GameObject* start = Engine::GameObject::Create("Start", go->transform());
        Engine::GameObject* end = Engine::GameObject::Create("End", go->transform());
        // `line` is assigned before `configure` runs because the lambdas passed in read the member
        // at the time they are called. Assigning it later would hand them null or the line of an
        // earlier beam.
        line = go->AddComponent<Engine::LineRenderer>();
        line->SetSharedMaterial(&material);
        T* beam = go->AddComponent<T>();
        beam->SetPoints(start->transform(), end->transform());
        configure(*beam);
        return beam;
    }

    TestSupport::GameHarness harness;
    Engine::Material material{"Beam/Scroll", Engine::Color::white()};
    Engine::LineRenderer* line = nullptr;
};

TEST_F(BeamEffects, AStraightBeamDrawsToTheRequestedPointWhileItsEndStopsShort) {
    auto* beam = MakeBeam<FX::StraightBeamFX>(
        [&](FX::StraightBeamFX& b) { SetField(b, "_line", Engine::Ref<Engine::LineRenderer>(line)); });
    // The two points are there as soon as the beam has woken, before a start or an end has been
    // set.
    ASSERT_EQ(line->positionCount(), 2);
    beam->SetStart({0, 0, 0});
    beam->SetEnd({0, 0, 10});
    TestSupport::ExpectNear(line->GetPosition(0), {0, 0, 0}, 1e-6f);
    TestSupport::ExpectNear(line->GetPosition(1), {0, 0, 10}, 1e-6f);
    // The end transform stops 0.5 short of the requested point along the start's forward axis: 10
    // - 0.5 = 9.5. The drawn line still reaches 10.
    TestSupport::ExpectNear(beam->EndPoint()->position(), {0, 0, 9.5f}, 1e-5f);
    // The offset follows the forward axis from before the turn.
    beam->SetEnd({10, 0, 0});
    // The start still faces +z when the new end comes in, so the end lands at {10, 0, 0} - 0.5 *
    // {0, 0, 1} = {10, 0, -0.5}. Then the start turns toward that shortened end rather than toward
    // the requested point.
    TestSupport::ExpectNear(beam->EndPoint()->position(), {10, 0, -0.5f}, 1e-5f);
    TestSupport::ExpectNear(beam->StartPoint()->forward(), Vector3{10, 0, -0.5f}.normalized(), 1e-5f);
    // Repeating the same request gives another result, because the start has turned since. The
    // offset now runs along {10, 0, -0.5} normalized, which puts the end near {9.5, 0, 0.025}.
    beam->SetEnd({10, 0, 0});
    TestSupport::ExpectNear(beam->EndPoint()->position(),
                            Vector3{10, 0, 0} - Vector3{10, 0, -0.5f}.normalized() * 0.5f, 1e-4f);
}

TEST_F(BeamEffects, TextureStretchesWithTheLengthAndScrollsByTheFrameTime) {
    material = Engine::Material("Beam/Scroll", Engine::Color::white());
    // In `_MainTex_ST`, x and y hold the scale, z and w the offset. Of these four values just z,
    // 0.5, carries over as the start of the scroll; x is worked out from the length, y becomes 1
    // and w becomes 0, as the checks below show.
    SetField(material, "_vectors",
             std::vector<Engine::Material::VectorProperty>{{"_MainTex_ST", {3, 4, 0.5f, 7}}});
    auto* beam = MakeBeam<FX::StraightBeamFX>([&](FX::StraightBeamFX& b) {
        SetField(b, "_line", Engine::Ref<Engine::LineRenderer>(line));
        SetField(b, "_updateScale", true);
        SetField(b, "_textureLengthScale", 2.0f);
        SetField(b, "_updateOffset", true);
        SetField(b, "_textureScrollSpeed", 1.5f);
    });
    EXPECT_EQ(beam->ScaleOffset().y, 1);
    EXPECT_EQ(beam->ScaleOffset().w, 0);
    beam->SetStart({0, 0, 0});
    beam->SetEnd({0, 0, 10});
    // Read after SetStart and SetEnd, so the difference counts just what the frames apply: one
    // property block per frame, 30 in 30 frames.
    uint64_t applied = line->propertyBlockVersion();
    harness.Frames(30);
    EXPECT_EQ(line->propertyBlockVersion() - applied, 30u);
    float elapsed = 30.0f / 60.0f;
    Vector4 st = line->propertyBlock().GetVector("_MainTex_ST");
    EXPECT_NEAR(st.x, 9.5f / 2, 1e-5f);  // start to end transform, over one repeat's length
    EXPECT_EQ(st.y, 1);
    // The scroll is subtracted from the material's own offset: 0.5 - 1.5 * 0.5 s = -0.25. The
    // value goes below zero and is not wrapped into 0..1.
    EXPECT_NEAR(st.z, 0.5f - 1.5f * elapsed, 1e-4f);
    EXPECT_EQ(st.w, 0);
    // The material is never changed.
    EXPECT_EQ(material.GetVector("_MainTex_ST").x, 3);
}

// With both update flags left at their defaults the beam writes no property block at all, so the
// version stays at 0 and the material's own values are what gets drawn.
TEST_F(BeamEffects, WithoutScaleOrScrollTheLineKeepsItsMaterialValues) {
    MakeBeam<FX::StraightBeamFX>(
        [&](FX::StraightBeamFX& b) { SetField(b, "_line", Engine::Ref<Engine::LineRenderer>(line)); });
    harness.Frames(5);
    EXPECT_EQ(line->propertyBlockVersion(), 0u);
}

TEST_F(BeamEffects, ALineEffectScrollsItsLineAtItsSpeed) {
    SetField(material, "_vectors",
             std::vector<Engine::Material::VectorProperty>{{"_MainTex_ST", {2, 3, 0.25f, 1}}});
    {
        // The build keeps LineFX from waking until `_line` has been set at the end of this block.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* go = Engine::GameObject::Create("Line");
        line = go->AddComponent<Engine::LineRenderer>();
        line->SetSharedMaterial(&material);
        SetField(*go->AddComponent<FX::LineFX>(), "_line", Engine::Ref<Engine::LineRenderer>(line));
    }
    harness.Frames(12);
    // The drawn vector keeps the material's x scale of 2, while y and w are replaced by 1 and 0.
    // The offset goes from 0.25 to 0.25 - 5 * 0.2 s = -0.75.
    Vector4 st = line->GetDrawnVector("_MainTex_ST");
    EXPECT_EQ(st.x, 2);
    EXPECT_EQ(st.y, 1);
    EXPECT_NEAR(st.z, 0.25f - 5.0f * 12 / 60, 1e-4f);  // the default speed is 5 per second
    EXPECT_EQ(st.w, 0);
}

// One row of the point count table: the length and the step passed to the drawer, and the number
// of line points expected.
struct HelixCase {
    float length, step;
    int points;
};

TEST(SpiralLine, PointCountRoundsLengthOverStepHalvesToEven) {
    TestSupport::GameHarness harness;
    Engine::GameObject* go = Engine::GameObject::Create("Helix");
    auto* line = go->AddComponent<Engine::LineRenderer>();
    auto* drawer = go->AddComponent<FX::SpiralLineDrawer>();
    // 0.5 / 0.2 = 2.5 rounds down to 2 and 0.7 / 0.2 = 3.5 rounds up to 4, so a half goes to the
    // even neighbour. A length of -1 counts like 1 and gives 5 points. A step of zero or below
    // gives no points.
    for (HelixCase c : {HelixCase{5, 0.2f, 25}, HelixCase{0.5f, 0.2f, 2}, HelixCase{0.7f, 0.2f, 4},
                        HelixCase{-1, 0.2f, 5}, HelixCase{3, 0, 0}, HelixCase{3, -0.1f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.step);
        drawer->Set(line, 0.5f, c.step, 25, FX::SpiralLineDrawer::Direction::Z);
        drawer->SetLength(c.length);
        EXPECT_EQ(line->positionCount(), c.points);
    }
}

TEST(SpiralLine, PointsTurnByTheAngleStepAroundTheChosenAxis) {
    TestSupport::GameHarness harness;
    Engine::GameObject* go = Engine::GameObject::Create("Helix");
    auto* line = go->AddComponent<Engine::LineRenderer>();
    auto* drawer = go->AddComponent<FX::SpiralLineDrawer>();
    // The same 25 degrees that Set receives below, in radians for the expected sines and cosines.
    const float a = 25 * Engine::Mathf::Deg2Rad;
    struct Case {
        FX::SpiralLineDrawer::Direction axis;
        Vector3 second;  // point 1
    };
    for (Case c :
         {Case{FX::SpiralLineDrawer::Direction::Z, {0.5f * std::cos(a), 0.5f * std::sin(a), 0.2f}},
          Case{FX::SpiralLineDrawer::Direction::Y, {0.5f * std::cos(a), 0.2f, 0.5f * std::sin(a)}},
          Case{FX::SpiralLineDrawer::Direction::X, {0.2f, 0.5f * std::cos(a), 0.5f * std::sin(a)}}}) {
        drawer->Set(line, 0.5f, 0.2f, 25, c.axis);
        // 1 / 0.2 gives 5 points, so index 4, used further down, is the last one.
        drawer->SetLength(1);
        ASSERT_EQ(line->positionCount(), 5);
        // Point 0 sits at angle zero. That is on the x axis for helices along Z and Y, but on the
        // y axis for one along X, where x is the direction of travel.
        Vector3 first =
            c.axis == FX::SpiralLineDrawer::Direction::X ? Vector3{0, 0.5f, 0} : Vector3{0.5f, 0, 0};
        TestSupport::ExpectNear(line->GetPosition(0), first, 1e-6f);
        TestSupport::ExpectNear(line->GetPosition(1), c.second, 1e-5f);
        // Every point keeps the radius around the axis.
        Vector3 p = line->GetPosition(4);
        // The enumerator's value serves as the component index, so the check relies on X, Y and Z
        // being 0, 1 and 2. Clearing that component removes the travel along the axis, and what is
        // left has to be the radius.
        int axis = static_cast<int>(c.axis);
        p[axis] = 0;
        EXPECT_NEAR(p.magnitude(), 0.5f, 1e-5f);
    }
    // A quarter turn carries +x to +z and leaves the height of 7 alone.
    TestSupport::ExpectNear(FX::SpiralLineDrawer::RotateAroundY({1, 7, 0}, Engine::Mathf::PI / 2), {0, 7, 1},
                            1e-6f);
}

TEST_F(BeamEffects, ASpiralBeamRedrawsOnlyWhenTheLengthMovesByMoreThanTheError) {
    FX::SpiralLineDrawer* drawer = nullptr;
    // The drawer is created and handed over inside `configure`, so the beam already has it when it
    // wakes.
    auto* beam = MakeBeam<FX::SpiralBeamFX>([&](FX::SpiralBeamFX& b) {
        drawer = b.gameObject()->AddComponent<FX::SpiralLineDrawer>();
        drawer->Set(line, 0.5f, 0.2f, 25, FX::SpiralLineDrawer::Direction::Z);
        b.SetDrawer(drawer);
    });
    beam->SetStart({0, 0, 0});
    beam->SetEnd({0, 0, 5.0f});
    // The helix length is the full distance to the requested point, 5.0.
    EXPECT_FLOAT_EQ(drawer->Length(), 5.0f);
    EXPECT_EQ(line->positionCount(), 25);
    // 5.2 and 4.8 are both 0.2 away from the drawn 5.0 and change nothing, while 5.3 is 0.3 away
    // and redraws. The comparison is with the length last drawn, not last requested: from 5.2 to
    // 4.8 is a move of 0.4, which would otherwise have redrawn.
    beam->SetEnd({0, 0, 5.2f});
    EXPECT_FLOAT_EQ(drawer->Length(), 5.0f);
    beam->SetEnd({0, 0, 4.8f});
    EXPECT_FLOAT_EQ(drawer->Length(), 5.0f);
    beam->SetEnd({0, 0, 5.3f});
    EXPECT_FLOAT_EQ(drawer->Length(), 5.3f);
    // 5.3 / 0.2 = 26.5, and the half goes to the even 26.
    EXPECT_EQ(line->positionCount(), 26);
}

TEST_F(BeamEffects, AParticleBeamsParticlesLiveJustLongEnoughToCrossIt) {
    Engine::ParticleSystem* system = nullptr;
    auto* beam = MakeBeam<FX::ParticlesBeamFX>([&](FX::ParticlesBeamFX& b) {
        system = b.gameObject()->AddComponent<Engine::ParticleSystem>();
        // A range of speeds shows which one sets the lifetime: the fastest, 4, gives 8 / 4 = 2
        // seconds, whereas the slowest would give 4.
        system->SetStartSpeed(Engine::ParticleRange{2, 4});
        auto* group = b.gameObject()->AddComponent<FX::ParticleGroupSetup>();
        group->AddParticles(system);
        b.SetParticles(group);
    });
    beam->SetStart({0, 0, 0});
    beam->SetEnd({0, 0, 8.5f});  // the end stops at 8 along the start's forward axis
    EXPECT_FLOAT_EQ(system->startLifetime().max, 8.0f / 4);
}

TEST_F(BeamEffects, PooledArcsAreTrackedForTheLevelAndTheCleanupReturnsThem) {
    // The tracking checks below reach the handler through its static Instance, so its component
    // has to exist before the first arc is taken.
    Engine::GameObject* services = Engine::GameObject::Create("Services");
    services->AddComponent<Levels::DynamicObjectsHandler>();
    services->AddComponent<Pooling::GenericPooler>();
    Engine::GameObject* model = nullptr;
    {
        // This outer build encloses the one in MakeBeam, so the model is switched off before the
        // outer build ends. The pool then hands out active arcs from an inactive model.
        Engine::ObjectTreeBuild build;
        FX::StraightBeamFX* beam = MakeBeam<FX::StraightBeamFX>(
            [&](FX::StraightBeamFX& b) { SetField(b, "_line", Engine::Ref<Engine::LineRenderer>(line)); });
        model = beam->gameObject();
        model->SetActive(false);
    }
    auto* arc = Pooling::PoolingExt::Pool<FX::StraightBeamFX>(model);
    ASSERT_NE(arc, nullptr);
    EXPECT_TRUE(arc->gameObject()->activeSelf());
    EXPECT_TRUE(Levels::DynamicObjectsHandler::Instance()->IsTracking(arc));
    arc->Decommission();
    EXPECT_FALSE(arc->gameObject()->activeSelf());
    EXPECT_FALSE(Levels::DynamicObjectsHandler::Instance()->IsTracking(arc));
    arc->Decommission();  // not commissioned: nothing
    auto* again = Pooling::PoolingExt::Pool<FX::StraightBeamFX>(model);
    // Getting the same object back shows that the earlier Decommission returned it to the pool and
    // that the repeated call did no harm.
    EXPECT_EQ(again, arc);
    // The arc was commissioned again by the second Pool call, so the cleanup signal alone has to
    // send it back, with no direct call to Decommission.
    Data::Hub::Cleanup.OnNext({});
    EXPECT_FALSE(arc->IsCommissioned());
    EXPECT_FALSE(arc->gameObject()->activeSelf());
}

}  // namespace
