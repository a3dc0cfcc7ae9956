// Firing a hub signal to 10 subscribers, against the floor of calling 10 std::function handlers in
// a loop. A counting operator new shows that a fire does not allocate.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"

namespace {

constexpr int kSubscribers = 10;

void BM_PlainHandlerLoop(benchmark::State& state) {
    float sum = 0;
    std::vector<std::function<void(const float&)>> handlers;
    for (int i = 0; i < kSubscribers; ++i) handlers.emplace_back([&sum](const float& v) { sum += v; });
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        for (auto& h : handlers) h(0.5f);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_fire"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainHandlerLoop);

void BM_FireToTenSubscribers(benchmark::State& state) {
    Data::Hub::Reset();
    float sum = 0;
    Engine::CompositeDisposable subs;
    for (int i = 0; i < kSubscribers; ++i)
        subs.Add(Data::Hub::LevelProgressChanged.Subscribe([&sum](float v) { sum += v; }));
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        SignalsFramework::SignalExt::Fire(Data::Hub::LevelProgressChanged, 0.5f);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs_per_fire"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    subs.Dispose();
}
BENCHMARK(BM_FireToTenSubscribers);

// A fire with no subscriber, the common case for most signals.
void BM_FireWithoutSubscribers(benchmark::State& state) {
    Data::Hub::Reset();
    for (auto _ : state) SignalsFramework::SignalExt::Fire(Data::Hub::LevelComplete);
}
BENCHMARK(BM_FireWithoutSubscribers);

}  // namespace

BENCHMARK_MAIN();
