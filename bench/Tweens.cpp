// Cost of one tween-engine step per running tween, against the floor of calling the same getter and
// setter std::functions directly, and of sequences and transform tweens. A counting operator new
// shows that a step allocates nothing.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Call after the timing loop, with allocsBefore sampled just before it. The inverted rate is
// elapsed time divided by iterations times tweens: 1000 steps of 1000 tweens in 5 ms give 5e-9,
// held in seconds, that is 5 ns for each tween.
void ReportPerTween(benchmark::State& state, long allocsBefore) {
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = static_cast<double>(BenchSupport::Allocations() - allocsBefore) /
                                        static_cast<double>(state.iterations());
}

void BM_FloorGetSet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Sized once and not resized afterwards, because the lambdas below keep raw pointers to its
    // elements.
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    std::vector<std::function<float()>> getters;
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        getters.emplace_back([v] { return *v; });
        setters.emplace_back([v](float x) { *v = x; });
    }
    long before = BenchSupport::Allocations();
    // One read, one addition and one write through the std::functions, with no engine involved:
    // the least that a step of a getter and setter tween can cost.
    for (auto _ : state)
        for (int i = 0; i < n; ++i) setters[static_cast<size_t>(i)](getters[static_cast<size_t>(i)]() + kDt);
    ReportPerTween(state, before);
}
BENCHMARK(BM_FloorGetSet)->Arg(1000)->Arg(10000);

void BM_FloatTweenStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::TweenEngine engine;
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // A duration of 1e6 s takes 60 million steps of 1/60 s, so the tweens are still running
        // when the timing ends and each step does the full work.
        engine.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e6f)
            .SetEase(Engine::Ease::InOutBack);
    }
    engine.Update(kDt, kDt);  // starts: reads the start values
    // Sampled after the starting step, so that whatever the setup and the start allocate stays out
    // of the figure.
    long before = BenchSupport::Allocations();
    for (auto _ : state) engine.Update(kDt, kDt);
    ReportPerTween(state, before);
}
BENCHMARK(BM_FloatTweenStep)->Arg(1000)->Arg(10000);

// Sequences of three steps (move, interval, callback, move); counted per sequence.
void BM_SequenceStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::TweenEngine engine;
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    int calls = 0;
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        auto get = [v] { return *v; };
        auto set = [v](float x) { *v = x; };
        // Both moves drive the same value, up to 1 and then back to 0. The first alone lasts 5e5
        // s, or 30 million steps, so a shorter run times sequences that are inside their first
        // move, with the interval and callback still waiting.
        engine.NewSequence()
            .Append(engine.To<float>(get, set, 1.0f, 5e5f))
            .AppendInterval(1.0f)
            .AppendCallback([&calls] { ++calls; })
            .Append(engine.To<float>(get, set, 0.0f, 5e5f));
    }
    engine.Update(kDt, kDt);
    long before = BenchSupport::Allocations();
    for (auto _ : state) engine.Update(kDt, kDt);
    ReportPerTween(state, before);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_SequenceStep)->Arg(1000);

// DOMove on transforms of live objects: the binding check (a weak handle) before every write.
void BM_TransformMoveStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::World::Reset();
    // Unlike the local engines above, this one is shared by the whole process, so tweens left in
    // it by earlier code would be stepped and timed too. It is emptied before use.
    Engine::TweenEngine& engine = Engine::TweenEngine::Default();
    engine.KillAll();
    for (int i = 0; i < n; ++i)
        Engine::DOMove(*Engine::GameObject::Create("T")->transform(), {1, 2, 3}, 1e6f);
    engine.Update(kDt, kDt);
    long before = BenchSupport::Allocations();
    for (auto _ : state) engine.Update(kDt, kDt);
    ReportPerTween(state, before);
    // The tweens go first, then the objects whose transforms they move, and the shared engine is
    // left empty for the next run.
    engine.KillAll();
    Engine::World::Reset();
}
BENCHMARK(BM_TransformMoveStep)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
