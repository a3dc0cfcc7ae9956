// Bodies put to rest on their own: they stay put and quiet beside awake bodies, and every push,
// teleport or blow wakes them together with the bodies jointed to them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;
using PhysicsTest::AddBody;
using PhysicsTest::AddStatic;
using PhysicsTest::Simulate;

namespace {

// Two boxes jointed end to end on a floor, and a third box lying against the first that never sleeps,
// so that Bullet's island of the three stays awake for ever.
struct RestingPairScene {
    PhysicsWorld w;
    ColliderId floor;
    PhysicsTest::Body a, b, neighbour;

    RestingPairScene() {
        floor = AddStatic(w, ShapeDesc::Plane(), {0, 0, 0});
        a = AddBody(w, ShapeDesc::Box({0.25f, 0.25f, 0.25f}), {0, 0.25f, 0}, 2);
        b = AddBody(w, ShapeDesc::Box({0.25f, 0.25f, 0.25f}), {0.55f, 0.25f, 0}, 2);
        neighbour = AddBody(w, ShapeDesc::Box({0.25f, 0.25f, 0.25f}), {-0.5f, 0.25f, 0}, 2);
        w.SetSleepThresholds(neighbour.body, 0, 0);
        JointDesc j;
        j.type = JointType::ConeTwist;
        j.body = b.body;
        j.connectedBody = a.body;
        j.anchor = {-0.275f, 0, 0};
        w.CreateJoint(j);
        Simulate(w, 1);
        w.PutToRest(a.body);
        w.PutToRest(b.body);
    }
};

bool AnyEventWith(const PhysicsWorld& w, ColliderId c) {
    for (const ContactEvent& e : w.Events())
        if (e.a == c || e.b == c) return true;
    return false;
}

TEST(Rest, ARestingBodyStaysPutAndQuietBesideAnAwakeOneUntilWoken) {
    RestingPairScene s;
    Pose before = s.w.GetPose(s.a.body);
    for (int step = 0; step < 100; ++step) {
        s.w.Step(PhysicsTest::kDt);
        ASSERT_FALSE(AnyEventWith(s.w, s.a.collider));
    }
    EXPECT_TRUE(s.w.IsSleeping(s.a.body));
    EXPECT_TRUE(s.w.IsSleeping(s.b.body));
    EXPECT_FALSE(s.w.IsSleeping(s.neighbour.body));
    EXPECT_TRUE(s.w.GetPose(s.a.body).position.ExactlyEquals(before.position));
    EXPECT_EQ(s.w.GetVelocity(s.a.body), Vector3::zero());

    // Woken where it lay, it has not left the floor or its neighbour: no new touch is told.
    s.w.WakeUp(s.a.body);
    EXPECT_FALSE(s.w.IsSleeping(s.b.body));
    for (int step = 0; step < 10; ++step) {
        s.w.Step(PhysicsTest::kDt);
        EXPECT_FALSE(AnyEventWith(s.w, s.a.collider));
        EXPECT_FALSE(AnyEventWith(s.w, s.b.collider));
    }
}

TEST(Rest, EveryPushWakesTheBodyAndTheBodyJointedToIt) {
    struct Case {
        std::string name;
        std::function<void(PhysicsWorld&, BodyId)> push;
    };
    const std::vector<Case> cases = {
        {"AddForce",
         [](PhysicsWorld& w, BodyId b) {
             w.AddForce(b, {0, 0, 200});
         }},
        {"AddForceAtPosition",
         [](PhysicsWorld& w, BodyId b) {
             w.AddForceAtPosition(b, {0, 0, 200}, {0, 0.5f, 0});
         }},
        {"AddTorque",
         [](PhysicsWorld& w, BodyId b) {
             w.AddTorque(b, {0, 50, 0});
         }},
        {"SetVelocity",
         [](PhysicsWorld& w, BodyId b) {
             w.SetVelocity(b, {0, 0, 2});
         }},
        {"SetAngularVelocity",
         [](PhysicsWorld& w, BodyId b) {
             w.SetAngularVelocity(b, {0, 3, 0});
         }},
        {"SetPose",
         [](PhysicsWorld& w, BodyId b) {
             w.SetPose(b, {{0, 1, 0.5f}, {}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingPairScene s;
        Simulate(s.w, 0.2f);
        Pose before = s.w.GetPose(s.b.body);
        c.push(s.w, s.a.body);
        EXPECT_FALSE(s.w.IsSleeping(s.a.body));
        EXPECT_FALSE(s.w.IsSleeping(s.b.body));
        Simulate(s.w, 0.2f);
        // The partner follows through the joint instead of holding the woken body in place.
        Pose after = s.w.GetPose(s.b.body);
        EXPECT_TRUE(Vector3::Distance(after.position, before.position) > 1e-4f ||
                    Quaternion::Angle(after.rotation, before.rotation) > 0.01f);
    }
}

TEST(Rest, ABodyThatFallsOntoARestingOneWakesIt) {
    RestingPairScene s;
    PhysicsTest::Body ball = AddBody(s.w, ShapeDesc::Sphere(0.2f), {0.55f, 2, 0}, 3);
    bool told = false;
    for (int step = 0; step < 40 && !told; ++step) {
        s.w.Step(PhysicsTest::kDt);
        told = AnyEventWith(s.w, ball.collider) && AnyEventWith(s.w, s.b.collider);
    }
    EXPECT_TRUE(told);  // the landing itself is told, as on any body
    EXPECT_FALSE(s.w.IsSleeping(s.b.body));
    EXPECT_FALSE(s.w.IsSleeping(s.a.body));
}

TEST(Rest, RestingBodiesWakeWhenWhatTheyLayOnGoesAway) {
    RestingPairScene s;
    Simulate(s.w, 0.2f);
    s.w.DestroyCollider(s.floor);
    EXPECT_FALSE(s.w.IsSleeping(s.a.body));
    EXPECT_FALSE(s.w.IsSleeping(s.b.body));
    Simulate(s.w, 0.5f);
    EXPECT_LT(s.w.GetPose(s.a.body).position.y, -0.5f);  // falling
}

// A body that fell asleep on a static floor (the floor counts as asleep too, so their pair is not
// tested while both sleep) still lies on it, is found by a trigger carried over it and wakes when
// something lands on it.
TEST(Rest, ABodyAsleepOnTheFloorIsStillFoundAndWoken) {
    PhysicsWorld w;
    ColliderId floor = AddStatic(w, ShapeDesc::Plane(), {0, 0, 0});
    PhysicsTest::Body box = AddBody(w, ShapeDesc::Box({0.25f, 0.25f, 0.25f}), {0, 0.25f, 0}, 2);
    Simulate(w, 3);
    ASSERT_TRUE(w.IsSleeping(box.body));
    float y = w.GetPose(box.body).position.y;

    BodyDesc carrier;
    carrier.isKinematic = true;
    carrier.pose.position = {-3, 0.5f, 0};
    BodyId sweeper = w.CreateBody(carrier);
    ColliderDesc sensor;
    sensor.shape = ShapeDesc::Sphere(0.5f);
    sensor.body = sweeper;
    sensor.isTrigger = true;
    ColliderId trigger = w.CreateCollider(sensor);
    bool found = false;
    for (int step = 0; step < 60 && !found; ++step) {
        Pose p = w.GetPose(sweeper);
        p.position.x += 0.1f;
        w.MoveKinematic(sweeper, p);
        w.Step(PhysicsTest::kDt);
        found = AnyEventWith(w, trigger) && AnyEventWith(w, box.collider);
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(w.IsSleeping(box.body));
    EXPECT_FALSE(AnyEventWith(w, floor));  // no new touch with the floor while it slept
    EXPECT_FLOAT_EQ(w.GetPose(box.body).position.y, y);

    AddBody(w, ShapeDesc::Sphere(0.2f), {0, 1.5f, 0}, 3);
    Simulate(w, 0.5f);
    EXPECT_FALSE(w.IsSleeping(box.body));
    EXPECT_NEAR(w.GetPose(box.body).position.y, y, 0.01f);  // still on the floor, not through it
}

}  // namespace
