// The wand glows while the rig fights at a control point and goes dark while it travels.

#include <gtest/gtest.h>

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/spells/WandVFX.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Data::Hub;
using SignalsFramework::SignalExt::Fire;

// One wand tip with a particle system and a trail is taken through the level signals in order, and
// after each signal its emitters are read back. Starting the level or a segment lights them;
// completing a segment or failing the level turns them off.
TEST(WandGlow, ShowsFromTheStartAndAtControlPointsAndHidesWhileTravellingOrFailed) {
    TestSupport::GameHarness harness;
    harness.headless().Boot();
    Engine::GameObject* tip = nullptr;
    Engine::ParticleSystem* particles = nullptr;
    Engine::TrailRenderer* trail = nullptr;
    {
        // The block closes the build only after both fields are filled, so the wand has its
        // emitters before the first signal is fired.
        Engine::ObjectTreeBuild build;
        tip = Engine::GameObject::Create("Tip");
        particles = tip->AddComponent<Engine::ParticleSystem>();
        trail = tip->AddComponent<Engine::TrailRenderer>();
        auto* wand = tip->AddComponent<WandVFX>();
        TestSupport::SetField(*wand, "m_Particles",
                              std::vector<Engine::Ref<Engine::ParticleSystem>>{particles});
        TestSupport::SetField(*wand, "m_Trails", std::vector<Engine::Ref<Engine::TrailRenderer>>{trail});
    }
    // True only if both emitters are on, so its negation does not prove that both are off; after
    // SegmentCompleted they are therefore checked one by one.
    auto lit = [&] { return particles->isEmitting() && trail->emitting(); };
    EXPECT_FALSE(trail->emitting());  // dark until the level starts
    Fire(Hub::LevelStarted);
    EXPECT_TRUE(lit());
    // The trail gets points only by moving. Without this step the later check for zero positions
    // would prove nothing.
    tip->transform()->SetPosition({0, 0, 1});
    harness.Frame();
    EXPECT_GT(trail->positionCount(), 0);
    Fire(Hub::SegmentCompleted);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_FALSE(trail->emitting());
    EXPECT_EQ(trail->positionCount(), 0);
    Fire(Hub::SegmentStarted);
    EXPECT_TRUE(lit());
    Fire(Hub::LevelFailed);
    EXPECT_FALSE(lit());
    // Fired ahead of LevelGenerationStarted so that the final check does not merely see the dark
    // left behind by LevelFailed.
    Fire(Hub::SegmentStarted);
    Hub::LevelGenerationStarted.OnNext(nullptr);
    EXPECT_FALSE(lit());
}

}  // namespace
