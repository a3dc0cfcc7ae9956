// Loading designer data: the whole default pack (parse, read, resolve, rules), rendering its sounds
// (done by the window build at start), building one level scene from its file, and one
// template instance.

#include <benchmark/benchmark.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/World.h"
#include "game/content/GameContent.h"
#include "game/fx/AudioClipAsset.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelScene.h"

namespace {

using namespace Engine::Assets;

std::unique_ptr<AssetDatabase> LoadDefault() {
    ContentErrors errors;
    DirectoryPackSource source(SPELLRAIL_SOURCE_DIR "/content");
    auto pack = Content::LoadPack(source, errors);
    if (errors.HasErrors()) throw std::runtime_error(errors.ToString());
    return pack;
}

void BM_LoadDefaultPack(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(LoadDefault());
}
BENCHMARK(BM_LoadDefaultPack)->Unit(benchmark::kMillisecond);

// Every clip of the default pack rendered from its recipe, as the window build does at start.
void BM_RenderDefaultPackClips(benchmark::State& state) {
    auto pack = LoadDefault();
    std::vector<const Sounds::AudioClipAsset*> clips = pack->All<Sounds::AudioClipAsset>();
    int64_t samples = 0;
    for (auto _ : state)
        for (const auto* asset : clips) {
            auto clip = Engine::AudioClip::Synthesize(asset->id(), asset->recipe());
            benchmark::DoNotOptimize(clip->data().data());
            samples += clip->samples();
        }
    state.SetItemsProcessed(samples);
}
BENCHMARK(BM_RenderDefaultPackClips)->Unit(benchmark::kMillisecond);

// A pack of many level files held in memory: the loader's own cost without the disk or synthesis.
void BM_LoadLevelFiles(benchmark::State& state) {
    MemoryPackSource pack;
    pack.Add("pack.json", R"({"type": "ContentPack", "id": "p", "formatVersion": 1})");
    std::string points;
    for (int i = 0; i < 13; ++i)
        points += std::string(i ? "," : "") + "{\"position\": [0, 1.7, " + std::to_string(i * 8) +
                  "], \"controlPoint\": {\"name\": \"p" + std::to_string(i) + "\"}}";
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::string id = "L" + std::to_string(i);
        pack.Add("levels/" + id + ".json", "{\"type\": \"LevelData\", \"id\": \"" + id +
                                               "\", \"sceneName\": \"" + id +
                                               "\", \"scene\": {\"levelManager\": {\"continueDelay\": 1}, "
                                               "\"spline\": {\"points\": [" +
                                               points + "]}}}");
    }
    for (auto _ : state) {
        ContentErrors errors;
        benchmark::DoNotOptimize(Content::LoadPack(pack, errors));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadLevelFiles)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BuildLevelScene(benchmark::State& state) {
    auto pack = LoadDefault();
    const Levels::LevelFile* level = nullptr;
    for (auto* l : pack->All<Levels::LevelFile>())
        if (!level || l->scene().spline.points.size() > level->scene().spline.points.size()) level = l;
    Engine::World::Reset();
    for (auto _ : state) {
        Levels::BuiltLevel built = Levels::BuildLevelScene(*level);
        Engine::Destroy(built.root);
        Engine::World::Get().FlushDestroys();
    }
    Engine::World::Reset();
}
BENCHMARK(BM_BuildLevelScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
