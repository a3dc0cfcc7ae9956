// A fight point: 30 enemies of the default pack (grunts, brutes and runners, ragdolls of nine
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

constexpr int kEnemies = 30;

struct FightPoint {
    Engine::Testing::Headless engine;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    std::vector<Enemies::Enemy*> enemies;

    FightPoint() {
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
        const char* kinds[] = {"enemy.grunt", "enemy.brute", "enemy.runner"};
        for (int i = 0; i < kEnemies; ++i) {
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

void BM_FightPointChasing(benchmark::State& state) {
    FightPoint fp;
    for (auto* e : fp.enemies) e->Chase({0, 1.7f, 400});
    fp.engine.Frames(30);  // into their stride
    for (auto _ : state) fp.engine.Frame();
}
BENCHMARK(BM_FightPointChasing)->Unit(benchmark::kMillisecond);

void BM_FightPointStanding(benchmark::State& state) {
    FightPoint fp;
    for (auto _ : state) fp.engine.Frame();
}
BENCHMARK(BM_FightPointStanding)->Unit(benchmark::kMillisecond);

void BM_FightPointDead(benchmark::State& state) {
    FightPoint fp;
    for (auto* e : fp.enemies) e->Kill();
    fp.engine.Frames(120);  // fallen and settling
    for (auto _ : state) fp.engine.Frame();
}
BENCHMARK(BM_FightPointDead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
