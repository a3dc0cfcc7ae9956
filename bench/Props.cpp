// A fight point among props: 20 grunts of the default pack standing at a control point, 6 crates,
// 2 hydrants spraying (their jets sweep over the enemies, soaking and pushing) and an electricity
// tower arcing to every enemy of the point; the point draws its beam chain. One iteration is one
// whole frame of 1/60 s. The pools are warmed and the props already fired before the timing, so
// the counter allocs_per_frame should read 0. The machine may be shared: CPU time is the figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/assets/PackSource.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Headless.h"
#include "game/content/GameContent.h"
#include "game/enemies/Enemy.h"
#include "game/environment/Box.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/GenericPooler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/TemplateReferences.h"
#include "game/frame/UpdateDispatchersStartup.h"
#include "game/levels/ControlPoint.h"
#include "tests/support/FieldSet.h"

namespace {

struct PropPoint {
    Engine::Testing::Headless engine;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    Levels::ControlPoint* point = nullptr;
    std::vector<Envirnoment::Gidrant*> hydrants;
    Envirnoment::ElectricityTower* tower = nullptr;

    Engine::GameObject* Place(const char* id, Engine::Transform* parent, Engine::Vector3 at) {
        Engine::GameObject* go = Engine::Instantiate(*pack->Get<Engine::Assets::Template>(id), parent);
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, 180, 0});
        return go;
    }

    PropPoint() {
        UpdateSys::InstallUpdateDispatchers(engine.runtime());
        Engine::Assets::DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
        Engine::Assets::ContentErrors errors;
        pack = Content::LoadPack(source, errors);
        if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
        Engine::GameObject* services = Engine::GameObject::Create("Services");
        services->AddComponent<Levels::DynamicObjectsHandler>();
        services->AddComponent<Pooling::GenericPooler>();
        auto arc = pack->Get<Engine::Assets::Template>("fx.arc");
        Engine::GameObject* arcModel = Engine::Instantiate(*arc, nullptr);
        services->AddComponent<Utility::TemplateReferences>()->SetElectricitBeam(arcModel);
        Engine::GameObject* floor = Engine::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({100, 1, 100});

        Engine::GameObject* pointObject = Engine::GameObject::Create("Point");
        pointObject->transform()->SetPosition({0, 1.7f, 0});
        Engine::GameObject* content = Engine::GameObject::Create("Content", pointObject->transform());
        point = pointObject->AddComponent<Levels::ControlPoint>();
        point->Configure(content, false);
        for (int i = 0; i < 20; ++i)  // rows of five, in reach of both jets
            Place("enemy.grunt", content->transform(),
                  {-3.0f + 1.5f * static_cast<float>(i % 5), 0, 8.0f + 1.5f * static_cast<float>(i / 5)});
        for (int i = 0; i < 6; ++i)
            Place("prop.crate", content->transform(), {-5.0f + 2.0f * static_cast<float>(i), 0, 5});
        for (float x : {-2.0f, 2.0f})
            hydrants.push_back(Place("prop.hydrant", content->transform(), {x, 0, 10})
                                   ->GetComponent<Envirnoment::Gidrant>());
        tower = Place("prop.tower", content->transform(), {4, 0, 14})
                    ->GetComponent<Envirnoment::ElectricityTower>();
        // Props that keep working for as long as the benchmark runs.
        for (auto* h : hydrants) TestSupport::SetField(*h, "_duration", 1e6f);
        TestSupport::SetField(*tower, "_duration", 1e6f);
        // Enough arcs for the tower and the chain, made now rather than mid-fight.
        Pooling::PoolingExt::SustainPool(arcModel, 48, {0, -50, 0});
        engine.Frames(2);
        point->Init(nullptr, nullptr);
        for (auto* h : hydrants) h->Activate();
        engine.Frames(60);  // the enemies are wet
        tower->Activate();
        engine.Frames(300);  // the charges have run out, every lasting list is at its size
    }
};

void BM_PropFightFrame(benchmark::State& state) {
    PropPoint p;
    long before = BenchSupport::Allocations();
    for (auto _ : state) p.engine.Frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(BenchSupport::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["tower_arcs"] = static_cast<double>(p.tower->Beams().size());
}
BENCHMARK(BM_PropFightFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
