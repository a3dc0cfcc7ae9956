// The profile facade on the headless engine: start-up, loading (good, damaged and hostile files),
// saving on focus loss and pause, the accessors and their signals, and what a crash during a save
// leaves on the device.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "PlayerDataFixtures.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/serialization/NrbfWriter.h"
#include "engine/services/FileSystem.h"
#include "engine/services/Haptics.h"
#include "engine/testing/Headless.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerDataSerializer.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/Saturating.h"

using namespace Profile;
using Engine::Bytes;
using Engine::MemoryFileSystem;
using Engine::Testing::Headless;

namespace {

// Where a save lands under the headless engine's data directory; the first test checks that
// PlayerProfile::FullPath() arrives at the same string. A file that failed to load is moved to the
// ".bak" name by the next save.
const std::string SavePath = "/data/Data/PlayerData.dat";
const std::string BackupPath = SavePath + ".bak";

// Each test gets its own Headless engine with files held in memory, but PlayerProfile,
// AudioListener and Haptics are static and outlive it. They are therefore put back to their
// defaults both before and after a test, so that no test depends on which one ran before it. Most
// tests place a file with PutSave, call Start, act, and let Frame or LoseFocus trigger the save
// that ReadSave then decodes.
class PlayerProfileTest : public testing::Test {
protected:
    void SetUp() override {
        PlayerProfile::Reset();
        Engine::AudioListener::SetVolume(1);
        Engine::Haptics::SetEnabled(true);
        engine = std::make_unique<Headless>();
    }
    void TearDown() override {
        engine.reset();
        PlayerProfile::Reset();
        Engine::AudioListener::SetVolume(1);
        Engine::Haptics::SetEnabled(true);
    }

    // A fresh engine and profile, as at the next start of the program.
    void Restart() {
        // The old engine is destroyed first. Assigning a new one directly would build it while the
        // old one still existed, leaving two alive for a moment.
        engine.reset();
        PlayerProfile::Reset();
        engine = std::make_unique<Headless>();
    }
    // Looked up through the engine on each call, so it follows a Restart. A reference kept from
    // before a Restart belongs to the destroyed engine, and tests call PutSave after it.
    MemoryFileSystem& files() { return engine->files(); }
    // Written and flushed, as a save that has been on the device for a while.
    void PutSave(const Bytes& bytes) {
        files().CreateDirectories("/data/Data");
        files().ReplaceAll(SavePath, bytes);
    }
    void PutSave(const PlayerData& data) { PutSave(serializer.Serialize(data)); }
    // Deserialize throws when the bytes are not one complete record, so a broken save fails the
    // calling test instead of comparing as some default record.
    PlayerData ReadSave() { return serializer.Deserialize(files().ReadAll(SavePath)); }
    // Start-up as the game runs it: the hook before the first scene, then frames.
    void Start() {
        InstallPlayerProfile(engine->runtime());
        engine->Boot();
    }
    // The loss is delivered, and the save made, inside Frame. The regained focus is only queued
    // and arrives with the next frame, so a test that wants it delivered must run one more.
    void LoseFocus() {
        engine->application().QueueFocus(false);
        engine->Frame();
        engine->application().QueueFocus(true);
    }

    std::unique_ptr<Headless> engine;
    PlayerDataSerializer serializer;
    // Belongs to the fixture and not to the engine, so entries pile up across Restart until Clear
    // is called.
    Engine::MemorySink log;
};

// Loading stamps the record with the current version, so an expected record needs the same stamp
// before it can be compared with PlayerProfile::Record().
PlayerData Versioned(PlayerData d) {
    d.Version = PlayerProfile::AppVersion;
    return d;
}

TEST_F(PlayerProfileTest, FirstStartWithoutAFileIsANewPlayer) {
    // Deliberately the opposite of the values expected below. Without this the checks for volume 1
    // and enabled haptics would pass on what SetUp left behind, even if start-up applied nothing.
    Engine::AudioListener::SetVolume(0.3f);
    Engine::Haptics::SetEnabled(false);
    Start();
    EXPECT_TRUE(PlayerProfile::IsLoaded());
    EXPECT_TRUE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::FullPath(), SavePath);
    EXPECT_EQ(PlayerProfile::DirPath(), "/data/Data");
    EXPECT_EQ(PlayerProfile::Record(), Versioned(PlayerData{}));
    EXPECT_EQ(PlayerProfile::Record().Version, 1);
    EXPECT_EQ(Engine::AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Engine::Haptics::Enabled());
    EXPECT_TRUE(PlayerProfile::UnlockedSpells().Empty());
    EXPECT_TRUE(PlayerProfile::SpellTutorialPassed().Empty());
    EXPECT_FALSE(PlayerProfile::SelectedRightHandId());
    EXPECT_FALSE(PlayerProfile::SelectedLeftHandId());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(files().Exists(SavePath));  // nothing is written before a focus loss or pause

    // The first focus loss writes the record although nothing in it was changed.
    LoseFocus();
    EXPECT_EQ(ReadSave(), Versioned(PlayerData{}));
}

TEST_F(PlayerProfileTest, AnyStoredVersionLoadsAndBecomesTheCurrentOne) {
    // The current version is 1, so this covers an older, a newer and the current one.
    for (int32_t version : {0, 7, 1}) {
        SCOPED_TRACE(version);
        PlayerData stored = Fixtures::Full(3);
        stored.Version = version;
        PutSave(stored);
        Start();
        EXPECT_FALSE(PlayerProfile::IsFirstLaunch());
        EXPECT_EQ(PlayerProfile::Record(), Versioned(stored));  // nothing else changes
        EXPECT_EQ(PlayerProfile::Killings(), 1234);
        EXPECT_TRUE(log.entries.empty());
        Restart();
    }
}

TEST_F(PlayerProfileTest, SettingsFromTheFileReachTheEngine) {
    PlayerData stored;
    stored.SoundDisabled = true;
    stored.VibroDisabled = true;
    PutSave(stored);
    Start();
    EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Engine::Haptics::Enabled());
    // Asks for a pulse as game code would: with the setting off, it must not reach the device's
    // list.
    Engine::Haptics::Pulse(Engine::HapticStrength::Medium);
    EXPECT_TRUE(engine->haptics().pulses.empty());
}

TEST_F(PlayerProfileTest, LoadedValuesFollowTheSettersRules) {
    PlayerData stored = Fixtures::Extreme();  // negative indices and counters, progress 250
    stored.Killings = -4;
    stored.SoftCurrency = -10;
    PutSave(stored);
    // Read back before start-up, to show later that correcting the values in memory did not
    // rewrite the file.
    const Bytes original = files().ReadAll(SavePath);
    Start();
    const PlayerData& d = PlayerProfile::Record();
    // Only negative values are cut. The largest int32 passes through unchanged, while the negative
    // indices and counters below become 0.
    EXPECT_EQ(d.VisualLevelIndex, INT32_MAX);
    EXPECT_EQ(d.VisualLocationIndex, 0);
    EXPECT_EQ(d.LocationLevelIndex, 0);
    EXPECT_EQ(d.ActualLocationIndex, INT32_MAX);
    EXPECT_EQ(d.RealLevelIndex, 0);
    EXPECT_EQ(d.PlaceInLeaderboard, 0);
    EXPECT_EQ(d.Killings, 0);
    EXPECT_EQ(d.SoftCurrency, 0);
    EXPECT_EQ(d.UnlockingFeatureData.Index, 0);
    EXPECT_EQ(d.UnlockingFeatureData.Progress, 100);
    EXPECT_EQ(d.TotalSessionsPlayed, INT32_MIN);     // stored as given, as its setter does
    EXPECT_EQ(d.ActualLevelIndex, INT32_MIN);        // no rule: stored only
    EXPECT_EQ(files().ReadAll(SavePath), original);  // the file changes only at the next save

    PlayerData feature = Fixtures::Full(1);
    // The other end of the progress range: 250 was cut to 100 above, and here -5 becomes 0 while
    // the valid index 2 stays.
    feature.UnlockingFeatureData = {2, -5};
    Restart();
    PutSave(feature);
    Start();
    EXPECT_EQ(PlayerProfile::UnlockingFeatureData().Progress, 0);
    EXPECT_EQ(PlayerProfile::UnlockingFeatureData().Index, 2);
}

// Files the game may find on a device after a crash, a bad disk or tampering.
std::vector<std::pair<std::string, Bytes>> DamagedFiles() {
    // The cases start from one valid save and break it in a single way each, or build a small
    // stream by hand. The names matter: the test recognises the prefixes by a name that starts
    // with "truncated".
    PlayerDataSerializer serializer;
    const Bytes good = serializer.Serialize(Fixtures::Full(3));
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"empty file", {}});
    // Every prefix, which covers every record boundary.
    for (size_t n = 1; n < good.size(); ++n)
        cases.push_back({"truncated to " + std::to_string(n),
                         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n))});
    {
        // A well-formed stream that holds a list of integers. It can be read as a graph, so the
        // load has to fail on the type of the root and not on the format.
        Engine::Nrbf::Graph g;
        auto l = g.AddLayout({"System.Collections.Generic.List`1[[System.Int32, mscorlib]]",
                              "",
                              true,
                              {"_size"},
                              {Engine::Nrbf::MemberType::Primitive(Engine::Nrbf::PrimitiveType::Int32)}});
        g.SetRoot(g.AddClass(l, {Engine::Nrbf::Value::Int32(3)}));
        cases.push_back({"another root type", Engine::Nrbf::WriteGraph(g)});
    }
    // Overwrites the first match in a copy of the good save, without changing its size. In the
    // first use below, the length byte 5 and four letters are replaced by five bytes that, read
    // seven bits at a time, give 2147483647, far more than the file holds. The text to find must
    // occur in the save.
    auto patched = [&](std::string_view find, std::string_view replace) {
        Bytes b = good;
        auto it = std::search(b.begin(), b.end(), find.begin(), find.end());
        EXPECT_NE(it, b.end()) << find;
        std::copy(replace.begin(), replace.end(), it);
        return b;
    };
    // "Hand0" is the first string written: its length byte precedes it.
    cases.push_back({"huge declared length", patched("\x05Hand0", "\xFF\xFF\xFF\xFF\x07")});
    // The replacement is also five bytes long, so the length prefix stays true and only the
    // content is wrong: C0 AF is an overlong form that UTF-8 forbids. The literal is split because
    // the "0" would otherwise be taken as part of the hex escape.
    cases.push_back({"bad UTF-8 string", patched("Hand0",
                                                 "Ha\xC0\xAF"
                                                 "0")});
    {
        // Everything up to the end record is valid, so a reader that stopped there would accept
        // the file. The load has to look at what follows as well.
        Bytes b = good;
        b.insert(b.end(), {0x00, 0x0B});
        cases.push_back({"trailing bytes after the message end", b});
    }
    // Hand-made streams: a header with root id 1, library 2, then class records whose members are
    // all of type Object.
    auto i32 = [](Bytes& b, int32_t v) {
        // Little-endian, lowest byte first: 1 becomes 01 00 00 00. The cast to unsigned makes -1
        // come out as four FF bytes.
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    auto text = [](Bytes& b, std::string_view t) {
        // One length byte is enough only below 128, since longer strings need a length of several
        // bytes. The longest text used here, "Profile.PlayerData", has 18 characters.
        b.push_back(static_cast<uint8_t>(t.size()));
        b.insert(b.end(), t.begin(), t.end());
    };
    auto start = [&] {
        // The four integers of the header are the root id, the header id and the major and minor
        // version; the 0x0C record then declares library 2 under the name "L".
        Bytes b = {0x00};
        i32(b, 1);
        i32(b, -1);
        i32(b, 1);
        i32(b, 0);
        b.push_back(0x0C);
        i32(b, 2);
        text(b, "L");
        return b;
    };
    // Writes a class record with one member but not that member's value. The caller must append
    // the value next, which is what lets one record be nested directly inside another.
    auto objectClass = [&](Bytes& b, int32_t id, std::string_view name, std::string_view member) {
        b.push_back(0x05);
        i32(b, id);
        text(b, name);
        i32(b, 1);
        text(b, member);
        b.push_back(0x02);  // Object
        i32(b, 2);
    };
    {
        Bytes b = start();
        objectClass(b, 1, "Profile.PlayerData", "Self");
        b.push_back(0x09);  // a reference to the root itself
        i32(b, 1);
        b.push_back(0x0B);
        cases.push_back({"self-referencing object", b});
    }
    {
        // Structs nested inside one another, far deeper than the reader allows.
        Bytes b = start();
        // Each record is the value of the previous one's "Inner" member. The root has id 1 and the
        // others run from -2 to -200, so no id repeats. The single null after the loop fills the
        // innermost member, and the end record follows.
        for (int i = 0; i < 200; ++i) objectClass(b, i == 0 ? 1 : -(i + 1), "Profile.PlayerData", "Inner");
        b.insert(b.end(), {0x0A, 0x0B});
        cases.push_back({"deep nesting", b});
    }
    // 16777217 bytes, one more than 16 MiB, so the case sits just past the limit.
    cases.push_back({"larger than the size cap", Bytes((16u << 20) + 1, 0)});
    return cases;
}

TEST_F(PlayerProfileTest, DamagedOrHostileFilesGiveTheWarningANewRecordAndAreKeptAside) {
    // One engine serves all the cases. Reset followed by Init stands for the next start of the
    // game, which is much cheaper than an engine for each prefix.
    InstallPlayerProfile(engine->runtime());
    engine->Boot();
    size_t index = 0;
    for (const auto& [name, bytes] : DamagedFiles()) {
        SCOPED_TRACE(name);
        // Every case loads; the saves that follow are checked for a sample of the truncations.
        const bool truncation = name.starts_with("truncated");
        // The counter advances only for truncations, because || skips its right side for the other
        // cases. Those are checked in full, and of the truncations numbers 61, 122 and so on.
        const bool checkSaves = !truncation || ++index % 61 == 0;
        PlayerProfile::Reset();
        log.Clear();
        // A copy left by the previous case would still hold the name, and the file of this case
        // would then be kept under a numbered one instead.
        files().Remove(BackupPath);
        PutSave(bytes);
        PlayerProfile::Init();

        ASSERT_EQ(log.entries.size(), 1u);
        const std::string& warning = log.entries[0].text;
        EXPECT_EQ(log.entries[0].level, Engine::LogLevel::Warning);
        // The reason in the parentheses differs from case to case, so only the fixed text on both
        // sides of it is compared.
        EXPECT_EQ(warning.rfind("PlayerProfile:: Failed to load player data (", 0), 0u) << warning;
        EXPECT_TRUE(warning.ends_with("). Using new instance")) << warning;
        EXPECT_EQ(PlayerProfile::Record(), Versioned(PlayerData{}));
        // A file was there, even if it was unusable, so this is not treated as a first launch.
        EXPECT_FALSE(PlayerProfile::IsFirstLaunch());
        EXPECT_EQ(files().ReadAll(SavePath), bytes);  // untouched until the first save

        if (!checkSaves) continue;
        // The first save keeps the damaged file aside once; later saves leave that copy alone.
        PlayerProfile::SetSoftCurrency(5);
        PlayerProfile::SaveData();
        // Ends the frame, so that the second change and its save belong to a new one.
        engine->Frame();
        EXPECT_EQ(files().ReadAll(BackupPath), bytes);
        EXPECT_EQ(ReadSave().SoftCurrency, 5);
        PlayerProfile::SetSoftCurrency(6);
        PlayerProfile::SaveData();
        engine->Frame();
        EXPECT_EQ(files().ReadAll(BackupPath), bytes);
        EXPECT_EQ(ReadSave().SoftCurrency, 6);
    }
    // An empty file and the messages of .NET's own reader for the two commonest damages.
    PlayerProfile::Reset();
    log.Clear();
    PutSave(Bytes{});
    PlayerProfile::Init();
    // Here the whole text is compared, including the reason that the loop above leaves open.
    EXPECT_EQ(
        log.entries.at(0).text,
        "PlayerProfile:: Failed to load player data (Attempting to deserialize an empty stream.). Using new "
        "instance");
}

TEST_F(PlayerProfileTest, SavesOncePerFrameOnFocusLossAndPause) {
    PutSave(Fixtures::Full(2));
    Start();
    // The cost of one save is measured in file-system steps and not written down as a number, so
    // the test still holds if a save takes more or fewer steps.
    const int stepsBefore = files().StepCount();
    LoseFocus();
    const int stepsPerSave = files().StepCount() - stepsBefore;
    // With a cost of zero the comparisons below would hold even if nothing were ever written.
    ASSERT_GT(stepsPerSave, 0);

    // Focus loss and pause in one frame: one write.
    engine->application().QueueFocus(false);
    engine->application().QueuePause(true);
    int before = files().StepCount();
    engine->Frame();
    EXPECT_EQ(files().StepCount() - before, stepsPerSave);

    // In two frames: two writes. Regaining focus or resuming writes nothing.
    engine->application().QueueFocus(true);
    engine->application().QueuePause(false);
    engine->Frame();
    // Taken after the frame that regains focus and resumes, so the difference covers just the
    // pause and the focus loss that follow, each in its own frame.
    before = files().StepCount();
    engine->application().QueuePause(true);
    engine->Frame();
    engine->application().QueueFocus(false);
    engine->Frame();
    EXPECT_EQ(files().StepCount() - before, 2 * stepsPerSave);

    // Frames go by and values that are not progress change: nothing is written.
    engine->application().QueuePause(false);
    engine->Frame();
    before = files().StepCount();
    // A visual index does not count as progress, so it waits for the next focus loss or pause,
    // unlike the changes in the next test.
    PlayerProfile::SetVisualLevelIndex(3);
    engine->Frames(10);
    EXPECT_EQ(files().StepCount(), before);
}

// Progress is written at the end of the frame it was made in, once however much of it there was,
// so that a process killed later keeps it.
TEST_F(PlayerProfileTest, ProgressIsSavedAtTheEndOfItsFrame) {
    PutSave(Fixtures::Full(2));
    Start();
    const int before = files().StepCount();
    LoseFocus();
    const int stepsPerSave = files().StepCount() - before;
    // A plain function pointer is enough because the cases touch only static state: the profile's
    // setters and the hub's signals.
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"level complete", [] { Data::Hub::LevelComplete.OnNext({}); }},
        {"balance", [] { PlayerProfile::SetSoftCurrency(777); }},
        {"hand unlocked", [] { Data::Hub::HandUnlocked.OnNext("EarthHand"); }},
        {"hand chosen", [] { PlayerProfile::SetSelectedLeftHandId("FireHand"); }},
        {"spell unlocked", [] { Data::Hub::SpellUnlocked.OnNext(nullptr); }},
        {"skin chosen", [] { Data::Hub::SelectedSkinChanged.OnNext({}); }},
        {"level and reward together",
         [] {
             // Three changes in one frame, the last made after the level-complete signal. A save
             // made at the signal itself would miss the level index 4, and a save per change would
             // cost three times the steps.
             PlayerProfile::SetSoftCurrency(900);
             Data::Hub::LevelComplete.OnNext({});
             PlayerProfile::SetRealLevelIndex(4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = files().StepCount();
        c.make();
        engine->Frame();
        EXPECT_EQ(files().StepCount() - start, stepsPerSave);
        EXPECT_EQ(ReadSave(), PlayerProfile::Record());
    }
    EXPECT_EQ(ReadSave().RealLevelIndex, 4);
    // The new content is written under a temporary name first; after a completed save nothing may
    // be left there.
    EXPECT_FALSE(files().Exists(Engine::IFileSystem::TempPathFor(SavePath)));
}

TEST_F(PlayerProfileTest, ASaveBeforeStartUpHasFinishedWritesNothing) {
    // The fixture has built an engine but installed no profile, so there is no loaded record. A
    // save now could replace a good file with an empty one, so it has to do nothing, not even
    // create the directory.
    PlayerProfile::SaveData();
    engine->application().QueueFocus(false);
    engine->Frame();  // not installed: Init has not run
    EXPECT_FALSE(files().Exists(SavePath));
    EXPECT_FALSE(files().Exists("/data/Data"));
}

TEST_F(PlayerProfileTest, AFailedSaveLeavesTheOldFileAndIsRetriedAtTheNextFocusLoss) {
    PutSave(Fixtures::Full(2));
    Start();
    const Bytes old = files().ReadAll(SavePath);
    PlayerProfile::SetKillings(99);
    files().FailAtStep(2, MemoryFileSystem::FailureKind::Error);  // the write of the temporary file
    LoseFocus();
    ASSERT_EQ(log.Count(Engine::LogLevel::Warning, "PlayerProfile:: Failed to save player data: "), 1);
    EXPECT_EQ(files().ReadAll(SavePath), old);
    EXPECT_FALSE(files().Exists(Engine::IFileSystem::TempPathFor(SavePath)));
    // The failed save does not roll back the record in memory, which is why the retry can still
    // write 99.
    EXPECT_EQ(PlayerProfile::Killings(), 99);
    // Delivers the regained focus that LoseFocus left queued, so the next loss comes in a frame of
    // its own.
    engine->Frame();
    LoseFocus();
    EXPECT_EQ(ReadSave().Killings, 99);
}

// The process dies at each step of a save in turn (a power cut: unflushed data is lost too). The
// device then holds the old save or the new one, complete, and the damaged file of a failed load
// survives at one of its two names.
TEST_F(PlayerProfileTest, AKillDuringASaveLeavesTheOldOrTheNewFile) {
    // The record a load produces carries the current version, so the stored one gets it too. It
    // can then be compared directly with what is read back from the device.
    const PlayerData oldRecord = Versioned(Fixtures::Full(2));
    for (bool damaged : {false, true}) {
        // Too short to be a save, so the load fails and the profile starts from a new record, with
        // this file still to be kept aside.
        const Bytes damagedBytes = {0x00, 0x01, 0x00};
        int steps = 0;
        // There is no upper limit, because the number of steps is not known beforehand. The crash
        // moves one step later each time, and the first save that finishes before reaching it ends
        // the loop and gives the step count. Each round starts again from a fresh engine and the
        // same file.
        for (int step = 1;; ++step) {
            SCOPED_TRACE((damaged ? "after a failed load, step " : "step ") + std::to_string(step));
            Restart();
            if (damaged)
                PutSave(damagedBytes);
            else
                PutSave(oldRecord);
            Start();
            PlayerProfile::SetSoftCurrency(424242);
            // A copy of what the interrupted save was meant to write, taken before the crash is
            // set up.
            const PlayerData newRecord = PlayerProfile::Record();
            const int start = files().StepCount();
            files().FailAtStep(step, MemoryFileSystem::FailureKind::Crash);
            PlayerProfile::SaveData();
            const bool crashed = files().Crashed();
            // Brings the file system back as it would be after the power cut, so that the checks
            // below can read from it.
            files().Recover();
            if (!crashed) {
                steps = files().StepCount() - start;
                EXPECT_EQ(ReadSave(), newRecord);
                break;
            }
            if (files().Exists(SavePath)) {
                const Bytes now = files().ReadAll(SavePath);
                // The damaged file is still under its own name, so it is not lost and there is
                // nothing to decode.
                if (damaged && now == damagedBytes) continue;
                try {
                    const PlayerData onDisk = serializer.Deserialize(now);
                    // After a failed load there is no old record to fall back on; apart from the
                    // new one, only an untouched new player's record is accepted.
                    EXPECT_TRUE(onDisk == (damaged ? Versioned(PlayerData{}) : oldRecord) ||
                                onDisk == newRecord);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "the save file is broken: " << e.what();
                }
            } else {
                // The name may be empty only after a failed load, between moving the damaged file
                // aside and giving the new save its name. An ordinary save must leave a file there
                // at every step.
                EXPECT_TRUE(damaged) << "the save file vanished";
            }
            if (damaged) {
                const bool kept = (files().Exists(SavePath) && files().ReadAll(SavePath) == damagedBytes) ||
                                  (files().Exists(BackupPath) && files().ReadAll(BackupPath) == damagedBytes);
                EXPECT_TRUE(kept) << "the damaged file was lost";
            }
        }
        EXPECT_GE(steps, 3) << "a save takes a write, a flush and a rename at least";
    }
}

TEST_F(PlayerProfileTest, ClampingSettersStoreNegativeValuesAsZero) {
    Start();
    struct Accessor {
        const char* name;
        void (*set)(int32_t);
        int32_t (*get)();
    };
    const Accessor accessors[] = {
        {"VisualLevelIndex", PlayerProfile::SetVisualLevelIndex, PlayerProfile::VisualLevelIndex},
        {"VisualLocationIndex", PlayerProfile::SetVisualLocationIndex, PlayerProfile::VisualLocationIndex},
        {"ActualLocationIndex", PlayerProfile::SetActualLocationIndex, PlayerProfile::ActualLocationIndex},
        {"LocationLevelIndex", PlayerProfile::SetLocationLevelIndex, PlayerProfile::LocationLevelIndex},
        {"RealLevelIndex", PlayerProfile::SetRealLevelIndex, PlayerProfile::RealLevelIndex},
        {"RealLocationIndex", PlayerProfile::SetRealLocationIndex, PlayerProfile::RealLocationIndex},
        {"PlaceInLeaderboard", PlayerProfile::SetPlaceInLeaderboard, PlayerProfile::PlaceInLeaderboard},
        {"Killings", PlayerProfile::SetKillings, PlayerProfile::Killings},
    };
    for (const auto& a : accessors) {
        // A value other than 0 goes in first, so that the 0 after setting -5 shows that the
        // negative value was stored as zero and not just ignored.
        a.set(7);
        EXPECT_EQ(a.get(), 7) << a.name;
        a.set(-5);
        EXPECT_EQ(a.get(), 0) << a.name;
        a.set(INT32_MIN);
        EXPECT_EQ(a.get(), 0) << a.name;
    }
    PlayerProfile::SetTotalSessionsPlayed(-3);  // stored as given
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), -3);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(PlayerProfileTest, SettersFireTheirSignalsAfterApplyingTheValue) {
    Start();
    // Each handler notes the value it was sent together with the state it finds at that moment. A
    // signal fired before the value was applied would show up as a mismatch within one entry.
    std::vector<std::string> seen;
    // Declared after the list, so it is destroyed before it; the handlers write to that list by
    // reference.
    Engine::CompositeDisposable subs;
    subs.Add(Data::Hub::SoftCurrencyChanged.Subscribe([&](int64_t v) {
        seen.push_back("coins " + std::to_string(v) + " stored " +
                       std::to_string(PlayerProfile::SoftCurrency()));
    }));
    subs.Add(Data::Hub::SoundDisabled.Subscribe([&](bool v) {
        seen.push_back(std::string("sound ") + (v ? "off" : "on") + " volume " +
                       std::to_string(static_cast<int>(Engine::AudioListener::volume())));
    }));
    subs.Add(Data::Hub::VibroDisabled.Subscribe([&](bool v) {
        seen.push_back(std::string("vibro ") + (v ? "off" : "on") + " haptics " +
                       (Engine::Haptics::Enabled() ? "enabled" : "disabled"));
    }));
    subs.Add(Data::Hub::RightHandChanged.Subscribe([&](const std::string& id) {
        seen.push_back("right " + id +
                       (PlayerProfile::NewHandsIds().Contains(id) ? " still new" : " not new"));
    }));
    subs.Add(Data::Hub::LeftHandChanged.Subscribe([&](const std::string& id) {
        seen.push_back("left " + id +
                       (PlayerProfile::NewHandsIds().Contains(id) ? " still new" : " not new"));
    }));

    // The signal carries the corrected value: setting -5 gives "coins 0 stored 0".
    PlayerProfile::SetSoftCurrency(-5);
    PlayerProfile::SetSoftCurrency(250);
    PlayerProfile::SetSoundDisabled(true);
    PlayerProfile::SetSoundDisabled(false);
    PlayerProfile::SetVibroDisabled(true);
    PlayerProfile::NewHandsIds().Add("WaterHand");
    PlayerProfile::NewHandsIds().Add("KnifeHand");
    PlayerProfile::SetSelectedRightHandId("WaterHand");
    // Choosing the same hand again still fires the signal, so its entry is expected twice.
    PlayerProfile::SetSelectedRightHandId("WaterHand");
    PlayerProfile::SetSelectedLeftHandId("KnifeHand");
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 0 stored 0", "coins 250 stored 250",
                                              "sound off volume 0", "sound on volume 1",
                                              "vibro off haptics disabled", "right WaterHand not new",
                                              "right WaterHand not new", "left KnifeHand not new"}));
    EXPECT_EQ(PlayerProfile::SelectedRightHandId(), "WaterHand");
    EXPECT_TRUE(PlayerProfile::NewHandsIds().Empty());

    // Value records are copies: a change counts only once it is handed back.
    auto rate = PlayerProfile::RateUsData();
    rate.RateUsLevels = 3;
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsLevels, 0);
    PlayerProfile::SetRateUsData(rate);
    EXPECT_EQ(PlayerProfile::RateUsData().RateUsLevels, 3);
    PlayerProfile::SetUnlockingFeatureData({4, 50});
    EXPECT_EQ(PlayerProfile::UnlockingFeatureData(), (Data::Features::FeatureData{4, 50}));
    PlayerProfile::SetKnifeTurorialPassed(true);
    EXPECT_TRUE(PlayerProfile::Record().KnifeTutorialPassed);
}

TEST_F(PlayerProfileTest, AbsentCollectionsAreCreatedEmptyAndThoseAreSaved) {
    PutSave(Fixtures::Absent());
    Start();
    // Record() only looks and leaves an absent collection absent. The accessor on the next line is
    // what creates it.
    EXPECT_FALSE(PlayerProfile::Record().SkinDatas);
    auto& skins = PlayerProfile::SkinDatas();
    EXPECT_TRUE(skins.empty());
    // A second call returns the same list, so the reference can be used to change the profile in
    // place.
    EXPECT_EQ(&skins, &PlayerProfile::SkinDatas());
    skins.push_back({"skin_a", true, 0});
    PlayerProfile::UnlockedHandIds().Add("EarthHand");
    EXPECT_TRUE(PlayerProfile::SpellTutorialPassed().Empty());
    PlayerProfile::UnlockedSpells().Add("Fireball");
    // Merely asking for the size creates the list, so it is saved as empty, while
    // SkinSelectionDatas, which is never asked for, is saved as absent.
    EXPECT_FALSE(PlayerProfile::SkinShopDatas().size());
    LoseFocus();
    const PlayerData saved = ReadSave();
    EXPECT_EQ(saved.SkinDatas, (std::vector<Data::Skins::SkinData>{{"skin_a", true, 0}}));
    EXPECT_TRUE(saved.UnlockedHandsIds->Contains("EarthHand"));
    EXPECT_TRUE(saved.SkinShopDatas && saved.SkinShopDatas->empty());
    EXPECT_FALSE(saved.SkinSelectionDatas);  // never touched: still absent

    EXPECT_TRUE(PlayerProfile::SpellUnlocked("Fireball"));
    EXPECT_FALSE(PlayerProfile::SpellUnlocked("Frost"));
    // One unlocked spell among those given is enough, so "Frost" does no harm here. An empty list
    // has none and gives false.
    EXPECT_TRUE(PlayerProfile::SpellUnlocked({"Frost", "Fireball"}));
    EXPECT_FALSE(PlayerProfile::SpellUnlocked(std::initializer_list<std::string_view>{}));
    const std::vector<std::string> none = {"Frost"};
    EXPECT_FALSE(PlayerProfile::SpellUnlocked(none));
}

TEST_F(PlayerProfileTest, SavesAndLoadsOnARealDisk) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's directory.
    const fs::path root = fs::temp_directory_path() / ("spellrail-profile-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Engine::DiskFileSystem disk;
    Engine::FileSystem::Install(&disk);
    // Must come before Start, because the profile loads from this directory during start-up.
    engine->application().SetPersistentDataPath(root.string());
    Start();
    EXPECT_TRUE(PlayerProfile::IsFirstLaunch());
    PlayerProfile::UnlockedHandIds().Add("KnifeHand");
    PlayerProfile::SetSoftCurrency(1500);
    LoseFocus();
    EXPECT_TRUE(fs::exists(root / "Data" / "PlayerData.dat"));
    EXPECT_FALSE(fs::exists(Engine::IFileSystem::TempPathFor((root / "Data" / "PlayerData.dat").string())));

    // Restart would replace the engine and with it the data path set above, so the next launch is
    // played by Reset and Init alone.
    PlayerProfile::Reset();
    PlayerProfile::Init();
    EXPECT_FALSE(PlayerProfile::IsFirstLaunch());
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1500);
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("KnifeHand"));
    // The engine was given a pointer to the local disk object, so the in-memory files must be
    // installed again before that object goes out of scope.
    Engine::FileSystem::Install(&files());
    fs::remove_all(root);
}

// What sits at the save path is not a file at all: the load fails at once (it must not wait on a
// pipe's writer), the thing is kept aside as a damaged file is, and the progress is saved anew. A
// second failed load keeps its file beside the first.
TEST_F(PlayerProfileTest, NonFilesAtTheSavePathAreRefusedWithoutBlockingAndKeptAside) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("spellrail-nonfile-" + std::to_string(::getpid()));
    const fs::path save = root / "Data" / "PlayerData.dat";
    Engine::DiskFileSystem disk;
    Engine::FileSystem::Install(&disk);
    engine->application().SetPersistentDataPath(root.string());
    struct Case {
        const char* name;
        // The assertion in the pipe case needs a function returning void, and on failure it leaves
        // only that function and not the test.
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(save.parent_path());
        c.make(save);
        PlayerProfile::Reset();
        log.Clear();
        PlayerProfile::Init();
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "PlayerProfile:: Failed to load player data ("), 1);
        PlayerProfile::SetSoftCurrency(42);
        EXPECT_TRUE(PlayerProfile::SaveData());
        EXPECT_TRUE(fs::is_regular_file(save));
        EXPECT_TRUE(fs::exists(save.string() + ".bak"));
        // What is kept is the pipe or the directory itself under a new name, not a regular file
        // made from it.
        EXPECT_FALSE(fs::is_regular_file(save.string() + ".bak"));
        engine->Frame();

        // The next damaged load keeps the earlier copy and numbers its own.
        fs::resize_file(save, 3);
        PlayerProfile::Reset();
        PlayerProfile::Init();
        EXPECT_TRUE(PlayerProfile::SaveData());
        EXPECT_FALSE(fs::is_regular_file(save.string() + ".bak"));
        // The save was cut to 3 bytes, so this size shows that the second damaged file has its own
        // name and did not replace the first.
        EXPECT_EQ(fs::file_size(save.string() + ".bak2"), 3u);
        engine->Frame();
    }
    Engine::FileSystem::Install(&files());
    fs::remove_all(root);
}

TEST_F(PlayerProfileTest, ASaveThatCannotBeWrittenSaysSoAndWhy) {
    PutSave(Fixtures::Full(2));
    Start();
    // The failure applies to one save only: the second call below succeeds without anything being
    // reset, and clears the stored error.
    files().FailAtStep(2, MemoryFileSystem::FailureKind::Error);
    EXPECT_FALSE(PlayerProfile::SaveData());
    EXPECT_NE(PlayerProfile::LastSaveError().find("PlayerData.dat"), std::string::npos);
    engine->Frame();
    EXPECT_TRUE(PlayerProfile::SaveData());
    EXPECT_EQ(PlayerProfile::LastSaveError(), "");
}

TEST(Saturating, CountersStopAtTheirLimits) {
    EXPECT_EQ(SaturatingAdd<int32_t>(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(SaturatingAdd<int32_t>(INT32_MAX - 1, 1), INT32_MAX);
    EXPECT_EQ(SaturatingAdd<int32_t>(5, -7), -2);
    EXPECT_EQ(SaturatingAdd<int32_t>(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(SaturatingAdd<int64_t>(INT64_MAX - 10, 1000), INT64_MAX);
    // The smallest int64 has no positive counterpart, so this difference cannot be worked out by
    // negating the second operand and adding.
    EXPECT_EQ(SaturatingSubtract<int64_t>(INT64_MAX, INT64_MIN), INT64_MAX);
    EXPECT_EQ(SaturatingSubtract<int64_t>(INT64_MIN, 1), INT64_MIN);
    EXPECT_EQ(SaturatingSubtract<int64_t>(1700000000, 1600000000), 100000000);
}

}  // namespace
