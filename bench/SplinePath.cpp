// Spline paths: building the arc-length table, looking a distance up, and a controller's frame.

#include <benchmark/benchmark.h>

#include "engine/scene/World.h"
#include "engine/spline/SplineController.h"

namespace {

using namespace Engine;

// A gently swaying track: z grows by 8 per point while x swings within 4 units either side, so 25
// points run from z = 0 to z = 192.
std::vector<Vector3> Points(int n) {
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i) points.push_back({std::sin(i * 0.7f) * 4, 1.7f, i * 8.0f});
    return points;
}

void BM_BuildPath(benchmark::State& state) {
    auto points = Points(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(SplinePath(points));
}
BENCHMARK(BM_BuildPath)->Arg(13)->Arg(100);

void BM_PositionAtDistance(benchmark::State& state) {
    SplinePath path(Points(25));
    // About a thousand lookups cover the whole length, so the timing averages over every stretch
    // of the path instead of one spot.
    float d = 0, step = path.length() / 997;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.PositionAtDistance(d));
        // Wraps to 0 before a step would pass the end, which keeps d between 0 and the path
        // length.
        d = d + step > path.length() ? 0 : d + step;
    }
}
BENCHMARK(BM_PositionAtDistance);

// One frame of a controller on a 25-point spline (curve cache check, move, turn).
void BM_ControllerFrame(benchmark::State& state) {
    World::Reset();
    GameObject* path = GameObject::Create("Path");
    auto* spline = path->AddComponent<Spline>();
    for (auto p : Points(25)) GameObject::Create("p", path->transform())->transform()->SetLocalPosition(p);
    auto* rider = GameObject::Create("Rig")->AddComponent<SplineController>();
    rider->SetSpline(spline);
    for (auto _ : state) {
        // Rewinds at the end so that the rider keeps moving, however many iterations run.
        if (rider->relativePosition() >= 1.0f) rider->SetRelativePosition(0);
        rider->SetSpeed(15);
        rider->Advance(1.0f / 60);
    }
    World::Reset();
}
BENCHMARK(BM_ControllerFrame);

}  // namespace

BENCHMARK_MAIN();
