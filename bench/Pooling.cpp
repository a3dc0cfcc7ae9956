// Taking and returning pooled elements once the pool is pre-warmed: nanoseconds per take + return,
// and heap allocations per operation from a counting operator new (expected: 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/RemapFields.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"

namespace {

// A pooled element as the game writes them: it switches its object on and off and hands itself back.
class Pooled final : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(Pooled)
    bool IsAvailable() const override { return false; }
    void Commission() override { gameObject()->SetActive(true); }
    void Decommission() override {
        if (!IsCommissioned()) return;
        gameObject()->SetActive(false);
        Pooling::PoolingExt::ReturnToPool(this);
    }
};

// The same without switching its object on and off: the pool's own share of the cost.
class Bare final : public Pooling::IGenericPoolElement {
public:
    SPELLRAIL_CLONABLE(Bare)
    bool IsAvailable() const override { return false; }
    void Commission() override {}
    void Decommission() override {
        if (IsCommissioned()) Pooling::PoolingExt::ReturnToPool(this);
    }
};

template <class E = Pooled>
struct Setup {
    Engine::Runtime runtime;
    Engine::GameObject* model;
    explicit Setup(int prewarm) {
        Engine::GameObject::Create("Poolers")->AddComponent<Pooling::GenericPooler>();
        model = Engine::GameObject::Create("Coin");
        model->SetActive(false);
        model->AddComponent<E>();
        Pooling::PoolingExt::SustainPool(model, prewarm, {2000, 2000, 2000});
    }
};

void ReportAllocations(benchmark::State& state, long before, double opsPerIteration) {
    state.counters["allocs_per_op"] = static_cast<double>(BenchSupport::Allocations() - before) /
                                      (static_cast<double>(state.iterations()) * opsPerIteration);
}

// One element out and back in, over and over.
template <class E>
void BM_TakeAndReturn(benchmark::State& state) {
    Setup<E> s(8);
    // One round first, so anything a first use allocates is not counted.
    Pooling::PoolingExt::Pool<E>(s.model)->Decommission();
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        E* e = Pooling::PoolingExt::Pool<E>(s.model);
        benchmark::DoNotOptimize(e);
        e->Decommission();
    }
    ReportAllocations(state, before, 2);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TakeAndReturn<Pooled>);
BENCHMARK(BM_TakeAndReturn<Bare>)->Name("BM_TakeAndReturnWithoutActivation");

// A burst: every pre-warmed element taken, then all returned (a volley of knives, a coin shower).
void BM_TakeAllThenReturnAll(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Setup<> s(n);
    std::vector<Pooled*> taken;
    taken.reserve(static_cast<size_t>(n));
    long before = BenchSupport::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) taken.push_back(Pooling::PoolingExt::Pool<Pooled>(s.model));
        for (Pooled* e : taken) e->Decommission();
        taken.clear();
    }
    ReportAllocations(state, before, 2.0 * n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TakeAllThenReturnAll)->Arg(32)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
