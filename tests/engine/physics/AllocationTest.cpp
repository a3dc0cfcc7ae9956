/*
 * Checks that physics queries take nothing from the heap. The global operator new is replaced by
 * one that counts, and PhysicsWorld reports a second count for its backend. Each test builds and
 * steps its scene first, then notes the count, runs a long loop of queries into fixed arrays on
 * the stack and expects the count unchanged. A running total of what was found shows that the
 * queries had something to report.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "tests/engine/physics/Builders.h"

// Every plain `new` of this test program is counted.
namespace {
// Atomic because any thread may call new. It is constant-initialised, so allocations made by
// static constructors find it ready.
std::atomic<uint64_t> g_news{0};
}

// The default array and nothrow forms end up here and are counted as well. A request for 0 bytes
// asks malloc for 1, since malloc(0) may return null and would look like a failure.
void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Engine;
using PhysicsTest::AddBody;
using PhysicsTest::AddStatic;

namespace {

TEST(QueryAllocations, NoQueryAllocates) {
    PhysicsWorld world;
    AddStatic(world, ShapeDesc::Mesh(PhysicsTest::GroundMesh(50, 0)), {0, 0, 0});
    for (int i = 0; i < 40; ++i) {
        Vector3 at{static_cast<float>(i % 8) * 2 - 8, 1.0f + static_cast<float>(i / 8),
                   static_cast<float>(i % 5)};
        if (i % 3 == 0)
            AddStatic(world, ShapeDesc::Box({0.4f, 0.4f, 0.4f}), at, i % 4, i % 7 == 0);
        else if (i % 3 == 1)
            AddBody(world, ShapeDesc::Sphere(0.4f), at, 1, i % 4);
        else
            AddBody(world, ShapeDesc::Capsule(0.3f, 1.2f), at, 1, i % 4);
    }
    for (int i = 0; i < 20; ++i) world.Step(0.02f);

    std::array<RaycastHit, 16> hits;
    std::array<ColliderId, 50> ids;
    std::array<Collider*, 50> colliders;
    RaycastHit hit;
    int found = 0;
    uint64_t news = g_news.load(), backend = PhysicsWorld::BackendAllocations();
    for (int i = 0; i < 200; ++i) {
        float x = static_cast<float>(i % 17) - 8;
        // Every other pass sees only layers 0 and 2, and every third leaves triggers out, so the
        // two filters are exercised in each combination.
        LayerMask mask = i % 2 ? LayerMask::All() : LayerMask(0b0101);
        world.SetQueriesHitTriggers(i % 3 != 0);
        found += world.Raycast({x, 10, 2}, Vector3::down(), 20, mask, hit);
        found += world.SphereCast({x, 2, -10}, 0.3f, Vector3::forward(), 30, mask, hit);
        found += world.SphereCastAll({x, 2, -10}, 0.5f, Vector3::forward(), 30, mask, hits);
        found += world.OverlapSphere({x, 2, 2}, 2.5f, mask, ids);
        found += world.OverlapSphere({x, 2, 2}, 2.5f, mask, colliders);
        found += world.OverlapBox({x, 2, 2}, {2, 1, 3},
                                  Quaternion::AngleAxis(static_cast<float>(i), Vector3::up()), mask, ids);
    }
    EXPECT_EQ(g_news.load() - news, 0u);
    EXPECT_EQ(PhysicsWorld::BackendAllocations() - backend, 0u);
    EXPECT_GT(found, 1000);  // the queries did find things
}

// The scene's queries bring the world up to date first; that must not allocate either, also when
// bodies have moved since.
TEST(QueryAllocations, SceneQueriesDoNotAllocate) {
    Testing::Headless engine;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<PlaneCollider>();
    GameObject* last = nullptr;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = last = GameObject::Create("Crate");
        go->transform()->SetPosition({static_cast<float>(i % 5) - 2, 1.0f + static_cast<float>(i / 5), 0});
        go->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        go->AddComponent<Rigidbody>();
    }
    engine.Frames(30);
    std::array<RaycastHit, 16> hits;
    std::array<Collider*, 16> inside;
    RaycastHit hit;
    int found = 0;
    // Read after the frames have run, so building and settling the scene does not count.
    uint64_t news = g_news.load();
    for (int i = 0; i < 50; ++i) {
        float x = static_cast<float>(i % 5) - 2;
        last->transform()->SetPosition({x, 3, 1});  // a teleport the next query must see
        found += Physics::Raycast({x, 10, 0}, Vector3::down(), hit, 20);
        found += Physics::SphereCast({x, 0.3f, -5}, 0.2f, Vector3::forward(), hit, 10);
        found += Physics::SphereCastNonAlloc({x, 0.5f, -5}, 0.3f, Vector3::forward(), hits, 10);
        found += Physics::OverlapSphereNonAlloc({x, 1, 0}, 1.5f, inside);
        found += Physics::OverlapBoxNonAlloc({x, 1, 0}, {1, 1, 1}, inside);
    }
    EXPECT_EQ(g_news.load() - news, 0u);
    // That is more than four finds in each of the 50 passes on average.
    EXPECT_GT(found, 200);
}

}  // namespace
