// One recognition against 16 patterns of 3 templates each (48 templates), the size of a large rune
// book: a drawing of 60 touch samples, open (a wave) and closed (a circle, which is also tried from
// every starting point against the closed templates). Half the patterns are closed shapes.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/gestures/GestureMatcher.h"
#include "engine/gestures/HumanTracing.h"

namespace {

using Engine::Vector2;
using namespace Engine::Gestures;

// Pattern k: closed ones are rose curves and polygons, open ones waves and zigzags, each in three
// slightly different drawings.
Stroke Shape(int k, int variant) {
    Stroke s;
    const float v = 1.0f + 0.08f * static_cast<float>(variant);
    const int n = 48;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        float a = 2 * Engine::Mathf::PI * t;
        if (k % 2 == 0) {
            float petals = static_cast<float>(1 + k / 2);
            float r = 50 * (0.6f + 0.4f * std::cos(petals * a) * v);
            s.push_back({r * std::cos(a), r * std::sin(a)});
        } else {
            float crests = static_cast<float>(1 + k / 2);
            s.push_back({100 * t, 20 * v * std::sin(crests * a)});
        }
    }
    return s;
}

GestureMatcher MakeMatcher() {
    GestureMatcher matcher;
    for (int k = 0; k < 16; ++k)
        for (int variant = 0; variant < 3; ++variant) {
            std::vector<Stroke> drawing{Shape(k, variant)};
            matcher.AddTemplate(k, drawing);
        }
    return matcher;
}

std::vector<Stroke> Traced(int k) {
    Engine::RandomGenerator random(7);
    std::vector<Stroke> drawing{Shape(k, 1)};
    std::vector<TracedPoint> trace;
    TracingStyle style;
    style.sampleInterval = 1.0f / 60;
    style.speed = 500;
    TraceLikeAHand(drawing, {540, 960}, style, random, trace);
    std::vector<Stroke> out(1);
    for (const TracedPoint& p : trace) out[0].push_back(p.position);
    return out;
}

void Recognize(benchmark::State& state, int pattern) {
    const GestureMatcher matcher = MakeMatcher();
    const std::vector<Stroke> drawing = Traced(pattern);
    benchmark::DoNotOptimize(matcher.Match(drawing));  // warm-up
    const long before = BenchSupport::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(matcher.Match(drawing));
    state.counters["allocs_per_match"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["samples"] = static_cast<double>(drawing[0].size());
}

void BM_RecognizeOpenDrawing(benchmark::State& state) {
    Recognize(state, 3);
}
void BM_RecognizeClosedDrawing(benchmark::State& state) {
    Recognize(state, 0);
}
BENCHMARK(BM_RecognizeOpenDrawing);
BENCHMARK(BM_RecognizeClosedDrawing);

}  // namespace

BENCHMARK_MAIN();
