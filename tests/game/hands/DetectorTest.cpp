/*
 * Runs the overlap and cast detectors against small sphere targets in a headless engine. Target
 * and Place put colliders and a detector into the scene, and Detect then fills a buffer owned by
 * the caller and returns how many entries it wrote. The tests cover where each shape reaches,
 * which ray a cast uses, and how layers, triggers and buffer size limit the result.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Headless.h"
#include "game/hands/Detection/BoxOverlapDetector.h"
#include "game/hands/Detection/RaySphereDetector.h"
#include "game/hands/Detection/SphereOverlapDetector.h"

using namespace Engine;
using namespace Hands::Detection;

namespace {

struct Detectors : ::testing::Test {
    Testing::Headless engine;

    // The small default radius lets a target's position alone decide, give or take 0.1, whether it
    // is inside a shape.
    Collider* Target(Vector3 at, int layer = 0, bool trigger = false, float radius = 0.1f) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    template <class T>
    T* Place(Vector3 at, Quaternion rotation = {}) {
        GameObject* go = GameObject::Create("Detector");
        go->transform()->SetPositionAndRotation(at, rotation);
        return go->AddComponent<T>();
    }
};

TEST_F(Detectors, BoxReachesForwardTwiceItsDepth) {
    // The extents are halves and the box starts at its object, so a depth of 2 covers z = 0 to 4.
    // The target at 3.5 is inside, the one at -0.5 is behind, and the one at 4.2 begins at 4.1,
    // just out of reach.
    Collider* ahead = Target({0, 0, 3.5f});
    Target({0, 0, -0.5f});
    Target({0, 0, 4.2f});
    auto* box = Place<BoxOverlapDetector>({0, 0, 0});
    box->SetLayers(LayerMask::All());
    box->SetBoxExtents({1, 1, 2});
    EXPECT_TRUE(box->Center().ExactlyEquals({0, 0, 2}));
    std::array<Collider*, 4> found{};
    ASSERT_EQ(box->Detect(found), 1);
    EXPECT_EQ(found[0], ahead);

    // Turned to face +x and moved, the box follows its object.
    box->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::AngleAxis(90, Vector3::up()));
    // Forward is now +x, so the centre lies 2 units along x from (1, 2, 3) and the box spans x = 1
    // to 5. The rotation rounds, hence a tolerance instead of the exact comparison above.
    EXPECT_LT((box->Center() - Vector3(3, 2, 3)).magnitude(), 1e-5f);
    Collider* side = Target({4.5f, 2, 3});
    ASSERT_EQ(box->Detect(found), 1);
    EXPECT_EQ(found[0], side);
}

TEST_F(Detectors, RaySphereSweepsItsOwnForwardUnlessGivenARay) {
    Collider* forward = Target({0, 0, 5});
    Collider* up = Target({0, 5, 0});
    auto* d = Place<RaySphereDetector>({0, 0, 0});
    d->SetLayers(LayerMask::All());
    d->SetRadius(0.2f);
    d->SetMaxDistance(10);
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(d->Detect(std::span<RaycastHit>(hits)), 1);  // no ray held: its own forward
    EXPECT_EQ(hits[0].collider, forward);
    // A ray passed in applies to that one call. The checks after it show that the detector does
    // not hold on to it.
    ASSERT_EQ(d->Detect(Ray({0, 0, 0}, {0, 3, 0}), hits), 1);
    EXPECT_EQ(hits[0].collider, up);
    EXPECT_FALSE(d->HoldsRay());
    ASSERT_EQ(d->Detect({0, 0, 0}, {0, 0.5f, 0}, hits), 1);  // direction normalised
    EXPECT_EQ(hits[0].collider, up);
    ASSERT_EQ(d->Detect(std::span<RaycastHit>(hits)), 1);  // and back to its own forward
    EXPECT_EQ(hits[0].collider, forward);
    // Through the base class it is a plain sphere-cast detector.
    CastDetector* cast = d;
    // Called through the base type, the detector must still sweep its own forward with its own
    // radius and length.
    ASSERT_EQ(cast->Detect(hits), 1);
    EXPECT_EQ(hits[0].collider, forward);
}

TEST_F(Detectors, QuerySemanticsTable) {
    // Six targets in a row ahead: layers 1 and 2 alternate; the fourth is a trigger.
    std::vector<Collider*> row;
    // Targets stand at z = 2 to 7. Even indices are on layer 1 (mask bit 0b010), odd ones on layer
    // 2 (0b100), and the trigger at z = 5 is on layer 2.
    for (int i = 0; i < 6; ++i) row.push_back(Target({0, 0, 2.0f + i}, i % 2 ? 2 : 1, i == 3));
    auto* cast = Place<SphereCastDetector>({0, 0, 0});
    cast->SetRadius(0.3f);
    cast->SetMaxDistance(20);
    auto* sphere = Place<SphereOverlapDetector>({0, 0, 4.5f});
    // Centred at 4.5 with a radius of 3, the sphere covers z = 1.5 to 7.5. It holds the same six
    // targets as the cast, so one expected count serves both detectors.
    sphere->SetOverlapRadius(3);
    struct Case {
        const char* name;
        uint32_t layers;
        bool hitTriggers;
        size_t room;
        int expected;
    };
    const Case cases[] = {
        {"everything", 0b110, true, 8, 6},
        {"layer 2 left out", 0b010, true, 8, 3},
        {"triggers off by the global setting", 0b110, false, 8, 5},
        {"more hits than room", 0b110, true, 4, 4},
        {"empty mask finds nothing", 0, true, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is global and would carry over from one case to the next, so it is set
        // afresh each time.
        Physics::SetQueriesHitTriggers(c.hitTriggers);
        cast->SetLayers(LayerMask(c.layers));
        sphere->SetLayers(LayerMask(c.layers));
        std::array<RaycastHit, 8> hits;
        // No real hit has a distance of -1, so finding it unchanged after the call shows that
        // nothing was written beyond the span. With room for 4 and six targets, entry 4 is the one
        // watched.
        if (c.room < hits.size()) hits[c.room].distance = -1;  // a stale entry past the room
        int n = cast->Detect(std::span<RaycastHit>(hits.data(), c.room));
        EXPECT_EQ(n, c.expected);
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(LayerMask(c.layers).Contains(hits[i].collider->gameObject()->layer()));
            EXPECT_TRUE(c.hitTriggers || !hits[i].collider->isTrigger());
        }
        if (c.room < hits.size()) {
            EXPECT_EQ(hits[c.room].distance, -1);
        }
        std::array<Collider*, 8> inside{};
        // The overlap has to respect the same room: given 4 places and six colliders inside, it
        // returns 4, not the full number.
        EXPECT_EQ(sphere->Detect(std::span<Collider*>(inside.data(), c.room)), c.expected);
    }
}

}  // namespace
