/*
 * Builds the scene the beam hand tests share and drives a hand through it one explicit step at a
 * time. SetUp boots the engine, then places the services, the floor, the effect template and the
 * aim. MakeHand comes next and leaves the line and beam it made in the fixture for tests to read.
 * Step then moves the aim and passes it to the hand. Results show up in the props' lists, the
 * line's end points and the static list of played effects, which SetUp empties because it outlasts
 * a test.
 */
#pragma once
// A beam hand in a small physics scene: a flat floor on the ground layer, the hand 1.5 units up with
// its ray origin facing +z and a straight beam effect, an aim point the test places, props that
// record what they are dealt, and pooled effects that record where they were played.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/fx/BaseFX.h"
#include "game/fx/StraightBeamFX.h"
#include "game/hands/Aim.h"
#include "game/hands/BeamHand.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace BeamTest {

using Data::Contracts::TargetType;
using Engine::Vector3;

// Floor and props sit on different layers, so the flat top of a crate does not count as ground.
inline constexpr int kGround = 8, kObstacle = 11;

// A damageable prop that records every hit.
class Prop final : public Engine::Behaviour,
                   public Data::Contracts::IDamagable,
                   public Data::Contracts::IHealth {
public:
    explicit Prop(TargetType type = TargetType::Obstacle) : type(type) {}
    // The method is const but must return a mutable health interface, hence the cast. The prop
    // acts as its own health.
    Data::Contracts::IHealth* Target() const override { return const_cast<Prop*>(this); }
    TargetType Type() const override { return type; }
    // Hits are recorded but never taken off `health`, so a prop can be struck any number of times
    // without dying.
    void TakeDamage(float damage, Data::Elements::ElementType element) override {
        damages.push_back(damage);
        lastElement = element;
    }
    void Kill() override {}
    void Heal(float) override {}
    void ApplyEffect(const Data::Elements::ElementEffect& effect) override { effects.push_back(effect); }
    float MaxHealth() const override { return 100; }
    float CurrentHealth() const override { return health; }
    Engine::GameObject* Root() const override { return gameObject(); }
    float Total() const {
        float t = 0;
        for (float d : damages) t += d;
        return t;
    }
    TargetType type;
    float health = 100;  // 0: a dead one
    std::vector<float> damages;
    std::vector<Data::Elements::ElementEffect> effects;
    Data::Elements::ElementType lastElement = Data::Elements::ElementType::Other;
};

// A pooled effect that records where it played.
class PlayedFX final : public FX::BaseFX {
public:
    PlayedFX() = default;
    SPELLRAIL_CLONABLE(PlayedFX)
    void PlayAt(Vector3 position) override {
        BaseFX::PlayAt(position);
        played.push_back(position);
    }
    // Static because tests have no pointer to the instance that plays; they all write to this one
    // list.
    static inline std::vector<Vector3> played;
};

class BeamFixture : public ::testing::Test {
protected:
    void SetUp() override {
        harness.headless().Boot();
        PlayedFX::played.clear();
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Pooling::GenericPooler>();
        services->AddComponent<Levels::DynamicObjectsHandler>();
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->SetLayer(kGround);
        // The box is 1 high and centred at -0.5, which puts the walkable top exactly at y = 0.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
        fxModel = Engine::GameObject::Create("PoolFX");
        // Made inactive before it gets its effect component: it is a template for the pool, not an
        // effect in the scene.
        fxModel->SetActive(false);
        fxModel->AddComponent<PlayedFX>();
        Engine::GameObject* box = Engine::GameObject::Create("AimBox");
        box->transform()->SetPosition({0, 1.5f, 10});
        Engine::GameObject* target = Engine::GameObject::Create("Target", box->transform());
        aim = box->AddComponent<Hands::Aim>();
        aim->Set(target->transform(), {20, 20, 20});
    }

    // The hand object with its ray origin and beam, built as `Hand` with `config`.
    template <class Hand>
    Hand* MakeHand(const Data::Hands::BeamHandConfig& config,
                   Engine::LayerMask layers = Engine::LayerMask::All()) {
        // Stays in scope until the return, so the children, the components and the hand's own
        // SetUp all fall within one build.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* model = Engine::GameObject::Create("Hand");
        model->transform()->SetPosition({0, 1.5f, 0});
        Engine::GameObject* origin = Engine::GameObject::Create("RayOrigin", model->transform());
        Engine::GameObject* beamGo = Engine::GameObject::Create("Beam", model->transform());
        Engine::GameObject* start = Engine::GameObject::Create("Start", beamGo->transform());
        Engine::GameObject* end = Engine::GameObject::Create("End", beamGo->transform());
        line = beamGo->AddComponent<Engine::LineRenderer>();
        beam = beamGo->AddComponent<FX::StraightBeamFX>();
        beam->SetPoints(start->transform(), end->transform());
        // The field is set by its name as a string, so renaming `_line` in the effect has to be
        // matched here.
        TestSupport::SetField(*beam, "_line", Engine::Ref<Engine::LineRenderer>(line));
        Hand* hand = model->AddComponent<Hand>();
        // The configuration goes in by address. Keep it in a test local or a fixture member that
        // lives as long as the hand is stepped.
        hand->SetUp(&config, origin->transform(), layers, beam);
        return hand;
    }

    // `size` is the full edge length: a default prop at z = 6 has its near face at z = 5.5.
    Prop* MakeProp(Vector3 at, TargetType type = TargetType::Obstacle, bool dynamic = false,
                   Vector3 size = {1, 1, 1}) {
        Engine::GameObject* go = Engine::GameObject::Create("Prop");
        go->SetLayer(kObstacle);
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::BoxCollider>()->SetSize(size);
        if (dynamic) {
            auto* body = go->AddComponent<Engine::Rigidbody>();
            // Without gravity and with a mass of 1, velocity comes from the pushes alone, and a
            // force of 25 N reads directly as 25 units/s².
            body->SetUseGravity(false);
            body->SetMass(1);
        }
        return go->AddComponent<Prop>(type);
    }

    // Points the aim at `worldPoint` and runs one beam step of `dt` seconds.
    void Step(Hands::BeamHand& hand, Vector3 worldPoint, float dt = 0.02f) {
        // The aim moves first because the hand reads it in the next call. `dt` is just the beam's
        // step: neither game time nor physics advances here.
        aim->SetWorldPosition(worldPoint);
        hand.TakeAim(aim, dt);
    }

    TestSupport::GameHarness harness;
    Engine::GameObject* fxModel = nullptr;
    Hands::Aim* aim = nullptr;
    // Line and beam are null until MakeHand runs, and belong to the latest hand it built.
    Engine::LineRenderer* line = nullptr;
    FX::StraightBeamFX* beam = nullptr;
};

}  // namespace BeamTest
