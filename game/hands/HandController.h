#pragma once
// HandController: turns the player's touches into calls on one hand power. Each side of the rig
// holds a list of controllers, one per power that side can carry; the rig keeps exactly one of
// them active and in control.

#include <string>
#include <string_view>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "game/profile/SkinConfig.h"

namespace Hands {

class HandController : public Engine::Behaviour {
public:
    std::string TypeName() const override { return "HandController"; }

    // The id of the hand power, which is its configuration's id ("" when the power is missing).
    virtual std::string HandId() const = 0;
    // Hands the skin to the power; null changes nothing.
    virtual void SetHandSkin(const Data::Skins::HandSkinConfig* config) = 0;
    // Switches player control of the hand on or off.
    virtual void ToggleControl(bool state) = 0;
    // Returns the aim to its rest position.
    virtual void ResetAim() = 0;

    // The power has a skin list.
    bool HasSkins() const { return static_cast<bool>(_skinList); }
    const Data::Skins::SkinConfigList* SkinList() const { return _skinList.get(); }
    // Looks the skin up in the skin list (the list's default for an unknown id) and wears it.
    // Callers check HasSkins first; without a list nothing happens.
    void SetHandSkin(std::string_view id);

    void SetSkinList(const Data::Skins::SkinConfigList* list) {
        _skinList = Engine::Assets::AssetRef<Data::Skins::SkinConfigList>(list);
    }

    template <class V>
    void Reflect(V& v) {
        v("_skinList", _skinList);
    }

protected:
    HandController() = default;

private:
    Engine::Assets::AssetRef<Data::Skins::SkinConfigList> _skinList;
};

}  // namespace Hands
