#pragma once
// The persistent scene's holder of the game-wide settings asset. The first one created registers
// itself as Instance; a second one destroys its own object. Either way the application's frame rate
// is fixed at 60.

#include <cstdint>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/profile/GameSettingsConfig.h"

class GameSettings final : public Engine::Behaviour {
public:
    static constexpr int TargetFrameRate = 60;

    GameSettings() = default;
    explicit GameSettings(const Data::GameSettingsConfig* config) : _config(config) {}
    std::string TypeName() const override { return "GameSettings"; }

    // The registered live object, or nullptr.
    static GameSettings* Instance() { return _instance.get(); }

    // Number of first levels whose control points are passive; the asset's value, or its default
    // (2) when no asset is set.
    int32_t PassiveLevelsCount() const;

    template <class V>
    void Reflect(V& v) {
        v("_config", _config);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Assets::AssetRef<Data::GameSettingsConfig> _config;
    static inline Engine::Ref<GameSettings> _instance;
};
