// Instantiating and destroying a 20-object tree (a root, 4 limbs of 4 objects each, 3 behaviours per
// limb end), including the Awake / OnEnable of the copy and the end-of-frame teardown.
#include <benchmark/benchmark.h>

#include "engine/assets/RemapFields.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Headless.h"

namespace {
class Part : public Engine::Behaviour {
public:
    SPELLRAIL_CLONABLE(Part)
    Engine::Ref<Engine::Transform> anchor;
    float weight = 1;
    template <class V>
    void Reflect(V& v) {
        v("anchor", anchor);
        v("weight", weight);
    }

protected:
    void Awake() override { weight += 1; }
};

Engine::GameObject* BuildTree() {
    using namespace Engine;
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Part>();
    int count = 1;
    for (int limb = 0; limb < 4; ++limb) {
        Transform* parent = root->transform();
        for (int depth = 0; depth < 4 && count < 20; ++depth, ++count) {
            GameObject* go = GameObject::Create("Bone", parent);
            go->transform()->SetLocalPosition({0, 0.3f, 0});
            auto* part = go->AddComponent<Part>();
            part->anchor = root->transform();
            parent = go->transform();
        }
    }
    while (count < 20) {
        GameObject::Create("Extra", root->transform())->AddComponent<Part>();
        ++count;
    }
    return root;
}

void BM_InstantiateAndDestroy20(benchmark::State& state) {
    Engine::Testing::Headless h;
    Engine::GameObject* original = BuildTree();
    original->SetActive(false);  // a template: its copies are made active below
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Instantiate(*original);
        copy->SetActive(true);
        Engine::Destroy(copy);
        Engine::World::Get().FlushDestroys();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_InstantiateAndDestroy20)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
