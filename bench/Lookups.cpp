// Lookups by type over a scene shaped like a level's: 200 trees of 10 objects, each object with its
// Transform and two behaviours of assorted classes, every tenth one also carrying an interface.
// FindObjectOfType walks the whole scene when its type sits on the last object; GetComponent of an
// absent type tests every component of an object and fails.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/Headless.h"

namespace {
constexpr int kTrees = 200, kTreeSize = 10;

struct IMarked {
    virtual ~IMarked() = default;
};
struct Plain : Engine::Behaviour {};
struct Other : Engine::Behaviour {};
struct Marked : Engine::Behaviour, IMarked {};
struct Wanted : Engine::Behaviour {};
struct Absent : Engine::Behaviour {};

// Each tree a small binary tree: node i under node (i - 1) / 2.
std::vector<Engine::GameObject*> BuildScene() {
    std::vector<Engine::GameObject*> objects;
    for (int t = 0; t < kTrees; ++t) {
        std::vector<Engine::GameObject*> tree;
        for (int i = 0; i < kTreeSize; ++i) {
            Engine::Transform* parent =
                i == 0 ? nullptr : tree[static_cast<size_t>((i - 1) / 2)]->transform();
            Engine::GameObject* go = Engine::GameObject::Create("node", parent);
            go->AddComponent<Plain>();
            if (i == 5)
                go->AddComponent<Marked>();
            else
                go->AddComponent<Other>();
            tree.push_back(go);
        }
        objects.insert(objects.end(), tree.begin(), tree.end());
    }
    objects.back()->AddComponent<Wanted>();
    return objects;
}

// The scene, started and settled, for one benchmark; reports the time per object of the scene.
struct LookupScene {
    explicit LookupScene(benchmark::State& state) : state(state) { h.Frames(2); }
    ~LookupScene() {
        state.counters["ns/object"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(objects.size()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    benchmark::State& state;
    Engine::Testing::Headless h;
    std::vector<Engine::GameObject*> objects = BuildScene();
};

void BM_FindObjectOfTypeOnTheLastObject(benchmark::State& state) {
    LookupScene scene(state);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::FindObjectOfType<Wanted>());
}
BENCHMARK(BM_FindObjectOfTypeOnTheLastObject)->Unit(benchmark::kMicrosecond);

void BM_FindObjectsOfAnInterface(benchmark::State& state) {
    LookupScene scene(state);
    for (auto _ : state) benchmark::DoNotOptimize(Engine::FindObjectsOfType<IMarked>());
}
BENCHMARK(BM_FindObjectsOfAnInterface)->Unit(benchmark::kMicrosecond);

void BM_GetComponentOfAnAbsentType(benchmark::State& state) {
    LookupScene scene(state);
    for (auto _ : state)
        for (Engine::GameObject* go : scene.objects) benchmark::DoNotOptimize(go->GetComponent<Absent>());
}
BENCHMARK(BM_GetComponentOfAnAbsentType)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
