// Dispatch cost of the update system against the floor: a plain loop of virtual calls over the same
// objects. A counting operator new shows that a pass does not allocate.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "game/frame/TickUpdateSystem.h"
#include "game/frame/UpdateSystem.h"

namespace {

using namespace UpdateSys;

constexpr int kObjects = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// The floor: the same work behind a plain virtual call.
class PlainBase {
public:
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};
class Plain final : public PlainBase {
public:
    void Update(float dt) override { total += dt; }
    float total = 0;
};

class Mover final : public IUpdatable, public ITickUpdatable {
public:
    void OnSystemUpdate(float dt) override { total += dt; }
    float TimeBeforeTickUpdate() const override { return _timeBeforeTick; }
    void SetTimeBeforeTickUpdate(float t) override { _timeBeforeTick = t; }
    float UpdateTickRate() const override { return 0.5f; }
    void OnSystemTickUpdate(float dt) override { total += dt; }
    float total = 0;

private:
    float _timeBeforeTick = 0;
};

// Objects are allocated one by one, interleaved with the other kind, as a game's components are.
struct Population {
    std::vector<std::unique_ptr<Plain>> plain;
    std::vector<std::unique_ptr<Mover>> movers;
    Population() {
        for (int i = 0; i < kObjects; ++i) {
            plain.push_back(std::make_unique<Plain>());
            movers.push_back(std::make_unique<Mover>());
        }
    }
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs_per_pass"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kObjects);
}

// The floor: a plain loop of virtual calls over the same objects the passes below dispatch to. This
// file sees every overrider, so g++ would turn these calls into a type test plus inlined body; the
// dispatcher, compiled apart, cannot. Speculative devirtualization is off here to compare like with
// like.
#pragma GCC push_options
#pragma GCC optimize("no-devirtualize-speculatively")
void BM_PlainVirtualLoop(benchmark::State& state) {
    Population pop;
    std::vector<IUpdatable*> items;
    for (auto& m : pop.movers) items.push_back(m.get());
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        for (IUpdatable* p : items) p->OnSystemUpdate(kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PlainVirtualLoop);

// The same loop over small objects that implement nothing else (for scale: fewer cache lines).
void BM_PlainVirtualLoopSmallObjects(benchmark::State& state) {
    Population pop;
    std::vector<PlainBase*> items;
    for (auto& p : pop.plain) items.push_back(p.get());
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        for (PlainBase* p : items) p->Update(kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
#pragma GCC pop_options
BENCHMARK(BM_PlainVirtualLoopSmallObjects);

// The frame pass: frame update over 10,000 objects, then the (empty) second-update pass.
void BM_FramePass(benchmark::State& state) {
    UpdateSystem::Reset();
    Population pop;
    for (auto& m : pop.movers) UpdateSystem::StartUpdate(*m);
    UpdateSystem::RunFramePass(kFrame);  // applies the starts
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        UpdateSystem::RunFramePass(kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    UpdateSystem::Reset();
}
BENCHMARK(BM_FramePass);

// Churn as a game sees it: 100 stops and 100 starts land between two passes.
void BM_FramePassWith1PercentChurn(benchmark::State& state) {
    UpdateSystem::Reset();
    Population pop;
    for (auto& m : pop.movers) UpdateSystem::StartUpdate(*m);
    UpdateSystem::RunFramePass(kFrame);
    long before = BenchSupport::Allocations();
    int frame = 0;
    for (auto _ : state) {
        const int offset = frame % 100;
        for (int i = offset; i < kObjects; i += 100)
            UpdateSystem::StopUpdate(*pop.movers[static_cast<size_t>(i)]);
        UpdateSystem::RunFramePass(kFrame);  // removes them
        for (int i = offset; i < kObjects; i += 100)
            UpdateSystem::StartUpdate(*pop.movers[static_cast<size_t>(i)]);
        UpdateSystem::RunFramePass(kFrame);  // adds them back
        ++frame;
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_pass"] = static_cast<double>(BenchSupport::Allocations() - before) /
                                        static_cast<double>(2 * state.iterations());
    state.SetItemsProcessed(state.iterations() * 2 * kObjects);
    UpdateSystem::Reset();
}
BENCHMARK(BM_FramePassWith1PercentChurn);

// The tick pass over 10,000 tickables with a 0.5 s rate: most only count down.
void BM_TickPass(benchmark::State& state) {
    TickUpdateSystem::Reset();
    Engine::Random::Seed(1);
    Population pop;
    for (auto& m : pop.movers) TickUpdateSystem::StartTickUpdate(*m);
    TickUpdateSystem::RunTickPass(kFrame);
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        TickUpdateSystem::RunTickPass(kFrame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    TickUpdateSystem::Reset();
}
BENCHMARK(BM_TickPass);

}  // namespace

BENCHMARK_MAIN();
