// Particle systems on the CPU: emission by rate and bursts, lifetimes and speeds, gravity, the
// play / stop / pause / clear states with children, one-shot systems, and repeatable runs.

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "support/ExpectMath.h"

using namespace Engine;

namespace {

class Particles : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    // The system is emptied and given known numbers, so a test can count on 10 particles a second,
    // a lifetime of 1 s and a speed of exactly 2 (the range runs from 2 to 2).
    ParticleSystem* Make(const char* name = "FX", Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // plays on awake by default
        ps->SetRateOverTime(10);
        ps->SetStartLifetime(1.0f);
        ps->SetStartSpeed({2, 2});
        return ps;
    }
    static void Run(ParticleSystem* ps, int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) ps->Simulate(dt);
    }
};

TEST_F(Particles, EmitByRateAndDieAfterTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->Play();
    Run(ps, 5);  // 0.5 s at 10 per second
    EXPECT_EQ(ps->particleCount(), 5);
    Run(ps, 20);  // steady state: one second of particles alive
    // 10 per second times a lifetime of 1 s keeps about 10 alive; the tolerance of 1 allows for
    // births and deaths that fall on the same step.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    for (const Particle& p : ps->particles()) {
        EXPECT_GT(p.remainingLifetime, 0);
        EXPECT_NEAR(p.velocity.magnitude(), 2, 1e-4f);
    }
}

TEST_F(Particles, StopLetsLiveParticlesFinishAndPauseFreezesThem) {
    ParticleSystem* ps = Make();
    ps->Play();
    Run(ps, 10);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    Particle before = ps->particles()[0];
    Run(ps, 10);
    EXPECT_EQ(ps->particles()[0].position, before.position);
    ps->Play();  // resumes
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    int live = ps->particleCount();
    EXPECT_GT(live, 0);
    // Particles were born about 0.1 s apart and live 1 s, so 0.3 s is enough for the oldest to go
    // but not for all.
    Run(ps, 3);
    EXPECT_LT(ps->particleCount(), live);  // none new, old ones dying
    EXPECT_TRUE(ps->IsAlive());
    // Now 1.3 s after the stop, longer than one lifetime.
    Run(ps, 10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, StopAndClearReachChildrenUnlessTold) {
    ParticleSystem* root = Make("Root");
    ParticleSystem* child = Make("Child", root->transform());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    Run(root, 3);
    Run(child, 3);
    root->Clear(false);
    EXPECT_EQ(root->particleCount(), 0);
    // 3 and not 6: the child was advanced by its own Run, not by the root's, and Clear(false) left
    // it alone.
    EXPECT_EQ(child->particleCount(), 3);
    root->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
    child->Play();
    EXPECT_TRUE(root->IsAlive());  // with children
    EXPECT_FALSE(root->IsAlive(false));
}

TEST_F(Particles, OneShotBurstsEndByThemselves) {
    ParticleSystem* ps = Make();
    ps->SetRateOverTime(0);
    ps->SetLooping(false);
    ps->SetDuration(0.5f);
    // Each burst is a time and a count. After 0.3 s both have gone out, 8 + 4 = 12, and none of
    // the first has reached its lifetime of 1 s.
    ps->bursts() = {{0, 8}, {0.25f, 4}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 8);  // the burst at 0 goes out on play
    Run(ps, 3);
    EXPECT_EQ(ps->particleCount(), 12);
    // 0.6 s is past the duration of 0.5 s, so emission is over while the particles still live.
    Run(ps, 3);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // until its particles are gone
    Run(ps, 10);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, GravityBendsTheirPathAndLifetimeFollowsADistance) {
    ParticleSystem* ps = Make();
    ps->SetGravityModifier(1);
    ps->SetStartSpeed({1, 4});
    ps->Emit(1);
    Vector3 v0 = ps->particles()[0].velocity;
    Run(ps, 1);
    // One 0.1 s step of gravity takes 9.81 * 0.1 = 0.981 off the upward speed.
    EXPECT_NEAR(ps->particles()[0].velocity.y, v0.y - 0.981f, 1e-4f);
    // What a stretched beam does: particles live just long enough to travel the distance.
    EXPECT_FLOAT_EQ(ps->MaxStartSpeed(), 4);
    // 6 / 4 = 1.5 s, in which the fastest particle covers 6 units.
    ps->SetStartLifetime(6.0f / ps->MaxStartSpeed());
    EXPECT_FLOAT_EQ(ps->startLifetime().max, 1.5f);
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [this] {
        ParticleSystem* ps = Make();
        ps->SetRateOverTime(50);
        ps->Play();
        Run(ps, 7);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    World::Reset();
    // Rewinding the ids too makes the second run create its objects under the same ids as the
    // first, so nothing tied to an id can differ.
    Object::ResetIdCounter();
    auto a = run();
    World::Reset();
    Object::ResetIdCounter();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].ExactlyEquals(b[i]));
}

TEST(ParticleLoop, SystemsPlayOnAwakeAndClearWhenDeactivated) {
    Testing::Headless engine;
    GameObject* go = GameObject::Create("FX");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    engine.Seconds(1.0);
    // No rate or lifetime is set here, so this rests on the component's defaults.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
