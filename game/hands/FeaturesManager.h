#pragma once
// FeaturesManager: gives a new player the default hands and the default spell. One live instance
// (Instance); a second one destroys its own object and does nothing else. All progress lives in the
// player profile; the manager only holds designer references.

#include <optional>
#include <string>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/hands/HandConfig.h"
#include "game/spells/SpellDataBase.h"

namespace Features {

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
        v("_defaultRightHand", _defaultRightHand, {.nonEmpty = true});
        v("_defaultLeftHand", _defaultLeftHand, {.nonEmpty = true});
        v("_defaultSpell", _defaultSpell, {.nonEmpty = true});
    }

protected:
    void Awake() override;

private:
    void RepairSelectedHand(const char* side, const std::optional<std::string>& selected,
                            const Data::Hands::HandConfig* fallback, void (*select)(const std::string&));

    static inline Engine::Ref<FeaturesManager> _instance;

    Engine::Assets::AssetRef<Data::Hands::HandConfig> _defaultRightHand;
    Engine::Assets::AssetRef<Data::Hands::HandConfig> _defaultLeftHand;
    Engine::Assets::AssetRef<SpellDataBase> _defaultSpell;
};

}  // namespace Features
