// Knives and boulders in flight at a fight point: 30 knives of the default pack (each a sphere sweep
// per physics step and a spinning model) and 10 boulders in their powered flight, over 30 standing
// ragdoll enemies of the pack. One iteration is one whole frame of 1/60 s; a knife that has gone out
// of range and a boulder whose powered flight has ended are thrown again from the start, from pools
// filled beforehand. Heap allocations per frame from a counting operator new (expected: 0).
// The machine may be shared: CPU time is the figure to read.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/testing/Headless.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/hands/Boulder.h"
#include "game/hands/Knife.h"
#include "game/hands/ThrowHandConfigs.h"

namespace {

using Engine::Vector3;

struct Volley {
    Engine::Testing::Headless engine;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    Pooling::PoolTemplate knifeTemplate, boulderTemplate;
    std::vector<Hands::Knife*> knives;
    std::vector<Hands::Boulder*> boulders;
    Data::Hands::EarthHandConfig earth;
    Engine::LayerMask layers;

    Volley() {
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Pooling::GenericPooler>();
        services->AddComponent<Levels::DynamicObjectsHandler>();
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->SetLayer(Engine::Layers::NameToLayer("Ground"));
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({400, 1, 400});
        const char* kinds[] = {"enemy.grunt", "enemy.brute", "enemy.runner"};
        for (int i = 0; i < 30; ++i) {
            Engine::GameObject* go =
                Engine::Instantiate(*pack->Get<Engine::Assets::Template>(kinds[i % 3]), nullptr);
            // Rows of six, two metres apart.
            go->transform()->SetPosition(
                {-5.0f + 2.0f * static_cast<float>(i % 6), 0, 4.0f + 2.0f * static_cast<float>(i / 6)});
        }
        knifeTemplate = Model("pooled.knife");
        boulderTemplate = Model("pooled.boulder");
        layers = Engine::Layers::GetMask({"Ground", "EnemyBone", "Gear", "Obstacle"});
        Pooling::PoolingExt::SustainPool(knifeTemplate, 30, {0, -10, 0});
        Pooling::PoolingExt::SustainPool(boulderTemplate, 10, {0, -10, 0});
        engine.Frames(5);  // everyone started and standing
        for (int i = 0; i < 30; ++i) knives.push_back(Throw(i));
        for (int i = 0; i < 10; ++i) boulders.push_back(Hurl(i));
        // Two rounds of throws: every pool, list and buffer at its working size.
        for (int frame = 0; frame < 120; ++frame) {
            Rethrow();
            engine.Frame();
        }
    }
    Pooling::PoolTemplate Model(const char* id) {
        Engine::GameObject* model = Engine::Instantiate(*pack->Get<Engine::Assets::Template>(id), nullptr);
        model->SetActive(false);
        return model;
    }
    // Lanes above the enemies' heads and between their rows: they fly among them and hit nothing.
    Hands::Knife* Throw(int i) {
        auto* knife = Pooling::PoolingExt::Pool<Hands::Knife>(knifeTemplate);
        knife->transform()->SetPosition({-6.0f + 0.4f * static_cast<float>(i), 2.6f, 0});
        knife->SetDirection({0, 0, 1});
        knife->SetSpeed(40);
        knife->SetDamage(60);
        knife->SetLayers(layers);
        knife->Launch();
        return knife;
    }
    Hands::Boulder* Hurl(int i, Hands::Boulder* boulder = nullptr) {
        if (!boulder) boulder = Pooling::PoolingExt::Pool<Hands::Boulder>(boulderTemplate);
        boulder->transform()->SetPosition({-5.0f + 1.1f * static_cast<float>(i), 3.2f, 0});
        boulder->SetDirection({0, 0, 1});
        boulder->Configure(earth);
        boulder->Launch();
        return boulder;
    }
    void Rethrow() {
        for (size_t i = 0; i < knives.size(); ++i)
            if (!knives[i]->IsFlying()) knives[i] = Throw(static_cast<int>(i));
        for (size_t i = 0; i < boulders.size(); ++i)
            if (!boulders[i]->IsPowered()) Hurl(static_cast<int>(i), boulders[i]);
    }
};

void BM_KnivesAndBouldersInFlight(benchmark::State& state) {
    Volley volley;
    long allocations = 0;
    int flying = 0;
    for (auto _ : state) {
        // Counted around the frame alone: the benchmark's own bookkeeping allocates now and then.
        const long before = BenchSupport::Allocations();
        volley.Rethrow();
        volley.engine.Frame();
        allocations += BenchSupport::Allocations() - before;
        for (auto* k : volley.knives) flying += k->IsFlying() ? 1 : 0;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["knives_flying"] = static_cast<double>(flying) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KnivesAndBouldersInFlight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
