#pragma once
// The craft recipes (kind "handsCraftConfig"): each names two ingredient hands and the hand they make.
// A recipe matches a pair in either order; ids compare exactly. Every query walks the list from the
// start and stops at the first hit, so of two recipes for one pair the first wins. The queries read
// the profile's owned hands and change nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "game/hands/HandConfig.h"

namespace Data::Craft {

struct HandCraftRecipe {
    Engine::Assets::AssetRef<Hands::HandConfig> FirstHand;
    Engine::Assets::AssetRef<Hands::HandConfig> SecondHand;
    Engine::Assets::AssetRef<Hands::HandConfig> ResultHand;

    // (first, second) or (second, first).
    bool CombinationEqual(std::string_view firstId, std::string_view secondId) const;

    template <class V>
    void Reflect(V& v) {
        v("FirstHand", FirstHand, {.nonEmpty = true});
        v("SecondHand", SecondHand, {.nonEmpty = true});
        v("ResultHand", ResultHand, {.nonEmpty = true});
    }
};

class HandsCraftConfig final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "handsCraftConfig";

    const std::vector<HandCraftRecipe>& Recipes() const { return _recipes; }
    // Built in code (tools, tests).
    void SetRecipes(std::vector<HandCraftRecipe> recipes) { _recipes = std::move(recipes); }

    bool HasCombination(std::string_view firstId, std::string_view secondId) const;
    // The result of the first matching recipe; throws Engine::ArgumentError "No craft recipe was
    // found!" for a pair without one (ask HasCombination first).
    const Hands::HandConfig& GetResultOf(std::string_view firstId, std::string_view secondId) const;
    // The pair has a recipe whose result the player does not own yet.
    bool HasLockedCombination(std::string_view firstId, std::string_view secondId) const;
    // Some recipe has both ingredients owned and its result not: a new hand can be crafted now.
    bool LockedCombinationAvailable() const;

    // The ids of `all` that can never be owned when starting from `owned` (each craft needs both
    // ingredients owned), in the order of `all`.
    std::vector<std::string> Unreachable(std::vector<std::string> owned,
                                         const std::vector<std::string>& all) const;

    template <class V>
    void Reflect(V& v) {
        v("_recipes", _recipes);
    }

private:
    const HandCraftRecipe* Find(std::string_view firstId, std::string_view secondId) const;

    std::vector<HandCraftRecipe> _recipes;
};

}  // namespace Data::Craft
