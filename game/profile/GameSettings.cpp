#include "game/profile/GameSettings.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

int32_t GameSettings::PassiveLevelsCount() const {
    return _config ? _config->PassiveLevelsCount : Data::GameSettingsConfig().PassiveLevelsCount;
}

void GameSettings::Awake() {
    if (!_instance)
        _instance = this;
    else
        Engine::Destroy(gameObject());
    if (Engine::Runtime* runtime = Engine::Runtime::Current()) runtime->SetTargetFrameRate(TargetFrameRate);
}

void GameSettings::OnDestroy() {
    // By id: a handle to a destroyed object no longer yields it.
    if (_instance.id() == GetInstanceID()) _instance = nullptr;
}
