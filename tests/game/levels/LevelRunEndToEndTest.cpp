// The road of a level through the real loop on the default content pack: the game is installed on a
// headless runtime as the executable installs it, the player taps through the input path, the test
// harms every enemy through its damage contract (weapons come with the hands), and the signals of
// the hub are compared with the road the game is specified to take: a won level through the win
// screen to the next level, and a lost level through the fail screen back to the same level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelRunFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Graphic.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/Hub.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"
#include "game/fx/AudioObject.h"
#include "game/fx/CoinFX/FlightCoin.h"
#include "game/fx/SoundEventAsset.h"
#include "game/hands/AirBubble.h"
#include "game/hands/BlackHole.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/FailScreen.h"
#include "game/ui/WinScreen.h"
#include "support/ContentGame.h"

namespace LevelRunTest {
namespace {

using Profile::PlayerProfile;
using ::testing::ElementsAreArray;

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestSupport::ContentGame>();
        ASSERT_TRUE(game->loaded());
        engine = &game->headless();
        signals = std::make_unique<TestSupport::SignalRecorder>();
    }
    void TearDown() override {
        signals.reset();
        game.reset();
    }

    bool Until(const std::function<bool()>& pred, double seconds = 30) {
        return engine->Until(pred, static_cast<int>(seconds * 60));
    }
    void Tap(Engine::Vector2 at) {
        engine->touches().Tap(engine->clock().frameCount() + 1, 0, at, 2);
        engine->Frames(3);
    }
    std::string ScreenText(std::string_view path) const {
        for (Engine::GameObject* root : Engine::World::Get().persistentScene().GetRootGameObjects())
            if (root->name() == "Screens")
                if (Engine::Transform* t = root->transform()->Find(path))
                    if (auto* text = t->gameObject()->GetComponent<Engine::Text>()) return text->text();
        return "(no text at " + std::string(path) + ")";
    }
    Levels::LevelManager* Manager() const { return Engine::FindObjectOfType<Levels::LevelManager>(); }
    // A source is playing the pack's clip `name` now.
    static bool Plays(std::string_view clip) {
        std::vector<Engine::AudioVoice> voices;
        Engine::AudioSystem::CollectVoices(voices);
        for (const Engine::AudioVoice& v : voices)
            if (v.clip && v.clip->name() == clip && v.gain > 0) return true;
        return false;
    }
    // Harms every living enemy of the current point through its damage contract.
    void HarmCurrentPoint() {
        for (auto& enemy : Manager()->CurrentControlPoint()->AllEnemies()) {
            Data::Contracts::IDamagable* target = enemy.get();
            if (enemy && enemy->IsAlive())
                target->TakeDamage(enemy->CurrentHealth(), Data::Elements::ElementType::Other);
        }
    }
    // Wins the level on screen: every fight point's enemies harmed as their point becomes active.
    void WinLevel() {
        for (;;) {
            ASSERT_TRUE(Until([&] {
                Levels::ControlPoint* p = Manager()->CurrentControlPoint();
                return signals->Count("PlayerFinished") > finishedBefore || (p && p->IsActivated());
            })) << "no point activated";
            if (signals->Count("PlayerFinished") > finishedBefore) break;
            HarmCurrentPoint();
            engine->Frame();
        }
        ++finishedBefore;
    }
    std::vector<std::string> Road(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < signals->events.size(); ++i) {
            const std::string& e = signals->events[i];
            std::string name = e.substr(0, e.find(' '));
            if (name == "SoftCurrencyChanged" || name == "EnemyDied" || name == "LevelProgressChanged" ||
                name == "WinSceenShown" || name == "WinSceenClosed" || name == "ShowInterstitial" ||
                name == "LevelGenerationStarted" || name == "LevelGenerationCompleted" ||
                name == "LevelStarted" || name == "SegmentStarted" || name == "SegmentCompleted" ||
                name == "PlayerFinished" || name == "LevelComplete" || name == "PlayFinishAnimation" ||
                name == "FinishAnimationStarted" || name == "RequestLobbyTransition" || name == "LoadLevel" ||
                name == "Cleanup" || name == "EnemyAttack" || name == "LevelFailed")
                out.push_back(e);
        }
        return out;
    }

    std::unique_ptr<TestSupport::ContentGame> game;  // the default pack installed on a headless engine
    Engine::Testing::Headless* engine = nullptr;
    std::unique_ptr<TestSupport::SignalRecorder> signals;
    int finishedBefore = 0;
};

constexpr Engine::Vector2 kScreenMiddle{540, 960};
// Above the hand regions: the lobby's tap starts the level and throws no knife.
constexpr Engine::Vector2 kAboveTheHands{540, 1500};
constexpr Engine::Vector2 kRestartButton{540, 576};   // the fail screen's button, 30 % up the screen
constexpr Engine::Vector2 kContinueButton{540, 422};  // the win stages' button, 22 % up the screen

TEST_F(EndToEnd, WonLevelRunsFromTheLobbyThroughTheWinScreenToTheNextLevel) {
    ASSERT_TRUE(Until([&] { return signals->Count("LevelProgressChanged") == 1; }, 1));
    // The game screen's bar stands between this level's number and the next one's.
    EXPECT_EQ(ScreenText("GameScreen/Root/LevelProgressBar/CurrentLevel/Number"), "1");
    EXPECT_EQ(ScreenText("GameScreen/Root/LevelProgressBar/NextLevel/Number"), "2");
    Tap(kScreenMiddle);  // the lobby
    ASSERT_EQ(signals->Count("LevelStarted"), 1);
    EXPECT_TRUE(Until([] { return Plays("music.outskirts"); }, 2)) << "the location's music";
    WinLevel();
    EXPECT_TRUE(Until([] { return Plays("jingle.win"); }, 2)) << "the win sound with the finish";
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 50);  // the first level's reward
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 1);
    // The win screen's stages: the coins, then the progress toward the first feature spell, each
    // left through its continue button.
    ASSERT_TRUE(Until([&] { return signals->Count("WinSceenShown") == 1; }, 5));
    EXPECT_EQ(ScreenText("WinScreen/Root/ScoresStage/Coins"), "+50");
    // The shown stage sends the earned coins flying to the wallet, where each one lands.
    EXPECT_TRUE(Until([&] { return signals->Count("CoinFlightComplete") == 15; }, 2));
    // Beside them the leaderboard starts the player at place 1500, and the level's four kills move
    // it up by the boost (at least 3).
    EXPECT_GE(PlayerProfile::PlaceInLeaderboard(), 1496);
    EXPECT_LE(PlayerProfile::PlaceInLeaderboard(), 1497);
    Tap(kContinueButton);
    EXPECT_TRUE(Until([] { return Plays("ui.click"); }, 1)) << "every button clicks";
    ASSERT_TRUE(
        Until([&] { return ScreenText("WinScreen/Root/UnlockSpellStage/Feature/Percent") == "34%"; }, 2));
    engine->Frames(2);
    Tap(kContinueButton);
    EXPECT_EQ(PlayerProfile::UnlockingFeatureData().Progress, 34);
    ASSERT_TRUE(Until([&] { return signals->Count("LevelGenerationCompleted") == 2; }, 5));
    engine->Frame();

    // L1-1: the start point (run begins there), one fight point and the finish.
    const std::vector<std::string> road = {
        "LevelGenerationStarted",    // the spawner loads the profile's level
        "LevelGenerationCompleted",  // its scene is built
        "LevelProgressChanged 0",    // the level manager has set up its points
        "LevelStarted",              // the tap on the lobby
        "EnemyDied",
        "EnemyDied",                 // the start point's enemies
        "SegmentCompleted",          // the start point is passed
        "LevelProgressChanged 0.5",  // after the continue delay the rig rolls on
        "SegmentStarted",            // it stops at fight1, facing along the path
        "EnemyDied",
        "EnemyDied",
        "SegmentCompleted",
        "LevelProgressChanged 1",  // exactly 1 as the finish becomes current
        "SegmentStarted",          // at the finish
        "SegmentCompleted",        // the finish point passes at once
        "PlayerFinished",
        "SoftCurrencyChanged 50",  // the reward is credited
        "LevelComplete",
        "PlayFinishAnimation",
        "FinishAnimationStarted",
        "WinSceenShown",           // two seconds after the completion
        "RequestLobbyTransition",  // the last stage's continue button
        "LoadLevel",
        "Cleanup",                 // pooled objects go home before the old level unloads
        "LevelGenerationStarted",  // the next level
        "WinSceenClosed",
        "ShowInterstitial",
        "LevelGenerationCompleted",
        "LevelProgressChanged 0",
    };
    EXPECT_THAT(Road(), ElementsAreArray(road));
    auto* next = Engine::World::Get().scenes().back().get();
    EXPECT_EQ(next->name(), "L1-2");
    // The win screen named the level just won; the lobby names the next one.
    EXPECT_EQ(ScreenText("WinScreen/Root/Title"), "Level 1 completed!");
    EXPECT_EQ(ScreenText("Lobby/Root/LevelText"), "LEVEL 2");
    EXPECT_EQ(ScreenText("GameScreen/Root/LevelProgressBar/CurrentLevel/Number"), "2");
    EXPECT_EQ(ScreenText("GameScreen/Root/LevelProgressBar/NextLevel/Number"), "3");
}

template <class T>
size_t Objects() {
    return Engine::FindObjectsOfType<T>(true).size();
}

TEST_F(EndToEnd, PoolsStartPreWarmedSoTheFirstSoundsTakeReadyPlayers) {
    engine->Frames(2);
    // Each pool's model is one more.
    EXPECT_EQ(Objects<Hands::AirBubble>(), 4u + 1);
    EXPECT_EQ(Objects<Hands::BlackHole>(), 3u + 1);
    EXPECT_EQ(Objects<FX::CoinFX::FlightCoin>(), 15u + 1);
    const size_t players = Objects<Audio::AudioObject>();
    EXPECT_GE(players, 16u);
    const auto* click = game->pack().Get<Audio::SoundEventAsset>("button");
    ASSERT_TRUE(click);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(Audio::AudioEventExt::PoolPlay(click->Event()));
    EXPECT_EQ(Objects<Audio::AudioObject>(), players);
}

TEST_F(EndToEnd, LostLevelRunsThroughTheFailScreenBackToTheSameLevel) {
    engine->Boot();                         // the profile loads a new player
    PlayerProfile::SetVisualLevelIndex(2);  // the third level: past the passive ones, its enemies chase
    PlayerProfile::SetLocationLevelIndex(2);
    PlayerProfile::SetRealLevelIndex(2);
    ASSERT_TRUE(Until([&] { return signals->Count("LevelProgressChanged") == 1; }, 1));
    ASSERT_EQ(Engine::World::Get().scenes().back()->name(), "L1-3");
    Tap(kAboveTheHands);
    ASSERT_TRUE(Until([&] { return Manager()->CurrentControlPoint()->IsActivated(); }, 1));
    // One enemy walks up to the rig: a movement that has arrived.
    Enemies::Enemy* enemy = Manager()->CurrentControlPoint()->AllEnemies().front().get();
    auto* walk = enemy->gameObject()->AddComponent<ScriptedMovement>();
    SetField(*enemy, "_movement", static_cast<Enemies::EnemyMovement*>(walk));
    walk->arrived = true;
    ASSERT_TRUE(Until([&] { return signals->Count("LevelFailed") == 1; }, 1));
    EXPECT_TRUE(Until([] { return Plays("jingle.fail"); }, 1)) << "the fail sound as the screen shows";
    auto* fail = Engine::FindObjectOfType<UI::Screens::FailScreen>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(fail->IsActive());
    EXPECT_EQ(ScreenText("FailScreen/Root/Title"), "Level 3");
    size_t mark = signals->events.size();
    engine->Frames(30);  // the fail screen fades in
    Tap(kRestartButton);
    ASSERT_TRUE(Until([&] { return signals->Count("LevelGenerationCompleted") == 2; }, 5));
    engine->Frame();

    EXPECT_THAT(Road(mark), ElementsAreArray(std::vector<std::string>{
                                "RequestLobbyTransition",  // restart
                                "LoadLevel",
                                "Cleanup",
                                "LevelGenerationStarted",  // the same level: a loss moves no index
                                "LevelGenerationCompleted",
                                "LevelProgressChanged 0",
                            }));
    EXPECT_THAT(signals->Only({"EnemyAttack", "LevelFailed", "LevelComplete"}),
                ElementsAreArray(std::vector<std::string>{"EnemyAttack", "LevelFailed"}));
    EXPECT_EQ(Engine::World::Get().scenes().back()->name(), "L1-3");
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 2);
    EXPECT_FALSE(fail->IsActive());
}

}  // namespace
}  // namespace LevelRunTest
