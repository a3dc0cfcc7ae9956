#pragma once
// The static facade that owns the player record. It loads the record from the save file once at
// start-up (before the first scene), applies the sound and vibration settings, and writes the record
// back whenever the application loses focus or is paused, at most once per frame. Every other part
// of the game reads and changes progress only through these accessors; some of them fire a hub
// signal when they change a value.
//
// The save is `Data/PlayerData.dat` under the application's persistent data directory, in the MS-NRBF
// format (PlayerDataSerializer). A save writes a temporary file in the same directory, flushes it and
// renames it over the old one, so a crash or a failed write leaves the previous save intact. A file
// that fails to load (damaged, or not a regular file) is kept aside before the first save replaces
// it, as `PlayerData.dat.bak`, or `.bak2`, `.bak3`, ... when earlier ones are already kept.
// Besides the focus-loss and pause saves, the record is written at the end of every frame in which a
// level was completed, the balance changed (rewards, purchases), or a hand, spell or skin was
// unlocked or chosen, so a killed or crashed process keeps that progress.
// Values loaded from a file pass the setters' own rules (negative indices and counters become 0,
// feature progress is kept within 0..100).
//
// Main thread only. Before Init the accessors work on a default record and saves do nothing.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/PlayerData.h"

namespace Engine {
class Runtime;
}

namespace Profile {

class PlayerProfile {
public:
    PlayerProfile() = delete;

    static constexpr int32_t AppVersion = 1;
    static constexpr const char* DirName = "Data";
    static constexpr const char* FileName = "PlayerData.dat";
    static constexpr const char* DefaultName = "Player";  // the player's own leaderboard row

    // ---- life cycle ----
    // Runs once at start-up, before the first scene (InstallPlayerProfile arranges it): registers the
    // colour surrogate, loads, post-processes and versions the record, then saves on focus loss and
    // on pause through the live runtime's application.
    static void Init();
    static void LoadData();
    // Writes the record (at most once per frame). False when the write failed: the warning is
    // logged, the old file is intact and LastSaveError says why.
    static bool SaveData();
    static const std::string& LastSaveError();
    static void CreateNewPlayerDataInstance();
    // Normalises the loaded record by the setters' rules, then applies the audio and vibration state.
    static void PostProcessLoadedData();
    static void HandleVersioning();

    // The persistent data directory joined with "Data", and the save file in it; computed on first
    // use and kept.
    static const std::string& DirPath();
    static const std::string& FullPath();
    // True once a load found no save file.
    static bool IsFirstLaunch() { return _isFirstLaunch; }
    static void SetIsFirstLaunch(bool value) { _isFirstLaunch = value; }
    // Whether Init has finished.
    static bool IsLoaded() { return _loaded; }

    // ---- accessors ----
    // Setters marked "clamped" store negative values as 0.
    static int32_t VisualLevelIndex() { return _data.VisualLevelIndex; }
    static void SetVisualLevelIndex(int32_t value);  // clamped
    static int32_t VisualLocationIndex() { return _data.VisualLocationIndex; }
    static void SetVisualLocationIndex(int32_t value);  // clamped
    static int32_t ActualLocationIndex() { return _data.ActualLocationIndex; }
    static void SetActualLocationIndex(int32_t value);  // clamped
    static int32_t LocationLevelIndex() { return _data.LocationLevelIndex; }
    static void SetLocationLevelIndex(int32_t value);  // clamped
    static int32_t RealLevelIndex() { return _data.RealLevelIndex; }
    static void SetRealLevelIndex(int32_t value);  // clamped
    static int32_t RealLocationIndex() { return _data.RealLocationIndex; }
    static void SetRealLocationIndex(int32_t value);  // clamped
    // Coins. Clamped, then fires Hub::SoftCurrencyChanged with the stored value.
    static int64_t SoftCurrency() { return _data.SoftCurrency; }
    static void SetSoftCurrency(int64_t value);
    // 0 = not assigned yet.
    static int32_t PlaceInLeaderboard() { return _data.PlaceInLeaderboard; }
    static void SetPlaceInLeaderboard(int32_t value);  // clamped
    static int32_t Killings() { return _data.Killings; }
    static void SetKillings(int32_t value);  // clamped
    static int32_t TotalSessionsPlayed() { return _data.TotalSessionsPlayed; }
    static void SetTotalSessionsPlayed(int32_t value) { _data.TotalSessionsPlayed = value; }
    // Applies the vibration state, then fires Hub::VibroDisabled with the value.
    static bool VibroDisabled() { return _data.VibroDisabled; }
    static void SetVibroDisabled(bool value);
    // Applies the audio state, then fires Hub::SoundDisabled with the value.
    static bool SoundDisabled() { return _data.SoundDisabled; }
    static void SetSoundDisabled(bool value);
    // Copies: change them and hand them back.
    static Data::RateUs::RateUsData RateUsData() { return _data.RateUsData; }
    static void SetRateUsData(const Data::RateUs::RateUsData& value) { _data.RateUsData = value; }
    static Data::Features::FeatureData UnlockingFeatureData() { return _data.UnlockingFeatureData; }
    static void SetUnlockingFeatureData(const Data::Features::FeatureData& value) {
        _data.UnlockingFeatureData = value;
    }
    // None until a hand is chosen. Setting removes the id from NewHandsIds, then fires
    // Hub::RightHandChanged / Hub::LeftHandChanged with it (also when it was already selected).
    static const std::optional<std::string>& SelectedRightHandId() { return _data.SelectedRightHandId; }
    static void SetSelectedRightHandId(const std::string& id);
    static const std::optional<std::string>& SelectedLeftHandId() { return _data.SelectedLeftHandId; }
    static void SetSelectedLeftHandId(const std::string& id);
    static bool KnifeTurorialPassed() { return _data.KnifeTutorialPassed; }
    static void SetKnifeTurorialPassed(bool value) { _data.KnifeTutorialPassed = value; }
    static bool LabTutorialPassed() { return _data.LabTutorialPassed; }
    static void SetLabTutorialPassed(bool value) { _data.LabTutorialPassed = value; }
    static bool FreeCombinationUsed() { return _data.FreeCombinationUsed; }
    static void SetFreeCombinationUsed(bool value) { _data.FreeCombinationUsed = value; }
    // The record's own collections, changed in place by the callers; an absent one is created empty
    // on first access and is then the one saved.
    static StringSet& UnlockedHandIds();
    static StringSet& NewHandsIds();
    static std::vector<Data::Skins::SkinData>& SkinDatas();
    static std::vector<Data::Skins::SkinSelectionData>& SkinSelectionDatas();
    static std::vector<Data::Skins::SkinShopData>& SkinShopDatas();
    static StringSet& UnlockedSpells();
    static StringSet& SpellTutorialPassed();

    // ---- queries ----
    static bool SpellUnlocked(std::string_view id);
    // True as soon as one of `ids` is unlocked; false for none.
    static bool SpellUnlocked(std::span<const std::string> ids);
    static bool SpellUnlocked(std::initializer_list<std::string_view> ids);

    // The whole record, read-only (diagnostics, tests).
    static const PlayerData& Record() { return _data; }

    // The engine-side effects of the settings: listener volume 0 when sound is off, else 1; the
    // haptics switch off when vibration is off.
    static void UpdateAudioState();
    static void UpdateVibroState();

    // Forgets everything (record, paths, flags, subscriptions) as at process start; every new
    // runtime starts so.
    static void Reset();

private:
    static void Clamped(int32_t& field, int32_t value) { field = value < 0 ? 0 : value; }
    static void KeepDamagedFileAside();

    static inline PlayerData _data;
    static inline bool _isFirstLaunch = false;
    static inline bool _loaded = false;
    static inline bool _savedThisFrame = false;
    // Progress worth keeping changed this frame; written at the frame's end.
    static inline bool _saveRequested = false;
    // A file that failed to load is still at FullPath and has not been kept aside yet.
    static inline bool _damagedFilePending = false;
};

// Start-up wiring: the game's bootstrap calls this once per runtime, before Boot, so that
// PlayerProfile::Init runs before the first scene is built.
void InstallPlayerProfile(Engine::Runtime& runtime);

}  // namespace Profile
