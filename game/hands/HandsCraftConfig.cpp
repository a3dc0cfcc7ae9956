/*
 * Answers what two hands craft into and what can still be crafted, by linear walks over the recipe
 * list that compare ids. Find serves the plain pair lookups, while the locked queries also read
 * the owned ids from PlayerProfile. Unreachable leaves the profile alone and works from the lists
 * it is given.
 */
#include "game/hands/HandsCraftConfig.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "game/profile/PlayerProfile.h"

namespace Data::Craft {

using Profile::PlayerProfile;

namespace {

// Takes the id from the asset when the reference resolves, else the id the reference itself holds,
// so a pair can be compared without its assets at hand.
std::string_view IdOf(const Engine::Assets::AssetRef<Hands::HandConfig>& hand) {
    return hand ? std::string_view(hand->Id()) : hand.id();
}

}  // namespace

bool HandCraftRecipe::CombinationEqual(std::string_view firstId, std::string_view secondId) const {
    std::string_view a = IdOf(FirstHand), b = IdOf(SecondHand);
    return (a == firstId && b == secondId) || (b == firstId && a == secondId);
}

const HandCraftRecipe* HandsCraftConfig::Find(std::string_view firstId, std::string_view secondId) const {
    for (const auto& recipe : _recipes)
        if (recipe.CombinationEqual(firstId, secondId)) return &recipe;
    return nullptr;
}

bool HandsCraftConfig::HasCombination(std::string_view firstId, std::string_view secondId) const {
    return Find(firstId, secondId) != nullptr;
}

const Hands::HandConfig& HandsCraftConfig::GetResultOf(std::string_view firstId,
                                                       std::string_view secondId) const {
    const HandCraftRecipe* recipe = Find(firstId, secondId);
    // A recipe whose ResultHand does not resolve throws too, so a true HasCombination alone does
    // not rule the exception out.
    if (!recipe || !recipe->ResultHand) throw Engine::ArgumentError("No craft recipe was found!");
    return *recipe->ResultHand;
}

// Goes on past a matching recipe whose result is owned, so a later recipe for the same pair can
// still give true.
bool HandsCraftConfig::HasLockedCombination(std::string_view firstId, std::string_view secondId) const {
    for (const auto& recipe : _recipes)
        if (recipe.CombinationEqual(firstId, secondId) &&
            !PlayerProfile::UnlockedHandIds().Contains(IdOf(recipe.ResultHand)))
            return true;
    return false;
}

bool HandsCraftConfig::LockedCombinationAvailable() const {
    const auto& owned = PlayerProfile::UnlockedHandIds();
    for (const auto& recipe : _recipes)
        if (owned.Contains(IdOf(recipe.FirstHand)) && owned.Contains(IdOf(recipe.SecondHand)) &&
            !owned.Contains(IdOf(recipe.ResultHand)))
            return true;
    return false;
}

std::vector<std::string> HandsCraftConfig::Unreachable(std::vector<std::string> owned,
                                                       const std::vector<std::string>& all) const {
    auto has = [&owned](std::string_view id) {
        return std::find(owned.begin(), owned.end(), id) != owned.end();
    };
    // Repeats until a pass adds nothing, since a crafted hand may feed a recipe earlier in the
    // list. With A and B owned and recipes A+C=D, A+B=C, pass one adds C, pass two D, pass three
    // ends. Skipping results already held is what makes the loop finish.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& recipe : _recipes)
            if (has(IdOf(recipe.FirstHand)) && has(IdOf(recipe.SecondHand)) &&
                !has(IdOf(recipe.ResultHand))) {
                owned.emplace_back(IdOf(recipe.ResultHand));
                grew = true;
            }
    }
    std::vector<std::string> missing;
    for (const auto& id : all)
        if (!has(id)) missing.push_back(id);
    return missing;
}

}  // namespace Data::Craft
