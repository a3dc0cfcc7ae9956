// The sound bed: the ambient player's sets, their cycles and cross-fades, sound off and a level
// without sets; the music player's track per scene, faded out before the next fades in.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/PackSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/frame/Hub.h"
#include "game/fx/AudioClipAsset.h"
#include "game/fx/MusicPlayer.h"
#include "game/fx/SimpleAudioEvent.h"
#include "game/levels/AmbientPlayer.h"
#include "game/levels/LevelData.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Engine::AudioSource;
using FX::SFX::AmbientPlayer;
using FX::SFX::AmbientSFXData;
using TestSupport::SetField;

// Two half-second clips and three sets over them: three cycles, for ever, and once.
std::unique_ptr<Engine::Assets::AssetDatabase> SoundPack() {
    Engine::Assets::MemoryPackSource pack("content");
    pack.Add("pack.json", R"({"type": "ContentPack", "id": "p", "formatVersion": 1})");
    pack.Add("a.json", R"({"type": "AudioClip", "id": "a", "layers": [{"wave": "Sine", "duration": 0.5}]})");
    pack.Add("b.json", R"({"type": "AudioClip", "id": "b", "layers": [{"wave": "Saw", "duration": 0.5}]})");
    pack.Add("thrice.json", R"({"type": "AmbientSFXData", "id": "thrice", "sfx": "clip:a", "cycles": 3})");
    pack.Add("forever.json", R"({"type": "AmbientSFXData", "id": "forever", "sfx": "clip:b", "cycles": -1})");
    // The type table outlives the call, and this function runs once per test, so registration is
    // guarded to happen a single time.
    static Engine::Assets::AssetTypes types;
    if (!types.Find("AudioClip")) {
        Sounds::AudioClipAsset::RegisterWith(types);
        types.Register<AmbientSFXData>("AmbientSFXData");
    }
    Engine::Assets::ContentErrors errors;
    auto db = Engine::Assets::AssetDatabase::Load(pack, types, errors);
    // The message is only built when the check fails, so the first error is not asked for while
    // the list is empty.
    EXPECT_FALSE(errors.HasErrors()) << errors.entries().front().ToString();
    return db;
}

class SoundBed : public ::testing::Test {
protected:
    void SetUp() override {
        harness.headless().Boot();
        pack = SoundPack();
        ambient = Engine::GameObject::Create("Ambient")->AddComponent<AmbientPlayer>();
    }
    // The references point at assets owned by the pack, so a level built here is only usable while
    // the fixture's pack lives.
    Data::Levels::LevelData Level(std::initializer_list<const char*> sets) const {
        Data::Levels::LevelData level;
        std::vector<Engine::Assets::AssetRef<AmbientSFXData>> refs;
        for (const char* id : sets) refs.emplace_back(pack->Get<AmbientSFXData>(id));
        SetField(level, "m_LevelAmbientSFX", refs);
        return level;
    }
    const AmbientSFXData* Set(const char* id) const { return pack->Get<AmbientSFXData>(id); }
    // The front of the queue is the source in charge and the second entry is the one being faded
    // in. When a fade ends the two trade places, so a test that follows one source across a fade
    // must keep its pointer.
    AudioSource* Current() const { return ambient->Queue().front().Audio.get(); }
    AudioSource* Next() const { return std::next(ambient->Queue().begin())->Audio.get(); }

    TestSupport::GameHarness harness;
    std::unique_ptr<Engine::Assets::AssetDatabase> pack;
    AmbientPlayer* ambient = nullptr;
};

TEST_F(SoundBed, ASetOfThreeCyclesPlaysThreeTimesThenCrossFadesIntoANewSetOfTheLevel) {
    Data::Levels::LevelData level = Level({"thrice"});
    ambient->Play(level);
    // Half volume after 0.25 s means a fade of about 0.5 s, the figure the later times in this
    // test build on.
    harness.Seconds(0.25);  // the first set fades in on the second source
    EXPECT_TRUE(ambient->IsCrossfading());
    EXPECT_NEAR(Next()->volume(), 0.5f, 0.05f);
    // At 0.6 s the first fade is over, and the source that was second has moved to the front.
    harness.Seconds(0.35);
    ASSERT_FALSE(ambient->IsCrossfading());
    AudioSource* first = Current();
    EXPECT_EQ(ambient->Queue().front().Data, Set("thrice"));
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(first->loop());
    EXPECT_FLOAT_EQ(first->volume(), 1);
    // Three passes of 0.5 s once the fade-in is over.
    harness.Seconds(1.3);
    EXPECT_FALSE(ambient->IsCrossfading());
    // The fade-in of 0.5 s plus three passes of 0.5 s end at 2.0 s. The previous check was at 1.9
    // s and this one is at 2.05 s, just either side of it.
    harness.Seconds(0.15);
    ASSERT_TRUE(ambient->IsCrossfading());
    // Half way through the cross-fade both sources play at about half volume.
    harness.Seconds(0.2);
    EXPECT_NEAR(first->volume(), 0.5f, 0.1f);
    EXPECT_NEAR(Next()->volume(), 0.5f, 0.1f);
    EXPECT_TRUE(Next()->isPlaying());
    // The level has a single set, so the same one is chosen again, this time on the other source.
    EXPECT_EQ(std::next(ambient->Queue().begin())->Data, Set("thrice"));
    // That makes 2.65 s in all, past the end of the cross-fade at about 2.5 s.
    harness.Seconds(0.4);
    EXPECT_FALSE(ambient->IsCrossfading());
    EXPECT_NE(Current(), first);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "the old source is cleared";
}

TEST_F(SoundBed, ASetThatPlaysForEverIsOnlyReplacedByTheNextLevelAndALevelWithoutSetsKeepsIt) {
    Data::Levels::LevelData level = Level({"forever"});
    ambient->Play(level);
    // Five seconds are about ten passes of the half-second clip, so any finite small cycle count
    // would have run out.
    harness.Seconds(5);
    EXPECT_FALSE(ambient->IsCrossfading());
    EXPECT_EQ(ambient->Queue().front().Data, Set("forever"));
    EXPECT_TRUE(Current()->isPlaying());

    // Created only now, so it sees just the messages from the call with the empty level.
    Engine::MemorySink log;
    Data::Levels::LevelData silent = Level({});
    ambient->Play(silent);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "There is no ambient sound to play"), 1);
    harness.Seconds(1);
    EXPECT_EQ(ambient->Queue().front().Data, Set("forever"));
    EXPECT_TRUE(Current()->isPlaying());

    Data::Levels::LevelData next = Level({"thrice"});
    ambient->Play(next);
    // One second covers the cross-fade but ends before the three cycles do, so the new set is
    // still the current one.
    harness.Seconds(1);
    EXPECT_EQ(ambient->Queue().front().Data, Set("thrice"));
}

TEST_F(SoundBed, SoundOffMutesBothAmbientSources) {
    Data::Levels::LevelData level = Level({"forever"});
    ambient->Play(level);
    harness.Seconds(1);
    // No time passes between this call and the checks, so the mute has to reach both sources at
    // once, including the one that is not in charge.
    Data::Hub::SoundDisabled.OnNext(true);
    EXPECT_TRUE(Current()->mute());
    EXPECT_TRUE(Next()->mute());
    Data::Hub::SoundDisabled.OnNext(false);
    EXPECT_FALSE(Current()->mute());
    EXPECT_FALSE(Next()->mute());
}

// A looping track of one second of `wave`.
std::shared_ptr<Audio::Events::SimpleAudioEvent> Track(const char* name, float frequency) {
    auto track = std::make_shared<Audio::Events::SimpleAudioEvent>(name);
    Engine::SynthRecipe recipe;
    recipe.layers.push_back({.duration = 1, .frequency = frequency});
    track->Clips.push_back(Engine::AudioClip::Synthesize(name, recipe));
    // Minimum and maximum are equal, so the volume cannot vary and the tests can expect exactly
    // 0.6.
    track->Volume = {0.6f, 0.6f, 0, 1};
    track->SetIsLooping(true);
    return track;
}

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        lobby = Track("lobby", 220);
        town = Track("town", 330);
        docks = Track("docks", 440);
        settings.TrackFadeoutTime = 1;
        // Two towns share one track, to test a scene change without a music change. "Docks" is
        // listed twice, to test that the first entry wins over the later lobby.
        settings.MusicSceneList = {
            {"Persistent", lobby}, {"Town1", town}, {"Town2", town}, {"Docks", docks}, {"Docks", lobby}};
        for (const char* scene : {"Town1", "Town2", "Docks", "Unlisted"})
            harness.headless().scenes().Register(scene, [](Engine::Scene&) {});
        player = Engine::GameObject::Create("Music")->AddComponent<Audio::Music::MusicPlayer>();
        // The settings have to be in place before the boot below, so that the player finds its
        // scene list and fade time when it starts. The reference points at a fixture member, not
        // at a loaded asset.
        SetField(*player, "_musicSettings", Engine::Assets::AssetRef<Audio::Music::MusicSettings>(&settings));
        harness.headless().Boot();
    }
    void Load(const char* scene) { harness.headless().scenes().LoadScene(scene); }
    // Gives the clip actually on the source, which lets a test check what is heard apart from what
    // the player reports as its track.
    const Engine::AudioClip* Playing() const { return player->Source()->clip().get(); }

    TestSupport::GameHarness harness;
    Audio::Music::MusicSettings settings;
    std::shared_ptr<Audio::Events::SimpleAudioEvent> lobby, town, docks;
    Audio::Music::MusicPlayer* player = nullptr;
};

TEST_F(Music, TheSceneTrackFadesInAndAChangeFadesItOutBeforeTheNextFadesIn) {
    // No scene has been loaded by the test yet, so the lobby comes from the "Persistent" entry.
    // Half of the 1 s fade takes it to half of 0.6.
    harness.Seconds(0.5);
    EXPECT_EQ(player->CurrentlyPlaying(), lobby);
    EXPECT_NEAR(player->Source()->volume(), 0.3f, 0.03f) << "half way up to the track's volume";
    EXPECT_TRUE(player->Source()->loop());
    harness.Seconds(0.6);
    EXPECT_FLOAT_EQ(player->Source()->volume(), 0.6f);
    Load("Town1");
    harness.Seconds(0.5);
    EXPECT_EQ(Playing(), lobby->Clips[0].get()) << "the old track fades out first";
    EXPECT_NEAR(player->Source()->volume(), 0.3f, 0.03f);
    // 1.1 s after the load the fade-out has taken 1 s and the new track is 0.1 s into its fade-in,
    // at a volume of about 0.06.
    harness.Seconds(0.6);
    EXPECT_EQ(player->CurrentlyPlaying(), town);
    EXPECT_EQ(Playing(), town->Clips[0].get());
    EXPECT_LT(player->Source()->volume(), 0.1f);
    harness.Seconds(1);
    EXPECT_FLOAT_EQ(player->Source()->volume(), 0.6f);
    EXPECT_TRUE(player->Source()->isPlaying());
}

TEST_F(Music, ARequestDuringAFadeWaitsTheSameTrackPlaysOnAndAnUnlistedSceneKeepsTheTrack) {
    // Stops well inside the first fade-in, so the request that follows cannot be served at once
    // and has to be held as the next track.
    harness.Seconds(0.3);
    Load("Docks");  // during the lobby's fade-in; the first entry for a scene wins
    harness.Seconds(0.3);
    EXPECT_EQ(player->CurrentlyPlaying(), lobby);
    EXPECT_EQ(player->NextTrack(), docks);
    // Brings the total to 2.2 s: the fade-in ends at 1 s and the fade-out at 2 s, so the docks
    // have just begun to fade in.
    harness.Seconds(0.5 + 1 + 0.1);  // the fade-in ends, then the lobby fades out
    EXPECT_EQ(player->CurrentlyPlaying(), docks);
    harness.Seconds(1);
    EXPECT_FALSE(player->IsFading());
    Load("Unlisted");
    harness.Seconds(0.5);
    EXPECT_EQ(player->CurrentlyPlaying(), docks);
    EXPECT_FALSE(player->IsFading());
    Load("Town1");
    // Enough for a full fade-out and fade-in, so the town plays at a steady volume before its
    // position is noted.
    harness.Seconds(3);
    float time = player->Source()->time();
    Load("Town2");  // the same track: no fade, no restart
    harness.Seconds(0.2);
    EXPECT_FALSE(player->IsFading());
    EXPECT_FLOAT_EQ(player->Source()->volume(), 0.6f);
    // The clip is 1 s long and loops, so the expected position wraps: from 0.9 it would be 0.1. A
    // restart would put it near 0.2 whatever the position before.
    EXPECT_NEAR(player->Source()->time(), std::fmod(time + 0.2f, 1.0f), 0.05f);
}

}  // namespace
