/*
 * Drives one level at a time through unload, selection and load. Start does this once
 * synchronously; after that LoadLevel signals do it asynchronously, and a lobby request is simply
 * passed on as LoadLevel. GenerateLevel records the chosen level in _run, and OnSceneLoaded
 * compares incoming scenes with that record to announce completion. The indices travel through
 * _store, which both of them read.
 */
#include "game/levels/LevelSpawner.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"

namespace Levels {

using Data::Hub;
using Data::Levels::LevelIndices;
using SignalsFramework::SignalExt::Fire;

namespace {
Engine::SceneManager* Scenes() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? &runtime->scenes() : nullptr;
}
}  // namespace

// The sceneLoaded callback captures this, so it is also dropped here, for a spawner that goes away
// without OnDestroy.
LevelSpawner::~LevelSpawner() {
    _run._sceneLoaded.Dispose();
}

void LevelSpawner::Awake() {
    if (_instance && _instance.get() != this) {
        // Start may still be called on an object that is marked for destruction; the flag keeps
        // the duplicate from loading a level there.
        _run._duplicate = true;
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Hub::RequestLobbyTransition.Subscribe([](const Engine::Unit&) { Fire(Hub::LoadLevel); }));
    lifetime.Add(Hub::LoadLevel.Subscribe([this](const Engine::Unit&) { OnLoadLevel(); }));
    if (auto* scenes = Scenes())
        _run._sceneLoaded =
            scenes->sceneLoaded.Subscribe([this](Engine::Scene* scene) { OnSceneLoaded(scene); });
}

void LevelSpawner::Start() {
    if (_run._duplicate) return;
    UnloadCurrentLevel();
    GenerateLevel(false);
}

void LevelSpawner::OnDestroy() {
    _run._sceneLoaded.Dispose();
}

void LevelSpawner::OnLoadLevel() {
    if (GenerationPending()) {
        // _currentLevelData is set here, because GenerateLevel assigns it before it assigns
        // _loading.
        Engine::Log::Warning("LevelSpawner:: LoadLevel ignored: the level \"" +
                                 _run._currentLevelData->SceneName() + "\" is still loading",
                             this);
        return;
    }
    UnloadCurrentLevel();
    GenerateLevel(true);
}

// Does not make the pending check of OnLoadLevel, so call it only when no load is under way.
void LevelSpawner::LoadLevel(bool loadAsync) {
    UnloadCurrentLevel();
    GenerateLevel(loadAsync);
}

void LevelSpawner::UnloadCurrentLevel() {
    // Nothing has been generated yet on the first call from Start, so neither Cleanup nor an
    // unload is issued.
    if (!_run._currentLevelData) return;
    Fire(Hub::Cleanup);
    if (auto* scenes = Scenes()) scenes->UnloadSceneAsync(_run._currentLevelData->SceneName());
}

void LevelSpawner::GenerateLevel(bool loadAsync) {
    const Data::Levels::LocationOrderConfig* order = _locationOrderConfig.get();
    if (!order) {
        Engine::Log::Error("LevelSpawner:: No location order set; no level to load", this);
        return;
    }
    LevelIndices indices = _store->Read();
    LevelIndices before = indices;
    const Data::Levels::LevelData* level = SelectLevel(*order, indices);
    // Written only when clamping changed something. OnSceneLoaded reads the store again for the
    // meta data, so the corrected values must be there.
    if (indices != before) _store->Write(indices);
    if (!level) return;
    // Must precede the load: OnSceneLoaded compares against it, and a synchronous load may report
    // its scene before LoadScene returns.
    _run._currentLevelData = level;
    Fire(Hub::LevelGenerationStarted, _run._currentLevelData);
    Engine::RenderSettings::SetSkybox(_run._currentLevelData->Skybox());
    // The cast gives null both for no component and for one that does not implement ILevelAmbient;
    // either way the level loads without it.
    if (auto* ambient = dynamic_cast<ILevelAmbient*>(m_LevelAmbient.get()))
        ambient->Play(*_run._currentLevelData);
    if (auto* scenes = Scenes())
        _run._loading = loadAsync ? scenes->LoadSceneAsync(_run._currentLevelData->SceneName())
                                  : scenes->LoadScene(_run._currentLevelData->SceneName());
}

void LevelSpawner::OnSceneLoaded(Engine::Scene* scene) {
    // The scene manager reports other scenes too, so only the name of the current level counts.
    if (!_run._currentLevelData || !scene || scene->name() != _run._currentLevelData->SceneName()) return;
    Fire(Hub::LevelGenerationCompleted, MakeLevelMetaData(_store->Read(), *_run._currentLevelData));
}

}  // namespace Levels
