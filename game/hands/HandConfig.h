#pragma once
// Hand configurations (kind "hand"): the read-only designer asset of one hand power. It names the
// power (its id, under which the profile stores chosen and unlocked hands, and its display name),
// carries its icons and holds the numbers of its family. The id is the asset's id.
//
// The hand ids in use, in the order the debug option unlocks them: "LightHand", "WaterHand",
// "FireHand", "KnifeHand", "EarthHand", "AirHand", "LightEnergyHand", "DarkEnergyHand",
// "MetalLiquidHand", "GreenBeamHand", "GlassHand", "BlackHoleHand", "WhirlpoolHand", "MeteorHand",
// "FlamerHand", "PumpHand", "IceHand", "MeltHand".

#include <array>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/Reflect.h"

namespace Data::Hands {

class HandConfig : public Engine::Assets::Asset {
public:
    static constexpr std::string_view AssetKind = "hand";

    static constexpr std::array<std::string_view, 18> AllHandIds = {
        "LightHand",       "WaterHand",      "FireHand",        "KnifeHand",     "EarthHand", "AirHand",
        "LightEnergyHand", "DarkEnergyHand", "MetalLiquidHand", "GreenBeamHand", "GlassHand", "BlackHoleHand",
        "WhirlpoolHand",   "MeteorHand",     "FlamerHand",      "PumpHand",      "IceHand",   "MeltHand"};

    const std::string& Id() const { return id(); }
    // Display name; the craft lab shows it when it creates the hand.
    const std::string& Name() const { return _name; }
    // Sprite names of the meta interface.
    const std::string& Icon() const { return _icon; }
    const std::string& LockedIcon() const { return _lockedIcon; }
    const std::string& PowerIcon() const { return _powerIcon; }

    template <class V>
    void Reflect(V& v) {
        v("_name", _name, {.required = true, .nonEmpty = true});
        v("_icon", _icon);
        v("_lockedIcon", _lockedIcon);
        v("_powerIcon", _powerIcon);
    }

    // Built in code (tools, tests): the id and name.
    void SetIdentityAndName(std::string id, std::string name) {
        SetIdentity(std::string(AssetKind), std::move(id));
        _name = std::move(name);
    }

protected:
    HandConfig() = default;

private:
    std::string _name;
    std::string _icon;
    std::string _lockedIcon;
    std::string _powerIcon;
};

}  // namespace Data::Hands
