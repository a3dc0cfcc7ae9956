// Hand steps as the physics step runs them: one aim step of a beam hand (drag to aim point, hand
// move, one ray, damage, effect and push, beam effect update) resting on a crate in a scene of 80
// colliders, and one lightning blast over 32 damageable crates. Microseconds per step, and heap
// allocations per step from a counting operator new (expected: 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineModules.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/enemies/IDamagable.h"
#include "game/fx/StraightBeamFX.h"
#include "game/hands/Aim.h"
#include "game/hands/BeamHand.h"
#include "game/hands/LightningBlastHand.h"

namespace {

using Engine::Vector3;

// A damageable prop with health that never runs out, so every step does the same work.
class Crate final : public Engine::Behaviour,
                    public Data::Contracts::IDamagable,
                    public Data::Contracts::IHealth {
public:
    // The contract returns a mutable IHealth from a const method, hence the cast. MakeCrate
    // creates crates as non-const objects, so writing through the pointer is allowed.
    Data::Contracts::IHealth* Target() const override { return const_cast<Crate*>(this); }
    Data::Contracts::TargetType Type() const override { return Data::Contracts::TargetType::Obstacle; }
    // Damage is added up instead of being taken from health, so hits cannot wear the crate out.
    // BM_LightningBlast reads the sum to see which crates were reached.
    void TakeDamage(float damage, Data::Elements::ElementType) override { taken += damage; }
    void Kill() override {}
    void Heal(float) override {}
    void ApplyEffect(const Data::Elements::ElementEffect&) override { ++effects; }
    float MaxHealth() const override { return 1e9f; }
    float CurrentHealth() const override { return 1e9f; }
    Engine::GameObject* Root() const override { return gameObject(); }
    // A double, because the sum grows over a whole run and a float would start to lose small
    // additions once it got large.
    double taken = 0;
    int effects = 0;
};

// A dynamic crate has gravity switched off, so it has no pull away from its place in the grid. The
// returned Crate is the handle the benchmarks use to read damage and effects.
Crate* MakeCrate(Vector3 at, bool dynamic) {
    Engine::GameObject* go = Engine::GameObject::Create("Crate");
    go->transform()->SetPosition(at);
    go->AddComponent<Engine::BoxCollider>();
    if (dynamic) go->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    return go->AddComponent<Crate>();
}

template <class Hand>
struct Scene {
    // Declared first, so it is constructed before the other members and destroyed after them.
    Engine::Runtime runtime;
    Hand* hand = nullptr;
    Hands::Aim* aim = nullptr;
    std::vector<Crate*> crates;

    // The config goes on to the hand by address, so it must outlive the scene. Both benchmarks
    // declare it before the scene for that reason.
    explicit Scene(const Data::Hands::BeamHandConfig& config) {
        Engine::InstallEngineModules(runtime);
        Engine::Physics::Reset();
        // Ten columns 1.5 apart from x = -7 and eight rows from z = 8; the integer division i / 10
        // picks the row. Crate 23 lands at x = -2.5, z = 11. The first 40, which are the four
        // front rows, get a rigidbody.
        for (int i = 0; i < 80; ++i)
            crates.push_back(
                MakeCrate({static_cast<float>(i % 10) * 1.5f - 7, 0.5f, 8.0f + (i / 10) * 1.5f}, i < 40));
        // Stays in scope to the end of the constructor, so the aim box, hand and beam are created
        // and wired together while it is alive.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* box = Engine::GameObject::Create("AimBox");
        box->transform()->SetPosition({0, 0.5f, 8});
        Engine::GameObject* target = Engine::GameObject::Create("Target", box->transform());
        aim = box->AddComponent<Hands::Aim>();
        aim->Set(target->transform(), {5, 3, 0});
        Engine::GameObject* model = Engine::GameObject::Create("Hand");
        model->transform()->SetPosition({0, 0.5f, 0});
        Engine::GameObject* beamGo = Engine::GameObject::Create("Beam", model->transform());
        Engine::GameObject* start = Engine::GameObject::Create("Start", beamGo->transform());
        Engine::GameObject* end = Engine::GameObject::Create("End", beamGo->transform());
        beamGo->AddComponent<Engine::LineRenderer>();
        auto* beam = beamGo->AddComponent<FX::StraightBeamFX>();
        beam->SetPoints(start->transform(), end->transform());
        hand = model->AddComponent<Hand>();
        hand->SetUp(&config, model->transform(), Engine::LayerMask::All(), beam);
        // The beam rests on the front crate nearest the middle.
        aim->SetWorldPosition(crates[5]->transform()->position());
    }
};

void BM_BeamStep(benchmark::State& state) {
    Data::Hands::BeamHandConfig config;
    config.SetDamage(30, 20, 25, {Data::Elements::ElementType::Water, 4, 0, false});
    Scene<Hands::BeamHand> scene(config);
    scene.hand->StartAiming(scene.aim);
    // One step before the baseline is read, so what a first step allocates is left out of the
    // count.
    scene.hand->TakeAim(scene.aim, 0.02f);
    long before = BenchSupport::Allocations();
    for (auto _ : state) scene.hand->TakeAim(scene.aim, 0.02f);
    state.counters["allocs_per_step"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // Guards against a fast result from a beam that misses. Crate 5 stands at x = 0.5, z = 8,
    // where the constructor placed the aim.
    if (scene.crates[5]->effects == 0) state.SkipWithError("the beam hit nothing");
}
BENCHMARK(BM_BeamStep)->Unit(benchmark::kMicrosecond);

void BM_LightningBlast(benchmark::State& state) {
    Data::Hands::LightningBlastHandConfig config;
    config.SetBlast(32, 1000, 6, {0, 0, 0}, 40, 20, Engine::AnimationCurve::Linear(0, 1, 1, 0.2f));
    Scene<Hands::LightningBlastHand> scene(config);
    scene.hand->StartAiming(scene.aim);
    scene.hand->TakeAim(scene.aim, 0.02f);
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        scene.hand->EndAiming(scene.aim);  // ready again: every step is a blast
        scene.hand->TakeAim(scene.aim, 0.02f);
    }
    state.counters["allocs_per_blast"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    // A crate counts once however often it was hit, since its damage adds up over the run: three
    // blasts over the same 32 crates give 32, not 96.
    int blasted = 0;
    for (Crate* c : scene.crates) blasted += c->taken > 0 ? 1 : 0;
    state.counters["crates_per_blast"] = blasted;
    if (blasted == 0) state.SkipWithError("the blast hit nothing");
}
BENCHMARK(BM_LightningBlast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
