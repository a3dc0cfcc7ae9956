#pragma once
// A fresh player profile (the default record of a new player, never saved) and a GameSettings object
// with its own settings asset, for game tests that read progress and the passive-level count.

#include <cstdint>

#include "engine/scene/GameObject.h"
#include "game/profile/GameSettings.h"
#include "game/profile/GameSettingsConfig.h"
#include "game/profile/PlayerProfile.h"

namespace TestSupport {

class ProfileFixture {
public:
    explicit ProfileFixture(int32_t visualLevelIndex = 0, int32_t passiveLevelsCount = 2)
        : _config(passiveLevelsCount) {
        Profile::PlayerProfile::Reset();
        Profile::PlayerProfile::SetVisualLevelIndex(visualLevelIndex);
        Engine::GameObject::Create("GameSettings")->AddComponent<GameSettings>(&_config);
    }
    ~ProfileFixture() { Profile::PlayerProfile::Reset(); }
    ProfileFixture(const ProfileFixture&) = delete;
    ProfileFixture& operator=(const ProfileFixture&) = delete;

    void SetVisualLevelIndex(int32_t value) { Profile::PlayerProfile::SetVisualLevelIndex(value); }

private:
    Data::GameSettingsConfig _config;
};

}  // namespace TestSupport
