// A fight point: 10, 30 or 100 enemies of the default pack (grunts, brutes and runners, ragdolls of nine
// muscles each, alive and pinned to their walk) chasing a target far away over a floor. One
// iteration is one whole frame of 1/60 s: effects, powers and attack checks, movements, agents,
// animators and poses, ragdoll pinning and mapping, and the physics steps that fall in the frame
// (50 per second). Also the same fight point with the enemies standing, and dead (limp ragdolls).
// The machine may be shared: CPU time is the figure to read.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Headless.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"

namespace {

struct FightPoint {
    Engine::Testing::Headless engine;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    std::vector<Enemies::Enemy*> enemies;

    explicit FightPoint(int count) {
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
        const char* kinds[] = {"enemy.grunt", "enemy.brute", "enemy.runner"};
        for (int i = 0; i < count; ++i) {
            const auto* t = pack->Get<Engine::Assets::Template>(kinds[i % 3]);
            Engine::GameObject* go = Engine::Instantiate(*t, nullptr);
            // Rows of six, two metres apart, facing the target.
            go->transform()->SetPosition(
                {-5.0f + 2.0f * static_cast<float>(i % 6), 0, 2.0f * static_cast<float>(i / 6)});
            enemies.push_back(go->GetComponent<Enemies::Enemy>());
        }
        engine.Frames(5);  // everyone started and standing
    }
};

// Frame time per enemy, to compare the sizes.
void PerEnemy(benchmark::State& state) {
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FightPointChasing(benchmark::State& state) {
    FightPoint fp(static_cast<int>(state.range(0)));
    for (auto* e : fp.enemies) e->Chase({0, 1.7f, 400});
    fp.engine.Frames(30);  // into their stride
    for (auto _ : state) fp.engine.Frame();
    PerEnemy(state);
}
BENCHMARK(BM_FightPointChasing)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(30)->Arg(100);

void BM_FightPointStanding(benchmark::State& state) {
    FightPoint fp(static_cast<int>(state.range(0)));
    for (auto _ : state) fp.engine.Frame();
    PerEnemy(state);
}
BENCHMARK(BM_FightPointStanding)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(30)->Arg(100);

void BM_FightPointDead(benchmark::State& state) {
    FightPoint fp(static_cast<int>(state.range(0)));
    for (auto* e : fp.enemies) e->Kill();
    fp.engine.Frames(120);  // fallen and settling
    for (auto _ : state) fp.engine.Frame();
    PerEnemy(state);
}
BENCHMARK(BM_FightPointDead)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(30)->Arg(100);

// The field after a fight: the fallen have lain there for ten seconds.
void BM_FightPointDeadAtRest(benchmark::State& state) {
    FightPoint fp(static_cast<int>(state.range(0)));
    for (auto* e : fp.enemies) e->Kill();
    fp.engine.Frames(600);
    for (auto _ : state) fp.engine.Frame();
    PerEnemy(state);
}
BENCHMARK(BM_FightPointDeadAtRest)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(30)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
