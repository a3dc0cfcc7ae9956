/*
 * Adds a pair of content rules that report crafting mistakes in an asset pack. CheckRecipes looks
 * at each recipe alone, while CheckReachable looks at the pack as a whole: it reads the default
 * hands from the persistent scene, sets aside the hands that only power spells, and asks whether
 * the recipes together can craft the rest. The helpers walk template trees and raw component data,
 * because the hand references they need sit there as "hand:" strings.
 */
#include "game/hands/CraftRules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/PackManifest.h"
#include "engine/assets/Template.h"
#include "game/hands/HandsCraftConfig.h"

namespace Data::Craft {

using namespace Engine::Assets;

namespace {

struct DefaultHands {
    std::string right, left;
};

// "hand:ice" gives "ice", and a string without the prefix comes back whole. A value that is not a
// string gives an empty id, which CheckReachable takes as a default hand that is not set.
std::string HandIdOf(const DataValue& reference) {
    if (!reference.IsString()) return {};
    std::string key = reference.AsString();
    constexpr std::string_view prefix = "hand:";
    return key.starts_with(prefix) ? key.substr(prefix.size()) : key;
}

// Searches depth first, a node's own components before its children. The first FeaturesManager
// found decides, even when its ids are empty.
std::optional<DefaultHands> FindDefaults(const TemplateNode& node) {
    for (const auto& part : node.components)
        if (part.type && part.type->typeName == "FeaturesManager")
            return DefaultHands{HandIdOf(part.data.Member("defaultRightHand")),
                                HandIdOf(part.data.Member("defaultLeftHand"))};
    for (const auto& child : node.children)
        if (auto found = FindDefaults(child)) return found;
    return std::nullopt;
}

// Every "hand:" reference in a component's data.
void CollectHandIds(const DataValue& value, std::vector<std::string>& out) {
    // Only strings with the prefix count here, unlike in HandIdOf, since component data also holds
    // strings that have nothing to do with hands. The same id may be added more than once, which
    // is harmless for the lookup in CheckReachable.
    if (value.IsString()) {
        if (value.AsString().starts_with("hand:")) out.push_back(HandIdOf(value));
    } else if (value.IsArray()) {
        for (size_t i = 0; i < value.size(); ++i) CollectHandIds(value.At(i), out);
    } else if (value.IsObject()) {
        for (const auto& key : value.Keys()) CollectHandIds(value.Member(key), out);
    }
}

void CollectSubtreeHandIds(const TemplateNode& node, std::vector<std::string>& out) {
    for (const auto& part : node.components) CollectHandIds(part.data, out);
    for (const auto& child : node.children) CollectSubtreeHandIds(child, out);
}

// The powers that run the spells: configurations used under the spell hand's controller. They are
// never owned, so no recipe has to make them.
void CollectSpellPowers(const TemplateNode& node, std::vector<std::string>& out) {
    for (const auto& part : node.components)
        if (part.type && part.type->typeName == "SpellHandController") {
            // Takes the controller's own node and everything below it, so the search need not go
            // deeper here. The caller's loop still visits the sibling nodes.
            CollectSubtreeHandIds(node, out);
            return;
        }
    for (const auto& child : node.children) CollectSpellPowers(child, out);
}

std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ", ") + id;
    return out;
}

void CheckRecipes(const AssetDatabase& pack, ContentErrors& errors) {
    for (const HandsCraftConfig* config : pack.All<HandsCraftConfig>())
        for (size_t i = 0; i < config->Recipes().size(); ++i) {
            const HandCraftRecipe& recipe = config->Recipes()[i];
            if (recipe.FirstHand.key() == recipe.SecondHand.key())
                errors.Error(config->file(), "/recipes/" + std::to_string(i),
                             "a recipe needs two different hands; " + recipe.FirstHand.key() +
                                 " twice can never be picked");
        }
}

void CheckReachable(const AssetDatabase& pack, ContentErrors& errors) {
    const Template* scene = pack.manifest() ? pack.manifest()->persistentScene.get() : nullptr;
    std::optional<DefaultHands> defaults = scene ? FindDefaults(scene->root()) : std::nullopt;
    // Without a scene, a FeaturesManager or both default hands there is no starting point for a
    // chain, so the rule reports nothing.
    if (!defaults || defaults->right.empty() || defaults->left.empty()) return;

    std::vector<std::string> spellPowers;
    // Every template in the pack is searched, not just the persistent scene, so a spell hand kept
    // in its own prefab is found too.
    for (const Template* prefab : pack.All<Template>()) CollectSpellPowers(prefab->root(), spellPowers);
    std::vector<std::string> all;
    for (const Hands::HandConfig* hand : pack.All<Hands::HandConfig>())
        if (std::find(spellPowers.begin(), spellPowers.end(), hand->Id()) == spellPowers.end())
            all.push_back(hand->Id());
    // Recipes from all configurations are merged first, because a chain may cross files. If one
    // file makes C from the defaults A and B, and another makes D from A and C, the second file
    // alone would leave D out of reach.
    HandsCraftConfig recipes;
    std::vector<HandCraftRecipe> every;
    for (const HandsCraftConfig* config : pack.All<HandsCraftConfig>())
        every.insert(every.end(), config->Recipes().begin(), config->Recipes().end());
    recipes.SetRecipes(std::move(every));

    std::vector<std::string> missing = recipes.Unreachable({defaults->right, defaults->left}, all);
    if (missing.empty()) return;
    // The fault belongs to no single recipe, so the error goes to the first recipe configuration,
    // or to the scene's file when the pack has none.
    auto configs = pack.All<HandsCraftConfig>();
    std::string file = !configs.empty() ? configs.front()->file() : scene->file();
    errors.Error(file, configs.empty() ? "" : "/recipes",
                 "no chain of recipes from the default hands (" + defaults->right + ", " + defaults->left +
                     ") crafts " + Joined(missing));
}

}  // namespace

void AddCraftRules(AssetTypes& types) {
    types.AddRule(CheckRecipes);
    types.AddRule(CheckReachable);
}

}  // namespace Data::Craft
