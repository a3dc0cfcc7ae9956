// The built-in player on the content levels with the rig's own hands: it presses Play through the
// touch input, kills every enemy by aiming a hand at it and holding, taps through the fail screen,
// and plays the same game for the same seed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/LevelLimit.h"
#include "app/autoplay/ScreenReading.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AdvertisingAdapter.h"
#include "game/analytics/TrackingRecords.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/hands/Knife.h"
#include "game/hands/Projectile.h"
#include "game/hands/ProjectileBase.h"
#include "game/hands/SpellHandController.h"
#include "game/levels/LevelMetaData.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/LobbyScreen.h"
#include "support/ContentGame.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;

constexpr int kFramesPerLevel = 60 * 60;  // a minute of game time is far more than a level needs

// The content game and the player, for one seed.
class AutoplayGame {
public:
    explicit AutoplayGame(int32_t seed = 1) : _seed(seed) {}

    bool Start() {
        if (!game.loaded()) return false;
        game.headless().Boot();
        player = std::make_unique<Autoplay::AutoPlayer>(game.headless().runtime(), game.headless().touches(),
                                                        Autoplay::AutoPlayerSettings{.seed = _seed});
        _generated = Hub::LevelGenerationCompleted.Subscribe(
            [this](const Data::Levels::LevelMetaData& meta) { rewards.push_back(meta.Reward); });
        return true;
    }
    // Frames until `levels` levels are complete (or a cap); the frames it took.
    int PlayLevels(int levels) {
        int frames = 0;
        while (signals.Count("LevelComplete") < levels && frames < kFramesPerLevel * levels) {
            game.headless().Frame();
            ++frames;
        }
        return frames;
    }

    TestSupport::ContentGame game;
    Analytics::AdvertisingAdapter ads;  // answers the win screen's video offers, as in the game
    TestSupport::SignalRecorder signals;
    std::unique_ptr<Autoplay::AutoPlayer> player;
    std::vector<int32_t> rewards;  // of each level generated

private:
    int32_t _seed;
    Engine::Disposable _generated;
};

class AutoPlayerRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.Start()); }
    AutoplayGame run;
    TestSupport::SignalRecorder& signals = run.signals;
};

TEST_F(AutoPlayerRun, PressesPlayWithATapOnThePlayButton) {
    auto* lobby = Engine::FindObjectOfType<UI::Screens::LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    auto buttons = lobby->gameObject()->GetComponentsInChildren<Engine::Button>();
    ASSERT_EQ(buttons.size(), 1u);
    const Engine::Rect play =
        Autoplay::ScreenRect(*buttons[0]->gameObject()->GetComponent<Engine::RectTransform>());
    ASSERT_TRUE(run.game.headless().Until([&] { return signals.Count("LevelStarted") == 1; }, 600));
    run.game.headless().Frames(5);
    EXPECT_EQ(run.player->taps(), 1);
    EXPECT_TRUE(play.Contains(run.player->lastTap()));
    EXPECT_FALSE(lobby->IsActive());
}

TEST_F(AutoPlayerRun, WinsTheFirstThreeLevelsByAimingHoldingAndTapping) {
    // At each death, a hand in its aiming phase points at the enemy's middle spine, a knife is stuck
    // in the enemy, or a drawn spell is at work (running, or its sparks and meteors still flying):
    // the signal carries no cause.
    int aimedKills = 0, knifeKills = 0, spellKills = 0;
    auto spellAtWork = [] {
        for (auto* c : Engine::FindObjectsOfType<SpellHandController>())
            if (c->Spells().ActiveSpell) return true;
        for (auto* p : Engine::FindObjectsOfType<Hands::HomingProjectile>())
            if (p->IsCommissioned()) return true;
        for (auto* p : Engine::FindObjectsOfType<Hands::Projectile>())
            if (p->IsCommissioned()) return true;
        return false;
    };
    Engine::Disposable d = Hub::EnemyDied.Subscribe([&](Enemies::Enemy* enemy) {
        for (Hands::Knife* knife : Engine::FindObjectsOfType<Hands::Knife>())
            if (knife->StuckIn() && knife->StuckIn()->IsChildOf(enemy->transform())) {
                ++knifeKills;
                return;
            }
        const Engine::Vector3 spine = enemy->Body()->MiddleSpineTransform()->position();
        for (Hands::AimHandController* c : Engine::FindObjectsOfType<Hands::AimHandController>()) {
            if (!c->TakesAim()) continue;
            const Engine::Transform* hand = c->Hand()->transform();
            Engine::Vector3 to = spine - hand->position();
            float along = Engine::Vector3::Dot(to, hand->forward());
            if (along > 0 && (to - hand->forward() * along).magnitude() < 0.5f) {
                ++aimedKills;
                return;
            }
        }
        spellKills += spellAtWork();
    });
    // Coins gained (each crate's coin, each reward) and coins spent on skins, from the balances.
    int64_t last = PlayerProfile::SoftCurrency(), spent = 0, gains = 0;
    Engine::Disposable balances = Hub::SoftCurrencyChanged.Subscribe([&](int64_t balance) {
        if (balance < last) spent += last - balance;
        if (balance > last) ++gains;
        last = balance;
    });
    run.PlayLevels(3);
    EXPECT_EQ(signals.Count("LevelComplete"), 3);
    EXPECT_EQ(signals.Count("LevelFailed"), 0);
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 3);
    ASSERT_GE(run.rewards.size(), 3u);
    // The rewards and a coin from every crate the hands broke (one each), and more for each video
    // bonus the player took, less what it paid for skins.
    const int64_t rewards = int64_t{run.rewards[0]} + run.rewards[1] + run.rewards[2];
    const int64_t coins = gains - 3;
    EXPECT_GT(coins, 0);
    if (signals.Count("TrackShowRewarded") == 0)
        EXPECT_EQ(PlayerProfile::SoftCurrency() + spent, rewards + coins);
    else
        EXPECT_GT(PlayerProfile::SoftCurrency() + spent, rewards);
    EXPECT_GT(signals.Count("EnemyDied"), 0);
    // Nearly every kill is aimed, knifed or cast; with one finger an enemy hurt by a power's lasting
    // effect may die after the finger moved on.
    EXPECT_GE((aimedKills + knifeKills + spellKills) * 10, signals.Count("EnemyDied") * 9);
    EXPECT_GT(knifeKills, 0);
    EXPECT_GT(aimedKills, 0);
    EXPECT_GT(spellKills, 0) << "the drawn runes fight too";
    EXPECT_GE(run.player->aims() + run.player->knifeTaps() + run.player->runes(), signals.Count("EnemyDied"));
    EXPECT_GE(run.player->runes(), 3) << "a rune at each level's stops";
    EXPECT_EQ(signals.Count("CastSpell"), run.player->runes());
}

// After each win it waits for the leaderboard's climb before it continues; after the first it rates
// the game once with four stars, so the store is never opened.
TEST_F(AutoPlayerRun, WatchesTheClimbAndRatesOnce) {
    auto* board = Engine::FindObjectOfType<UI::Leaderboard::LeaderboardUI>(true);
    ASSERT_NE(board, nullptr);
    std::vector<int32_t> placesLeft, ratings;
    int leftMidClimb = 0;
    Engine::Disposable lobby = Hub::RequestLobbyTransition.Subscribe([&](const Engine::Unit&) {
        placesLeft.push_back(PlayerProfile::PlaceInLeaderboard());
        leftMidClimb += board->IsAnimating();
    });
    Engine::Disposable rated = Hub::TrackRateUs.Subscribe(
        [&](const Data::Analytics::RateUsTrackData& d) { ratings.push_back(d.RateResult); });
    run.PlayLevels(3);
    ASSERT_GE(placesLeft.size(), 2u);
    EXPECT_LT(placesLeft[0], 1500);
    EXPECT_LT(placesLeft[1], placesLeft[0]);
    EXPECT_EQ(leftMidClimb, 0);
    EXPECT_EQ(ratings, std::vector<int32_t>{4});
    EXPECT_TRUE(PlayerProfile::RateUsData().RateUsDeniedCompletely);
    EXPECT_TRUE(run.game.headless().urls().opened.empty());
}

// With a limit of one level the run ends once the won level has left its win screen; the lost try
// before it does not count.
TEST_F(AutoPlayerRun, RestartsFromTheFailScreenThenWinsAndTheLevelLimitEndsTheRun) {
    Engine::Runtime& runtime = run.game.headless().runtime();
    Autoplay::LevelLimit limit(runtime, 1);
    ASSERT_TRUE(run.game.headless().Until([&] { return signals.Count("SegmentStarted") == 1; }, 1200));
    SignalsFramework::SignalExt::Fire(Hub::EnemyAttack);
    ASSERT_EQ(signals.Count("LevelFailed"), 1);
    ASSERT_TRUE(run.game.headless().Until([&] { return signals.Count("LevelStarted") == 2; }, 1200));
    EXPECT_FALSE(runtime.quitRequested());
    run.PlayLevels(1);
    EXPECT_EQ(signals.Count("LevelComplete"), 1);
    EXPECT_FALSE(runtime.quitRequested());
    ASSERT_TRUE(run.game.headless().Until([&] { return runtime.quitRequested(); }, 1200));
    EXPECT_EQ(runtime.exitCode(), 0);
    EXPECT_EQ(limit.completed(), 1);
    EXPECT_EQ(signals.Only({"LevelFailed", "RequestLobbyTransition", "LevelStarted", "LevelComplete"}),
              (std::vector<std::string>{"LevelStarted", "LevelFailed", "RequestLobbyTransition",
                                        "LevelStarted", "LevelComplete", "RequestLobbyTransition"}));
    EXPECT_EQ(PlayerProfile::VisualLevelIndex(), 1);
}

// The whole road of two levels, signal by signal, and the frames it took, are the same for the same
// seed; a game in the same process before it changes nothing.
TEST(AutoPlayerSeed, TheSameSeedPlaysTheSameGame) {
    auto play = [](int32_t seed, std::vector<std::string>& events) {
        AutoplayGame run(seed);
        EXPECT_TRUE(run.Start());
        int frames = run.PlayLevels(2);
        EXPECT_EQ(run.signals.Count("LevelComplete"), 2);
        events = run.signals.events;
        return frames;
    };
    std::vector<std::string> first, second, other;
    int firstFrames = play(7, first);
    int otherFrames = play(8, other);
    int secondFrames = play(7, second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstFrames, secondFrames);
    // Another seed plays another game: reactions and presses differ, so the frames differ.
    EXPECT_NE(firstFrames, otherFrames);
}

}  // namespace
