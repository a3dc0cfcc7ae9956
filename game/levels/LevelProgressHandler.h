#pragma once
// LevelProgressHandler: the referee of a level run. It decides, exactly once per started level,
// whether the level is won (the rig passed the finish and the progress reached 1, in either order)
// or lost (an enemy attacked the rig). A win credits the level's reward, announces LevelComplete and
// moves the level indices on to the next level; a loss announces LevelFailed and changes nothing.

#include <cstdint>

#include "engine/assets/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "game/levels/LocationConfig.h"

namespace Levels {

class ILevelIndexStore;

class LevelProgressHandler final : public Engine::Behaviour {
public:
    LevelProgressHandler() = default;
    std::string TypeName() const override { return "LevelProgressHandler"; }

    // Where the level indices live (not owned; must outlive the handler); the profile by default.
    void SetIndexStore(ILevelIndexStore* store) { _store = store; }

    void OnProgressChanged(float progress);
    void OnPlayerFinished();
    void CompleteLevel();
    void GiveLevelReward();
    void SwitchToNextLevel();
    void FailLevel();

    template <class V>
    void Reflect(V& v) {
        v("_locationOrderConfig", _locationOrderConfig, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    Engine::Assets::AssetRef<Data::Levels::LocationOrderConfig> _locationOrderConfig;
    ILevelIndexStore* _store = nullptr;
    bool _levelStarted = false;
    float _levelProgress = 0;
    bool _playerFinished = false;
    int32_t _levelReward = 0;
};

}  // namespace Levels
