/*
 * Plays sound events through pooled audio players and checks what each player's source does frame
 * by frame. PoolPlay takes a player from the auto pooler, the event draws its clip, pitch and
 * volume, and the player then runs with the frames until it counts as available. Being available
 * is not yet being back: the auto pooler collects such players at its next periodic check, while a
 * fade-out returns its player directly. Frames last an eighth of a second, so times and frame
 * counts in the tests can be compared exactly.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"
#include "game/fx/SimpleAudioEvent.h"
#include "tests/game/frame/Pooling/PoolingFixture.h"

using Audio::AudioEventExt;
using Audio::AudioObject;
using Audio::Events::SimpleAudioEvent;
using Pooling::PoolingExt;

namespace {

// 0.125 has an exact binary form, so eight frames add up to exactly 1 s with no rounding. The time
// limit test depends on that.
Engine::Testing::HeadlessOptions EighthFrames() {
    Engine::Testing::HeadlessOptions o;
    o.dt = 0.125;
    o.fixedDeltaTime = 0.125f;
    o.seed = 123;
    return o;
}

std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds) {
    // 1000 samples per second keeps lengths exact.
    return std::make_shared<Engine::AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1000);
}

// Adds an inactive player model to the pooling fixture and an event with a single 0.5 s clip;
// tests change the event before playing it.
class SoundEvents : public PoolingTest::PoolingFixture {
protected:
    SoundEvents() : PoolingFixture(EighthFrames()) {
        Engine::GameObject* model = Engine::GameObject::Create("AudioObject");
        model->SetActive(false);
        model->AddComponent<Engine::AudioSource>()->SetPlayOnAwake(false);
        model->AddComponent<AudioObject>();
        autoPooler->AudioObjectTemplate = model;
        // The auto pooler looks for finished players once a second, so a test has to run up to 8
        // frames before a freed player is back in its pool.
        autoPooler->MoveBackToPoolEachX = 1.0f;
        ev = std::make_shared<SimpleAudioEvent>("hit");
        ev->Clips = {Clip("hit.a", 0.5f)};
        ev->Volume = {0.5f, 0.9f, 0, 1};
        ev->Pitch = {0.5f, 1.0f, 0, 1};
    }
    // Dereferences the pool that was found, so it is meant to be called after a first sound has
    // been played, as the tests here do.
    Pooling::GenericPool& PlayerPool() { return *autoPooler->FindPool(autoPooler->AudioObjectTemplate); }

    std::shared_ptr<SimpleAudioEvent> ev;
};

TEST_F(SoundEvents, OneShotPlaysWithItsDrawnVolumeAndPitchAndFreesItsPlayerAtTheEnd) {
    // The global generator and `replay` share a seed, so drawing in the same order predicts the
    // values. Swapping the two draws, or adding one before them, would break the match. With a
    // single clip, choosing the clip uses up no draw.
    Engine::Random::Seed(77);
    Engine::RandomGenerator replay(77);
    const float pitch = replay.Range(0.5f, 1.0f);   // drawn first, in Setup
    const float volume = replay.Range(0.5f, 0.9f);  // then in Initialize

    AudioObject* player = AudioEventExt::PoolPlay(ev, Engine::Vector3(1, 2, 3));
    ASSERT_NE(player, nullptr);
    Engine::AudioSource& source = player->MimicSource();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), ev->Clips[0]);
    EXPECT_FLOAT_EQ(source.pitch(), pitch);
    EXPECT_FLOAT_EQ(source.volume(), volume);
    EXPECT_TRUE(player->transform()->position() == Engine::Vector3(1, 2, 3));
    EXPECT_FALSE(player->IsAvailable());

    // The clip lasts 0.5 s at pitch 1; at the drawn pitch it needs 0.5 / pitch seconds of frames.
    const int frames = static_cast<int>(std::ceil(0.5 / (pitch * 0.125) - 1e-6));
    // A frame advances the clip by 0.125 * pitch. At pitch 0.75 that takes 0.5 / 0.09375 = 5.33,
    // so 6 frames. The small 1e-6 keeps an exact quotient, such as 4 at pitch 1, from being
    // rounded up by float error. One frame earlier the sound must still be playing.
    engine.Frames(frames - 1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), (frames - 1) * 0.125f * pitch, 1e-4f);
    EXPECT_FLOAT_EQ(source.volume(), volume);
    engine.Frame();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(player->IsAvailable());

    // The auto pooler's next check (at most a second later) puts the player back.
    engine.Frames(8);
    EXPECT_FALSE(player->IsCommissioned());
    EXPECT_TRUE(PlayerPool().AvailableElements.Contains(player));
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_EQ(AudioEventExt::PoolPlay(ev), player);  // and the next sound reuses it
}

TEST_F(SoundEvents, NonRepeatIndexExcludesThePreviousClip) {
    ev->Clips = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
    Engine::AudioSource* source = Engine::GameObject::Create("S")->AddComponent<Engine::AudioSource>();
    std::set<int> seenWithout1, seenAll;
    for (int i = 0; i < 200; ++i) {
        // Setup returns the index it chose, and its second argument is the index to leave out; -1
        // leaves out none. With 200 rounds each allowed clip is practically sure to turn up.
        seenWithout1.insert(ev->Setup(*source, 1));
        seenAll.insert(ev->Setup(*source, -1));
    }
    EXPECT_EQ(seenWithout1, (std::set<int>{0, 2}));
    EXPECT_EQ(seenAll, (std::set<int>{0, 1, 2}));
    ev->Clips.resize(1);
    // Leaving out index 0 would leave nothing to play, so the exclusion is ignored: the clip is
    // still set, and -1 reports that no choice was made.
    EXPECT_EQ(ev->Setup(*source, 0), -1);  // one clip: no choice
    EXPECT_EQ(source->clip(), ev->Clips[0]);
}

TEST_F(SoundEvents, DelayHoldsThePlayerSilent) {
    ev->SetDelayBeforePlaying(0.5f);
    ev->Pitch = {1, 1, 0, 1};
    engine.Frame();  // played from inside a frame, whose delta counts toward the delay
    AudioObject* player = AudioEventExt::PoolPlay(ev);
    Engine::AudioSource& source = player->MimicSource();
    EXPECT_TRUE(source.isPlaying());
    // The play itself and three frames: 0.5 s of frame time at pitch 0.
    for (int i = 0; i < 3; ++i) {
        engine.Frame();
        // During the delay the source counts as playing, but pitch 0 keeps its time at zero. The
        // delay of 0.5 s is four steps of 0.125 s: the play and these three frames.
        EXPECT_EQ(source.pitch(), 0.0f);
        EXPECT_EQ(source.time(), 0.0f);
    }
    engine.Frames(2);
    EXPECT_EQ(source.pitch(), 1.0f);
    EXPECT_GT(source.time(), 0.0f);
}

TEST_F(SoundEvents, LoopingPlayerIsHeldUntilItsTimeLimit) {
    ev->SetIsLooping(true);
    AudioObject* forever = AudioEventExt::PoolPlay(ev);
    AudioEventExt::PlayOptions limited;
    limited.loopingTimeLimit = 1.0f;
    // Both players share one looping event; the limit belongs to this single play, so `forever` is
    // not affected by it.
    AudioObject* capped = AudioEventExt::PoolPlay(ev, limited);
    engine.Frames(8);
    EXPECT_FALSE(capped->IsAvailable());  // exactly 1 s is not more than the limit
    engine.Frames(1);
    EXPECT_TRUE(capped->IsAvailable());
    // Another 5 s, long enough for the auto pooler to collect the capped player, while the
    // unlimited one keeps looping.
    engine.Frames(40);
    EXPECT_FALSE(forever->IsAvailable());
    EXPECT_TRUE(forever->MimicSource().isPlaying());
    EXPECT_TRUE(forever->IsCommissioned());
    EXPECT_FALSE(capped->IsCommissioned());  // reclaimed by the auto pooler
}

TEST_F(SoundEvents, FadeOutHalvesAtHalfTimeAndReturnsThePlayer) {
    // Looping keeps the end of the 0.5 s clip from stopping the player before the fade does.
    ev->SetIsLooping(true);
    ev->SetFadeOutDuration(0.5f);
    ev->Volume = {0.8f, 0.8f, 0, 1};
    AudioObject* player = AudioEventExt::PoolPlay(ev);
    engine.Frame();
    player->DelayedDecommission();
    // Two frames are 0.25 s, half of the fade: 0.8 * 0.5 = 0.4. Two more finish it, and the player
    // is back in the pool without waiting for the periodic check.
    engine.Frames(2);
    EXPECT_NEAR(player->MimicSource().volume(), 0.4f, 1e-5f);
    EXPECT_TRUE(player->IsCommissioned());
    engine.Frames(2);
    EXPECT_FALSE(player->IsCommissioned());
    EXPECT_FALSE(player->MimicSource().isPlaying());
    EXPECT_TRUE(PlayerPool().AvailableElements.Contains(player));
}

TEST_F(SoundEvents, FitStretchesThePitch) {
    // Fixes the drawn pitch at 1, so that what is measured is the fit alone: 0.5 / 0.25 = 2.
    ev->Pitch = {1, 1, 0, 1};
    AudioEventExt::PlayOptions fit;
    fit.fitDuration = 0.25f;  // a 0.5 s event in 0.25 s
    AudioObject* player = AudioEventExt::PoolPlay(ev, fit);
    engine.Frame();
    EXPECT_FLOAT_EQ(player->MimicSource().pitch(), 2.0f);
}

TEST_F(SoundEvents, MissingEventOrClipsPlayNothing) {
    EXPECT_EQ(AudioEventExt::PoolPlay(nullptr), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "AudioEventExt:: PoolPlay without a sound event"), 1);

    ev->Clips.clear();
    // Unlike a null event, an event without clips still takes a player. It plays nothing and frees
    // itself after one frame.
    AudioObject* player = AudioEventExt::PoolPlay(ev);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->MimicSource().isPlaying());
    engine.Frame();
    EXPECT_FALSE(player->UpdateRunning());
    EXPECT_TRUE(player->IsAvailable());
}

TEST_F(SoundEvents, ParentedPlayerFollowsItsTransform) {
    Engine::GameObject* enemy = Engine::GameObject::Create("Enemy");
    enemy->transform()->SetPosition({5, 0, 0});
    AudioObject* player = AudioEventExt::PoolPlay(ev, enemy->transform());
    EXPECT_EQ(player->transform()->parent(), enemy->transform());
    // The player sits exactly on its parent, so no offset is kept from where it was before.
    EXPECT_TRUE(player->transform()->position() == Engine::Vector3(5, 0, 0));
}

}  // namespace
