/*
 * Keeps one static player record in memory and moves it between the save file, the engine's sound
 * and vibration settings and the hub's signals. Init loads the record, normalises it and only then
 * subscribes. From there, progress signals merely raise a flag that a frame-end hook turns into a
 * write, while focus loss and pause write at once. The record and its flags are static class
 * members; the serializer, cached paths and subscriptions sit in a separate static struct. Saves
 * do nothing until Init has marked the record as loaded.
 */
#include "game/profile/PlayerProfile.h"

#include <algorithm>
#include <exception>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleState.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Haptics.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerDataSerializer.h"

namespace Profile {

namespace {

// Created when the facade is first touched and reused for every load and save.
struct Services {
    PlayerDataSerializer serializer;
    ColorSerializationSurrogate colorSurrogate;
    std::string dirPath, fullPath;  // empty until first use
    std::string lastSaveError;
    // Holds the frame-end hook and the signal handlers; clearing it drops them together.
    Engine::CompositeDisposable subscriptions;
};

// Built on the first call, so use during static initialisation does not depend on the order of
// source files.
Services& State() {
    static Services services;
    return services;
}

// "/a" and "/a/" both give "/a/Data" for the name "Data"; an empty directory gives the name alone,
// which is a relative path.
std::string Join(const std::string& dir, const char* name) {
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void PlayerProfile::Init() {
    Services& s = State();
    // Registered before LoadData so that the first read already has it. The surrogate lives in the
    // same static struct as the serializer, so the pointer stays valid.
    s.serializer.Surrogates().AddSurrogate(&s.colorSurrogate);
    LoadData();
    PostProcessLoadedData();
    HandleVersioning();
    // Until this is set SaveData returns early, so the default record cannot overwrite an existing
    // save.
    _loaded = true;

    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) {
        Engine::Log::Error("PlayerProfile:: Init without a running engine: the record will not be saved");
        return;
    }
    // A second Init would otherwise leave the earlier handlers running beside the new ones.
    s.subscriptions.Clear();
    // Once per frame, after everything else in it: a focus loss and a pause in the same frame write
    // the file once.
    s.subscriptions.Add(runtime->AddPhaseHook(Engine::Phase::FrameEnd, 0, [] {
        // SaveData clears the request when it writes, so one still set here was raised after this
        // frame's write, or without one. Dropping the once-per-frame mark lets it through: a coin
        // change followed by focus loss is written once, focus loss followed by a coin change
        // twice.
        if (_saveRequested) {
            _savedThisFrame = false;
            SaveData();
        }
        _saveRequested = false;
        _savedThisFrame = false;
    }));
    // Takes whatever arguments a signal carries and ignores them. Many signals in one frame thus
    // cost one write.
    auto request = [](auto&&...) { _saveRequested = true; };
    s.subscriptions.Add(Data::Hub::LevelComplete.Subscribe(request));
    s.subscriptions.Add(Data::Hub::SoftCurrencyChanged.Subscribe(request));
    s.subscriptions.Add(Data::Hub::HandUnlocked.Subscribe(request));
    s.subscriptions.Add(Data::Hub::RightHandChanged.Subscribe(request));
    s.subscriptions.Add(Data::Hub::LeftHandChanged.Subscribe(request));
    s.subscriptions.Add(Data::Hub::SpellUnlocked.Subscribe(request));
    s.subscriptions.Add(Data::Hub::SelectedSkinChanged.Subscribe(request));
    Engine::Application& application = runtime->application();
    // Writes immediately, since an application losing focus or pausing may not reach another frame
    // end.
    s.subscriptions.Add(application.focusChanged.Subscribe([](bool hasFocus) {
        if (!hasFocus) SaveData();
    }));
    s.subscriptions.Add(application.pauseChanged.Subscribe([](bool paused) {
        if (paused) SaveData();
    }));
}

// Ends in one of three ways: no file gives a default record and marks a first launch, a readable
// file replaces the record, and an exception gives a default record with the file marked to be
// kept aside. The last does not count as a first launch.
void PlayerProfile::LoadData() {
    Engine::IFileSystem& files = Engine::FileSystem::Current();
    _damagedFilePending = false;
    try {
        if (!files.Exists(FullPath())) {
            CreateNewPlayerDataInstance();
            return;
        }
        const Engine::Bytes bytes = files.ReadAll(FullPath());
        _data = State().serializer.Deserialize(bytes);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("PlayerProfile:: Failed to load player data (") + e.what() +
                             "). Using new instance");
        _data = PlayerData{};
        _damagedFilePending = true;
    }
}

void PlayerProfile::CreateNewPlayerDataInstance() {
    _data = PlayerData{};
    _isFirstLaunch = true;
}

void PlayerProfile::PostProcessLoadedData() {
    // Loaded values never went through the setters: give them the setters' rules.
    for (int32_t* field : {&_data.VisualLevelIndex, &_data.VisualLocationIndex, &_data.ActualLocationIndex,
                           &_data.LocationLevelIndex, &_data.RealLevelIndex, &_data.RealLocationIndex,
                           &_data.PlaceInLeaderboard, &_data.Killings})
        Clamped(*field, *field);
    // Written to the field directly, so loading fires no currency signal and requests no save.
    _data.SoftCurrency = std::max<int64_t>(_data.SoftCurrency, 0);
    Clamped(_data.UnlockingFeatureData.Index, _data.UnlockingFeatureData.Index);
    // Progress has an upper limit as well: 130 becomes 100 and -5 becomes 0.
    _data.UnlockingFeatureData.Progress = std::clamp(_data.UnlockingFeatureData.Progress, 0, 100);

    UpdateAudioState();
    UpdateVibroState();
}

// Only stamps the number in memory; the file receives it with the next save.
void PlayerProfile::HandleVersioning() {
    if (_data.Version != AppVersion) _data.Version = AppVersion;
}

bool PlayerProfile::SaveData() {
    // True here means there was nothing to do, not that a write took place.
    if (!_loaded || _savedThisFrame) return true;
    _saveRequested = false;  // this write covers what was asked so far
    bool written = true;
    try {
        Engine::IFileSystem& files = Engine::FileSystem::Current();
        if (!files.Exists(DirPath())) files.CreateDirectories(DirPath());
        // Serializing comes before the old file is touched, so a failure here leaves a damaged
        // file where it was.
        const Engine::Bytes bytes = State().serializer.Serialize(_data);
        // If moving the file throws, ReplaceAll is not reached and the flag stays set, so a later
        // save tries the move again.
        if (_damagedFilePending) KeepDamagedFileAside();
        // Temporary file in the same directory, flushed, then renamed over the old save.
        files.ReplaceAll(FullPath(), bytes);
        State().lastSaveError.clear();
    } catch (const std::exception& e) {
        State().lastSaveError = e.what();
        Engine::Log::Warning(std::string("PlayerProfile:: Failed to save player data: ") + e.what());
        written = false;
    }
    // Set after a failure too, so a pause following a failed focus-loss save in the same frame
    // does not try again.
    _savedThisFrame = true;
    return written;
}

const std::string& PlayerProfile::LastSaveError() {
    return State().lastSaveError;
}

// The file that failed to load may hold progress a later build can recover: it moves aside instead
// of being overwritten, beside any kept by earlier failed loads.
void PlayerProfile::KeepDamagedFileAside() {
    Engine::IFileSystem& files = Engine::FileSystem::Current();
    if (files.Exists(FullPath())) {
        std::string aside = FullPath() + ".bak";
        // With ".bak" and ".bak2" taken, n stops at 3 and the file becomes ".bak3".
        for (int n = 2; files.Exists(aside); ++n) aside = FullPath() + ".bak" + std::to_string(n);
        files.Rename(FullPath(), aside);
    }
    _damagedFilePending = false;
}

const std::string& PlayerProfile::DirPath() {
    Services& s = State();
    if (s.dirPath.empty()) s.dirPath = Join(Engine::Application::Current().persistentDataPath(), DirName);
    return s.dirPath;
}

const std::string& PlayerProfile::FullPath() {
    Services& s = State();
    if (s.fullPath.empty()) s.fullPath = Join(DirPath(), FileName);
    return s.fullPath;
}

// The serializer and its surrogate survive. Clearing the paths makes the next use ask the current
// application for its directory again.
void PlayerProfile::Reset() {
    Services& s = State();
    s.subscriptions.Clear();
    s.dirPath.clear();
    s.fullPath.clear();
    _data = PlayerData{};
    _isFirstLaunch = false;
    _loaded = false;
    _savedThisFrame = false;
    _saveRequested = false;
    _damagedFilePending = false;
    s.lastSaveError.clear();
}

// ---- accessors ----------------------------------------------------------------------------------

void PlayerProfile::SetVisualLevelIndex(int32_t value) {
    // The clamped setters fire no signal and request no save; their values reach the file with the
    // next write from another cause.
    Clamped(_data.VisualLevelIndex, value);
}
void PlayerProfile::SetVisualLocationIndex(int32_t value) {
    Clamped(_data.VisualLocationIndex, value);
}
void PlayerProfile::SetActualLocationIndex(int32_t value) {
    Clamped(_data.ActualLocationIndex, value);
}
void PlayerProfile::SetLocationLevelIndex(int32_t value) {
    Clamped(_data.LocationLevelIndex, value);
}
void PlayerProfile::SetRealLevelIndex(int32_t value) {
    Clamped(_data.RealLevelIndex, value);
}
void PlayerProfile::SetRealLocationIndex(int32_t value) {
    Clamped(_data.RealLocationIndex, value);
}
void PlayerProfile::SetPlaceInLeaderboard(int32_t value) {
    Clamped(_data.PlaceInLeaderboard, value);
}
void PlayerProfile::SetKillings(int32_t value) {
    Clamped(_data.Killings, value);
}

// Stores before signalling, so -50 is stored as 0 and subscribers receive 0. The signal fires even
// when the balance is unchanged, and after Init it also requests a save.
void PlayerProfile::SetSoftCurrency(int64_t value) {
    _data.SoftCurrency = std::max<int64_t>(value, 0);
    Data::Hub::SoftCurrencyChanged.OnNext(_data.SoftCurrency);
}

void PlayerProfile::SetVibroDisabled(bool value) {
    _data.VibroDisabled = value;
    UpdateVibroState();
    Data::Hub::VibroDisabled.OnNext(value);
}

void PlayerProfile::SetSoundDisabled(bool value) {
    _data.SoundDisabled = value;
    UpdateAudioState();
    Data::Hub::SoundDisabled.OnNext(value);
}

void PlayerProfile::SetSelectedRightHandId(const std::string& id) {
    _data.SelectedRightHandId = id;
    // Tests the optional itself, because NewHandsIds() would create an absent set. Subscribers run
    // after the removal and see the id already gone.
    if (_data.NewHandsIds) _data.NewHandsIds->Remove(id);
    Data::Hub::RightHandChanged.OnNext(id);
}

void PlayerProfile::SetSelectedLeftHandId(const std::string& id) {
    _data.SelectedLeftHandId = id;
    if (_data.NewHandsIds) _data.NewHandsIds->Remove(id);
    Data::Hub::LeftHandChanged.OnNext(id);
}

namespace {
// Even a plain read through these accessors turns an absent collection into an empty one in the
// record. Changes made through the reference raise no signal, and it should not be kept across
// LoadData or Reset, which replace the record.
template <class T>
T& Present(std::optional<T>& collection) {
    if (!collection) collection.emplace();
    return *collection;
}
}  // namespace

StringSet& PlayerProfile::UnlockedHandIds() {
    return Present(_data.UnlockedHandsIds);
}
StringSet& PlayerProfile::NewHandsIds() {
    return Present(_data.NewHandsIds);
}
std::vector<Data::Skins::SkinData>& PlayerProfile::SkinDatas() {
    return Present(_data.SkinDatas);
}
std::vector<Data::Skins::SkinSelectionData>& PlayerProfile::SkinSelectionDatas() {
    return Present(_data.SkinSelectionDatas);
}
std::vector<Data::Skins::SkinShopData>& PlayerProfile::SkinShopDatas() {
    return Present(_data.SkinShopDatas);
}
StringSet& PlayerProfile::UnlockedSpells() {
    return Present(_data.UnlockedSpells);
}
StringSet& PlayerProfile::SpellTutorialPassed() {
    return Present(_data.SpellTutorialPassed);
}

// An absent set counts as nothing unlocked and stays absent.
bool PlayerProfile::SpellUnlocked(std::string_view id) {
    return _data.UnlockedSpells && _data.UnlockedSpells->Contains(id);
}
bool PlayerProfile::SpellUnlocked(std::span<const std::string> ids) {
    return std::any_of(ids.begin(), ids.end(), [](const std::string& id) { return SpellUnlocked(id); });
}
bool PlayerProfile::SpellUnlocked(std::initializer_list<std::string_view> ids) {
    return std::any_of(ids.begin(), ids.end(), [](std::string_view id) { return SpellUnlocked(id); });
}

void PlayerProfile::UpdateAudioState() {
    Engine::AudioListener::SetVolume(_data.SoundDisabled ? 0.0f : 1.0f);
}

void PlayerProfile::UpdateVibroState() {
    Engine::Haptics::SetEnabled(!_data.VibroDisabled);
}

// Init looks up the current runtime itself, so the one passed here must be current when the hook
// runs.
void InstallPlayerProfile(Engine::Runtime& runtime) {
    runtime.AddStartupHook(Engine::StartupStage::BeforeFirstScene, [] { PlayerProfile::Init(); });
}

namespace {
// The initialiser registers the hook during static initialisation; the stored value itself is not
// read.
[[maybe_unused]] const bool g_resetRegistered =
    Engine::ModuleState::AddResetHook(Engine::ModuleState::ResetStage::Game, [] { PlayerProfile::Reset(); });
}  // namespace

}  // namespace Profile
