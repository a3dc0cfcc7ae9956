#pragma once
// The player's whole persistent progress. The fields, their order and their types are those of the
// save file; the defaults are those of a new record. A collection or string that is absent (null in
// the save) is std::nullopt; the profile facade creates absent collections empty on first access.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/profile/FeatureData.h"
#include "game/profile/LevelTrackData.h"
#include "game/profile/RateUsData.h"
#include "game/profile/SkinRecords.h"
#include "game/profile/StringSet.h"

namespace Profile {

struct PlayerData {
    static constexpr const char* TypeName = "Profile.PlayerData";

    int32_t Version = 0;              // format version; set to the app's version after every load
    int32_t VisualLevelIndex = 0;     // levels completed; the shown level number is this plus one
    int32_t ActualLevelIndex = 0;     // stored only
    int32_t MaxActualLevelIndex = 0;  // stored only
    int32_t VisualLocationIndex = 0;
    int32_t ActualLocationIndex = 0;  // location the next level is loaded from
    int32_t LocationLevelIndex = 0;   // next level within that location
    int64_t SoftCurrency = 0;         // coins
    int32_t PlaceInLeaderboard = 0;   // 0 = not assigned yet
    int32_t Killings = 0;             // enemies killed over all levels
    bool VibroDisabled = false;
    bool SoundDisabled = false;
    Data::RateUs::RateUsData RateUsData;
    int32_t TotalSessionsPlayed = 0;  // level loads requested since install
    std::optional<StringSet> UnlockedHandsIds;
    std::optional<std::string> SelectedRightHandId;
    std::optional<std::string> SelectedLeftHandId;
    Data::Features::FeatureData UnlockingFeatureData;
    std::optional<std::vector<Data::Levels::LevelTrackData>> LevelTrackDatas;  // stored only
    bool KnifeTutorialPassed = false;
    std::optional<std::vector<Data::Skins::SkinData>> SkinDatas;
    std::optional<std::vector<Data::Skins::SkinSelectionData>> SkinSelectionDatas;
    std::optional<std::vector<Data::Skins::SkinShopData>> SkinShopDatas;
    std::optional<StringSet> NewHandsIds;  // unlocked hands not yet put on a hand
    bool LabTutorialPassed = false;
    bool FreeCombinationUsed = false;
    std::optional<StringSet> UnlockedSpells = StringSet{};
    std::optional<StringSet> SpellTutorialPassed = StringSet{};
    int32_t RealLevelIndex = 0;     // level within the location reached in the designed sequence
    int32_t RealLocationIndex = 0;  // location reached in the designed sequence

    // Fields in save-file order; `v(name, field)` for each.
    template <class Self, class V>
    static void Fields(Self& d, V& v) {
        v("Version", d.Version);
        v("VisualLevelIndex", d.VisualLevelIndex);
        v("ActualLevelIndex", d.ActualLevelIndex);
        v("MaxActualLevelIndex", d.MaxActualLevelIndex);
        v("VisualLocationIndex", d.VisualLocationIndex);
        v("ActualLocationIndex", d.ActualLocationIndex);
        v("LocationLevelIndex", d.LocationLevelIndex);
        v("SoftCurrency", d.SoftCurrency);
        v("PlaceInLeaderboard", d.PlaceInLeaderboard);
        v("Killings", d.Killings);
        v("VibroDisabled", d.VibroDisabled);
        v("SoundDisabled", d.SoundDisabled);
        v("RateUsData", d.RateUsData);
        v("TotalSessionsPlayed", d.TotalSessionsPlayed);
        v("UnlockedHandsIds", d.UnlockedHandsIds);
        v("SelectedRightHandId", d.SelectedRightHandId);
        v("SelectedLeftHandId", d.SelectedLeftHandId);
        v("UnlockingFeatureData", d.UnlockingFeatureData);
        v("LevelTrackDatas", d.LevelTrackDatas);
        v("KnifeTutorialPassed", d.KnifeTutorialPassed);
        v("SkinDatas", d.SkinDatas);
        v("SkinSelectionDatas", d.SkinSelectionDatas);
        v("SkinShopDatas", d.SkinShopDatas);
        v("NewHandsIds", d.NewHandsIds);
        v("LabTutorialPassed", d.LabTutorialPassed);
        v("FreeCombinationUsed", d.FreeCombinationUsed);
        v("UnlockedSpells", d.UnlockedSpells);
        v("SpellTutorialPassed", d.SpellTutorialPassed);
        v("RealLevelIndex", d.RealLevelIndex);
        v("RealLocationIndex", d.RealLocationIndex);
    }
    bool operator==(const PlayerData&) const = default;
};

}  // namespace Profile
