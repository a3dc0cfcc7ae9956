// A three-muscle ragdoll (hips, spine, head) on a floor, following an animated skeleton: pinned
// while alive, limp when dead, placed on the pose in kinematic mode, knocked down by hits and up
// again, and mapped back onto the model.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/RagdollPuppet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Headless.h"
#include "support/ExpectMath.h"

using namespace Engine;

namespace {

// Holds the model's bones in a fixed pose every frame, as an animation would.
class HoldPose final : public Behaviour {
public:
    std::vector<std::pair<Transform*, Vector3>> bones;  // bone, local position

protected:
    void Update() override {
        for (auto& [t, p] : bones) t->SetLocalPositionAndRotation(p, Quaternion::identity());
    }
};

class Ragdoll : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

        enemy = GameObject::Create("Enemy");
        GameObject* model = GameObject::Create("Model", enemy->transform());
        Transform* hips = GameObject::Create("Hips", model->transform())->transform();
        Transform* spine = GameObject::Create("Spine", hips)->transform();
        Transform* head = GameObject::Create("Head", spine)->transform();
        pose = model->AddComponent<HoldPose>();
        pose->bones = {{hips, {0, 1.0f, 0}}, {spine, {0, 0.3f, 0}}, {head, {0, 0.4f, 0}}};
        bones = {hips, spine, head};
        for (auto& [t, p] : pose->bones) t->SetLocalPosition(p);  // the rest pose the muscles are laid out on

        GameObject* rig = GameObject::Create("Ragdoll", enemy->transform());
        puppet = rig->AddComponent<RagdollPuppet>();
        const float heights[] = {1.0f, 1.3f, 1.7f};
        for (int i = 0; i < 3; ++i) {
            GameObject* m = GameObject::Create("Muscle" + std::to_string(i), rig->transform());
            m->transform()->SetPosition({0, heights[i], 0});
            auto* rb = m->AddComponent<Rigidbody>();
            rb->SetMass(5);
            auto* c = m->AddComponent<CapsuleCollider>();
            c->SetRadius(0.1f);
            c->SetHeight(0.3f);
            c->SetCenter({0, 0.15f, 0});
            bodies.push_back(rb);
            PuppetMuscle pm;
            pm.rigidbody = rb;
            pm.target = bones[i];
            pm.parent = i - 1;
            puppet->AddMuscle(pm);
        }
    }
    Vector3 Pos(int i) const { return bodies[i]->transform()->position(); }

    Testing::Headless engine;
    GameObject* enemy = nullptr;
    HoldPose* pose = nullptr;
    RagdollPuppet* puppet = nullptr;
    std::vector<Transform*> bones;
    std::vector<Rigidbody*> bodies;
};

TEST_F(Ragdoll, AliveMusclesHoldTheAnimatedPoseAndFollowIt) {
    engine.Seconds(2);
    EXPECT_NEAR(Pos(0).y, 1.0f, 0.05f);
    EXPECT_NEAR(Pos(2).y, 1.7f, 0.05f);
    enemy->transform()->SetPosition({1, 0, 0});  // the agent walks on
    engine.Seconds(1);
    EXPECT_NEAR(Pos(0).x, 1.0f, 0.05f);
    EXPECT_NEAR(Pos(2).x, 1.0f, 0.05f);
}

TEST_F(Ragdoll, DeadRagdollCollapsesInOnePiece) {
    engine.Seconds(0.5);
    puppet->SetState(PuppetState::Dead);
    engine.Seconds(3);
    EXPECT_LT(Pos(2).y, 0.6f);  // the head lies near the floor
    EXPECT_GT(Pos(2).y, 0.0f);  // on it, not through it
    // The joints keep neighbours at their distance.
    EXPECT_NEAR(Vector3::Distance(Pos(0), Pos(1)), 0.3f, 0.05f);
    EXPECT_NEAR(Vector3::Distance(Pos(1), Pos(2)), 0.4f, 0.05f);
    // The model shows the fallen body.
    TestSupport::ExpectNear(bones[2]->position(), Pos(2), 0.02f);
}

TEST_F(Ragdoll, ADeadRagdollComesToRestAndSleepsAndGetsItsDragBackWhenAlive) {
    const float drag = bodies[1]->drag(), angularDrag = bodies[1]->angularDrag();
    engine.Seconds(0.5);
    puppet->SetState(PuppetState::Dead);
    engine.Seconds(0.1);
    EXPECT_GT(bodies[1]->drag(), drag);
    EXPECT_GT(bodies[1]->angularDrag(), angularDrag);
    for (Rigidbody* rb : bodies) EXPECT_FALSE(rb->IsSleeping());
    engine.Seconds(6);
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name();
    puppet->SetState(PuppetState::Alive);
    engine.Seconds(0.1);
    EXPECT_FLOAT_EQ(bodies[1]->drag(), drag);
    EXPECT_FLOAT_EQ(bodies[1]->angularDrag(), angularDrag);
}

// Keeps its body from ever falling asleep, as a body that some power keeps nudging.
class KeepAwake final : public Behaviour {
protected:
    void FixedUpdate() override { gameObject()->GetComponent<Rigidbody>()->WakeUp(); }
};

// A body that never sleeps under the ragdoll keeps their island awake; the dead body still goes to
// rest once it lies still, and one blow wakes every muscle of it.
TEST_F(Ragdoll, ADeadBodyLyingStillIsPutToRestAndAHitWakesAllOfIt) {
    GameObject* mat = GameObject::Create("Mat");
    mat->transform()->SetPosition({0, 0.05f, 0});
    auto* matBody = mat->AddComponent<Rigidbody>();
    matBody->SetMass(50);
    mat->AddComponent<BoxCollider>()->SetSize({4, 0.1f, 4});
    mat->AddComponent<KeepAwake>();
    engine.Seconds(0.5);
    puppet->SetState(PuppetState::Dead);
    engine.Seconds(4);
    EXPECT_FALSE(matBody->IsSleeping());
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name();
    Vector3 head = Pos(2);
    puppet->Hit(2, 5, {0, 0, 600}, Pos(2));
    for (Rigidbody* rb : bodies) EXPECT_FALSE(rb->IsSleeping()) << rb->gameObject()->name();
    engine.Seconds(0.2);
    EXPECT_GT(Vector3::Distance(Pos(2), head), 0.05f);
}

// Rolls its capsule back and forth about its own axis at ten radians a second until it is put to
// rest, as a limb trembling on its joint limit does without going anywhere.
class TrembleInPlace final : public Behaviour {
protected:
    void FixedUpdate() override {
        auto* rb = gameObject()->GetComponent<Rigidbody>();
        _sign = -_sign;
        if (!rb->IsSleeping()) rb->SetAngularVelocity(rb->rotation() * Vector3::up() * (10 * _sign));
    }

private:
    float _sign = 1;
};

TEST_F(Ragdoll, ADeadBodyWithATremblingLimbIsPutToRestAllTheSame) {
    engine.Seconds(0.5);
    puppet->SetState(PuppetState::Dead);
    engine.Seconds(1.5);  // fallen
    bodies[2]->gameObject()->AddComponent<TrembleInPlace>();
    engine.Seconds(3);
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject()->name();
}

TEST_F(Ragdoll, KinematicModeSitsExactlyOnThePoseAndHitsDoNothing) {
    puppet->SetMode(PuppetMode::Kinematic);
    enemy->transform()->SetPosition({0, 0, 2});
    engine.Seconds(0.5);
    for (Rigidbody* rb : bodies) EXPECT_TRUE(rb->isKinematic());
    TestSupport::ExpectNear(Pos(2), {0, 1.7f, 2}, 1e-4f);
    puppet->Hit(2, 5, {0, 0, 5000}, Pos(2));
    engine.Seconds(0.5);
    TestSupport::ExpectNear(Pos(2), {0, 1.7f, 2}, 1e-4f);
    puppet->SetMode(PuppetMode::Active);
    EXPECT_FALSE(bodies[0]->isKinematic());
}

TEST_F(Ragdoll, HitsUnpinKnockDownAndTheBodyGetsUpAgain) {
    int lost = 0, regained = 0;
    auto a = puppet->LoseBalance().Subscribe([&](Unit) { ++lost; });
    auto b = puppet->RegainBalance().Subscribe([&](Unit) { ++regained; });
    engine.Seconds(0.5);
    puppet->Hit(2, 5, {0, 0, 200}, Pos(2));  // the head: fully unpinned, the spine half
    EXPECT_FLOAT_EQ(puppet->PinMultiplier(2), 0);
    EXPECT_FLOAT_EQ(puppet->PinMultiplier(1), 0.5f);
    EXPECT_TRUE(puppet->hasBalance());  // mean 0.5: still standing
    puppet->Hit(0, 5, {0, 0, 200}, Pos(0));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(puppet->hasBalance());
    engine.Seconds(puppet->getUpDelay() - 0.1);
    EXPECT_EQ(regained, 0);
    engine.Seconds(0.2);
    EXPECT_EQ(regained, 1);
    engine.Seconds(2);
    EXPECT_FLOAT_EQ(puppet->PinMultiplier(0), 1);

    puppet->SetState(PuppetState::Dead);
    for (int i = 0; i < 5; ++i) puppet->Hit(0, 5, {}, Pos(0));
    EXPECT_EQ(lost, 1);
    a.Dispose();
    b.Dispose();
}

// A body knocked down and pushed far from its pose (or left behind by the agent) is pulled back
// when it gets up, but never faster than the pin's speed limit: no fling across the level.
TEST_F(Ragdoll, AFarBodyGettingUpIsPulledBackAtABoundedSpeed) {
    engine.Seconds(0.5);
    for (int i = 0; i < 3; ++i) puppet->Hit(i, 5, {}, Pos(i));
    ASSERT_FALSE(puppet->hasBalance());
    bones[0]->parent()->SetPosition({0, 0, 15});  // the model walks on without the body
    float fastest = 0;
    for (int step = 0; step < 50 * 6; ++step) {
        engine.Seconds(0.02);
        for (Rigidbody* rb : bodies) fastest = std::max(fastest, rb->velocity().magnitude());
    }
    EXPECT_LE(fastest, puppet->maxPinSpeed() + 1.0f);
    EXPECT_NEAR(Pos(0).z, 15.0f, 0.1f);  // back on its pose in the end
    EXPECT_NEAR(Pos(2).y, 1.7f, 0.1f);
}

TEST_F(Ragdoll, MusclesCarryBroadcastersThatReachThePuppet) {
    auto* broadcaster = bodies[1]->gameObject()->GetComponent<MuscleCollisionBroadcaster>();
    ASSERT_NE(broadcaster, nullptr);
    EXPECT_EQ(broadcaster->muscleIndex(), 1);
    EXPECT_EQ(puppet->MuscleIndexOf(bodies[1]), 1);
    broadcaster->Hit(5, {}, Pos(1));
    EXPECT_FLOAT_EQ(puppet->PinMultiplier(1), 0);
}

}  // namespace
