/*
 * Registers the profile's asset and component types with the engine and adds one check across all
 * skin lists of a content pack. The check walks the lists once, remembers the first list seen for
 * each entity id and for each skin, and reports later clashes against that first one. It only adds
 * errors and changes no data.
 */
#include "game/profile/ProfileContent.h"

#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "game/profile/GameSettings.h"
#include "game/profile/GameSettingsConfig.h"
#include "game/profile/SkinConfig.h"
#include "game/profile/SkinsManager.h"

namespace Profile {

namespace {

using Data::Skins::SkinConfigList;

// Ownership is stored by skin id and selection by entity id, so a skin in two lists, or an entity
// with two lists, would share records; a default outside AllSkins is never counted as owned.
void SkinListsRule(const Engine::Assets::AssetDatabase& pack, Engine::Assets::ContentErrors& errors) {
    std::map<std::string, const SkinConfigList*> entities;
    // Keyed by the skin asset's address, so references from two lists to one asset meet in the
    // same entry.
    std::map<const Data::Skins::SkinConfig*, const SkinConfigList*> owners;
    for (const SkinConfigList* list : pack.All<SkinConfigList>()) {
        Engine::Assets::DataValue at = pack.SourceOf(*list);
        // emplace keeps an existing entry, so a third list for an entity is also reported against
        // the first.
        auto [it, fresh] = entities.emplace(list->EntityId(), list);
        if (!fresh)
            errors.Error(at.file(), at.Member("entityId").path(),
                         "\"" + list->EntityId() + "\" already has a skin list (" + it->second->key() +
                             "); an entity has one");
        const auto& all = list->AllSkins();
        for (size_t i = 0; i < all.size(); ++i) {
            // An empty reference is skipped, but i still counts it, so reported paths match the
            // positions in allSkins.
            if (!all[i]) continue;
            auto [owner, first] = owners.emplace(all[i].get(), list);
            // A skin repeated within one list passes, because its recorded owner is this same
            // list.
            if (!first && owner->second != list)
                errors.Error(
                    at.file(), at.path() + "/allSkins/" + std::to_string(i),
                    all[i]->key() + " is also in " + owner->second->key() + "; a skin belongs to one list");
        }
        if (list->DefaultSkin() && !list->Contains(list->DefaultSkin()->Id()))
            errors.Error(at.file(), at.Member("defaultSkin").path(),
                         list->DefaultSkin()->key() + " is not in allSkins; the default must be one of them");
    }
}

}  // namespace

void RegisterProfileContent(Engine::Assets::AssetTypes& assets, Engine::Assets::ComponentTypes& components) {
    assets.Register<Data::GameSettingsConfig>("GameSettingsConfig");
    assets.Register<Data::Skins::SkinConfig>("SkinConfig");
    assets.Register<Data::Skins::HandSkinConfig>("HandSkinConfig");
    assets.Register<Data::Skins::SkinConfigList>("SkinConfigList");
    assets.AddRule(SkinListsRule);
    components.Register<GameSettings>();
    components.Register<SkinsManager>();
}

}  // namespace Profile
