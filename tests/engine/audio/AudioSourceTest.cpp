/*
 * Drives audio sources with a headless engine whose frames last a fixed 0.125 s, so playback
 * positions can be worked out by hand. A frame moves a playing source by 0.125 times its pitch,
 * and the fixture's clip is one second long, so positions read directly as fractions of it. The
 * tests cover stopping, looping, pausing and activation, then the voices collected for a mixer.
 * Listener volume is global, so the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Headless.h"

using namespace Engine;

namespace {

// An eighth of a second is exact in binary, so adding up frames brings no rounding drift.
Testing::HeadlessOptions Eighths() {
    Testing::HeadlessOptions o;
    o.dt = 0.125;
    return o;
}

// Sets up one speaker with a clip of 8000 samples at 8000 Hz, thus one second. Play on awake is
// turned off so that each test decides when playback starts.
class AudioSourceFixture : public ::testing::Test {
protected:
    AudioSourceFixture() : engine(Eighths()) {
        clip = std::make_shared<AudioClip>("one second", std::vector<float>(8000, 0.25f), 8000);
        go = GameObject::Create("Speaker");
        source = go->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
    }
    // Declared first, so the engine exists before the constructor creates objects in it and is
    // destroyed after the clip member.
    Testing::Headless engine;
    std::shared_ptr<AudioClip> clip;
    // Plain pointers to objects created through the engine; the fixture does not delete them.
    GameObject* go;
    AudioSource* source;
};

TEST_F(AudioSourceFixture, TimeAdvancesByPitchAndAOneShotStopsAtTheEnd) {
    source->SetPitch(2.0f);
    source->Play();
    engine.Frames(3);
    // Three frames at pitch 2 give 3 * 0.125 * 2 = 0.75 s, or sample 6000. The fourth reaches the
    // end at 1.0, where the source stops and rewinds to 0.
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    EXPECT_EQ(source->timeSamples(), 6000);
    EXPECT_TRUE(source->isPlaying());
    engine.Frame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);

    source->SetPitch(0);  // holds the position: silent but playing
    source->Play();
    engine.Frames(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceFixture, LoopWrapsAndPauseHolds) {
    source->SetLoop(true);
    source->SetPitch(1.5f);
    source->Play();
    engine.Frames(6);  // 1.125 s into a 1 s clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    engine.Frames(4);
    EXPECT_FLOAT_EQ(source->time(), 0.125f);
    source->UnPause();
    engine.Frame();
    // One frame at pitch 1.5 adds 0.1875 to the held 0.125.
    EXPECT_FLOAT_EQ(source->time(), 0.3125f);
    source->Stop();
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceFixture, PlayStartsAtTheSetPositionOrRestarts) {
    // A position set while stopped is where Play begins: 4000 of 8000 samples is 0.5 s. Play on a
    // source already playing goes back to 0 instead.
    source->SetTimeSamples(4000);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    engine.Frame();
    source->Play();  // playing: from the start
    EXPECT_EQ(source->time(), 0.0f);
    source->SetTime(99);
    EXPECT_FLOAT_EQ(source->time(), 1.0f);  // clamped to the clip
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());  // nothing to play
}

TEST_F(AudioSourceFixture, InactiveSourcesDoNotPlay) {
    // Has to exist before the refused Play, so that it captures the warning.
    MemorySink log;
    source->Play();
    go->SetActive(false);  // deactivation stops it
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Can not play a disabled audio source"), 1);
    EXPECT_FALSE(source->isPlaying());

    // Set while the object is inactive; the activation that follows is what starts playback.
    source->SetPlayOnAwake(true);
    go->SetActive(true);  // plays on enable
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceFixture, VoicesCarryWhatAMixerNeeds) {
    auto group = std::make_shared<AudioMixerGroup>("SFX");
    group->SetVolume(0.5f);
    source->SetOutputAudioMixerGroup(group);
    source->SetVolume(0.8f);
    source->SetSpatialBlend(1);
    go->transform()->SetPosition({1, 2, 3});
    // A muted source that plays still yields a voice, with gain 0.
    auto* quiet = GameObject::Create("Quiet")->AddComponent<AudioSource>();
    quiet->SetClip(clip);
    quiet->SetMute(true);
    quiet->Play();
    // Has no clip, so it yields no voice but still counts among the three enabled sources.
    GameObject::Create("Idle")->AddComponent<AudioSource>();
    source->Play();
    AudioListener::SetVolume(0.5f);

    std::vector<AudioVoice> voices;
    AudioSystem::CollectVoices(voices);
    // Restored before the assertion below, which would leave the test early on failure.
    AudioListener::SetVolume(1);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].source, source);  // in the order the sources were enabled
    EXPECT_EQ(voices[0].clip, clip.get());
    // Source, group and listener volumes multiply: 0.8 * 0.5 * 0.5 = 0.2. This source comes first
    // although quiet was played before it.
    EXPECT_FLOAT_EQ(voices[0].gain, 0.8f * 0.5f * 0.5f);
    EXPECT_TRUE(voices[0].position == Vector3(1, 2, 3));
    EXPECT_EQ(voices[0].spatialBlend, 1.0f);
    EXPECT_EQ(voices[1].gain, 0.0f);
    EXPECT_EQ(AudioSystem::EnabledSourceCount(), 3);
}

TEST_F(AudioSourceFixture, SettingsAreClampedAndCopied) {
    source->SetVolume(3);
    source->SetPitch(-9);
    source->SetPriority(1000);
    // Not a number falls back to 0 rather than passing through the clamp.
    source->SetSpatialBlend(NAN);
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->pitch(), -3.0f);
    EXPECT_EQ(source->priority(), 256);
    EXPECT_EQ(source->spatialBlend(), 0.0f);

    source->SetPitch(1.25f);
    source->SetLoop(true);
    source->Play();
    // Copied while playing, to show that the copy shares the clip and settings but starts out
    // stopped.
    GameObject* copy = Instantiate(*go);
    auto* copied = copy->GetComponent<AudioSource>();
    EXPECT_EQ(copied->clip(), clip);
    EXPECT_EQ(copied->pitch(), 1.25f);
    EXPECT_TRUE(copied->loop());
    EXPECT_FALSE(copied->isPlaying());  // settings, not playback
}

}  // namespace
