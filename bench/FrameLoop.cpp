// The frame loop with 10,000 behaviours that have an Update, against the floor of a plain loop of
// virtual Update calls over the same behaviours. Reported per component and frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/Headless.h"

namespace {
constexpr int kComponents = 10'000;

class Mover : public Engine::Behaviour {
public:
    void Update() override { _x += 1.0f; }

private:
    float _x = 0;
};

std::vector<Mover*> CreateMovers() {
    std::vector<Mover*> movers;
    for (int i = 0; i < kComponents; ++i)
        movers.push_back(Engine::GameObject::Create("Mover")->AddComponent<Mover>());
    return movers;
}

void PerComponent(benchmark::State& state) {
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameLoop(benchmark::State& state) {
    Engine::Testing::Headless h;
    CreateMovers();
    h.Frames(3);  // Start, and the lists settle
    for (auto _ : state) h.Frame();
    PerComponent(state);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

// Only the Update dispatch of the loop, without the rest of the frame.
void BM_UpdateDispatch(benchmark::State& state) {
    Engine::Testing::Headless h;
    CreateMovers();
    h.Frames(3);
    for (auto _ : state) Engine::World::Get().RunUpdates(Engine::UpdateKind::Update);
    PerComponent(state);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// The floor: a virtual call of Update on each of the same behaviours, in the loop's order. The
// member pointer is hidden from the optimiser, so the call is dispatched through the vtable rather
// than devirtualised and inlined into a load-add-store.
void BM_VirtualCallFloor(benchmark::State& state) {
    Engine::Testing::Headless h;
    std::vector<Mover*> movers = CreateMovers();
    h.Frames(3);
    void (Mover::*update)() = &Mover::Update;
    for (auto _ : state) {
        benchmark::DoNotOptimize(update);
        for (Mover* mover : movers) (mover->*update)();
        benchmark::ClobberMemory();
    }
    PerComponent(state);
}
BENCHMARK(BM_VirtualCallFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
