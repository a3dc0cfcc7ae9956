#pragma once
// Game-wide designer settings (kind "settings"), held by the persistent scene's GameSettings.

#include <cstdint>
#include <string_view>

#include "engine/assets/Asset.h"

namespace Data {

class GameSettingsConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "settings";

    GameSettingsConfig() = default;
    explicit GameSettingsConfig(int32_t passiveLevelsCount) : PassiveLevelsCount(passiveLevelsCount) {}

    // How many first levels have passive control points (enemies never chase there).
    int32_t PassiveLevelsCount = 2;

    template <class V>
    void Reflect(V& v) {
        v("PassiveLevelsCount", PassiveLevelsCount, {.min = 0});
    }
};

}  // namespace Data
