#pragma once
// The spells a player earns by playing, in order (kind "unlockFeatureConfig"). A feature's position in
// AllFeatures is its index in the profile's UnlockingFeatureData.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "game/spells/SpellDataBase.h"

namespace Data::Features {

struct Feature {
    std::string FeatureIcon;  // sprite name
    Engine::Color FeatureColor = Engine::Color::white();
    Engine::Assets::AssetRef<SpellDataBase> Spell;
    int32_t LevelsToUnlock = 1;  // completed levels the feature takes

    template <class V>
    void Reflect(V& v) {
        v("FeatureIcon", FeatureIcon);
        v("FeatureColor", FeatureColor);
        v("Spell", Spell, {.nonEmpty = true});
        v("LevelsToUnlock", LevelsToUnlock, {.min = 1});
    }
};

class UnlockFeatureConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "unlockFeatureConfig";

    const std::vector<Feature>& AllFeatures() const { return _allFeatures; }
    // Built in code (tools, tests).
    void SetFeatures(std::vector<Feature> features) { _allFeatures = std::move(features); }

    template <class V>
    void Reflect(V& v) {
        v("AllFeatures", _allFeatures);
    }

private:
    std::vector<Feature> _allFeatures;
};

}  // namespace Data::Features
