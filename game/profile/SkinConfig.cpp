/*
 * Applies a hand skin's look to a renderer and answers id lookups in an entity's skin list.
 */
#include "game/profile/SkinConfig.h"

#include "engine/render/Renderer.h"

namespace Data::Skins {

void HandSkinConfig::ApplyTo(Engine::Renderer& renderer) const {
    if (Material()) renderer.SetSharedMaterial(Material());
    // Read after the material is set, so the tint multiplies the skin's own material colour when
    // it has one: base 0.5 with tint 0.5 draws 0.25.
    Engine::Color base =
        renderer.sharedMaterial() ? renderer.sharedMaterial()->color() : Engine::Color::white();
    Engine::MaterialPropertyBlock block;
    // Starts from the renderer's current block, so only _Color is replaced in it.
    renderer.GetPropertyBlock(block);
    block.SetColor("_Color", {base.r * _color.r, base.g * _color.g, base.b * _color.b, base.a * _color.a});
    renderer.SetPropertyBlock(block);
}

const SkinConfig* SkinConfigList::GetById(std::string_view id) const {
    for (auto& skin : _allSkins)
        if (skin && skin->Id() == id) return skin.get();
    // Null when the list has no default either.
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
