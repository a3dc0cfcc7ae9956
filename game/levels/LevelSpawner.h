#pragma once
// LevelSpawner: loads the level the profile points at, additively on top of the persistent scene,
// and announces it: LevelGenerationStarted when its scene starts loading, LevelGenerationCompleted
// (with the level's meta data) when the scene of that name has loaded. A lobby transition unloads
// the current level (after Cleanup has sent pooled objects home) while the next one loads.
//
// One instance: a second one destroys its own object. A LoadLevel while the previous level is still
// loading is ignored with a warning (an unload of a scene that is still loading would leave two).

#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/RemapFields.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/levels/LevelIndexStore.h"
#include "game/levels/LocationConfig.h"

namespace Levels {

class LevelSpawner final : public Engine::Behaviour {
public:
    LevelSpawner() = default;
    SPELLRAIL_CLONABLE(LevelSpawner)
    ~LevelSpawner() override;
    std::string TypeName() const override { return "LevelSpawner"; }

    static LevelSpawner* Instance() { return _instance.get(); }

    // Designer data; set before the object is created (or through the template's fields).
    void SetLocationOrderConfig(const Data::Levels::LocationOrderConfig* config) {
        _locationOrderConfig = config;
    }
    const Data::Levels::LocationOrderConfig* LocationOrderConfig() const {
        return _locationOrderConfig.get();
    }
    // The ambient player (a component implementing ILevelAmbient); may be none.
    void SetLevelAmbient(Engine::Component* ambient) { m_LevelAmbient = ambient; }
    // Where the level indices live (not owned; must outlive the spawner). The player profile unless
    // set otherwise.
    void SetIndexStore(ILevelIndexStore* store) { _store = store ? store : &ProfileLevelIndexStore::Get(); }

    // The level loaded or loading; none before the first generation.
    const Data::Levels::LevelData* CurrentLevelData() const { return _run._currentLevelData; }

    void LoadLevel(bool loadAsync);
    void UnloadCurrentLevel();
    void GenerateLevel(bool loadAsync);

    template <class V>
    void Reflect(V& v) {
        v("_locationOrderConfig", _locationOrderConfig, {.nonEmpty = true});
        v("m_LevelAmbient", m_LevelAmbient);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene* scene);
    void OnLoadLevel();
    bool GenerationPending() const { return _run._loading && !_run._loading->isDone; }

    static inline Engine::Ref<LevelSpawner> _instance;

    Engine::Assets::AssetRef<Data::Levels::LocationOrderConfig> _locationOrderConfig;
    Engine::Ref<Engine::Component> m_LevelAmbient;
    ILevelIndexStore* _store = &ProfileLevelIndexStore::Get();
    // Runtime state: a copy starts with its own.
    struct RunState {
        const Data::Levels::LevelData* _currentLevelData = nullptr;
        Engine::SceneOperationRef _loading;
        Engine::Disposable _sceneLoaded;
        bool _duplicate = false;
    };
    Engine::FreshOnCopy<RunState> _run;
};

}  // namespace Levels
