// Pooled particle effects: taken from a pool they are tracked for the level's cleanup, restart
// their systems from a clear state and go back by themselves after their lifetime, unless told to
// stay; particle setups stretch systems to a length.

#include <gtest/gtest.h>

#include "engine/assets/RemapFields.h"
#include "engine/testing/Headless.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/SignalExt.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"
#include "support/CleanupSpawner.h"

using namespace Engine;
using FX::ParticleFX;
using Levels::DynamicObjectsHandler;

namespace {

// Sets up a pooler, a tracking handler and an inactive model effect with one child particle
// system; the tests take copies of that model through Take.
class PooledEffects : public ::testing::Test {
protected:
    // The bare headless engine is used here, so the fixture hooks the frame pass of UpdateSystem
    // into the Update phase itself. Without the hook, whatever relies on that pass would not
    // advance.
    PooledEffects() {
        (void)engine.runtime().AddPhaseHook(
            Phase::Update, 0, [this] { UpdateSys::UpdateSystem::RunFramePass(engine.clock().deltaTime()); });
        GameObject* managers = GameObject::Create("Managers");
        pooler = managers->AddComponent<Pooling::GenericPooler>();
        handler = managers->AddComponent<DynamicObjectsHandler>();
        model = GameObject::Create("Splash");
        model->SetActive(false);
        auto* fx = model->AddComponent<ParticleFX>();
        auto* system = GameObject::Create("Drops", model->transform())->AddComponent<ParticleSystem>();
        system->SetRateOverTime(20);
        fx->AddParticleSystem(system);
    }
    ParticleFX* Take() { return Pooling::PoolingExt::Pool<ParticleFX>(model); }
    // The fixture adds a single system to the model, so index 0 is the one to look at.
    static ParticleSystem* System(ParticleFX* fx) { return fx->ParticleSystems()[0].get(); }

    Testing::Headless engine;
    Pooling::GenericPooler* pooler = nullptr;
    DynamicObjectsHandler* handler = nullptr;
    GameObject* model = nullptr;
};

TEST_F(PooledEffects, PlayAtPlacesAndPlaysThenTheEffectGoesBackAfterItsLifetime) {
    ParticleFX* fx = Take();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(handler->IsTracking(fx));
    fx->PlayAt({1, 2, 3});
    EXPECT_EQ(fx->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(System(fx)->isPlaying());
    // 1.9 s and then 0.2 s more bracket the end of the lifetime: the effect is still out at 1.9 s
    // and back by 2.1 s.
    engine.Seconds(1.9);
    EXPECT_TRUE(fx->IsComissioned());
    engine.Seconds(0.2);
    EXPECT_FALSE(fx->IsComissioned());
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_FALSE(handler->IsTracking(fx));
    // Back in the pool and taken again: the same object, started afresh.
    EXPECT_EQ(Take(), fx);
    // Taking the effect is enough to start its system, with no call to Play, and the zero count
    // shows that particles from the previous use were cleared.
    EXPECT_TRUE(System(fx)->isPlaying());
    EXPECT_EQ(System(fx)->particleCount(), 0);
}

TEST_F(PooledEffects, AnEffectThatStaysIsSentBackByCleanupAndDecommissionIsGuarded) {
    // Set on the model before the first Take, so that the pooled copy carries the setting from the
    // start.
    model->GetComponent<ParticleFX>()->SetDisappear(false);
    ParticleFX* fx = Take();
    fx->Play();
    engine.Seconds(5);
    EXPECT_TRUE(fx->IsComissioned());
    EXPECT_GT(System(fx)->particleCount(), 0);
    // The effect does not go back by its lifetime here, not even after 5 s, so the cleanup signal
    // is what returns it and ends its tracking.
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    EXPECT_FALSE(fx->IsComissioned());
    EXPECT_EQ(handler->TrackedCount(), 0u);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    // A second decommission finds it in the pool already and does nothing.
    fx->Decommission();
    // A total of 1 shows that the repeated Decommission did not enter the effect twice, and the
    // next Take finds that same object.
    EXPECT_EQ(pooler->GetTotalObjectCount(model), 1);
    EXPECT_EQ(Take(), fx);
}

TEST_F(PooledEffects, AnEffectTakenDuringCleanupGoesBackWithoutStarting) {
    ParticleFX* fx = nullptr;
    // The lambda runs while the cleanup signal is being fired, which is why `fx` is still null
    // here and is checked only after Fire. An effect taken at that moment must not outlive the
    // cleanup, so it ends up inactive and untracked.
    TestSupport::CleanupSpawner::Take([&] { fx = Take(); });
    SignalsFramework::SignalExt::Fire(Data::Hub::Cleanup);
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->IsComissioned());
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_FALSE(System(fx)->isPlaying());
    EXPECT_FALSE(handler->IsTracking(fx));
}

TEST_F(PooledEffects, StopLetsParticlesFinish) {
    ParticleFX* fx = Take();
    engine.Seconds(0.5);
    // Counted before Stop, after half a second of emission at 20 per second. Stop ends the
    // emission but leaves the living particles in place, so the count must not change.
    int live = System(fx)->particleCount();
    fx->Stop();
    EXPECT_FALSE(System(fx)->isEmitting());
    EXPECT_EQ(System(fx)->particleCount(), live);
}

TEST(ParticleSetups, StretchSystemsSoParticlesTravelTheDistance) {
    Testing::Headless engine;
    GameObject* beam = GameObject::Create("Beam");
    auto* a = GameObject::Create("A", beam->transform())->AddComponent<ParticleSystem>();
    auto* b = GameObject::Create("B", beam->transform())->AddComponent<ParticleSystem>();
    a->SetStartSpeed({2, 8});
    b->SetStartSpeed({0, 0});  // cannot travel: left alone
    b->SetStartLifetime(3.0f);
    auto* group = beam->AddComponent<FX::ParticleGroupSetup>();
    group->AddParticles(a);
    group->AddParticles(b);
    // The lifetime is the distance over the highest start speed: 12 / 8 = 1.5 s for `a`. For `b`
    // the speed is zero, so there is no such quotient and its 3 s stay.
    group->SetDistance(12);
    EXPECT_FLOAT_EQ(a->startLifetime().max, 1.5f);
    EXPECT_FLOAT_EQ(b->startLifetime().max, 3.0f);
    auto* single = beam->AddComponent<FX::ParticleSetup>();
    single->SetSystem(a);
    // The same rule for a single system: 4 / 8 = 0.5 s, replacing the 1.5 s the group had set.
    single->SetDistance(4);
    EXPECT_FLOAT_EQ(a->startLifetime().min, 0.5f);
}

}  // namespace
