// The referee of a level run and the per-level statistics: a win needs the finish and progress 1 in
// either order, a run is decided once, the reward is the loaded level's, and the statistics follow
// the profile.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/scene/GameObject.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/levels/LevelIndexStore.h"
#include "game/levels/LevelMetaData.h"
#include "game/levels/LevelProgressHandler.h"
#include "game/levels/LocationConfig.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using LevelTest::MemoryIndexStore;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using ::testing::ElementsAre;

// Each test plays the hub's side by firing signals by hand, then reads what the handler and the
// tracker made of them from the recorder, the index store and the profile.
class LevelProgress : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    // The configs point at one another by address, so the levels are declared before the location
    // and the location before the order.
    Data::Levels::LevelData levelA{"A", 50}, levelB{"B", 70};
    Data::Levels::LocationConfig location{"", {&levelA, &levelB}};
    Data::Levels::LocationOrderConfig order{{&location}};
    MemoryIndexStore store;
    Levels::LevelProgressHandler* handler = nullptr;
    Levels::StatsTracker* stats = nullptr;

    void SetUp() override {
        Engine::GameObject* go = Engine::GameObject::Create("Managers");
        // The object stays inactive while it is assembled, so both components wake only when the
        // config and the store are in place.
        go->SetActive(false);
        handler = go->AddComponent<Levels::LevelProgressHandler>();
        TestSupport::SetField(*handler, "_locationOrderConfig",
                              Engine::Assets::AssetRef<Data::Levels::LocationOrderConfig>(&order));
        handler->SetIndexStore(&store);
        stats = go->AddComponent<Levels::StatsTracker>();
        go->SetActive(true);
    }
    // Stands in for loading a level: the reward arrives first, then progress 0. That zero also
    // wipes the 1 left by an earlier run, so a later finish can't win on old progress.
    void Generated(int32_t reward) {
        Data::Levels::LevelMetaData meta;
        meta.Reward = reward;
        Fire(Hub::LevelGenerationCompleted, meta);
        Fire(Hub::LevelProgressChanged, 0.0f);
    }
    // The list grows over the whole test, so checks after a second run also contain the first
    // run's decision.
    std::vector<std::string> Decisions() const { return signals.Only({"LevelComplete", "LevelFailed"}); }
};

TEST_F(LevelProgress, FinishAndFullProgressWinInEitherOrder) {
    Generated(50);
    Fire(Hub::LevelStarted);
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
    EXPECT_THAT(Decisions(), ElementsAre("LevelComplete"));

    Generated(50);
    Fire(Hub::LevelStarted);
    // The finish comes first this time. The earlier run's progress of 1 must not count here, so
    // the list still holds one win until the new 1 arrives.
    Fire(Hub::PlayerFinished);
    EXPECT_THAT(Decisions(), ElementsAre("LevelComplete"));  // progress still 0
    Fire(Hub::LevelProgressChanged, 1.0f);
    EXPECT_THAT(Decisions(), ElementsAre("LevelComplete", "LevelComplete"));
}

TEST_F(LevelProgress, ARunIsDecidedOnce) {
    Generated(50);
    Fire(Hub::LevelStarted);
    Fire(Hub::EnemyAttack);
    // The second attack must add no second loss, and the full progress and finish that follow must
    // not turn the lost run into a win.
    Fire(Hub::EnemyAttack);
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
    EXPECT_THAT(Decisions(), ElementsAre("LevelFailed"));

    // A fresh generation and start open the decision again, so this run can be won although the
    // last one was lost.
    Generated(50);
    Fire(Hub::LevelStarted);
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
    Fire(Hub::EnemyAttack);  // after the win
    EXPECT_THAT(Decisions(), ElementsAre("LevelFailed", "LevelComplete"));
    EXPECT_EQ(store.indices.VisualLevelIndex, 1);  // the loss changed nothing
}

TEST_F(LevelProgress, LobbyTransitionEndsAnUndecidedRun) {
    Generated(50);
    Fire(Hub::LevelStarted);
    // Leaving for the lobby closes the run without a decision, so the attack that follows finds
    // nothing left to lose.
    Fire(Hub::RequestLobbyTransition);
    Fire(Hub::EnemyAttack);
    EXPECT_TRUE(Decisions().empty());
}

TEST_F(LevelProgress, WinCreditsTheLoadedLevelsRewardBeforeTheNextLevelIsSelected) {
    PlayerProfile::SetSoftCurrency(100);
    // Two levels are generated in a row, and the later one sets the reward: 100 + 70 = 170, where
    // the first would have given 150.
    Generated(50);
    Generated(70);  // the level actually played
    int64_t balanceSeen = -1;
    Data::Levels::LevelIndices indicesSeen;
    // The callback runs while LevelComplete is being fired, so it catches the state listeners of
    // that signal see: the balance is already 170 but the index is still 0. The index reads 1 only
    // after the firing has returned.
    Engine::Disposable watch = Hub::LevelComplete.Subscribe([&](const Engine::Unit&) {
        balanceSeen = PlayerProfile::SoftCurrency();
        indicesSeen = store.indices;
    });
    Fire(Hub::LevelStarted);
    // The 100 held before the level is not counted as collected. After the win the figure is 170 -
    // 100 = 70.
    EXPECT_EQ(stats->CollectedCoins(), 0);
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
    watch.Dispose();
    EXPECT_EQ(balanceSeen, 170);
    EXPECT_EQ(indicesSeen.VisualLevelIndex, 0);
    EXPECT_EQ(store.indices.VisualLevelIndex, 1);
    EXPECT_EQ(store.indices.LocationLevelIndex, 1);
    EXPECT_EQ(stats->CollectedCoins(), 70);
}

TEST_F(LevelProgress, StatsCountKillsAndAreReadOncePerLevel) {
    PlayerProfile::SetKillings(4);
    // The null enemy shows that the kill count needs nothing from the enemy itself: 4 becomes 5.
    Fire(Hub::EnemyDied, static_cast<Enemies::Enemy*>(nullptr));
    EXPECT_EQ(PlayerProfile::Killings(), 5);
    Fire(Hub::LevelStarted);
    // The tracker takes its reading at the level's start, so the kill made before it is included.
    EXPECT_EQ(stats->KillingsBeforeLevel(), 5);
    EXPECT_EQ(Levels::StatsTracker::Instance(), stats);

    Engine::GameObject* second = Engine::GameObject::Create("Second");
    // This object is active, so the component wakes as soon as it is added. It finds an instance
    // already in place and destroys its own object, leaving the first tracker as the instance.
    second->AddComponent<Levels::StatsTracker>();
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(Levels::StatsTracker::Instance(), stats);
}

// An edited save may hold counters at their type's top: a kill or a reward then leaves them there
// instead of wrapping (which the setters would turn into 0).
TEST_F(LevelProgress, CountersAtTheirTopStayThere) {
    PlayerProfile::SetKillings(INT32_MAX);
    Fire(Hub::EnemyDied, static_cast<Enemies::Enemy*>(nullptr));
    EXPECT_EQ(PlayerProfile::Killings(), INT32_MAX);

    // Only 10 below the top, so a reward of 50 would overshoot by 40. The balance must stop at
    // INT64_MAX, and the win must still be declared.
    PlayerProfile::SetSoftCurrency(INT64_MAX - 10);
    Generated(50);
    Fire(Hub::LevelStarted);
    Fire(Hub::LevelProgressChanged, 1.0f);
    Fire(Hub::PlayerFinished);
    EXPECT_THAT(Decisions(), ElementsAre("LevelComplete"));
    EXPECT_EQ(PlayerProfile::SoftCurrency(), INT64_MAX);
}

}  // namespace
