/*
 * Keeps the player's unlocking track and starting equipment valid in the profile. The track is a
 * stored pair, the index of a feature in the config and its progress from 0 to 100, and the
 * methods read it afresh from PlayerProfile. Awake admits one manager and runs the checks. After
 * that, AddProgress moves the pair on, and at 100 it unlocks the feature's spell and then picks
 * the next locked feature.
 */
#include "game/hands/FeaturesManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"

namespace Features {

using Profile::PlayerProfile;

void FeaturesManager::Awake() {
    // A second manager destroys its own object and returns before Init, so it never touches the
    // profile.
    if (_instance && _instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    Init();
}

void FeaturesManager::Init() {
    // Runs first because it may grant the default spell, which CheckFeatures must then count as
    // owned.
    CheckDefaultHands();
    CheckFeatures();
}

const std::vector<Feature>& FeaturesManager::Features() const {
    // Lets the method return a reference even when there is no config.
    static const std::vector<Feature> none;
    return _config ? _config->AllFeatures() : none;
}

bool FeaturesManager::IsUnlocked(const Feature& feature) {
    return feature.Spell && PlayerProfile::SpellUnlocked(feature.Spell->Id());
}

// Gives the first locked index at or after `from`, or -1 if there is none. A negative `from`
// starts at 0, and one past the end finds nothing.
int FeaturesManager::FirstLockedFrom(int from) const {
    const auto& features = Features();
    for (int i = std::max(from, 0); i <= LastIndex(); ++i)
        if (!IsUnlocked(features[static_cast<size_t>(i)])) return i;
    return -1;
}

void FeaturesManager::Store(int index, int progress) {
    PlayerProfile::SetUnlockingFeatureData({.Index = index, .Progress = progress});
}

// Moves the stored pair to the first locked feature. If {2, 40} is stored but spell 2 is already
// owned and 3 is the first locked one, the result is {3, 0}. Progress survives only when the index
// does not change, and with everything owned the pair becomes {last, 100}.
void FeaturesManager::CheckFeatures() {
    // With no features there is no valid index to clamp to.
    if (Features().empty()) return;
    auto data = PlayerProfile::UnlockingFeatureData();
    int index = std::clamp(data.Index, 0, LastIndex());
    int progress = std::clamp(data.Progress, 0, 100);
    int locked = FirstLockedFrom(0);
    if (locked < 0)
        Store(LastIndex(), 100);
    else if (locked != index)
        Store(locked, 0);
    else
        Store(index, progress);
}

// Judges by the stored pair alone, not by the owned spells: only the last index at 100 means that
// all is unlocked. CheckFeatures must therefore have brought the pair up to date.
bool FeaturesManager::HasLockedFeatures() const {
    if (Features().empty()) return false;
    auto data = PlayerProfile::UnlockingFeatureData();
    return data.Progress < 100 || data.Index < LastIndex();
}

// Points into the config's list, so the caller must not keep it beyond the config. Once all is
// unlocked it still gives the last feature, not null.
const Feature* FeaturesManager::GetUnlockingFeature() const {
    if (Features().empty()) return nullptr;
    int index = std::clamp(PlayerProfile::UnlockingFeatureData().Index, 0, LastIndex());
    return &Features()[static_cast<size_t>(index)];
}

// Rounded up so that the feature is full after at most LevelsToUnlock levels: 3 levels give 34 a
// level, and the third adds only the missing 32. A count below 1 is treated as 1.
int FeaturesManager::GetProgressForLevel(const Feature& feature) {
    int levels = std::max(feature.LevelsToUnlock, 1);
    return static_cast<int>(std::ceil(100.0f / static_cast<float>(levels)));
}

int FeaturesManager::AddProgressForLevel() {
    const Feature* feature = GetUnlockingFeature();
    return feature ? AddProgress(GetProgressForLevel(*feature)) : 0;
}

int FeaturesManager::AddProgress(int addition) {
    // A spell may have become owned since the last check (a replacement cast, the debug options):
    // progress then goes to the next feature still locked, never to an owned one.
    CheckFeatures();
    if (!HasLockedFeatures()) return 0;
    auto data = PlayerProfile::UnlockingFeatureData();
    // Adds at least 1 and at most what is missing: at 90, an addition of 34 becomes 10. The
    // surplus is not carried over to the next feature.
    addition = std::min(std::max(addition, 1), 100 - data.Progress);
    Store(data.Index, data.Progress + addition);
    if (data.Progress + addition >= 100) {
        // Must come before the switch, because UnlockFeature finds its feature through the stored
        // index.
        UnlockFeature();
        SwitchToNextFeature();
    }
    return addition;
}

void FeaturesManager::UnlockFeature() {
    const Feature* feature = GetUnlockingFeature();
    if (!feature || !feature->Spell) return;
    // Added before the signal fires, so listeners already find the spell owned.
    PlayerProfile::UnlockedSpells().Add(feature->Spell->Id());
    SignalsFramework::SignalExt::Fire(Data::Hub::SpellUnlocked, feature->Spell.get());
}

void FeaturesManager::SwitchToNextFeature() {
    if (Features().empty()) return;
    int index = PlayerProfile::UnlockingFeatureData().Index;
    if (index >= LastIndex()) {
        // The last feature: the all-unlocked state, unless an earlier one is still locked.
        int earlier = FirstLockedFrom(0);
        if (earlier >= 0 && earlier < LastIndex()) Store(earlier, 0);
        return;
    }
    // Looks past the current feature first and only then from the start, so a feature that was
    // skipped earlier still gets its turn.
    int next = FirstLockedFrom(index + 1);
    if (next < 0) next = FirstLockedFrom(0);
    if (next < 0)
        Store(LastIndex(), 100);
    else
        Store(next, 0);
}

const Feature* FeaturesManager::GetLastUnlockedFeature() const {
    if (Features().empty()) return nullptr;
    if (!HasLockedFeatures()) return &Features().back();
    int index = std::clamp(PlayerProfile::UnlockingFeatureData().Index - 1, 0, LastIndex());
    return &Features()[static_cast<size_t>(index)];
}

// Counts the levels still to play, rounded up: at progress 34 with 34 a level, 66 / 34 gives 2. At
// 100 it gives 0.
int FeaturesManager::LevelsToNextFeature() const {
    const Feature* feature = GetUnlockingFeature();
    if (!feature) return 0;
    float step = static_cast<float>(GetProgressForLevel(*feature));
    return static_cast<int>(
        std::ceil(static_cast<float>(100 - PlayerProfile::UnlockingFeatureData().Progress) / step));
}

// Counts the levels already put into this feature, plus one: progress 68 with 34 a level gives 3,
// and progress 0 gives 1.
int FeaturesManager::LevelsToPrevFeature() const {
    const Feature* feature = GetUnlockingFeature();
    if (!feature) return 0;
    float step = static_cast<float>(GetProgressForLevel(*feature));
    return static_cast<int>(
               std::ceil(static_cast<float>(PlayerProfile::UnlockingFeatureData().Progress) / step)) +
           1;
}

// Keeps the config's order and leaves out features without a spell. The pointers are non-owning,
// and a null config gives an empty list.
std::vector<const SpellDataBase*> FeaturesManager::GetAllSpells(const UnlockFeatureConfig* config) {
    std::vector<const SpellDataBase*> spells;
    if (!config) return spells;
    for (const Feature& feature : config->AllFeatures())
        if (feature.Spell) spells.push_back(feature.Spell.get());
    return spells;
}

void FeaturesManager::CheckDefaultHands() {
    // Only a profile without any hand gets the defaults, so a returning player's choice is not
    // overwritten.
    if (PlayerProfile::UnlockedHandIds().Empty()) {
        // Both hands are needed; if one is missing, neither is granted.
        if (!_defaultRightHand || !_defaultLeftHand) {
            Engine::Log::Error("FeaturesManager:: the default hands are not set; the player gets none", this);
        } else {
            PlayerProfile::UnlockedHandIds().Add(_defaultRightHand->Id());
            PlayerProfile::SetSelectedRightHandId(_defaultRightHand->Id());
            PlayerProfile::UnlockedHandIds().Add(_defaultLeftHand->Id());
            PlayerProfile::SetSelectedLeftHandId(_defaultLeftHand->Id());
        }
    }
    // Runs on every Init, also for profiles that already had hands.
    RepairSelectedHand("right", PlayerProfile::SelectedRightHandId(), _defaultRightHand.get(),
                       &PlayerProfile::SetSelectedRightHandId);
    RepairSelectedHand("left", PlayerProfile::SelectedLeftHandId(), _defaultLeftHand.get(),
                       &PlayerProfile::SetSelectedLeftHandId);
    // Checked apart from the hands, so a profile that has hands but no spell still gets the
    // default one.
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
    // A side with no selection is left as it is.
    if (!selected) return;
    const auto& known = Data::Hands::HandConfig::AllHandIds;
    bool isKnown = std::find(known.begin(), known.end(), *selected) != known.end();
    if (isKnown && PlayerProfile::UnlockedHandIds().Contains(*selected)) return;
    // Without a default hand the bad selection stays in the profile.
    if (!fallback) return;
    Engine::Log::Warning("FeaturesManager:: the selected " + std::string(side) + " hand \"" + *selected +
                             "\" is " + (isKnown ? "not owned" : "unknown") + "; using \"" + fallback->Id() +
                             "\"",
                         this);
    // Granted before it is selected, since the player may not own the default hand; a selected
    // hand that is not owned would fail this same check next time.
    PlayerProfile::UnlockedHandIds().Add(fallback->Id());
    select(fallback->Id());
}

}  // namespace Features
