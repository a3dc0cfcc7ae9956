/*
 * Builds small physics worlds and asks them where a ray or a swept sphere first hits, which hits
 * lie along a sweep and what a sphere or box overlaps. No test here steps a world: each answer
 * must come from the poses, layers and enabled states as they stand at the call. The fixture tests
 * share one row of four static colliders, built afresh for each test, while the others set up a
 * world of their own. Layer masks, the world's trigger setting and the size of the caller's buffer
 * narrow what a query reports.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Errors.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/Builders.h"

using namespace Engine;

namespace {

using PhysicsTest::AddStatic;
using PhysicsTest::GroundMesh;

// A lane along +z: a trigger box, a solid box, a sphere and a capsule on layers 3, 1, 2 and 4.
struct Lane : ::testing::Test {
    PhysicsWorld world;
    ColliderId trigger, box, sphere, capsule;
    void SetUp() override {
        // Boxes are given by half extents, so the front faces along the axis x = 0, y = 1 lie at z
        // = 2.5 for the trigger, 4.5 for the box, 9.5 for the sphere and 14.5 for the capsule. The
        // capsule lies along x and shows its round side to the casts. The distances expected by
        // the tests follow from these four numbers.
        trigger = AddStatic(world, ShapeDesc::Box({1, 1, 0.5f}), {0, 1, 3}, 3, true);
        box = AddStatic(world, ShapeDesc::Box({1, 1, 0.5f}), {0, 1, 5}, 1);
        sphere = AddStatic(world, ShapeDesc::Sphere(0.5f), {0, 1, 10}, 2);
        capsule = AddStatic(world, ShapeDesc::Capsule(0.5f, 3.0f, 0), {0, 1, 15}, 4);
    }
};

struct CastCase {
    const char* name;
    bool hitTriggers;
    uint32_t mask;
    float radius;  // 0: a ray
    // An index into the array of ids that the test builds in the same order; -1 must never reach
    // that array.
    int expected;  // 0 trigger, 1 box, 2 sphere, 3 capsule, -1 nothing
    float distance;
};

// From z = -5 a ray travels 7.5 to the trigger's face at z = 2.5. A sphere of radius 0.25 stops
// that much earlier than a ray would: 9.25 instead of 9.5 for the solid box.
TEST_F(Lane, NearestHitFollowsLayersAndTheTriggerSetting) {
    const CastCase cases[] = {
        {"ray, triggers on", true, 0xFFFFFFFFu, 0, 0, 7.5f},
        {"ray, triggers off", false, 0xFFFFFFFFu, 0, 1, 9.5f},
        {"ray, trigger layer excluded", true, ~(1u << 3), 0, 1, 9.5f},
        {"ray, box layer excluded too", true, ~(1u << 3 | 1u << 1), 0, 2, 14.5f},
        {"ray, only the capsule layer", true, 1u << 4, 0, 3, 19.5f},
        {"ray, nothing on the mask", true, 1u << 7, 0, -1, 0},
        {"sweep r 0.25 to the box", false, 0xFFFFFFFFu, 0.25f, 1, 9.25f},
        {"sweep r 0.25 to the sphere", false, 1u << 2, 0.25f, 2, 14.25f},
        {"sweep r 0.25 to the capsule", false, 1u << 4, 0.25f, 3, 19.25f},
    };
    const ColliderId ids[] = {trigger, box, sphere, capsule};
    for (const CastCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting belongs to the world and outlasts a query, so each case sets it anew instead
        // of inheriting the one before.
        world.SetQueriesHitTriggers(c.hitTriggers);
        RaycastHit hit;
        Vector3 origin{0, 1, -5};
        bool found = c.radius > 0
                         ? world.SphereCast(origin, c.radius, Vector3::forward(), 100, LayerMask(c.mask), hit)
                         : world.Raycast(origin, Vector3::forward(), 100, LayerMask(c.mask), hit);
        ASSERT_EQ(found, c.expected >= 0);
        // A miss that was expected ends the case here, because its index of -1 would read outside
        // the ids.
        if (!found) continue;
        EXPECT_EQ(hit.colliderId, ids[c.expected]);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
        // The distance is how far the centre travels, and the touched point lies one radius
        // further on: -5 + 9.25 + 0.25 = 4.5 for the sweep to the box.
        EXPECT_NEAR(hit.point.z, -5 + c.distance + c.radius, 1e-4f);
    }
}

TEST_F(Lane, MaxDistanceAndDirectionLimitTheCast) {
    RaycastHit hit;
    // The nearest face is 7.5 away, so a limit of 7.4 falls short and 7.6 reaches it. The second
    // cast has a direction of length 3 and still hits within 7.6.
    EXPECT_FALSE(world.Raycast({0, 1, -5}, Vector3::forward(), 7.4f, LayerMask::All(), hit));
    EXPECT_TRUE(
        world.Raycast({0, 1, -5}, Vector3::forward() * 3.0f, 7.6f, LayerMask::All(), hit));  // not unit
    EXPECT_FALSE(world.Raycast({0, 1, -5}, Vector3::back(), 100, LayerMask::All(), hit));
    // A zero direction or a limit that is not a number counts as a plain miss, not as an error
    // that is thrown.
    EXPECT_FALSE(world.Raycast({0, 1, -5}, Vector3::zero(), 100, LayerMask::All(), hit));
    EXPECT_FALSE(world.Raycast({0, 1, -5}, Vector3::forward(), std::nanf(""), LayerMask::All(), hit));
}

// The ray starts at the centre of the box. The sweep starts at z = 4.3 with radius 0.25 and so
// reaches z = 4.55, which is 0.05 past the face at 4.5.
TEST_F(Lane, StartingInside) {
    world.SetQueriesHitTriggers(false);
    RaycastHit hit;
    // A ray from inside the box leaves it unseen and finds the sphere behind.
    ASSERT_TRUE(world.Raycast({0, 1, 5}, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, sphere);
    // A sweep that starts overlapping reports the collider at distance 0, at its origin, facing back.
    ASSERT_TRUE(world.SphereCast({0, 1, 4.3f}, 0.25f, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, box);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(hit.point.ExactlyEquals({0, 1, 4.3f}));
    EXPECT_TRUE(hit.normal.ExactlyEquals(Vector3::back()));
    // ... and so does the all-hits sweep, before the farther ones.
    std::array<RaycastHit, 4> hits;
    // The buffer has room for four, so a count of three also shows that the trigger, which is
    // switched off and lies behind the start, is not added.
    ASSERT_EQ(world.SphereCastAll({0, 1, 4.3f}, 0.25f, Vector3::forward(), 100, LayerMask::All(), hits), 3);
    EXPECT_EQ(hits[0].colliderId, box);
    EXPECT_EQ(hits[1].colliderId, sphere);
    EXPECT_EQ(hits[2].colliderId, capsule);
}

TEST(Queries, FlatGroundGivesExactUpNormals) {
    PhysicsWorld world;
    AddStatic(world, ShapeDesc::Plane(), {0, 0, 0}, 1);
    AddStatic(world, ShapeDesc::Box({2, 0.5f, 2}), {10, 0.5f, 0}, 2);
    AddStatic(world, ShapeDesc::Mesh(GroundMesh(5, 0.25f)), {20, 0, 0}, 3);
    // Each ground has a layer of its own, and the mask picks the one under test. The ray origins
    // are off centre, and the normal must still be exactly up, with no tolerance.
    const struct {
        uint32_t mask;
        Vector3 origin;
        float expectedY;
    } cases[] = {
        {1u << 1, {0.3f, 2, 0.7f}, 0},
        {1u << 2, {10.3f, 2, -1.1f}, 1},
        {1u << 3, {21.3f, 2, 1.7f}, 0.25f},
    };
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast(c.origin, Vector3::down(), 5, LayerMask(c.mask), hit));
        EXPECT_TRUE(hit.normal.ExactlyEquals(Vector3::up())) << hit.normal;
        EXPECT_FLOAT_EQ(hit.point.y, c.expectedY);
        // Sweeps flatten onto the same faces.
        ASSERT_TRUE(world.SphereCast(c.origin, 0.1f, Vector3::down(), 5, LayerMask(c.mask), hit));
        EXPECT_TRUE(hit.normal.ExactlyEquals(Vector3::up())) << hit.normal;
        // The sphere's centre stops one radius above the surface: for the box, 2 - 1 - 0.1 = 0.9.
        EXPECT_NEAR(hit.distance, c.origin.y - c.expectedY - 0.1f, 1e-5f);
    }
    // A ray from below the plane is inside its solid half and finds nothing.
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, -1, 0}, Vector3::down(), 5, LayerMask(1u << 1), hit));
}

TEST(Queries, SweepRoundsTheEdgesOfBoxes) {
    PhysicsWorld world;
    AddStatic(world, ShapeDesc::Box({1, 1, 1}), {0, 0, 0});
    RaycastHit hit;
    // Passing the edge at x = 1, z = -1: the sphere's centre path at x = 1.3 touches the rounded
    // edge where (z + 1)² + 0.3² = 0.5².
    ASSERT_TRUE(world.SphereCast({1.3f, 0, -5}, 0.5f, Vector3::forward(), 10, LayerMask::All(), hit));
    // With 0.5² - 0.3² = 0.4², the centre stops at z = -1.4, which is 3.6 from its start at z =
    // -5.
    EXPECT_NEAR(hit.distance, 4.0f - 0.4f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1, 1e-5f);
    EXPECT_NEAR(hit.point.z, -1, 1e-5f);
    // The normal points from the touched edge to the sphere's centre: (1.3 - 1, -1.4 + 1) / 0.5 =
    // (0.6, -0.8).
    EXPECT_NEAR(hit.normal.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -0.8f, 1e-4f);
    // Past the rounded edge it misses.
    EXPECT_FALSE(world.SphereCast({1.51f, 0, -5}, 0.5f, Vector3::forward(), 10, LayerMask::All(), hit));
}

TEST(Queries, AllHitsBufferKeepsTheNearestAndLeavesTheTail) {
    PhysicsWorld world;
    std::vector<ColliderId> row;
    // The farthest sphere is created first, at z = 12, and the nearest last, at z = 2. Hits
    // returned in order of creation would therefore come out backwards and fail.
    for (int i = 0; i < 6; ++i)
        row.push_back(AddStatic(world, ShapeDesc::Sphere(0.5f), {0, 0, 2.0f + 2.0f * (5 - i)}));
    std::array<RaycastHit, 4> hits;
    RaycastHit sentinel;
    sentinel.distance = -42;
    // This element lies just past the span of three handed to the sweep, so a write beyond the
    // span would overwrite the -42.
    hits[3] = sentinel;
    int n = world.SphereCastAll({0, 0, 0}, 0.2f, Vector3::forward(), 100, LayerMask::All(),
                                std::span<RaycastHit>(hits.data(), 3));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(hits[0].colliderId, row[5]);
    EXPECT_EQ(hits[1].colliderId, row[4]);
    EXPECT_EQ(hits[2].colliderId, row[3]);
    EXPECT_EQ(hits[3].distance, -42);

    std::array<ColliderId, 2> overlaps;
    // All six spheres lie within the radius of 100, yet the result is the number of ids written,
    // limited by the buffer. An empty buffer gives 0.
    EXPECT_EQ(world.OverlapSphere({0, 0, 7}, 100, LayerMask::All(), overlaps), 2);
    EXPECT_EQ(world.OverlapSphere({0, 0, 7}, 100, LayerMask::All(), std::span<ColliderId>()), 0);
}

TEST(Queries, EqualDistancesAreOrderedById) {
    PhysicsWorld world;
    ColliderDesc d;
    d.shape = ShapeDesc::Sphere(0.5f);
    d.pose.position = {1, 0, 5};
    // The larger id is created first, so the order of creation cannot pass for the order of ids.
    d.id = 20;
    ColliderId later = world.CreateCollider(d);
    d.pose.position = {-1, 0, 5};
    d.id = 10;
    ColliderId earlier = world.CreateCollider(d);
    // With room for only one result, the tie also decides which collider is dropped, not merely
    // how the two are sorted.
    std::array<ColliderId, 1> one;
    ASSERT_EQ(world.OverlapSphere({0, 0, 5}, 3, LayerMask::All(), one), 1);
    EXPECT_EQ(one[0], earlier);
    std::array<RaycastHit, 1> hit;
    // Both spheres are 1 off the path and touch when the centres are 1.5 + 0.5 = 2 apart, so both
    // are hit at 5 - √3, about 3.27.
    ASSERT_EQ(world.SphereCastAll({0, 0, 0}, 1.5f, Vector3::forward(), 10, LayerMask::All(), hit), 1);
    EXPECT_EQ(hit[0].colliderId, earlier);
    (void)later;
}

TEST(Queries, OverlapsTestTheRealShapes) {
    PhysicsWorld world;
    world.SetQueriesHitTriggers(false);
    ColliderId sphere = AddStatic(world, ShapeDesc::Sphere(1), {0, 0, 0}, 0);
    ColliderId trigger = AddStatic(world, ShapeDesc::Sphere(1), {0, 0, 10}, 0, true);
    ColliderId rotated = AddStatic(world, ShapeDesc::Box({2, 0.1f, 0.1f}), {20, 0, 0}, 1, false,
                                   Quaternion::AngleAxis(90, Vector3::up()));
    ColliderId capsule = AddStatic(world, ShapeDesc::Capsule(0.5f, 4, 1), {30, 0, 0}, 2);
    ColliderId mesh = AddStatic(world, ShapeDesc::Mesh(GroundMesh(2, 0)), {40, 0, 0}, 3);
    std::array<ColliderId, 4> out;
    // Returns the id only if exactly one collider was found. None and several both give the
    // default id, so a wrong extra hit fails the checks that expect a certain collider.
    auto sphereHits = [&](Vector3 c, float r, LayerMask m = LayerMask::All()) {
        int n = world.OverlapSphere(c, r, m, out);
        return n == 1 ? out[0] : ColliderId{};
    };
    // The radii add up to 1.5, so a centre at 1.45 overlaps and one at 1.55 does not.
    EXPECT_EQ(sphereHits({1.45f, 0, 0}, 0.5f), sphere);
    EXPECT_EQ(sphereHits({1.55f, 0, 0}, 0.5f), ColliderId{});
    EXPECT_EQ(sphereHits({0, 0, 10}, 0.5f), ColliderId{});  // trigger, and triggers are off
    world.SetQueriesHitTriggers(true);
    EXPECT_EQ(sphereHits({0, 0, 10}, 0.5f), trigger);
    EXPECT_EQ(sphereHits({20, 0, 1.9f}, 0.2f), rotated);  // the box's long side now runs along z
    EXPECT_EQ(sphereHits({21.9f, 0, 0}, 0.2f), ColliderId{});
    EXPECT_EQ(sphereHits({30, 1.9f, 0.6f}, 0.45f), capsule);
    EXPECT_EQ(sphereHits({30, 1.9f, 0.6f}, 0.45f, LayerMask::Of(1)), ColliderId{});
    // The capsule's height of 4 includes its caps, so the upper cap is centred at y = 1.5. The
    // query's centre is √(0.4² + 0.45²), about 0.60, from there, more than 0.5 + 0.05, although it
    // lies within the capsule's bounding box.
    EXPECT_EQ(sphereHits({30, 1.9f, 0.45f}, 0.05f), ColliderId{});  // beside the rounded cap
    EXPECT_EQ(sphereHits({41, 0.2f, 1}, 0.25f), mesh);
    EXPECT_EQ(sphereHits({41, 0.3f, 1}, 0.25f), ColliderId{});

    auto boxHits = [&](Vector3 c, Vector3 half, Quaternion q) {
        int n = world.OverlapBox(c, half, q, LayerMask::All(), out);
        return n == 1 ? out[0] : ColliderId{};
    };
    Quaternion turned = Quaternion::AngleAxis(45, Vector3::forward());
    // The box's nearest corner is at (0.8, 0.8), about 1.13 from the centre of a sphere of radius
    // 1, though their bounding boxes overlap.
    EXPECT_EQ(boxHits({1.3f, 1.3f, 0}, {0.5f, 0.5f, 0.5f}, {}), ColliderId{});  // corner clear of the sphere
    EXPECT_EQ(boxHits({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, {}), ColliderId{});
    // Turned by 45°, the box reaches 0.5 · √2, about 0.71, towards the sphere, down to x = 0.89.
    // Unturned, its face stops at x = 1.1.
    EXPECT_EQ(boxHits({1.6f, 0, 0}, {0.5f, 0.5f, 0.5f}, turned), sphere);  // a corner now points inward
    EXPECT_EQ(boxHits({20, 0.5f, 1.5f}, {0.3f, 0.3f, 0.3f}, turned), rotated);
    EXPECT_EQ(boxHits({30, 2.0f, 0.6f}, {0.3f, 0.3f, 0.3f}, {}), capsule);
    EXPECT_EQ(boxHits({30, 2.2f, 0.7f}, {0.3f, 0.3f, 0.3f}, {}), ColliderId{});
    EXPECT_EQ(boxHits({40.5f, 0.2f, 0.5f}, {1, 0.25f, 1}, turned), mesh);
    // The tilted box reaches (1 + 0.25) · 0.707, about 0.88, downwards, so from y = 1.2 it ends
    // roughly 0.32 above the mesh.
    EXPECT_EQ(boxHits({40.5f, 1.2f, 0.5f}, {1, 0.25f, 1}, turned), ColliderId{});
}

TEST(Queries, SeeMovesAndStateChangesBeforeTheNextStep) {
    PhysicsWorld world;
    BodyDesc bd;
    bd.pose.position = {0, 0, 50};
    bd.useGravity = false;
    BodyId body = world.CreateBody(bd);
    ColliderDesc cd;
    cd.shape = ShapeDesc::Sphere(0.5f);
    cd.body = body;
    ColliderId col = world.CreateCollider(cd);
    ColliderId wall = AddStatic(world, ShapeDesc::Box({1, 1, 1}), {0, 0, 20});

    RaycastHit hit;
    world.SetPose(body, {{0, 0, 5}, {}});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, col);
    EXPECT_EQ(hit.bodyId, body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    world.SetEnabled(col, false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, wall);
    // The collider is enabled again before its body is disabled, so that the body's state alone
    // has to hide the sphere.
    world.SetEnabled(col, true);
    world.SetEnabled(body, false);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, wall);
    world.SetEnabled(body, true);

    // The wall belongs to no body, so its local pose places it in the world. Its face is then at z
    // = 1, in front of the sphere that was enabled again.
    world.SetLocalPose(wall, {{0, 0, 2}, {}});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vector3::forward(), 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.colliderId, wall);
    EXPECT_NEAR(hit.distance, 1, 1e-5f);
}

TEST(Queries, BadInputIsRefusedClearly) {
    PhysicsWorld world;
    // One description is reused throughout, and each fault is mended before the next is set, so
    // that every throw has a single cause.
    ColliderDesc d;
    d.shape = ShapeDesc::Sphere(-1);
    EXPECT_THROW(world.CreateCollider(d), ArgumentOutOfRangeError);
    d.shape = ShapeDesc::Sphere(1);
    // A mask has 32 bits, so 31 is the last layer it can select.
    d.layer = 32;
    EXPECT_THROW(world.CreateCollider(d), ArgumentOutOfRangeError);
    d.layer = 0;
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}};
    // The mesh has a single vertex, so index 1 points past the end.
    mesh->indices = {0, 0, 1};
    d.shape = ShapeDesc::Mesh(mesh);
    EXPECT_THROW(world.CreateCollider(d), ArgumentOutOfRangeError);
    d.shape = ShapeDesc::Plane();
    d.body = world.CreateBody({});
    EXPECT_THROW(world.CreateCollider(d), ArgumentError);
    d.shape = ShapeDesc::Sphere(1);
    ColliderId c = world.CreateCollider(d);
    world.DestroyCollider(c);
    EXPECT_FALSE(world.IsValid(c));
    EXPECT_THROW(world.SetEnabled(c, true), MissingObjectError);
    std::array<ColliderId, 1> out;
    // Negative sizes in a query find nothing instead of throwing, unlike a negative radius in a
    // collider's shape.
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, -1, LayerMask::All(), out), 0);
    EXPECT_EQ(world.OverlapBox({0, 0, 0}, {1, -1, 1}, {}, LayerMask::All(), out), 0);
}

}  // namespace
