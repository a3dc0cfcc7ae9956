#include "game/profile/SkinConfig.h"

namespace Data::Skins {

const SkinConfig* SkinConfigList::GetById(std::string_view id) const {
    for (auto& skin : _allSkins)
        if (skin && skin->Id() == id) return skin.get();
    return DefaultSkin();
}

bool SkinConfigList::Contains(std::string_view id) const {
    for (auto& skin : _allSkins)
        if (skin && skin->Id() == id) return true;
    return false;
}

void SkinConfigList::Set(std::string entityId, const SkinConfig* defaultSkin,
                         std::vector<const SkinConfig*> all) {
    _entityId = std::move(entityId);
    _defaultSkin = Engine::Assets::AssetRef<SkinConfig>(defaultSkin);
    _allSkins.clear();
    for (auto* s : all) _allSkins.emplace_back(s);
}

}  // namespace Data::Skins
