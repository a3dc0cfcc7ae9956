#pragma once
// SkinsManager: owns the skin lists of the skinnable entities (hand ids) and is the only writer of
// the profile's three skin lists: which skins are owned, which one each entity wears and what the
// next random unlock costs. One live instance (Instance); a second one destroys its own object and
// does nothing else. An entity without a list has no skins: every call for it changes nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/profile/SkinConfig.h"
#include "game/profile/SkinRecords.h"

namespace Profile {

using Data::Skins::SkinConfig;
using Data::Skins::SkinConfigList;
using Data::Skins::SkinData;
using Data::Skins::SkinSelectionData;
using Data::Skins::SkinShopData;

class SkinsManager final : public Engine::Behaviour {
public:
    SkinsManager() = default;
    std::string TypeName() const override { return "SkinsManager"; }

    static SkinsManager* Instance() { return _instance.get(); }

    // Makes every list's default skin owned (selecting it when it was not owned yet; no signal) and
    // raises every stored random-unlock price below its list's start price to that price.
    void Init();

    const std::vector<Engine::Assets::AssetRef<SkinConfigList>>& SkinConfigLists() const {
        return _skinConfigLists;
    }
    const SkinConfigList* GetSkinConfigList(std::string_view entityId) const;
    const SkinConfig* GetDefaultSkinConfig(std::string_view entityId) const;

    // The record of a skin; an unknown id gets a locked record, appended to the profile.
    SkinData GetSkinData(std::string_view id) const;
    // The entity's selection, created on the list's default skin when missing; an entity without a
    // list gets an empty record (no skin id) and nothing is stored.
    SkinSelectionData GetSkinSelectionData(std::string_view entityId) const;
    // The entity's shop record, created at the list's start price when missing; an entity without a
    // list gets an empty record and nothing is stored.
    SkinShopData GetSkinShopData(std::string_view entityId) const;

    // Replace the first record with the same key, or append one.
    static void ApplySkinData(const SkinData& data);
    static void ApplySkinSelectionData(const SkinSelectionData& data);
    static void ApplySkinShopData(const SkinShopData& data);

    // Owned; false (and no record made) for a skin without a record.
    static bool SkinIsUnlocked(std::string_view id);
    bool HasLockedSkins(std::string_view entityId) const;
    // Some skin locked and the balance at least the current price.
    bool CanBuyRandomSkin(std::string_view entityId) const;
    // True for at least one entity.
    bool CanBuyRandomSkin() const;

    SkinData UnlockSkin(std::string_view id) const;
    // Unlocks one locked skin of the entity at random (the default when all are owned) and selects
    // it. Returns its record; an entity without a list gets an empty record and nothing changes.
    SkinData UnlockRandomSkin(std::string_view entityId);
    // Stores the selection and fires Hub.SelectedSkinChanged, unless it is already selected.
    // Ownership is the caller's business.
    void SelectSkin(std::string_view entityId, std::string_view skinId) const;

    // The price after a paid unlock: price x multiplier, rounded to nearest with halves to even
    // (50 x 1.5 = 75, 25 x 1.5 = 37.5 -> 38, 15 x 1.5 = 22.5 -> 22).
    static int32_t NextRandomUnlockPrice(int32_t price, float multiplier);

    // Set in code (tools, tests); before the object wakes.
    void SetSkinConfigLists(std::vector<const SkinConfigList*> lists);

    template <class V>
    void Reflect(V& v) {
        v("_skinConfigLists", _skinConfigLists);
    }

protected:
    void Awake() override;

private:
    const SkinConfigList* ListOrWarn(std::string_view entityId, const char* call) const;

    static inline Engine::Ref<SkinsManager> _instance;

    std::vector<Engine::Assets::AssetRef<SkinConfigList>> _skinConfigLists;
    std::vector<const SkinConfig*> _buffer;
};

}  // namespace Profile
