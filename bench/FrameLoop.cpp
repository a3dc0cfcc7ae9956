// The frame loop with 10,000 behaviours that have an Update, against the floor of a plain loop of
// virtual calls over a vector doing the same work. Reported per component and frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/testing/Headless.h"

namespace {
constexpr int kComponents = 10'000;

class Mover : public Engine::Behaviour {
protected:
    void Update() override { _x += 1.0f; }

private:
    float _x = 0;
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainMover : PlainBase {
    void Update() override { x += 1.0f; }
    float x = 0;
};

void PerComponent(benchmark::State& state) {
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kComponents,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameLoop(benchmark::State& state) {
    Engine::Testing::Headless h;
    for (int i = 0; i < kComponents; ++i) Engine::GameObject::Create("Mover")->AddComponent<Mover>();
    h.Frames(3);  // Start, and the lists settle
    for (auto _ : state) h.Frame();
    PerComponent(state);
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

// Only the Update dispatch of the loop, without the rest of the frame.
void BM_UpdateDispatch(benchmark::State& state) {
    Engine::Testing::Headless h;
    for (int i = 0; i < kComponents; ++i) Engine::GameObject::Create("Mover")->AddComponent<Mover>();
    h.Frames(3);
    for (auto _ : state) Engine::World::Get().RunUpdates(Engine::UpdateKind::Update);
    PerComponent(state);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_VirtualCallFloor(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<PlainMover>());
    for (auto _ : state) {
        for (auto& item : items) item->Update();
        benchmark::ClobberMemory();
    }
    PerComponent(state);
}
BENCHMARK(BM_VirtualCallFloor)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
