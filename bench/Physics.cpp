// Queries and steps in a scene the size of a busy fight: 30 ragdolls of 11 bones, 50 props and a
// meshed floor.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

constexpr int kEnemyLayer = 8, kPropLayer = 9, kGroundLayer = 10;

// A linear congruential generator with a fixed seed: each new Rng repeats the same sequence, which
// keeps scenes and queries the same from run to run. The unsigned multiply wraps modulo 2^32 by
// design.
struct Rng {
    uint32_t state = 12345;
    float Next() {  // 0..1
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Scene {
    PhysicsWorld world;
    // Ragdoll bodies only, 30 times 11 = 330 ids. Props are left out, so waking or resting the
    // bones does not touch them directly.
    std::vector<BodyId> bones;
};

// Level floors are meshes, plain planes or boxes; the step costs differ.
enum class Floor { Mesh, Plane, Box };

// The body comes first because the collider refers to it by id. The body gets a position but no
// rotation, which Join relies on.
BodyId AddPart(Scene& s, ShapeDesc shape, Vector3 at, float mass, int layer) {
    BodyDesc bd;
    bd.pose.position = at;
    bd.mass = mass;
    bd.angularDamping = 0.2f;
    BodyId b = s.world.CreateBody(bd);
    ColliderDesc cd;
    cd.shape = std::move(shape);
    cd.body = b;
    cd.layer = layer;
    s.world.CreateCollider(cd);
    return b;
}

void Join(Scene& s, JointType type, BodyId child, BodyId parent, Vector3 worldAnchor, Vector3 axis) {
    JointDesc j;
    j.type = type;
    j.body = child;
    j.connectedBody = parent;
    // Turns the world anchor into the child's space by subtraction alone, which is right only
    // while the child is unrotated, so joints must be made before the first step. For the chest at
    // 1.34 and an anchor at 1.12 the local height is -0.22.
    j.anchor = worldAnchor - s.world.GetPose(child).position;
    j.axis = axis;
    // The swing axis must not be parallel to the main axis: an upright axis takes right, a
    // sideways one takes up.
    j.swingAxis = std::fabs(axis.y) > 0.5f ? Vector3::right() : Vector3::up();
    // The range starts at 0, so elbows and knees bend one way only.
    if (type == JointType::Hinge) {
        j.lowTwistLimit = 0;
        j.highTwistLimit = 130;
    }
    s.world.CreateJoint(j);
}

// A humanoid of 11 bones and 10 joints standing at `at`: pelvis, chest, head, upper arms, forearms,
// thighs and shins.
void AddRagdoll(Scene& s, Vector3 at) {
    // Offsets are measured from the point between the feet. Each bone is recorded for the
    // benchmarks and its id returned for the joints, which need both bodies to exist.
    auto part = [&](ShapeDesc shape, Vector3 offset, float mass) {
        BodyId b = AddPart(s, std::move(shape), at + offset, mass, kEnemyLayer);
        s.bones.push_back(b);
        return b;
    };
    BodyId pelvis = part(ShapeDesc::Box({0.15f, 0.1f, 0.1f}), {0, 1.0f, 0}, 12);
    BodyId chest = part(ShapeDesc::Box({0.17f, 0.2f, 0.1f}), {0, 1.34f, 0}, 16);
    BodyId head = part(ShapeDesc::Sphere(0.11f), {0, 1.68f, 0}, 4);
    Join(s, JointType::ConeTwist, chest, pelvis, at + Vector3(0, 1.12f, 0), Vector3::up());
    Join(s, JointType::ConeTwist, head, chest, at + Vector3(0, 1.55f, 0), Vector3::up());
    // Mirrors an arm and a leg. The arms stretch out along x and capsule ends meet at the joints:
    // the upper arm, centred at 0.32 with length 0.3, spans 0.17 to 0.47, exactly the shoulder and
    // elbow anchors. Change a length and the centres and anchors must follow.
    for (float side : {-1.0f, 1.0f}) {
        BodyId upper = part(ShapeDesc::Capsule(0.05f, 0.3f, 0), {side * 0.32f, 1.5f, 0}, 2);
        BodyId fore = part(ShapeDesc::Capsule(0.045f, 0.28f, 0), {side * 0.61f, 1.5f, 0}, 1.5f);
        BodyId thigh = part(ShapeDesc::Capsule(0.07f, 0.45f, 1), {side * 0.09f, 0.72f, 0}, 6);
        BodyId shin = part(ShapeDesc::Capsule(0.055f, 0.42f, 1), {side * 0.09f, 0.27f, 0}, 4);
        Join(s, JointType::ConeTwist, upper, chest, at + Vector3(side * 0.17f, 1.5f, 0), Vector3(side, 0, 0));
        Join(s, JointType::Hinge, fore, upper, at + Vector3(side * 0.47f, 1.5f, 0), Vector3::up());
        Join(s, JointType::ConeTwist, thigh, pelvis, at + Vector3(side * 0.09f, 0.95f, 0), Vector3::up());
        Join(s, JointType::Hinge, shin, thigh, at + Vector3(side * 0.09f, 0.49f, 0), Vector3::right());
    }
}

// Builds floor, ragdolls and props, then runs the given number of 0.02 s steps: 50 is one second,
// 0 leaves everything in the air. The grid mesh is built for any floor but used by Floor::Mesh
// alone.
std::unique_ptr<Scene> BuildScene(int settleSteps, Floor floor = Floor::Mesh) {
    auto s = std::make_unique<Scene>();
    auto mesh = std::make_shared<TriangleMesh>();
    const int n = 10;
    const float size = 60;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            mesh->vertices.push_back({-size / 2 + size * x / n, 0, -size / 2 + size * z / n});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Index of the cell's first corner in rows of n + 1 = 11 vertices. Cell x = 2, z = 1
            // gives 13 and the triangles 13, 24, 14 and 14, 24, 25. Both wind the same way, so
            // their normals agree.
            uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
            mesh->indices.insert(mesh->indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
        }
    ColliderDesc ground;
    ground.shape = floor == Floor::Mesh    ? ShapeDesc::Mesh(mesh)
                   : floor == Floor::Plane ? ShapeDesc::Plane()
                                           : ShapeDesc::Box({size / 2, 1, size / 2});
    // The box reaches 1 above its centre, so lowering it by 1 puts its top at y = 0, level with
    // the mesh.
    if (floor == Floor::Box) ground.pose.position = {0, -1, 0};
    ground.layer = kGroundLayer;
    s->world.CreateCollider(ground);
    Rng rng;
    for (int i = 0; i < 30; ++i)
        AddRagdoll(
            *s, {-7.5f + 3.0f * static_cast<float>(i % 6), 0.3f, -6.0f + 3.0f * static_cast<float>(i / 6)});
    for (int i = 0; i < 50; ++i) {
        // Braces evaluate their arguments left to right, so x, y and z are drawn in a fixed order
        // and the layout does not depend on the compiler.
        Vector3 at{rng.Range(-12, 12), rng.Range(0.5f, 2), rng.Range(-12, 12)};
        ShapeDesc shape = i % 2 ? ShapeDesc::Box({0.3f, 0.3f, 0.3f}) : ShapeDesc::Sphere(0.25f);
        AddPart(*s, shape, at, 5, kPropLayer);
    }
    for (int i = 0; i < settleSteps; ++i) s->world.Step(0.02f);
    return s;
}

// The floor kinds as the benchmark's argument.
void OnEveryFloor(benchmark::internal::Benchmark* b) {
    b->ArgName("floor")
        ->Arg(static_cast<int>(Floor::Mesh))
        ->Arg(static_cast<int>(Floor::Plane))
        ->Arg(static_cast<int>(Floor::Box));
}

// Built on the first call and shared by the query benchmarks, which call it before their timed
// loop. They must not step or change the world, or later ones would measure a different scene.
Scene& SharedScene() {
    static std::unique_ptr<Scene> scene = BuildScene(50);  // everything has landed
    return *scene;
}

struct QuerySet {
    std::vector<Vector3> origins, directions;
};

// The fresh Rng gives each query benchmark the same 1,000 rays. Targets lie over the ragdoll grid
// and below 1.8, so the rays head into the crowd instead of past it.
QuerySet MakeQueries() {
    QuerySet q;
    Rng rng;
    for (int i = 0; i < 1000; ++i) {
        Vector3 from{rng.Range(-15, 15), rng.Range(1, 4), rng.Range(-15, 15)};
        Vector3 to{rng.Range(-9, 9), rng.Range(0, 1.8f), rng.Range(-7, 7)};
        q.origins.push_back(from);
        q.directions.push_back((to - from).normalized());
    }
    return q;
}

const LayerMask kMask = LayerMask::Of(kEnemyLayer) | LayerMask::Of(kPropLayer) | LayerMask::Of(kGroundLayer);

// Runs `query(i)` for the 1,000 prepared queries per iteration and reports the time per query.
template <class Query>
void RunQueries(benchmark::State& state, Query query) {
    // Adding up the results and passing the sum to DoNotOptimize keeps the compiler from dropping
    // the queries. A bool result adds 0 or 1.
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) hits += query(i);
        benchmark::DoNotOptimize(hits);
    }
    // An inverted rate, so it reads as time per query: 100 iterations in 0.05 s are 100,000
    // queries at 500 ns each.
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Raycast1000(benchmark::State& state) {
    Scene& s = SharedScene();
    QuerySet q = MakeQueries();
    RaycastHit hit;
    RunQueries(state, [&](int i) { return s.world.Raycast(q.origins[i], q.directions[i], 30, kMask, hit); });
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

void BM_SphereCast1000(benchmark::State& state) {
    Scene& s = SharedScene();
    QuerySet q = MakeQueries();
    RaycastHit hit;
    RunQueries(state, [&](int i) {
        return s.world.SphereCast(q.origins[i], 0.25f, q.directions[i], 30, kMask, hit);
    });
}
BENCHMARK(BM_SphereCast1000)->Unit(benchmark::kMicrosecond);

void BM_SphereCastAll1000(benchmark::State& state) {
    Scene& s = SharedScene();
    QuerySet q = MakeQueries();
    // One fixed buffer reused by all queries, so the benchmark itself allocates nothing per cast.
    std::array<RaycastHit, 16> hits;
    RunQueries(state, [&](int i) {
        return s.world.SphereCastAll(q.origins[i], 0.5f, q.directions[i], 25, kMask, hits);
    });
}
BENCHMARK(BM_SphereCastAll1000)->Unit(benchmark::kMicrosecond);

void BM_FixedStepAllRagdollsActive(benchmark::State& state) {
    auto s = BuildScene(50, static_cast<Floor>(state.range(0)));
    for (auto _ : state) {
        // Settled bodies fall asleep and drop out of the step, so the bones are woken each time.
        // These 330 calls are part of the measured time.
        for (BodyId b : s->bones) s->world.WakeUp(b);
        s->world.Step(0.02f);
    }
}
BENCHMARK(BM_FixedStepAllRagdollsActive)->Unit(benchmark::kMicrosecond)->Apply(OnEveryFloor);

void BM_FixedStepRagdollsLeftToSettle(benchmark::State& state) {
    // Ten seconds after the ragdolls landed, with nothing kept awake or put to rest: what Bullet's
    // own island sleeping makes of the heaps.
    auto s = BuildScene(500, static_cast<Floor>(state.range(0)));
    for (auto _ : state) s->world.Step(0.02f);
}
BENCHMARK(BM_FixedStepRagdollsLeftToSettle)->Unit(benchmark::kMicrosecond)->Apply(OnEveryFloor);

void BM_FixedStepRagdollsAtRest(benchmark::State& state) {
    // The same settled scene once the ragdolls lying there are put to rest, as dead enemies are.
    auto s = BuildScene(50, static_cast<Floor>(state.range(0)));
    // Done once, before timing, and nothing in the loop wakes the bones on purpose. The props are
    // left to the engine's own sleeping.
    for (BodyId b : s->bones) s->world.PutToRest(b);
    for (auto _ : state) s->world.Step(0.02f);
}
BENCHMARK(BM_FixedStepRagdollsAtRest)->Unit(benchmark::kMicrosecond)->Apply(OnEveryFloor);

void BM_FixedStepRagdollsCollapsing(benchmark::State& state) {
    // The first second after 30 ragdolls are let go: they collapse onto the floor and each other,
    // the most contacts appear and change.
    for (auto _ : state) {
        // Building the scene is kept out of the measurement, and each iteration needs a new one
        // because the collapse happens once.
        state.PauseTiming();
        auto s = BuildScene(0, static_cast<Floor>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < 50; ++i) s->world.Step(0.02f);
        state.PauseTiming();
        // Destroyed here while the clock is paused; left to the end of the scope, the teardown
        // would be timed.
        s.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// The count is fixed at 10, which makes 500 timed steps per floor, so the untimed scene building
// cannot multiply while the library searches for a count.
BENCHMARK(BM_FixedStepRagdollsCollapsing)->Unit(benchmark::kMillisecond)->Iterations(10)->Apply(OnEveryFloor);

}  // namespace

BENCHMARK_MAIN();
