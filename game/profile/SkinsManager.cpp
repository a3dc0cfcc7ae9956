/*
 * Keeps skin ownership, each entity's selected skin and its random-unlock price in the
 * PlayerProfile record lists, taking defaults and start prices from the skin lists. The getters
 * return copies, so a change is made by getting a record, editing the copy and passing it to the
 * matching Apply function. The getters can also append a missing record, even though they are
 * const. An unlock stores ownership first and then goes through SelectSkin, which stores the
 * choice and fires the signal.
 */
#include "game/profile/SkinsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/profile/PlayerProfile.h"

namespace Profile {

namespace {

// The first record whose key (read by `key`) equals `id`, or null.
template <class Record, class Key>
Record* Find(std::vector<Record>& records, std::string_view id, Key key) {
    // A record without a key matches no id, not even an empty one.
    for (auto& r : records)
        if (key(r) && *key(r) == id) return &r;
    return nullptr;
}

// Data without a key is appended on each call, since no stored record can match it.
template <class Record, class Key>
void Apply(std::vector<Record>& records, const Record& data, Key key) {
    Record* found = key(data) ? Find(records, *key(data), key) : nullptr;
    if (found)
        *found = data;
    else
        records.push_back(data);
}

// The explicit reference return types keep Find from copying an optional string for each record it
// compares.
auto SkinKey = [](const SkinData& d) -> const std::optional<std::string>& { return d.Id; };
auto SelectionKey = [](const SkinSelectionData& d) -> const std::optional<std::string>& {
    return d.EntityId;
};
auto ShopKey = [](const SkinShopData& d) -> const std::optional<std::string>& { return d.EntityId; };

}  // namespace

void SkinsManager::Awake() {
    // Tested before Init, so a duplicate leaves without touching the profile.
    if (_instance && _instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    Init();
    _instance = this;
}

void SkinsManager::SetSkinConfigLists(std::vector<const SkinConfigList*> lists) {
    _skinConfigLists.clear();
    for (auto* l : lists) _skinConfigLists.emplace_back(l);
}

void SkinsManager::Init() {
    for (auto& ref : _skinConfigLists) {
        const SkinConfigList* list = ref.get();
        if (!list || !list->DefaultSkin()) continue;
        // For a default skin with no record yet this appends a locked one, which then takes the
        // branch below.
        SkinData skin = GetSkinData(list->DefaultSkin()->Id());
        // Once the default is owned, later starts skip this branch and leave the player's own
        // selection alone.
        if (!skin.Unlocked) {
            skin.Unlocked = true;
            ApplySkinData(skin);
            ApplySkinSelectionData({.EntityId = list->EntityId(), .SkinId = list->DefaultSkin()->Id()});
        }
        // Runs at every start, so a start price that designers raised reaches stored prices too.
        SkinShopData shop = GetSkinShopData(list->EntityId());
        // With a start price of 80, a stored 50 becomes 80 while a stored 120 stays.
        if (shop.RandomUnlockPrice < list->StartRandomUnlockPrice()) {
            shop.RandomUnlockPrice = list->StartRandomUnlockPrice();
            ApplySkinShopData(shop);
        }
    }
}

const SkinConfigList* SkinsManager::GetSkinConfigList(std::string_view entityId) const {
    // If two lists name the same entity, the first one is used.
    for (auto& ref : _skinConfigLists)
        if (ref && ref->EntityId() == entityId) return ref.get();
    return nullptr;
}

const SkinConfig* SkinsManager::GetDefaultSkinConfig(std::string_view entityId) const {
    const SkinConfigList* list = GetSkinConfigList(entityId);
    return list ? list->DefaultSkin() : nullptr;
}

const SkinConfigList* SkinsManager::ListOrWarn(std::string_view entityId, const char* call) const {
    const SkinConfigList* list = GetSkinConfigList(entityId);
    // A list without a default skin counts as no list here, so callers may use DefaultSkin() on
    // the result without a null check.
    if (!list || !list->DefaultSkin())
        Engine::Log::Warning("SkinsManager:: " + std::string(call) + ": \"" + std::string(entityId) +
                                 "\" has no skin list; nothing changes",
                             this);
    return list && list->DefaultSkin() ? list : nullptr;
}

SkinData SkinsManager::GetSkinData(std::string_view id) const {
    auto& records = PlayerProfile::SkinDatas();
    if (SkinData* found = Find(records, id, SkinKey)) return *found;
    // The members not named keep their defaults: locked, with no ads watched.
    records.push_back({.Id = std::string(id)});
    return records.back();
}

SkinSelectionData SkinsManager::GetSkinSelectionData(std::string_view entityId) const {
    auto& records = PlayerProfile::SkinSelectionDatas();
    // A stored selection is returned before the lists are consulted, so it is found even for an
    // entity that has no list.
    if (SkinSelectionData* found = Find(records, entityId, SelectionKey)) return *found;
    const SkinConfigList* list = ListOrWarn(entityId, "GetSkinSelectionData");
    // The missing EntityId in this empty record is how SelectSkin recognises an entity without a
    // list.
    if (!list) return {};
    records.push_back({.EntityId = std::string(entityId), .SkinId = list->DefaultSkin()->Id()});
    return records.back();
}

SkinShopData SkinsManager::GetSkinShopData(std::string_view entityId) const {
    auto& records = PlayerProfile::SkinShopDatas();
    if (SkinShopData* found = Find(records, entityId, ShopKey)) return *found;
    const SkinConfigList* list = ListOrWarn(entityId, "GetSkinShopData");
    // The empty record carries a price of 0, so a caller must know that the entity has a list
    // before comparing the price with a balance.
    if (!list) return {};
    records.push_back(
        {.EntityId = std::string(entityId), .RandomUnlockPrice = list->StartRandomUnlockPrice()});
    return records.back();
}

void SkinsManager::ApplySkinData(const SkinData& data) {
    Apply(PlayerProfile::SkinDatas(), data, SkinKey);
}

void SkinsManager::ApplySkinSelectionData(const SkinSelectionData& data) {
    Apply(PlayerProfile::SkinSelectionDatas(), data, SelectionKey);
}

void SkinsManager::ApplySkinShopData(const SkinShopData& data) {
    Apply(PlayerProfile::SkinShopDatas(), data, ShopKey);
}

bool SkinsManager::SkinIsUnlocked(std::string_view id) {
    // Searches directly instead of through GetSkinData, so that merely asking about a skin does
    // not add a record to the profile.
    const SkinData* found = Find(PlayerProfile::SkinDatas(), id, SkinKey);
    return found && found->Unlocked;
}

bool SkinsManager::HasLockedSkins(std::string_view entityId) const {
    const SkinConfigList* list = GetSkinConfigList(entityId);
    if (!list) return false;
    for (auto& skin : list->AllSkins())
        if (skin && !SkinIsUnlocked(skin->Id())) return true;
    return false;
}

bool SkinsManager::CanBuyRandomSkin(std::string_view entityId) const {
    // The order matters: an entity without a list stops at HasLockedSkins, so the zero price of
    // its empty shop record is never compared with the balance.
    return HasLockedSkins(entityId) &&
           PlayerProfile::SoftCurrency() >= GetSkinShopData(entityId).RandomUnlockPrice;
}

bool SkinsManager::CanBuyRandomSkin() const {
    for (auto& ref : _skinConfigLists)
        if (ref && CanBuyRandomSkin(ref->EntityId())) return true;
    return false;
}

// Changes ownership only: AdsWatched is kept, nothing is selected, and unlocking an owned skin
// again has no further effect.
SkinData SkinsManager::UnlockSkin(std::string_view id) const {
    SkinData skin = GetSkinData(id);
    skin.Unlocked = true;
    ApplySkinData(skin);
    return skin;
}

// Neither the balance nor the stored price changes here; a paid unlock needs its caller to handle
// both.
SkinData SkinsManager::UnlockRandomSkin(std::string_view entityId) {
    const SkinConfigList* list = ListOrWarn(entityId, "UnlockRandomSkin");
    if (!list) return {};
    // The buffer is a member so its capacity is reused; it still holds the candidates of the
    // previous call until cleared.
    _buffer.clear();
    for (auto& skin : list->AllSkins())
        if (skin && !SkinIsUnlocked(skin->Id())) _buffer.push_back(skin.get());
    const SkinConfig* picked =
        _buffer.empty()
            ? list->DefaultSkin()
            : _buffer[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_buffer.size())))];
    SkinData record = UnlockSkin(picked->Id());
    SelectSkin(entityId, picked->Id());
    return record;
}

void SkinsManager::SelectSkin(std::string_view entityId, std::string_view skinId) const {
    SkinSelectionData selection = GetSkinSelectionData(entityId);
    // A missing selection was just created on the default skin, so choosing the default for a new
    // entity stores it but returns here without a signal.
    if (!selection.EntityId || (selection.SkinId && *selection.SkinId == skinId)) return;
    SkinSelectionData data{.EntityId = std::string(entityId), .SkinId = std::string(skinId)};
    ApplySkinSelectionData(data);
    // Fired after the record is stored, so a subscriber that reads the profile sees the new
    // selection.
    SignalsFramework::SignalExt::Fire(Data::Hub::SelectedSkinChanged, data);
}

int32_t SkinsManager::NextRandomUnlockPrice(int32_t price, float multiplier) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(price) * static_cast<double>(multiplier)));
}

}  // namespace Profile
