#pragma once
// LevelData: one level of the catalogue (designer data, kind "level"): the engine scene that holds
// it, the currency its win is worth, its sky and its ambient sound sets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/render/Material.h"
#include "game/fx/AmbientSFXData.h"

namespace Data::Levels {

class LevelData : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "level";

    LevelData() = default;
    // A level built in code (tools, tests).
    explicit LevelData(std::string sceneName, int32_t completionReward = 50,
                       const Engine::Material* skybox = nullptr)
        : _completionReward(completionReward), _sceneName(std::move(sceneName)), _skybox(skybox) {}

    // Soft currency credited when the level is won.
    int32_t CompletionReward() const { return _completionReward; }
    // Name of the engine scene that holds the level.
    const std::string& SceneName() const { return _sceneName; }
    // Sky while the level is loaded; may be none.
    const Engine::Material* Skybox() const { return _skybox.get(); }
    // Ambient sets, one picked at random per load.
    const std::vector<Engine::Assets::AssetRef<FX::SFX::AmbientSFXData>>& AmbientSFX() const {
        return m_LevelAmbientSFX;
    }

    template <class V>
    void Reflect(V& v) {
        v("_completionReward", _completionReward, {.min = 0});
        v("_sceneName", _sceneName, {.required = true, .nonEmpty = true});
        v("_skybox", _skybox);
        v("m_LevelAmbientSFX", m_LevelAmbientSFX);
    }

private:
    int32_t _completionReward = 50;
    std::string _sceneName;
    Engine::Assets::AssetRef<Engine::Material> _skybox;
    std::vector<Engine::Assets::AssetRef<FX::SFX::AmbientSFXData>> m_LevelAmbientSFX;
};

}  // namespace Data::Levels
