/*
 * Runs the engine headless and checks the traffic between game objects and the physics world in
 * both directions. Changes to transforms, parents, scale, layers and enabled states must reach the
 * bodies and colliders, while simulated poses and contact messages must come back to the objects.
 * A test builds its objects with the fixture's helpers, lets frames or seconds pass, then reads
 * transforms, raycasts or the messages that a recording component has kept. Several raycasts are
 * made before the next frame on purpose, since queries must already see a change that no step has
 * processed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"

using namespace Engine;

namespace {

// Writes down the contact messages its object gets; may run an action on each.
class Recorder : public Behaviour, public ICollisionEnterHandler, public ITriggerEnterHandler {
public:
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    std::function<void(Collider*)> onTrigger;
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider* other) override {
        // The message is stored before the action runs, so it is kept even if the action
        // deactivates or destroys objects.
        triggers.push_back(other);
        if (onTrigger) onTrigger(other);
    }
};

struct SceneBodies : ::testing::Test {
    // GoogleTest makes a new fixture for each test, so the engine is up before the test creates
    // its first object and no scene carries over to the next test.
    Testing::Headless engine;

    GameObject* Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        // The size here is the full edge length, not half of it. With its centre at y = -0.5 and a
        // height of 1, the ground's top lies at y = 0.
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    GameObject* Box(Vector3 at, float mass = 1) {
        GameObject* b = GameObject::Create("Box");
        b->transform()->SetPosition(at);
        // The collider keeps its default size, a cube of edge 1, so a box at rest on the ground
        // has its centre at y = 0.5.
        b->AddComponent<BoxCollider>();
        b->AddComponent<Rigidbody>()->SetMass(mass);
        return b;
    }
    GameObject* Ball(Vector3 at, float radius = 0.25f) {
        GameObject* b = GameObject::Create("Ball");
        b->transform()->SetPosition(at);
        b->AddComponent<SphereCollider>()->SetRadius(radius);
        b->AddComponent<Rigidbody>();
        return b;
    }
};

TEST_F(SceneBodies, FallingBoxLandsWritesItsTransformAndBothSidesHearIt) {
    GameObject* ground = Ground();
    auto* groundEar = ground->AddComponent<Recorder>();
    GameObject* box = Box({0, 2.5f, 0}, 2);
    auto* boxEar = box->AddComponent<Recorder>();
    engine.Seconds(2);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // Two seconds leave the box time to land and lie there, and lasting contact must not be
    // reported as a second enter.
    ASSERT_EQ(boxEar->collisions.size(), 1u);
    ASSERT_EQ(groundEar->collisions.size(), 1u);
    const Collision& c = boxEar->collisions[0];
    EXPECT_EQ(c.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(c.thisCollider, box->GetComponent<Collider>());
    // The ground has a collider but no rigidbody, so the box is told of none, whereas the ground
    // is told of the box's.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject(), ground);
    // The impulse that stops the box is its momentum on landing. It drops 2, from y = 2.5 to 0.5,
    // and reaches √(2 · 9.81 · 2), about 6.26, which times the mass of 2 gives about 12.5.
    float landing = 2 * std::sqrt(2 * 9.81f * 2.0f);
    EXPECT_NEAR(c.impulse.magnitude(), landing, 0.15f * landing);
    EXPECT_GT(c.impulse.y, 0);
    ASSERT_GE(c.contactCount, 1);
    // The normal points towards the object that gets the message: up for the box, down for the
    // ground. The impulse changes sign between the two sides in the same way.
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);
    const Collision& g = groundEar->collisions[0];
    EXPECT_EQ(g.collider, box->GetComponent<Collider>());
    EXPECT_EQ(g.rigidbody, box->GetComponent<Rigidbody>());
    EXPECT_NEAR(g.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_NEAR(g.impulse.y, -c.impulse.y, 1e-6f);
}

// A resting box far from the origin, turned on the spot by its parent every frame: the box moves
// with it, but its collider keeps its very pose in the body (no float noise from world space, which
// would rebuild the body), and the box keeps resting on the ground.
TEST_F(SceneBodies, ABodyTurnedByItsParentKeepsItsCollidersPoseExactly) {
    GameObject* ground = Ground();
    // At coordinates around 400 neighbouring floats are about 0.00003 apart, so a local pose
    // worked out again from world space would hardly come back bit for bit.
    ground->transform()->SetPosition({400, -0.5f, 300});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({400.3f, 0.5f, 299.3f});
    GameObject* box = Box({400.3f, 0.5f, 299.3f});
    box->transform()->SetParent(holder->transform());
    auto* collider = box->GetComponent<BoxCollider>();
    collider->SetCenter({0.1f, 0, 0});
    // The first frame passes before the reference pose is read; every later frame is compared with
    // that one pose, so slow drift would show as well.
    engine.Frame();
    const Pose placed = PhysicsScene::World().GetLocalPose(collider->id());
    for (int frame = 0; frame < 60; ++frame) {
        holder->transform()->Rotate(Vector3::up(), 1.7f);
        engine.Frame();
        Pose now = PhysicsScene::World().GetLocalPose(collider->id());
        ASSERT_TRUE(now.position.ExactlyEquals(placed.position)) << "frame " << frame;
        // Comparing bytes is stricter than comparing numbers: even a change from 0 to -0 would
        // fail.
        ASSERT_EQ(std::memcmp(&now.rotation, &placed.rotation, sizeof now.rotation), 0) << "frame " << frame;
    }
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

// A body's collider is left as it is while only the body moves (carried by its parent); a parent
// that changes the body's scale still resizes it.
TEST_F(SceneBodies, AParentThatScalesABodyResizesItsCollider) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({0, 5, 0});
    GameObject* box = Box({0, 5, 0});
    // A kinematic body does not fall, so the heights below depend on the parent alone.
    box->GetComponent<Rigidbody>()->SetIsKinematic(true);
    box->transform()->SetParent(holder->transform());
    // Gives the height of the first surface under x, or -1 if there is none, which matches none of
    // the expected heights.
    auto topBelow = [](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 20, 0}, Vector3::down(), hit) ? hit.point.y : -1.0f;
    };
    engine.Frame();
    EXPECT_NEAR(topBelow(0), 5.5f, 1e-4f);
    holder->transform()->SetPosition({3, 5, 0});
    engine.Frame();
    EXPECT_NEAR(topBelow(3), 5.5f, 1e-4f);
    // The box sits at its parent's origin, so scaling enlarges it without moving it. Its edge
    // grows from 1 to 2, the top rises from 5.5 to 6 and the side reaches x = 4 instead of 3.5.
    holder->transform()->SetLocalScale({2, 2, 2});
    engine.Frame();
    EXPECT_NEAR(topBelow(3), 6.0f, 1e-4f);
    EXPECT_NEAR(topBelow(3.9f), 6.0f, 1e-4f);  // and wider
}

TEST_F(SceneBodies, TriggerEntersOnBothSidesWithoutSlowingTheBall) {
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 2, 0});
    auto* zoneCollider = zone->AddComponent<BoxCollider>();
    zoneCollider->SetSize({2, 1, 2});
    zoneCollider->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Recorder>();
    GameObject* ball = Ball({0, 5, 0});
    auto* ballEar = ball->AddComponent<Recorder>();
    // The ball falls about 4.9 in this second, from y = 5 right through the zone between 2.5 and
    // 1.5, and no ground is there to stop it.
    engine.Seconds(1);
    ASSERT_EQ(zoneEar->triggers.size(), 1u);
    EXPECT_EQ(zoneEar->triggers[0], ball->GetComponent<Collider>());
    ASSERT_EQ(ballEar->triggers.size(), 1u);
    EXPECT_EQ(ballEar->triggers[0], zoneCollider);
    EXPECT_TRUE(zoneEar->collisions.empty());
    // After one second of free fall the speed is about 9.81; a zone that pushed back would leave
    // it lower.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * 1.0f, 0.25f);
}

TEST_F(SceneBodies, KinematicBodyFollowsItsTransformAndQueriesSeeItAtOnce) {
    GameObject* pusher = Box({-3, 0.5f, 0});
    auto* rb = pusher->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Ground();
    GameObject* ball = Ball({0, 0.25f, 0});
    for (int i = 0; i < 120; ++i) {
        Vector3 at{-3 + 0.05f * static_cast<float>(i), 0.5f, 0};
        pusher->transform()->SetPosition(at);
        RaycastHit hit;
        // The ray is cast after the transform moves but before the frame runs. It starts above the
        // box and is long enough to reach the ground, so a stale pose would show the wrong
        // collider or none.
        ASSERT_TRUE(Physics::Raycast({at.x, 5, 0}, Vector3::down(), hit, 10));
        ASSERT_EQ(hit.collider, pusher->GetComponent<Collider>());
        ASSERT_EQ(hit.rigidbody, rb);
        ASSERT_EQ(hit.transform(), pusher->transform());
        engine.Frame();
        ASSERT_TRUE(rb->position().ExactlyEquals(at));
    }
    // The pusher's last position is x = 2.95 and its front face is at 3.45, so a ball that was
    // pushed all the way lies beyond 3.
    EXPECT_GT(ball->transform()->position().x, 3.0f);  // pushed along
}

TEST_F(SceneBodies, ChildCollidersFormOneBody) {
    Ground();
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 3, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    auto* ear = body->AddComponent<Recorder>();
    GameObject* left = GameObject::Create("Left", body->transform());
    left->transform()->SetLocalPosition({-1, 0, 0});
    auto* leftCollider = left->AddComponent<SphereCollider>();
    GameObject* right = GameObject::Create("Right", body->transform());
    right->transform()->SetLocalPosition({1, 0, 0});
    right->AddComponent<SphereCollider>();
    // The link to the parent's rigidbody is there as soon as the collider is added, before any
    // frame has run.
    EXPECT_EQ(leftCollider->attachedRigidbody(), rb);
    engine.Seconds(2);
    // Fell as one piece and rests on both spheres.
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
    // Spheres that fell as separate bodies could drift apart; here both keep their offset of 1
    // from the middle.
    EXPECT_NEAR(left->transform()->position().x, -1, 0.02f);
    EXPECT_NEAR(right->transform()->position().x, 1, 0.02f);
    // The body's object hears the contacts of its children's colliders.
    ASSERT_EQ(ear->collisions.size(), 2u);
    EXPECT_EQ(ear->collisions[0].thisCollider->attachedRigidbody(), rb);
}

TEST_F(SceneBodies, TeleportsActivationLayersAndDestroyReachTheWorldBeforeTheNextQuery) {
    GameObject* ball = Ball({0, 0, 10}, 0.5f);
    // Without gravity the ball stays where the test puts it, so the frames run later cannot change
    // the distances.
    ball->GetComponent<Rigidbody>()->SetUseGravity(false);
    RaycastHit hit;
    // Gives the distance to the first hit, or -1 for a miss. From here until the ball is back on
    // its new layer no frame runs, so each change must reach the physics world by the query
    // itself.
    auto ahead = [&](LayerMask mask = LayerMask::All()) {
        return Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, mask) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(ahead(), 9.5f, 1e-5f);
    ball->transform()->SetPosition({0, 0, 4});
    EXPECT_NEAR(ahead(), 3.5f, 1e-5f);
    ball->SetActive(false);
    EXPECT_EQ(ahead(), -1);
    ball->SetActive(true);
    EXPECT_NEAR(ahead(), 3.5f, 1e-5f);
    ball->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(ahead(), -1);
    ball->GetComponent<Collider>()->SetEnabled(true);
    ball->SetLayer(5);
    EXPECT_EQ(ahead(LayerMask::Of(0)), -1);
    EXPECT_NEAR(ahead(LayerMask::Of(5)), 3.5f, 1e-5f);
    engine.Frames(3);
    EXPECT_NEAR(ahead(), 3.5f, 1e-5f);  // no gravity, no drift
    // Unlike the changes before it, the destruction is checked only after a frame has passed.
    Destroy(ball);
    engine.Frame();
    EXPECT_EQ(ahead(), -1);
}

TEST_F(SceneBodies, HandlersMayDeactivateAndDestroyDuringTheDispatch) {
    // A death zone that switches off whatever enters it; the first ball it meets also destroys the
    // second one, whose entry in the same step must then be dropped.
    GameObject* zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({0, 1, 0});
    auto* zc = zone->AddComponent<BoxCollider>();
    zc->SetSize({10, 1, 10});
    zc->SetIsTrigger(true);
    auto* zoneEar = zone->AddComponent<Recorder>();
    // Both balls start at the same height and so meet the zone's top at y = 1.5 in the same step.
    GameObject* first = Ball({-2, 2, 0});
    GameObject* second = Ball({2, 2, 0});
    int secondHeard = 0;  // the ball is gone by the end, so count outside it
    second->AddComponent<Recorder>()->onTrigger = [&](Collider*) { ++secondHeard; };
    zoneEar->onTrigger = [&](Collider* other) {
        // This runs for whichever ball arrives, while only the first one triggers the destruction
        // of the second. If the second ball's entry were still delivered, the zone would have
        // recorded two.
        other->gameObject()->SetActive(false);
        if (other->gameObject() == first) Destroy(second);
    };
    engine.Seconds(1);
    ASSERT_EQ(zoneEar->triggers.size(), 1u);
    EXPECT_EQ(zoneEar->triggers[0]->gameObject(), first);
    EXPECT_EQ(secondHeard, 0);
    EXPECT_FALSE(first->activeInHierarchy());
    // Switched off inside the callback, the ball left the simulation where it was.
    EXPECT_GT(first->transform()->position().y, 1.0f);
}

TEST_F(SceneBodies, ReparentedKinematicRidesWithTheDynamicBodyItSticksIn) {
    Ground();
    GameObject* target = Box({0, 3, 0});
    GameObject* knife = GameObject::Create("Knife");
    knife->transform()->SetPosition({0, 3.6f, 0});
    knife->AddComponent<SphereCollider>()->SetRadius(0.05f);
    auto* knifeBody = knife->AddComponent<Rigidbody>();
    knifeBody->SetIsKinematic(true);
    // Passing true keeps the knife's place in the world, 0.6 above the centre of the box, when it
    // becomes a child.
    knife->transform()->SetParent(target->transform(), true);
    engine.Seconds(1.5);
    // The offset is added without turning it, which fits because the box falls flat and lands
    // upright. Both the knife's transform and its body must follow.
    Vector3 expected = target->transform()->position() + Vector3(0, 0.6f, 0);
    EXPECT_NEAR(target->transform()->position().y, 0.5f, 0.02f);
    EXPECT_TRUE((knife->transform()->position() - expected).magnitude() < 1e-4f);
    EXPECT_TRUE((knifeBody->position() - expected).magnitude() < 1e-4f);
    // The knife keeps a rigidbody of its own, so its collider belongs to that one and not to the
    // parent's.
    EXPECT_EQ(knife->GetComponent<Collider>()->attachedRigidbody(), knifeBody);
}

TEST_F(SceneBodies, RemovingTheRigidbodyLeavesTheColliderStatic) {
    GameObject* ball = Ball({0, 5, 0});
    engine.Seconds(0.5);
    auto* collider = ball->GetComponent<Collider>();
    // Only the component is destroyed; the object and its collider stay.
    Destroy(ball->GetComponent<Rigidbody>());
    engine.Frame();
    // The height is read after the frame that follows the removal, and from then on it must not
    // change at all.
    float y = ball->transform()->position().y;
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    engine.Seconds(0.5);
    EXPECT_EQ(ball->transform()->position().y, y);
    RaycastHit hit;
    // The collider is still found by queries, but the hit no longer names a rigidbody.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace
