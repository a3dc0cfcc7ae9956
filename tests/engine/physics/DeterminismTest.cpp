#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;
using PhysicsTest::AddBody;
using PhysicsTest::AddStatic;

namespace {

struct Hash {
    uint64_t value = 1469598103934665603ull;  // FNV-1a
    void Add(const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void Add(float f) { Add(&f, sizeof f); }
    void Add(uint32_t u) { Add(&u, sizeof u); }
    void Add(ColliderId id) {
        Add(id.index);
        Add(id.generation);
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(Quaternion q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
};

// Five seconds of a pile of boxes, spheres and capsules dropped onto a ramp and a floor, next to a
// hanging chain of jointed capsules that the pile knocks about; after two seconds a third of the
// pile is put to rest where it lies (the rest of it may strike and wake those). Every pose, velocity
// and event of every step goes into the hash.
uint64_t RunScene() {
    PhysicsWorld w;
    AddStatic(w, ShapeDesc::Mesh(PhysicsTest::GroundMesh(20, 0)), {0, 0, 0});
    AddStatic(w, ShapeDesc::Box({3, 0.2f, 3}), {0, 1.5f, 0}, 0, false,
              Quaternion::AngleAxis(20, Vector3::forward()));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 24; ++i) {
        float fi = static_cast<float>(i);
        Vector3 at{std::sin(fi * 1.7f) * 2, 3 + fi * 0.6f, std::cos(fi * 2.3f) * 2};
        Quaternion q = Quaternion::AngleAxis(fi * 37, Vector3(1, 2, 3));
        ShapeDesc shape = i % 3 == 0   ? ShapeDesc::Box({0.3f, 0.2f, 0.4f})
                          : i % 3 == 1 ? ShapeDesc::Sphere(0.3f)
                                       : ShapeDesc::Capsule(0.2f, 0.9f, i % 2 ? 0 : 2);
        bodies.push_back(AddBody(w, shape, at, 1 + 0.1f * fi, 0, q).body);
    }
    BodyId parent;
    for (int i = 0; i < 5; ++i) {
        BodyDesc bd;
        bd.pose.position = {1.5f, 6 - 0.5f * static_cast<float>(i), 0};
        BodyId b = w.CreateBody(bd);
        ColliderDesc cd;
        cd.body = b;
        cd.shape = ShapeDesc::Capsule(0.1f, 0.5f, 1);
        cd.pose.position = {0, -0.25f, 0};
        w.CreateCollider(cd);
        JointDesc j;
        j.type = i % 2 ? JointType::Hinge : JointType::ConeTwist;
        j.body = b;
        j.connectedBody = parent;
        j.axis = i % 2 ? Vector3::right() : Vector3::up();
        w.CreateJoint(j);
        bodies.push_back(b);
        parent = b;
    }
    w.SetVelocity(bodies[3], {4, 0, 0});
    Hash h;
    for (int step = 0; step < 250; ++step) {
        if (step == 100)
            for (int i = 0; i < 24; i += 3) w.PutToRest(bodies[i]);
        w.Step(0.02f);
        for (BodyId b : bodies) {
            Pose p = w.GetPose(b);
            h.Add(p.position);
            h.Add(p.rotation);
            h.Add(w.GetVelocity(b));
            h.Add(w.GetAngularVelocity(b));
        }
        for (const ContactEvent& e : w.Events()) {
            h.Add(e.a);
            h.Add(e.b);
            h.Add(e.impulse);
        }
    }
    return h.value;
}

TEST(Determinism, SameSceneTwiceHashesTheSame) {
    uint64_t first = RunScene();
    // Another world alive and stepping in between must not leak into the next run.
    PhysicsWorld other;
    PhysicsTest::AddBody(other, ShapeDesc::Sphere(1), {0, 3, 0});
    AddStatic(other, ShapeDesc::Plane(), {0, 0, 0});
    PhysicsTest::Simulate(other, 1);
    uint64_t second = RunScene();
    EXPECT_EQ(first, second);
}

// The scene's hash as this platform computed it when it was last changed on purpose. A change in
// the physics code, the Bullet version or the compiler's floating-point code shows here first; when
// the change is meant, run this test, check the new value against a second run, and replace it.
TEST(Determinism, SceneHashMatchesThePinnedValueOfThisPlatform) {
#if defined(__x86_64__) && defined(__linux__)
    constexpr uint64_t pinned = 0xa531db8d06821913ull;
#else
    GTEST_SKIP() << "no hash pinned for this platform yet; pin RunScene()'s value here";
    constexpr uint64_t pinned = 0;
#endif
    EXPECT_EQ(RunScene(), pinned) << std::hex << "this platform now computes 0x" << RunScene();
}

}  // namespace
