/*
 * Builds complete enemies for the movement and enemy tests and records what they announce. A test
 * calls Build with a few options and gets back plain pointers to the parts, so it can drive the
 * enemy through one and read the result from another. The constructor lays the floor and
 * subscribes to the death and attack events before any enemy exists, and the handlers write to
 * members shared by the enemies of one test. The destructor ends those subscriptions before the
 * members go.
 */
#pragma once
// An enemy assembled in code the way its template assembles it: the enemy, its movement and agent
// on the root; the body with its animated model (animator, humanoid pose) below; a three-muscle
// ragdoll (hips, spine, head) whose muscles are the damageable bones; a shard on the spine; visuals
// for fire and water; a floor to stand on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidPose.h"
#include "engine/anim/RagdollPuppet.h"
#include "engine/assets/RemapFields.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyShard.h"
#include "game/enemies/FX/EnemyFX.h"
#include "game/enemies/NavMeshMovement.h"
#include "game/enemies/PhysicsMovement.h"
#include "game/frame/Hub.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace EnemyTest {

using namespace Engine;
using Data::Elements::ElementEffect;
using Data::Elements::ElementType;
using TestSupport::SetField;

// Counts its plays and refreshes.
class CountingFX final : public Enemies::FX::EnemyFX {
public:
    SPELLRAIL_CLONABLE(CountingFX)
    void Play() override {
        EnemyFX::Play();
        ++plays;
    }
    // Counts without calling the base, whereas Play runs the base first; a test reads from it
    // which visuals were refreshed rather than played again.
    void OnUpdate() override { ++updates; }
    int plays = 0, updates = 0;
};

// Declares the parameters, states and transitions the enemy tests rely on. IsBlackHole drives no
// transition here; it exists so that a test can read it back after the power is set.
inline AnimatorController MakeEnemyController() {
    AnimatorController c;
    c.parameters = {{"IsMoving", AnimatorParameterType::Bool, false},
                    {"IsMelting", AnimatorParameterType::Bool, false},
                    {"IsBlackHole", AnimatorParameterType::Bool, false}};
    c.states = {{"Idle", 1, {"idle", 2, true, "Idle", {}}},
                {"Walk", 1, {"walk", 0.8f, true, "Walk", {}}},
                {"Melt", 1, {"melt", 1, false, "Melt", {}}}};
    // Idle and Walk are switched by one bool, with If one way and IfNot the other. No entry names
    // Melt as its source.
    c.transitions = {{"Idle", "Walk", {{"IsMoving", AnimatorConditionMode::If}}, false, 1, 0.1f},
                     {"Walk", "Idle", {{"IsMoving", AnimatorConditionMode::IfNot}}, false, 1, 0.1f},
                     {"*", "Melt", {{"IsMelting", AnimatorConditionMode::If}}, false, 1, 0}};
    return c;
}

// Holds non-owning pointers, so copying it copies no object. Build sets either agent or rootBody,
// depending on the movement chosen, and leaves the other null.
struct EnemyParts {
    Enemies::Enemy* enemy = nullptr;
    Enemies::EnemyBody* body = nullptr;
    Enemies::EnemyMovement* movement = nullptr;
    NavMeshAgent* agent = nullptr;
    Rigidbody* rootBody = nullptr;
    Animator* animator = nullptr;
    RagdollPuppet* puppet = nullptr;
    std::vector<Enemies::EnemyBone*> bones;  // hips, spine, head
    Enemies::EnemyShard* shard = nullptr;
    CountingFX* fireFX = nullptr;
    CountingFX* fire2FX = nullptr;
    CountingFX* waterFX = nullptr;
    CountingFX* dissolveFX = nullptr;
};

// Tests fill this with designated initializers, which must follow declaration order: moving a
// field breaks calls such as {.at = ..., .maxSpeed = ...}.
struct EnemyOptions {
    Vector3 at;
    bool physicsMovement = false;
    float maxHealth = 100;
    float maxSpeed = 2;
    float stoppingDistance = 1;
};

class EnemyFixture : public ::testing::Test {
protected:
    EnemyFixture() {
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where enemies stand by
        // default. It reaches from -30 to 30 on x and z.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        // The handler captures this, so the subscription must not outlive the fixture.
        died = Data::Hub::EnemyDied.Subscribe([this](Enemies::Enemy* e) { deaths.push_back(e); });
        attacked = Data::Hub::EnemyAttack.Subscribe([this](Unit) { ++attacks; });
    }
    static constexpr int kMoverLayer = 9, kRagdollLayer = 10;

    // Can be called several times in one test; give each enemy its own position, or their bodies
    // overlap.
    EnemyParts Build(EnemyOptions o = {}) {
        EnemyParts p;
        GameObject* root = GameObject::Create("Enemy");
        // Keeps the root inactive until the last step, so that its components and those below come
        // up with their references already set.
        root->SetActive(false);
        // Walkers and bones on layers of their own (a physics walker lets them pass through).
        root->SetLayer(kMoverLayer);
        root->transform()->SetPosition(o.at);
        p.enemy = root->AddComponent<Enemies::Enemy>();
        if (o.physicsMovement) {
            p.rootBody = root->AddComponent<Rigidbody>();
            p.rootBody->SetMass(60);
            auto* capsule = root->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
            // With a height of 1.8, a centre at 0.9 puts the foot of the capsule at the root's
            // origin, on the floor.
            capsule->SetCenter({0, 0.9f, 0});
            auto* m = root->AddComponent<Enemies::PhysicsMovement>();
            SetField(*m, "_rigidbody", p.rootBody);
            SetField(*m, "_collider", static_cast<Collider*>(capsule));
            p.movement = m;
        } else {
            p.agent = root->AddComponent<NavMeshAgent>();
            // Counts toward arrival: with the default stopping distance the tests expect 1 + 0.5 +
            // 0.08 = 1.58 as the reach.
            p.agent->SetRadius(0.5f);
            auto* m = root->AddComponent<Enemies::NavMeshMovement>();
            SetField(*m, "_agent", p.agent);
            p.movement = m;
        }
        SetField(*p.movement, "_maxSpeed", o.maxSpeed);
        SetField(*p.movement, "_stoppingDistance", o.stoppingDistance);

        GameObject* bodyObject = GameObject::Create("Body", root->transform());
        p.body = bodyObject->AddComponent<Enemies::EnemyBody>();
        GameObject* model = GameObject::Create("Model", bodyObject->transform());
        p.animator = model->AddComponent<Animator>();
        // Enemies of one test share this controller, which as a member outlives the call.
        p.animator->SetController(&controller);
        Transform* hips = GameObject::Create("Hips", model->transform())->transform();
        Transform* spine = GameObject::Create("Spine", hips)->transform();
        Transform* head = GameObject::Create("Head", spine)->transform();
        // Offsets add up along the chain: for an enemy at y = 0, hips stand at 1.0, spine at 1.3
        // and head at 1.7.
        hips->SetLocalPosition({0, 1.0f, 0});
        spine->SetLocalPosition({0, 0.3f, 0});
        head->SetLocalPosition({0, 0.4f, 0});
        auto* pose = model->AddComponent<HumanoidPose>();
        pose->SetAnimator(p.animator);
        pose->SetBone(HumanBone::Hips, hips);
        pose->SetBone(HumanBone::Spine, spine);
        pose->SetBone(HumanBone::Head, head);
        // A non-null agent means the navigation branch ran, which is what makes the downcast
        // valid. The field waits until here because the model did not exist in that branch.
        if (p.agent)
            SetField(*static_cast<Enemies::NavMeshMovement*>(p.movement), "_model", model->transform());

        GameObject* rig = GameObject::Create("Ragdoll", root->transform());
        p.puppet = rig->AddComponent<RagdollPuppet>();
        const char* names[] = {"hips", "spine", "head"};
        Transform* targets[] = {hips, spine, head};
        for (int i = 0; i < 3; ++i) {
            GameObject* m = GameObject::Create(names[i], rig->transform());
            m->SetLayer(kRagdollLayer);
            // Each muscle starts exactly on the bone it follows. The muscles are siblings under
            // the rig, so their chain comes from the parent index and not from the transforms.
            m->transform()->SetPosition(targets[i]->position());
            auto* rb = m->AddComponent<Rigidbody>();
            rb->SetMass(8);
            auto* c = m->AddComponent<CapsuleCollider>();
            c->SetRadius(0.12f);
            c->SetHeight(0.3f);
            // Each capsule rises 0.3 from its bone's origin: the hips one spans 1.0 to 1.3 and
            // ends where the spine one begins.
            c->SetCenter({0, 0.15f, 0});
            auto* bone = m->AddComponent<Enemies::EnemyBone>();
            SetField(*bone, "_enemy", p.enemy);
            SetField(*bone, "_rigidbody", rb);
            SetField(*bone, "_collider", static_cast<Collider*>(c));
            p.bones.push_back(bone);
            PuppetMuscle muscle;
            muscle.rigidbody = rb;
            muscle.target = targets[i];
            // Hips get -1 for no parent, spine 0, head 1. Adding them in this order means a parent
            // is already in the list when its child names it.
            muscle.parent = i - 1;
            p.puppet->AddMuscle(muscle);
        }
        // Hangs on the ragdoll's spine, not the animated one, at about 1.3 + 0.15 = 1.45 high.
        // Breaking must detach it from this parent.
        GameObject* shardObject = GameObject::Create("IceShard", p.bones[1]->transform());
        shardObject->transform()->SetLocalPosition({0, 0.15f, 0.15f});
        auto* shardBody = shardObject->AddComponent<Rigidbody>();
        auto* shardCollider = shardObject->AddComponent<BoxCollider>();
        shardCollider->SetSize({0.1f, 0.1f, 0.05f});
        p.shard = shardObject->AddComponent<Enemies::EnemyShard>();
        p.shard->SetParts(shardBody, shardCollider);
        SetField(*p.bones[1], "_shards", std::vector<Ref<Enemies::EnemyShard>>{p.shard});

        // Visuals start inactive, so one found active later was switched on by the enemy.
        auto fx = [&](const char* name) {
            GameObject* go = GameObject::Create(name, bodyObject->transform());
            go->SetActive(false);
            return go->AddComponent<CountingFX>();
        };
        p.fireFX = fx("Fire");
        p.fire2FX = fx("Fire2");
        p.waterFX = fx("Water");
        p.dissolveFX = fx("Dissolve");
        using Entry = Enemies::EnemyBody::ElementEffectFX;
        // Fire is listed twice to show that both visuals play; the order matters, as the tests
        // expect a repeated effect to refresh fireFX and not fire2FX.
        SetField(*p.body, "_effectsFX",
                 std::vector<Entry>{{ElementType::Fire, p.fireFX},
                                    {ElementType::Fire, p.fire2FX},
                                    {ElementType::Water, p.waterFX}});
        SetField(*p.body, "_dissolveFX", static_cast<Enemies::FX::EnemyFX*>(p.dissolveFX));
        SetField(*p.body, "_self", p.enemy);
        SetField(*p.body, "_animator", p.animator);
        SetField(*p.body, "_ragdoll", p.puppet);
        SetField(*p.body, "_rootBone", p.bones[0]);
        SetField(*p.body, "_middleSpine", p.bones[1]);
        SetField(*p.body, "_head", p.bones[2]);
        std::vector<Ref<Enemies::EnemyBone>> all(p.bones.begin(), p.bones.end());
        SetField(*p.body, "_allBones", all);

        SetField(*p.enemy, "_maxHealth", o.maxHealth);
        SetField(*p.enemy, "_movement", p.movement);
        SetField(*p.enemy, "_body", p.body);
        // Must stay after the last SetField: health, movement and body have to be in place when
        // the enemy wakes.
        root->SetActive(true);
        return p;
    }

    ~EnemyFixture() override {
        // Disposed here, while deaths and attacks still exist, so an event raised during teardown
        // cannot reach destroyed members.
        died.Dispose();
        attacked.Dispose();
    }

    // Declared before game and therefore destroyed after it, so animators given its address do not
    // outlast it while the harness shuts down.
    AnimatorController controller = MakeEnemyController();
    TestSupport::GameHarness game;
    // Deaths in the order they were announced, across the enemies of the test; a second entry for
    // one enemy would show a repeated death.
    std::vector<Enemies::Enemy*> deaths;
    int attacks = 0;
    Disposable died, attacked;
};

}  // namespace EnemyTest
