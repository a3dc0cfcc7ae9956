// Spell projectiles of the default pack. One frame of 1/60 s with 50 homing sparks in flight among 30
// standing enemies (their sweeps every physics step, the curved path every frame; the sparks start
// 40 units away and crawl, so none lands during the run), and one frame in which a meteor strikes an
// enemy's spine (sweep, damage, effect, pooled hit burst, back to the pool). Both report heap
// allocations per frame after the pools are pre-warmed; the target is 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Headless.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/Pooling/AutoPooler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/hands/Projectile.h"
#include "game/hands/ProjectileBase.h"

namespace {

struct SpellScene {
    Engine::Testing::Headless engine;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    std::vector<Enemies::Enemy*> enemies;

    explicit SpellScene(int count) {
        UpdateSys::InstallUpdateDispatchers(engine.runtime());
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
        Engine::GameObject* pools = Engine::GameObject::Create("Pools");
        pools->AddComponent<Pooling::GenericPooler>();
        pools->AddComponent<Pooling::AutoPooler>()->AudioObjectTemplate = Model("audio.player");
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
        const char* kinds[] = {"enemy.grunt", "enemy.brute", "enemy.runner"};
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* go =
                Engine::Instantiate(*pack->Get<Engine::Assets::Template>(kinds[i % 3]), nullptr);
            go->transform()->SetPosition(
                {-5.0f + 2.0f * static_cast<float>(i % 6), 0, 2.0f * static_cast<float>(i / 6)});
            enemies.push_back(go->GetComponent<Enemies::Enemy>());
        }
        engine.Frames(5);
    }
    // The inactive model of a pooled template of the pack.
    Pooling::PoolTemplate Model(const char* id) {
        Engine::GameObject* model = Engine::Instantiate(*pack->Get<Engine::Assets::Template>(id), nullptr);
        model->SetActive(false);
        return Pooling::PoolTemplate(model);
    }
    Engine::Transform* Spine(size_t i) const {
        return enemies[i % enemies.size()]->Body()->MiddleSpine()->transform();
    }
};

void Allocations(benchmark::State& state, long before) {
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_HomingSparksAmongEnemies(benchmark::State& state) {
    SpellScene scene(30);
    Pooling::PoolTemplate spark = scene.Model("projectile.spark");
    const auto layers = Engine::LayerMask::All();
    for (int i = 0; i < 50; ++i) {
        auto* p = Pooling::PoolingExt::Pool<Hands::HomingProjectile>(spark);
        p->RootTransform()->SetPosition({-20.0f + static_cast<float>(i), 1.5f, -40});
        p->Launch(1e6f, 0.2f, 1, layers, scene.Spine(static_cast<size_t>(i)));
    }
    scene.engine.Frames(60);
    long before = BenchSupport::Allocations();
    for (auto _ : state) scene.engine.Frame();
    Allocations(state, before);
}
BENCHMARK(BM_HomingSparksAmongEnemies)->Unit(benchmark::kMillisecond);

void BM_MeteorImpact(benchmark::State& state) {
    SpellScene scene(1);
    Pooling::PoolTemplate meteor = scene.Model("projectile.meteor");
    Enemies::Enemy* enemy = scene.enemies[0];
    auto shoot = [&] {
        Engine::Vector3 spine = scene.Spine(0)->position();
        auto* p = Pooling::PoolingExt::Pool<Hands::Projectile>(meteor);
        p->transform()->SetPosition(spine - Engine::Vector3{0, 0, 0.8f});
        p->SetDirection({0, 0, 1});
        p->SetSpeed(30);
        p->SetLifetime(3);
        p->SetDamage(1);
        p->SetEffect({Data::Elements::ElementType::Meteor, 0, 0, false});
        p->SetLayers(Engine::LayerMask::All());
        scene.engine.Frame();
        enemy->Heal(1);
    };
    for (int i = 0; i < 120; ++i) shoot();  // the meteor and burst pools at their working size
    long before = BenchSupport::Allocations();
    for (auto _ : state) shoot();
    Allocations(state, before);
}
BENCHMARK(BM_MeteorImpact)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
