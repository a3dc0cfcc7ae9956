/*
 * Checks how bodies in a PhysicsWorld move, carry their colliders and answer to their handles.
 * Tests share no state: each builds its own world, changes bodies through ids, and reads back
 * poses, velocities, events or ray hits. Where motion matters, time passes in fixed steps of kDt,
 * so the expected numbers can be worked out by hand. Gravity is turned off where a single push is
 * to be measured.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;
using PhysicsTest::AddBody;
using PhysicsTest::AddStatic;

namespace {

using PhysicsTest::kDt;
using PhysicsTest::Simulate;

TEST(Bodies, WhatKeepsABodyUpOrLetsItFall) {
    struct Case {
        const char* name;
        std::function<void(PhysicsWorld&, BodyId)> setup;
        // Bounds for the height of the box's centre after two seconds. Free fall from 2.5 would
        // take it to about -17, and upward gravity to about 22, so the wide ranges only tell
        // falling from staying.
        float minY, maxY;
    };
    const Case cases[] = {
        {"lands on the ground", [](PhysicsWorld&, BodyId) {}, 0.45f, 0.55f},
        {"layers that ignore each other", [](PhysicsWorld& w, BodyId) { w.IgnoreLayerCollision(1, 2); }, -100,
         -1},
        {"collision detection off", [](PhysicsWorld& w, BodyId b) { w.SetDetectCollisions(b, false); }, -100,
         -1},
        {"collision detection off and on",
         [](PhysicsWorld& w, BodyId b) {
             w.SetDetectCollisions(b, false);
             w.SetDetectCollisions(b, true);
         },
         0.45f, 0.55f},
        {"no gravity for this body", [](PhysicsWorld& w, BodyId b) { w.SetUseGravity(b, false); }, 2.49f,
         2.51f},
        {"kinematic", [](PhysicsWorld& w, BodyId b) { w.SetKinematic(b, true); }, 2.5f, 2.5f},
        {"disabled", [](PhysicsWorld& w, BodyId b) { w.SetEnabled(b, false); }, 2.5f, 2.5f},
        {"world gravity upward",
         [](PhysicsWorld& w, BodyId) {
             w.SetGravity({0, 9.81f, 0});
         },
         10, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        // Centre -1 and half height 1 put the top at y = 0, so the box, with a half height of 0.5,
        // comes to rest at 0.5. The ground is on layer 2 and the box on layer 1, the pair that one
        // case makes ignore each other.
        AddStatic(w, ShapeDesc::Box({10, 1, 10}), {0, -1, 0}, 2);
        auto box = AddBody(w, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 2.5f, 0}, 2, 1);
        c.setup(w, box.body);
        Simulate(w, 2);
        float y = w.GetPose(box.body).position.y;
        EXPECT_GE(y, c.minY);
        EXPECT_LE(y, c.maxY);
    }
}

TEST(Bodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // for a 2 kg body pushed with 4 along x, after one 0.02 s step
    };
    // Velocity gained: Force 4 / 2 * 0.02 = 0.04, Acceleration the same without the mass, 0.08,
    // Impulse 4 / 2 = 2, VelocityChange 4 as given.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 4.0f * kDt},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsWorld w({{0, 0, 0}});
        auto b = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 0, 0}, 2);
        // Without damping and gravity, the push is the one thing that changes the velocity, also
        // over the second step.
        w.SetDamping(b.body, 0, 0);
        w.AddForce(b.body, {4, 0, 0}, c.mode);
        w.Step(kDt);
        EXPECT_NEAR(w.GetVelocity(b.body).x, c.expectedDv, 1e-5f);
        // Forces last one step only.
        w.Step(kDt);
        EXPECT_NEAR(w.GetVelocity(b.body).x, c.expectedDv, 1e-5f);
    }
}

TEST(Bodies, TorquesForcesAtPointsAndBodyFrames) {
    PhysicsWorld w({{0, 0, 0}});
    auto b = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 0, 0}, 2, 0, Quaternion::AngleAxis(90, Vector3::up()));
    w.SetDamping(b.body, 0, 0);

    w.AddRelativeForce(b.body, {0, 0, 1}, ForceMode::VelocityChange);  // the body's forward is world +x
    w.Step(kDt);
    EXPECT_NEAR(w.GetVelocity(b.body).x, 1, 1e-5f);
    EXPECT_NEAR(w.GetVelocity(b.body).z, 0, 1e-5f);

    // VelocityChange ignores mass and inertia, so the 3 arrives as 3 radians per second.
    w.AddTorque(b.body, {0, 3, 0}, ForceMode::VelocityChange);
    w.Step(kDt);
    EXPECT_NEAR(w.GetAngularVelocity(b.body).y, 3, 1e-4f);

    // Both velocities are cleared so the next impulse acts on a body at rest.
    w.SetAngularVelocity(b.body, {});
    w.SetVelocity(b.body, {});
    // An impulse at the top along +z spins the body about +x and moves it forward.
    Vector3 top = w.GetWorldCenterOfMass(b.body) + Vector3(0, 0.5f, 0);
    w.AddForceAtPosition(b.body, {0, 0, 2}, top, ForceMode::Impulse);
    w.Step(kDt);
    EXPECT_NEAR(w.GetVelocity(b.body).z, 1, 1e-5f);
    // Solid sphere: I = 0.4 m r² = 0.2; L = r × J = 0.5 · 2 about +x.
    EXPECT_NEAR(w.GetAngularVelocity(b.body).x, 1.0f / 0.2f, 1e-3f);
}

TEST(Bodies, CentreOfMassFollowsTheColliders) {
    PhysicsWorld w({{0, 0, 0}});
    BodyDesc bd;
    bd.pose.position = {1, 0, 0};
    BodyId body = w.CreateBody(bd);
    ColliderDesc cd;
    cd.body = body;
    cd.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    cd.pose.position = {0, 0, 0};
    w.CreateCollider(cd);
    cd.shape = ShapeDesc::Box({0.5f, 0.5f, 1.5f});  // three times the volume
    cd.pose.position = {0, 0, 4};
    ColliderId big = w.CreateCollider(cd);
    // Mass is shared out by volume: one part at z = 0 and three at z = 4 give (0 + 12) / 4 = 3.
    // The collider poses are relative to the body, which adds x = 1.
    EXPECT_NEAR(w.GetWorldCenterOfMass(body).z, 3, 1e-5f);
    EXPECT_NEAR(w.GetWorldCenterOfMass(body).x, 1, 1e-6f);
    // The frame's pose does not move when the colliders change.
    w.DestroyCollider(big);
    EXPECT_NEAR(w.GetWorldCenterOfMass(body).z, 0, 1e-6f);
    EXPECT_TRUE(w.GetPose(body).position.ExactlyEquals({1, 0, 0}));
}

TEST(Bodies, KinematicFollowsItsPoseAndPushes) {
    PhysicsWorld w;
    ColliderId ground = AddStatic(w, ShapeDesc::Plane(), {0, 0, 0});
    auto pusher = AddBody(w, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {-2, 0.5f, 0});
    w.SetKinematic(pusher.body, true);
    auto ball = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 0.5f, 0}, 1);
    Simulate(w, 0.5f);
    EXPECT_NEAR(w.GetPose(ball.body).position.x, 0, 1e-3f);
    bool pusherMet = false, groundMetPusher = false;
    for (int i = 1; i <= 100; ++i) {
        // 100 steps of 0.03 bring the box from x = -2 to 1 while it turns up to 50 degrees about
        // the vertical.
        Pose p{{-2 + 0.03f * i, 0.5f, 0}, Quaternion::AngleAxis(0.5f * i, Vector3::up())};
        w.MoveKinematic(pusher.body, p);
        RaycastHit hit;  // queries see the new pose before the step
        ASSERT_TRUE(w.Raycast({p.position.x, 3, 0}, Vector3::down(), 5, LayerMask::All(), hit));
        ASSERT_EQ(hit.colliderId, pusher.collider);
        w.Step(kDt);
        // Events cover the latest step only, so they are gathered after each one.
        for (const ContactEvent& e : w.Events()) {
            pusherMet = pusherMet || (e.a == pusher.collider && e.b == ball.collider);
            groundMetPusher = groundMetPusher || (e.a == ground && e.b == pusher.collider);
        }
        Pose now = w.GetPose(pusher.body);
        // Exact comparison: a kinematic body takes the given pose as it is, with no rounding by
        // the solver.
        ASSERT_TRUE(now.position.ExactlyEquals(p.position));
        ASSERT_EQ(now.rotation, p.rotation);
    }
    // The velocity comes from the move itself: 0.03 per 0.02 s is 1.5.
    EXPECT_NEAR(w.GetVelocity(pusher.body).x, 0.03f / kDt, 1e-3f);
    EXPECT_GT(w.GetPose(ball.body).position.x, 1.5f);  // pushed ahead of the box's face
    EXPECT_TRUE(pusherMet);
    // Kinematic against static reports nothing, though the box sits on the plane.
    EXPECT_FALSE(groundMetPusher);
}

TEST(Bodies, DestroyingABodyLeavesItsCollidersStatic) {
    PhysicsWorld w;
    auto b = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 5, 0});
    Simulate(w, 0.5f);
    Pose where = w.GetWorldPose(b.collider);
    w.DestroyBody(b.body);
    EXPECT_FALSE(w.IsValid(b.body));
    // The collider outlives its body, so its owner becomes an invalid id and it stays where it
    // hung, still visible to rays.
    EXPECT_FALSE(w.GetBody(b.collider).IsValid());
    Simulate(w, 0.5f);
    EXPECT_TRUE(w.GetWorldPose(b.collider).position.ExactlyEquals(where.position));
    RaycastHit hit;
    ASSERT_TRUE(w.Raycast({0, 10, 0}, Vector3::down(), 20, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, b.collider);
}

// A freed slot is reused for the next object of its kind, but a handle to the destroyed one never
// names the newcomer.
TEST(Bodies, HandlesOfDestroyedObjectsStayDeadWhenTheirSlotIsReused) {
    PhysicsWorld w;
    auto first = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 5, 0});
    auto anchor = AddBody(w, ShapeDesc::Sphere(0.5f), {2, 5, 0});
    JointDesc jd;
    jd.body = first.body;
    jd.connectedBody = anchor.body;
    JointId oldJoint = w.CreateJoint(jd);
    // Destroyed before its body, which would otherwise leave it behind as a static collider still
    // holding its slot.
    w.DestroyCollider(first.collider);
    w.DestroyBody(first.body);  // takes its joint with it

    auto second = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 5, 0});
    jd.body = second.body;
    JointId newJoint = w.CreateJoint(jd);
    EXPECT_EQ(second.body.index, first.body.index);
    EXPECT_EQ(second.collider.index, first.collider.index);
    EXPECT_EQ(newJoint.index, oldJoint.index);
    EXPECT_FALSE(w.IsValid(first.body));
    EXPECT_FALSE(w.IsValid(first.collider));
    EXPECT_FALSE(w.IsValid(oldJoint));
    EXPECT_TRUE(w.IsValid(second.body) && w.IsValid(second.collider) && w.IsValid(newJoint));
    // A dead handle throws instead of reaching the object now in its slot.
    EXPECT_THROW(w.GetPose(first.body), MissingObjectError);
    EXPECT_THROW(w.GetLayer(first.collider), MissingObjectError);
    EXPECT_THROW(w.DestroyJoint(oldJoint), MissingObjectError);
}

TEST(Bodies, BadValuesAreContained) {
    MemorySink log;
    PhysicsWorld w({{0, 0, 0}});
    auto b = AddBody(w, ShapeDesc::Sphere(0.5f), {0, 0, 0});
    w.SetMass(b.body, 0);
    EXPECT_GT(w.GetMass(b.body), 0);
    w.AddForce(b.body, {std::nanf(""), 0, 0}, ForceMode::Impulse);
    w.SetVelocity(b.body, {0, INFINITY, 0});
    w.Step(0);
    w.Step(kDt);
    EXPECT_TRUE(w.GetPose(b.body).position.ExactlyEquals({0, 0, 0}));
    // One warning for each bad call: the mass of 0, the NaN force, the infinite velocity and the
    // step of 0.
    EXPECT_EQ(log.Count(LogLevel::Warning, "PhysicsWorld::"), 4);
}

}  // namespace
