#pragma once
// FeaturesManager: gives a new player the default hands and the default spell, and unlocks the
// feature spells of its UnlockFeatureConfig one after another as levels are completed. One live
// instance (Instance); a second one destroys its own object and does nothing else. All progress
// lives in the player profile (UnlockingFeatureData, UnlockedSpells); the manager only holds
// designer references.

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/hands/HandConfig.h"
#include "game/hands/UnlockFeatureConfig.h"
#include "game/spells/SpellDataBase.h"

namespace Features {

using Data::Features::Feature;
using Data::Features::UnlockFeatureConfig;

class FeaturesManager final : public Engine::Behaviour {
public:
    FeaturesManager() = default;
    std::string TypeName() const override { return "FeaturesManager"; }

    static FeaturesManager* Instance() { return _instance.get(); }

    // A player who owns no hand gets the default right hand, selected on the right, then the default
    // left hand, selected on the left; a player who owns no spell gets the default spell. Nothing
    // changes for a player who already owns a hand, or a spell. A selected hand that this build
    // does not know, or that the player does not own, is replaced by that side's default (with a
    // warning).
    void CheckDefaultHands();
    // Makes the stored progress point at the first feature not yet unlocked (progress 0 when it
    // moves), or at the all-unlocked state (last position, 100). A stored index or progress out of
    // range is brought back into it first.
    void CheckFeatures();
    // Both checks again, after the profile changed under the manager (a loaded save).
    void Init();
    void CheckSavedData() { Init(); }

    bool HasLockedFeatures() const;
    // The feature being unlocked; null for an empty list.
    const Feature* GetUnlockingFeature() const;
    // 100 / LevelsToUnlock rounded up; a count of 0 or less counts as 1.
    static int GetProgressForLevel(const Feature& feature);
    // Add to the current feature's progress and return what was actually added: at least 1, at
    // most what is left to 100. Reaching 100 unlocks the feature and moves on. Nothing is added
    // while no feature is locked.
    int AddProgressForLevel();
    int AddProgress(int addition);
    int CompleteProgress() { return AddProgress(100); }
    // Gives the current feature's spell and fires Hub.SpellUnlocked.
    void UnlockFeature();
    // Moves to the next feature not yet unlocked, or to the all-unlocked state.
    void SwitchToNextFeature();
    // The feature most recently unlocked; null for an empty list.
    const Feature* GetLastUnlockedFeature() const;
    int LevelsToNextFeature() const;
    int LevelsToPrevFeature() const;
    static bool IsUnlocked(const Feature& feature);
    // The spells of every feature of `config`, in list order.
    static std::vector<const SpellDataBase*> GetAllSpells(const UnlockFeatureConfig* config);

    const UnlockFeatureConfig* Config() const { return _config.get(); }
    void SetConfig(const UnlockFeatureConfig* config) { _config = config; }

    const Data::Hands::HandConfig* DefaultRightHand() const { return _defaultRightHand.get(); }
    const Data::Hands::HandConfig* DefaultLeftHand() const { return _defaultLeftHand.get(); }
    const SpellDataBase* DefaultSpell() const { return _defaultSpell.get(); }

    // Set in code (tools, tests); before the object wakes.
    void SetDefaults(const Data::Hands::HandConfig* right, const Data::Hands::HandConfig* left,
                     const SpellDataBase* spell) {
        _defaultRightHand = right;
        _defaultLeftHand = left;
        _defaultSpell = spell;
    }

    template <class V>
    void Reflect(V& v) {
        v("_config", _config);
        v("_defaultRightHand", _defaultRightHand, {.nonEmpty = true});
        v("_defaultLeftHand", _defaultLeftHand, {.nonEmpty = true});
        v("_defaultSpell", _defaultSpell, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    void RepairSelectedHand(const char* side, const std::optional<std::string>& selected,
                            const Data::Hands::HandConfig* fallback, void (*select)(const std::string&));

    const std::vector<Feature>& Features() const;
    int LastIndex() const { return static_cast<int>(Features().size()) - 1; }
    // First position at or after `from` whose feature is not unlocked, or -1.
    int FirstLockedFrom(int from) const;
    void Store(int index, int progress);

    static inline Engine::Ref<FeaturesManager> _instance;

    Engine::Assets::AssetRef<UnlockFeatureConfig> _config;

    Engine::Assets::AssetRef<Data::Hands::HandConfig> _defaultRightHand;
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _defaultLeftHand;
    Engine::Assets::AssetRef<SpellDataBase> _defaultSpell;
};

}  // namespace Features
