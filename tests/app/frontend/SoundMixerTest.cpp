// The mixer plays the engine's voices: at their gain and pan, continuing between frames, jumping
// only when the engine's position departs, and fading out a voice that stops.

#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/SoundMixer.h"

using Frontend::MixVoice;
using Frontend::SoundMixer;

namespace {

// One second of a constant level, so gains read directly off the output.
std::shared_ptr<const Engine::AudioClip> Level(float value, int rate = 1000) {
    return std::make_shared<Engine::AudioClip>("level", std::vector<float>(static_cast<size_t>(rate), value),
                                               rate);
}

std::vector<float> Render(SoundMixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    m.Render(out.data(), frames);
    return out;
}

MixVoice Voice(std::shared_ptr<const Engine::AudioClip> clip, float gain = 1, float pan = 0, float time = 0) {
    return {1, std::move(clip), time, 1, gain, pan, false};
}

TEST(SoundMixer, GainAndPanSetTheChannelLevels) {
    SoundMixer m(1000);
    MixVoice centre = Voice(Level(0.5f), 0.8f);
    m.SetVoices({&centre, 1});
    Render(m, 200);  // gains glide in over the first buffer
    auto out = Render(m, 100);
    EXPECT_NEAR(out[100], 0.4f, 1e-3f) << "equal power: the centre keeps the full gain on both sides";
    EXPECT_NEAR(out[101], 0.4f, 1e-3f);
    MixVoice right = Voice(Level(0.5f), 1, 1);
    m.SetVoices({&right, 1});
    Render(m, 100);
    out = Render(m, 100);
    EXPECT_NEAR(out[100], 0.0f, 1e-3f);
    EXPECT_NEAR(out[101], 0.5f * std::sqrt(2.0f), 1e-3f);
}

TEST(SoundMixer, PlaysOnBetweenFramesAndResyncsOnlyOnAJump) {
    // A ramp makes the position readable from the sample value.
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    auto clip = std::make_shared<Engine::AudioClip>("ramp", ramp, 1000);
    SoundMixer m(1000);
    MixVoice v = Voice(clip);
    m.SetVoices({&v, 1});
    Render(m, 300);
    // The engine reports a time a little behind the mixer (a frame's worth): no jump.
    v.time = 0.25f;
    m.SetVoices({&v, 1});
    auto out = Render(m, 10);
    EXPECT_NEAR(out[0], 0.3f, 0.01f);
    // The game restarted the source: the mixer follows.
    v.time = 0;
    m.SetVoices({&v, 1});
    out = Render(m, 10);
    EXPECT_NEAR(out[0], 0.0f, 0.01f);
}

TEST(SoundMixer, AOneShotEndsALoopWrapsAndAStoppedVoiceFadesOut) {
    SoundMixer m(1000);
    MixVoice once = Voice(Level(0.5f), 1, 0, 0.9f);  // 100 samples left
    m.SetVoices({&once, 1});
    auto out = Render(m, 300);
    EXPECT_GT(std::fabs(out[2 * 50]), 0.1f);
    EXPECT_EQ(out[2 * 150], 0.0f) << "silent past the clip's end";

    MixVoice loop = Voice(Level(0.5f), 1, 0, 0.9f);
    loop.key = 2;
    loop.loop = true;
    m.SetVoices({&loop, 1});
    Render(m, 300);
    out = Render(m, 300);
    EXPECT_NEAR(out[2 * 150], 0.5f, 1e-3f) << "still sounding after wrapping";

    m.SetVoices({});
    out = Render(m, 100);
    EXPECT_LT(std::fabs(out[0]), 0.5f) << "fading, not cut";
    EXPECT_EQ(out[2 * 20], 0.0f) << "gone within a few milliseconds";
    EXPECT_EQ(m.activeVoiceCount(), 0u);
}

}  // namespace

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Headless.h"

namespace {

TEST(SoundMixer, EngineSourcesAreHeardByDistanceAndSideFromTheListener) {
    Engine::Testing::Headless h;
    auto clip = std::make_shared<Engine::AudioClip>("hum", std::vector<float>(22050, 0.5f), 22050);
    auto source = [&](const char* name, Engine::Vector3 at, float blend) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<Engine::AudioSource>();
        s->SetClip(clip);
        s->SetSpatialBlend(blend);
        s->SetVolume(0.8f);
        s->Play();
        return s;
    };
    source("Music", {0, 0, 0}, 0);
    source("Enemy", {10, 0, 0}, 1);
    h.Frame();
    std::vector<Engine::AudioVoice> voices;
    Engine::AudioSystem::CollectVoices(voices);
    std::vector<MixVoice> mix;
    SoundMixer::FromEngine(voices, {0, 0, 0}, {0, 0, -1}, mix);  // facing +x
    ASSERT_EQ(mix.size(), 2u);
    EXPECT_FLOAT_EQ(mix[0].gain, 0.8f) << "a flat source ignores distance";
    EXPECT_FLOAT_EQ(mix[0].pan, 0.0f);
    EXPECT_NEAR(mix[1].gain, 0.08f, 1e-5f) << "1 / distance at 10 units";
    EXPECT_NEAR(mix[1].pan, 0.0f, 1e-5f) << "straight ahead";
    SoundMixer::FromEngine(voices, {0, 0, 0}, {1, 0, 0}, mix);
    EXPECT_NEAR(mix[1].pan, 1.0f, 1e-5f) << "on the listener's right";
    EXPECT_NEAR(mix[1].time, voices[1].time, 1e-6f);
    EXPECT_EQ(mix[1].clip, clip);
}

}  // namespace
