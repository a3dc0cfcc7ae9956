#include "game/hands/FeaturesManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/profile/PlayerProfile.h"

namespace Features {

using Profile::PlayerProfile;

void FeaturesManager::Awake() {
    if (_instance && _instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    CheckDefaultHands();
}

void FeaturesManager::CheckDefaultHands() {
    if (PlayerProfile::UnlockedHandIds().Empty()) {
        if (!_defaultRightHand || !_defaultLeftHand) {
            Engine::Log::Error("FeaturesManager:: the default hands are not set; the player gets none", this);
        } else {
            PlayerProfile::UnlockedHandIds().Add(_defaultRightHand->Id());
            PlayerProfile::SetSelectedRightHandId(_defaultRightHand->Id());
            PlayerProfile::UnlockedHandIds().Add(_defaultLeftHand->Id());
            PlayerProfile::SetSelectedLeftHandId(_defaultLeftHand->Id());
        }
    }
    if (PlayerProfile::UnlockedSpells().Empty()) {
        if (!_defaultSpell)
            Engine::Log::Error("FeaturesManager:: the default spell is not set; the player gets none", this);
        else
            PlayerProfile::UnlockedSpells().Add(_defaultSpell->Id());
    }
}

}  // namespace Features
