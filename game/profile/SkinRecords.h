#pragma once
// The skin records of the player record: ownership per skin, the selected skin per entity and the
// shop's state per entity. A string that is absent in the save (a .NET null) is std::nullopt.

#include <cstdint>
#include <optional>
#include <string>

namespace Data::Skins {

struct SkinData {
    static constexpr const char* TypeName = "Data.Skins.SkinData";

    std::optional<std::string> Id;
    bool Unlocked = false;
    int32_t AdsWatched = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("Id", self.Id);
        v("Unlocked", self.Unlocked);
        v("AdsWatched", self.AdsWatched);
    }
    bool operator==(const SkinData&) const = default;
};

struct SkinSelectionData {
    static constexpr const char* TypeName = "Data.Skins.SkinSelectionData";

    std::optional<std::string> EntityId;
    std::optional<std::string> SkinId;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("EntityId", self.EntityId);
        v("SkinId", self.SkinId);
    }
    bool operator==(const SkinSelectionData&) const = default;
};

struct SkinShopData {
    static constexpr const char* TypeName = "Data.Skins.SkinShopData";

    std::optional<std::string> EntityId;
    int32_t RandomUnlockPrice = 0;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("EntityId", self.EntityId);
        v("RandomUnlockPrice", self.RandomUnlockPrice);
    }
    bool operator==(const SkinShopData&) const = default;
};

}  // namespace Data::Skins
