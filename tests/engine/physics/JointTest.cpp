#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;
using PhysicsTest::kDt;

namespace {

// Rotation of a child relative to its parent split into a twist about `axis` and the swing that
// moves `axis`, both in degrees. The swing is given as its components about `swingAxis` and about
// axis × swingAxis.
struct Angles {
    float twist, swing1, swing2;
};

Angles Measure(Quaternion parent, Quaternion child, Vector3 axis, Vector3 swingAxis) {
    Quaternion q = Quaternion::Inverse(parent) * child;
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    Vector3 v{q.x, q.y, q.z};
    float along = Vector3::Dot(v, axis);
    float twist = 2 * std::atan2(along, q.w) * Mathf::Rad2Deg;
    Quaternion qt = Quaternion(axis.x * along, axis.y * along, axis.z * along, q.w).normalized();
    Quaternion swing = q * Quaternion::Inverse(qt);
    Vector3 sv{swing.x, swing.y, swing.z};
    float s = sv.magnitude();
    Vector3 rotation =
        s > 1e-7f ? sv / s * (2 * std::atan2(s, std::fabs(swing.w)) * Mathf::Rad2Deg) : Vector3();
    if (swing.w < 0) rotation = -rotation;
    return {twist, Vector3::Dot(rotation, swingAxis),
            Vector3::Dot(rotation, Vector3::Cross(axis, swingAxis))};
}

struct Bone {
    BodyId body;
    ColliderId collider;
};

// A capsule bone 0.4 long hanging from its top end at `top`.
Bone AddBone(PhysicsWorld& w, Vector3 top) {
    BodyDesc bd;
    bd.pose.position = top;
    bd.angularDamping = 0.3f;
    BodyId b = w.CreateBody(bd);
    ColliderDesc cd;
    cd.body = b;
    cd.shape = ShapeDesc::Capsule(0.08f, 0.4f, 1);
    cd.pose.position = {0, -0.2f, 0};
    return {b, w.CreateCollider(cd)};
}

JointDesc Hinge(BodyId body, BodyId parent) {
    JointDesc j;
    j.type = JointType::Hinge;
    j.body = body;
    j.connectedBody = parent;
    j.axis = Vector3::right();
    j.lowTwistLimit = -30;
    j.highTwistLimit = 60;
    return j;
}

JointDesc Cone(BodyId body, BodyId parent) {
    JointDesc j;
    j.type = JointType::ConeTwist;
    j.body = body;
    j.connectedBody = parent;
    j.axis = Vector3::up();
    j.swingAxis = Vector3::right();
    j.lowTwistLimit = -10;
    j.highTwistLimit = 25;
    j.swing1Limit = 30;
    j.swing2Limit = 20;
    return j;
}

// Twists one joint hard in each direction and reads how far it gets.
TEST(Joints, EachLimitStopsTheBodyAtItsAngle) {
    struct Case {
        const char* name;
        bool hinge;
        Vector3 torque;  // body frame = world frame at rest
        float Angles::*component;
        float expected;
    };
    const Case cases[] = {
        {"hinge high", true, {1, 0, 0}, &Angles::twist, 60},
        {"hinge low", true, {-1, 0, 0}, &Angles::twist, -30},
        {"twist high", false, {0, 1, 0}, &Angles::twist, 25},
        {"twist low", false, {0, -1, 0}, &Angles::twist, -10},
        {"swing 1", false, {1, 0, 0}, &Angles::swing1, 30},
        {"swing 2", false, {0, 0, 1}, &Angles::swing2, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w({{0, 0, 0}});
        Bone bone = AddBone(w, {0, 2, 0});
        JointDesc j = c.hinge ? Hinge(bone.body, {}) : Cone(bone.body, {});
        j.anchor = {0, 0, 0};
        w.CreateJoint(j);
        Vector3 axis = c.hinge ? Vector3::right() : Vector3::up();
        float extreme = 0;
        for (int i = 0; i < 100; ++i) {
            w.AddTorque(bone.body, c.torque * 0.2f, ForceMode::Force);
            w.Step(kDt);
            Angles a = Measure({}, w.GetPose(bone.body).rotation, axis, Vector3::right());
            float v = a.*c.component;
            if (std::fabs(v) > std::fabs(extreme)) extreme = v;
        }
        EXPECT_NEAR(extreme, c.expected, 6.0f);
        Angles end = Measure({}, w.GetPose(bone.body).rotation, axis, Vector3::right());
        EXPECT_NEAR(end.*c.component, c.expected, 3.0f);
        // The anchor holds: the bone's top stays where it was joined.
        EXPECT_LT((w.GetPose(bone.body).position - Vector3(0, 2, 0)).magnitude(), 0.01f);
    }
}

TEST(Joints, RagdollChainHoldsItsLimitsUnderBlows) {
    PhysicsWorld w;
    const int count = 6;
    std::vector<Bone> bones;
    for (int i = 0; i < count; ++i) {
        bones.push_back(AddBone(w, {0, 3 - 0.4f * static_cast<float>(i), 0}));
        JointDesc j = i % 2 ? Hinge(bones[i].body, bones[i - 1].body)
                            : Cone(bones[i].body, i ? bones[i - 1].body : BodyId{});
        w.CreateJoint(j);
    }
    // An iterative solver lets a hard blow carry a joint past its limit within the step; the limit
    // then pulls it back. Once the blows are over, the swinging chain keeps to its limits within a
    // few degrees.
    float worstDuringBlows = 0, worstAtRest = 0, worstDrift = 0;
    for (int step = 0; step < 400; ++step) {
        if (step % 20 == 0 && step < 150) {
            float s = static_cast<float>(step);
            Vector3 blow{std::sin(s * 0.37f) * 3, std::cos(s * 0.11f), std::cos(s * 0.23f) * 3};
            w.AddForceAtPosition(bones.back().body, blow,
                                 w.GetWorldCenterOfMass(bones.back().body) + Vector3(0.01f, 0, 0),
                                 ForceMode::Impulse);
            w.AddTorque(bones[2].body, {0, 0.01f, 0}, ForceMode::Impulse);  // thin bones twist easily
        }
        w.Step(kDt);
        for (int i = 0; i < count; ++i) {
            Quaternion parent = i ? w.GetPose(bones[i - 1].body).rotation : Quaternion();
            Quaternion child = w.GetPose(bones[i].body).rotation;
            float over;
            if (i % 2) {
                Angles a = Measure(parent, child, Vector3::right(), Vector3::up());
                over = std::max({a.twist - 60, -30 - a.twist, std::hypot(a.swing1, a.swing2)});
            } else {
                Angles a = Measure(parent, child, Vector3::up(), Vector3::right());
                float ellipse = std::hypot(a.swing1 / 30, a.swing2 / 20);
                over = std::max({a.twist - 25, -10 - a.twist, (ellipse - 1) * 20});
            }
            float& worst = step < 350 ? worstDuringBlows : worstAtRest;
            worst = std::max(worst, over);
            // Each bone's top stays on its parent's bottom.
            Vector3 top = w.GetPose(bones[i].body).position;
            Vector3 socket = i ? w.GetPose(bones[i - 1].body).position +
                                     w.GetPose(bones[i - 1].body).rotation * Vector3(0, -0.4f, 0)
                               : Vector3(0, 3, 0);
            worstDrift = std::max(worstDrift, (top - socket).magnitude());
        }
    }
    EXPECT_LT(worstDuringBlows, 12.0f);
    EXPECT_LT(worstAtRest, 3.0f);
    EXPECT_LT(worstDrift, 0.04f);
    // The chain moved: the blows were not absorbed by a frozen chain.
    EXPECT_GT(worstDuringBlows, 0.0f);
}

TEST(Joints, DisablingABodyParksItsJoints) {
    PhysicsWorld w;
    Bone a = AddBone(w, {0, 3, 0});
    Bone b = AddBone(w, {0, 2.6f, 0});
    w.CreateJoint(Cone(a.body, {}));
    JointId j = w.CreateJoint(Hinge(b.body, a.body));
    w.SetEnabled(b.body, false);
    PhysicsTest::Simulate(w, 0.5f);
    EXPECT_TRUE(w.GetPose(b.body).position.ExactlyEquals({0, 2.6f, 0}));
    EXPECT_NEAR(w.GetPose(a.body).position.y, 3, 0.01f);
    w.SetEnabled(b.body, true);
    PhysicsTest::Simulate(w, 0.5f);
    EXPECT_NEAR(w.GetPose(b.body).position.y, 2.6f, 0.02f);  // still hanging from its parent
    w.DestroyBody(a.body);
    EXPECT_FALSE(w.IsValid(j));
    PhysicsTest::Simulate(w, 0.5f);
    EXPECT_LT(w.GetPose(b.body).position.y, 2);  // free now
}

}  // namespace

// Many ragdolls are many islands; each island's joints are solved with it, in solver groups that
// gather several islands. Forty chains of four bones hang from their own points: were a joint left
// out of its island's group, its bone would fall away from its parent.
TEST(Joints, ManySeparateChainsEachKeepEveryJoint) {
    PhysicsWorld w;
    const int chains = 40, length = 4;
    std::vector<std::vector<Bone>> all(chains);
    for (int c = 0; c < chains; ++c) {
        Vector3 hook{2.0f * static_cast<float>(c % 8), 3, 2.0f * static_cast<float>(c / 8)};
        for (int i = 0; i < length; ++i) {
            all[c].push_back(AddBone(w, hook - Vector3(0, 0.4f * static_cast<float>(i), 0)));
            w.CreateJoint(Cone(all[c][i].body, i ? all[c][i - 1].body : BodyId{}));
        }
        // Every chain swings differently, so that the islands stay apart and awake.
        w.SetVelocity(all[c].back().body,
                      {std::sin(static_cast<float>(c)), 0, std::cos(static_cast<float>(c))});
    }
    float worstDrift = 0;
    for (int step = 0; step < 100; ++step) {
        w.Step(kDt);
        for (int c = 0; c < chains; ++c)
            for (int i = 1; i < length; ++i) {
                Pose parent = w.GetPose(all[c][i - 1].body);
                Vector3 socket = parent.position + parent.rotation * Vector3(0, -0.4f, 0);
                worstDrift = std::max(worstDrift, (w.GetPose(all[c][i].body).position - socket).magnitude());
            }
    }
    EXPECT_LT(worstDrift, 0.04f);
}
