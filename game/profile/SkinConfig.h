#pragma once
// The designer data of hand skins: a skin (kind "skin"), a hand skin with its material, tint and
// power icon, and the skin list of one skinnable entity (kind "skins"), which names the entity by its
// hand id. Skin ids are the asset ids, unique over the whole game, since ownership is stored by skin
// id alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace Engine {
class Renderer;
}

namespace Data::Skins {

class SkinConfig : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "skin";

    const std::string& Id() const { return id(); }

    template <class V>
    void Reflect(V&) {}
};

class HandSkinConfig final : public SkinConfig {
public:
    // The hand model's material; null keeps the front end's default look.
    const Engine::Material* Material() const { return _material.get(); }
    Engine::Color Color() const { return _color; }
    // Sprite name of the power icon shown with this skin.
    const std::string& PowerIcon() const { return _powerIcon; }

    // Dresses a hand model: the skin's material (when it has one), drawn in that material's colour
    // times the skin's tint.
    void ApplyTo(Engine::Renderer& renderer) const;

    // Built in code (tools, tests).
    void Set(const Engine::Material* material, Engine::Color color = Engine::Color::white()) {
        _material = Engine::Assets::AssetRef<Engine::Material>(material);
        _color = color;
    }

    template <class V>
    void Reflect(V& v) {
        v("Material", _material);
        v("Color", _color);
        v("PowerIcon", _powerIcon);
    }

private:
    Engine::Assets::AssetRef<Engine::Material> _material;
    Engine::Color _color = Engine::Color::white();
    std::string _powerIcon;
};

class SkinConfigList final : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "skins";

    const std::string& EntityId() const { return _entityId; }
    const SkinConfig* DefaultSkin() const { return _defaultSkin.get(); }
    const std::vector<Engine::Assets::AssetRef<SkinConfig>>& AllSkins() const { return _allSkins; }
    int32_t StartRandomUnlockPrice() const { return _startRandomUnlockPrice; }
    float RandomUnlockPriceIncreaseMultiplier() const { return _randomUnlockPriceIncreaseMultiplier; }

    // The first skin of AllSkins with that id, else the default skin.
    const SkinConfig* GetById(std::string_view id) const;
    bool Contains(std::string_view id) const;

    // Built in code (tools, tests).
    void Set(std::string entityId, const SkinConfig* defaultSkin, std::vector<const SkinConfig*> all);

    template <class V>
    void Reflect(V& v) {
        v("EntityId", _entityId, {.required = true, .nonEmpty = true});
        v("DefaultSkin", _defaultSkin, {.required = true, .nonEmpty = true});
        v("AllSkins", _allSkins);
        v("StartRandomUnlockPrice", _startRandomUnlockPrice, {.min = 0});
        v("RandomUnlockPriceIncreaseMultiplier", _randomUnlockPriceIncreaseMultiplier, {.min = 0});
    }

private:
    std::string _entityId;
    Engine::Assets::AssetRef<SkinConfig> _defaultSkin;
    std::vector<Engine::Assets::AssetRef<SkinConfig>> _allSkins;
    int32_t _startRandomUnlockPrice = 50;
    float _randomUnlockPriceIncreaseMultiplier = 1;
};

}  // namespace Data::Skins
