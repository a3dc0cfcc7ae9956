#include "game/hands/FeaturesManager.h"

#include <algorithm>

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
    RepairSelectedHand("right", PlayerProfile::SelectedRightHandId(), _defaultRightHand.get(),
                       &PlayerProfile::SetSelectedRightHandId);
    RepairSelectedHand("left", PlayerProfile::SelectedLeftHandId(), _defaultLeftHand.get(),
                       &PlayerProfile::SetSelectedLeftHandId);
    if (PlayerProfile::UnlockedSpells().Empty()) {
        if (!_defaultSpell)
            Engine::Log::Error("FeaturesManager:: the default spell is not set; the player gets none", this);
        else
            PlayerProfile::UnlockedSpells().Add(_defaultSpell->Id());
    }
}

// A save from a newer build, or an edited one, may select a hand this build does not know or the
// player does not own; the side would stay empty with no word. The side gets its default hand back
// instead; the unknown id stays in the unlocked list for the build that knows it.
void FeaturesManager::RepairSelectedHand(const char* side, const std::optional<std::string>& selected,
                                         const Data::Hands::HandConfig* fallback,
                                         void (*select)(const std::string&)) {
    if (!selected) return;
    const auto& known = Data::Hands::HandConfig::AllHandIds;
    bool isKnown = std::find(known.begin(), known.end(), *selected) != known.end();
    if (isKnown && PlayerProfile::UnlockedHandIds().Contains(*selected)) return;
    if (!fallback) return;
    Engine::Log::Warning("FeaturesManager:: the selected " + std::string(side) + " hand \"" + *selected +
                             "\" is " + (isKnown ? "not owned" : "unknown") + "; using \"" + fallback->Id() +
                             "\"",
                         this);
    PlayerProfile::UnlockedHandIds().Add(fallback->Id());
    select(fallback->Id());
}

}  // namespace Features
