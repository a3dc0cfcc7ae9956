/*
 * Checks which contact events a PhysicsWorld reports, when, and with what data. StepAndCollect
 * steps a world and keeps every event with the step it came from, because Events() holds just the
 * latest step. The tests then look at who met whom, in which order and how hard, for solid
 * contacts, triggers, kinematic bodies and bodies with several colliders. An event gives its
 * contacts and impulse from the side of collider a, so a reader who cares about b must flip them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;
using PhysicsTest::AddBody;
using PhysicsTest::AddStatic;
using PhysicsTest::kDt;
using PhysicsTest::Simulate;

namespace {

// Holds a copy of the event, which stays readable after later steps have replaced the world's
// list.
struct Seen {
    int step;
    ContactEvent event;
};

std::vector<Seen> StepAndCollect(PhysicsWorld& w, int steps, int firstStep = 0) {
    std::vector<Seen> seen;
    for (int i = 0; i < steps; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.Events()) seen.push_back({firstStep + i, e});
    }
    return seen;
}

// The event's first contact and impulse as `self` sees them.
ContactPoint ContactFor(const ContactEvent& e, ColliderId self) {
    // Needs an event with at least one contact, so it does not fit trigger events, which carry
    // none. An id that is neither a nor b is treated as b.
    return e.a == self ? e.contacts[0] : e.FlippedContact(0);
}
Vector3 ImpulseFor(const ContactEvent& e, ColliderId self) {
    return e.a == self ? e.impulse : -e.impulse;
}

TEST(Contacts, FallingBoxEntersOnceWithTheImpulseOfItsLanding) {
    for (bool groundIsPlane : {false, true}) {
        SCOPED_TRACE(groundIsPlane ? "plane" : "box");
        PhysicsWorld w;
        ColliderId ground = groundIsPlane ? AddStatic(w, ShapeDesc::Plane(), {0, 0, 0})
                                          : AddStatic(w, ShapeDesc::Box({10, 1, 10}), {0, -1, 0});
        const float mass = 2, drop = 2;
        auto box = AddBody(w, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0.5f + drop, 0}, mass);
        std::vector<Seen> seen = StepAndCollect(w, 100);
        // 100 steps are 2 s, while the fall takes about 0.64 s; the long rest afterwards must add
        // no further event.
        ASSERT_EQ(seen.size(), 1u);
        const ContactEvent& e = seen[0].event;
        EXPECT_EQ(e.kind, ContactKind::CollisionEnter);
        EXPECT_TRUE((e.a == ground && e.b == box.collider) || (e.b == ground && e.a == box.collider));
        // The solver stops a box falling at about sqrt(2 g h) in the step it lands.
        float landing = mass * std::sqrt(2 * 9.81f * drop);
        Vector3 impulse = ImpulseFor(e, box.collider);
        // 2 * sqrt(2 * 9.81 * 2) is about 12.5, give or take 15 percent.
        EXPECT_NEAR(impulse.magnitude(), landing, 0.15f * landing);
        EXPECT_GT(impulse.y, 0.99f * impulse.magnitude());
        ASSERT_GE(e.contactCount, 1);
        for (int i = 0; i < e.contactCount; ++i) {
            ContactPoint c = e.a == box.collider ? e.contacts[i] : e.FlippedContact(i);
            EXPECT_NEAR(c.normal.y, 1, 1e-4f);  // from the ground toward the box
            EXPECT_NEAR(c.point.y, 0, 0.02f);   // on the ground's surface
        }
        ContactPoint groundSide = ContactFor(e, ground);
        EXPECT_NEAR(groundSide.normal.y, -1, 1e-4f);
        EXPECT_NEAR(groundSide.point.y, groundSide.separation, 1e-3f);  // on the box's bottom, below ground

        // Lifted and dropped again, the pair enters again.
        w.SetPose(box.body, {{0, 3, 0}, {}});
        w.SetVelocity(box.body, {});
        seen = StepAndCollect(w, 100);
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST(Contacts, TriggerEntersWithoutPushing) {
    PhysicsWorld w;
    ColliderId trigger = AddStatic(w, ShapeDesc::Box({2, 0.5f, 2}), {0, 5, 0}, 0, true);
    AddStatic(w, ShapeDesc::Box({2, 2, 2}), {10, 5, 0});  // static solid inside nothing: no pair
    // Inside the trigger from the start, yet two static colliders make no pair, so the ball's
    // entry stays the one event.
    ColliderId staticInside = AddStatic(w, ShapeDesc::Sphere(0.3f), {1, 5, 1});
    auto ball = AddBody(w, ShapeDesc::Sphere(0.25f), {0, 8, 0});
    // In 1.2 s the ball falls about 7 units, right through the trigger and out below; leaving it
    // adds no event.
    std::vector<Seen> seen = StepAndCollect(w, 60);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event.kind, ContactKind::TriggerEnter);
    EXPECT_EQ(seen[0].event.a, trigger);
    EXPECT_EQ(seen[0].event.b, ball.collider);
    EXPECT_EQ(seen[0].event.contactCount, 0);
    EXPECT_NEAR(w.GetVelocity(ball.body).y, -9.81f * 60 * kDt, 0.05f);  // free fall all along
    (void)staticInside;
}

TEST(Contacts, KinematicBodiesAndBodyTriggersMeetTriggers) {
    PhysicsWorld w;
    ColliderId zone = AddStatic(w, ShapeDesc::Box({1, 1, 1}), {0, 0, 0}, 0, true);
    ColliderId ground = AddStatic(w, ShapeDesc::Box({10, 0.5f, 10}), {0, -3, 0});
    auto mover = AddBody(w, ShapeDesc::Box({0.2f, 0.2f, 0.2f}), {-3, 0, 0});
    w.SetKinematic(mover.body, true);
    // A dynamic body with a trigger collider below it: the trigger rides along and reports the
    // ground without holding the body up.
    auto faller = AddBody(w, ShapeDesc::Sphere(0.2f), {5, 0, 0});
    ColliderDesc sensor;
    sensor.body = faller.body;
    sensor.shape = ShapeDesc::Sphere(0.3f);
    // The sensor reaches 0.4 + 0.3 = 0.7 below the body's centre, the solid ball 0.2, so the
    // sensor meets the ground first.
    sensor.pose.position = {0, -0.4f, 0};
    sensor.isTrigger = true;
    ColliderId feet = w.CreateCollider(sensor);

    bool moverEntered = false, feetOnGround = false, bodyOnGround = false;
    for (int i = 0; i < 100; ++i) {
        // From x = -3 to 2.94, straight through the zone, which the box touches at about x = -1.2.
        w.MoveKinematic(mover.body, {{-3 + 0.06f * i, 0, 0}, {}});
        w.Step(kDt);
        for (const ContactEvent& e : w.Events()) {
            moverEntered =
                moverEntered || (e.a == zone && e.b == mover.collider && e.kind == ContactKind::TriggerEnter);
            feetOnGround =
                feetOnGround || (e.a == ground && e.b == feet && e.kind == ContactKind::TriggerEnter);
            bodyOnGround = bodyOnGround ||
                           (e.a == ground && e.b == faller.collider && e.kind == ContactKind::CollisionEnter);
        }
    }
    EXPECT_TRUE(moverEntered);
    EXPECT_TRUE(feetOnGround);
    EXPECT_TRUE(bodyOnGround);
    // The ground's top is at -3 + 0.5 = -2.5, and the ball rests on it by its own radius of 0.2;
    // the sensor, sunk into the ground, bears no weight.
    EXPECT_NEAR(w.GetPose(faller.body).position.y, -2.5f + 0.2f, 0.02f);
    EXPECT_NEAR(w.GetWorldPose(feet).position.y, w.GetPose(faller.body).position.y - 0.4f, 1e-5f);
}

TEST(Contacts, DisablingForgetsThePairSoItEntersAgain) {
    PhysicsWorld w;
    ColliderId ground = AddStatic(w, ShapeDesc::Plane(), {0, 0, 0});
    auto box = AddBody(w, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0});
    EXPECT_EQ(StepAndCollect(w, 10).size(), 1u);
    EXPECT_EQ(StepAndCollect(w, 10).size(), 0u);
    // No step runs between the two calls, so the switch itself has to drop the pair.
    w.SetEnabled(ground, false);
    w.SetEnabled(ground, true);
    std::vector<Seen> again = StepAndCollect(w, 10);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].event.b, box.collider);
}

TEST(Contacts, CompoundChildrenReportThemselves) {
    PhysicsWorld w;
    AddStatic(w, ShapeDesc::Plane(), {0, 0, 0});
    BodyDesc bd;
    bd.pose.position = {0, 1, 0};
    BodyId body = w.CreateBody(bd);
    ColliderDesc cd;
    cd.body = body;
    cd.shape = ShapeDesc::Sphere(0.25f);
    cd.pose.position = {-1, 0, 0};
    ColliderId left = w.CreateCollider(cd);
    // Its lowest point starts 0.25 above the plane, the left one's 0.75; once it lands the body
    // tips over and the left follows.
    cd.pose.position = {1, -0.5f, 0};  // lower: touches first
    ColliderId right = w.CreateCollider(cd);
    std::vector<Seen> seen = StepAndCollect(w, 80);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].event.b, right);
    EXPECT_EQ(seen[1].event.b, left);
    EXPECT_LT(seen[0].step, seen[1].step);
}

}  // namespace
