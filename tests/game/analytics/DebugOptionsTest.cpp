// The testers' debug options, reached through the option registry as the panel and the command line
// reach them: they change the profile and fire the hub's signals as the game would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/DebugOptions.h"
#include "game/analytics/DebugOptions.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/HandConfig.h"
#include "game/profile/PlayerProfile.h"
#include "game/spells/SpellDataBase.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using Engine::DebugOptionRegistry;
using Profile::PlayerProfile;

class DebugOptionsTest : public ::testing::Test {
protected:
    // Runs a command that must succeed, written "Category/Name" or "Category/Name=value". The
    // ASSERT only leaves this helper, so a refused command fails the test but the lines after the
    // call still run.
    void Run(const std::string& command) {
        std::string error;
        ASSERT_TRUE(DebugOptionRegistry::Run(command, error)) << error;
    }

    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    Analytics::DebugOptions options;
};

TEST_F(DebugOptionsTest, CurrencyOptionsChangeTheBalanceAndRefreshTheCounters) {
    PlayerProfile::SetSoftCurrency(300);
    Run("Currency/+1000");
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1300);
    Run("Currency/-1000");
    Run("Currency/-1000");
    // 300 + 1000 - 1000 leaves 300; the second deduction would give -700, and the balance stops at
    // 0. It still refreshes the counters, hence three signals for three commands.
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    EXPECT_EQ(signals.Only({"ForceRefreshSoftCurrency"}).size(), 3u);
}

TEST_F(DebugOptionsTest, LevelOptionsDecideTheRunAndPickTheNextLevel) {
    Run("Levels/CompleteLevel");
    Run("Levels/FailLevel");
    EXPECT_EQ(signals.Only({"LevelProgressChanged", "PlayerFinished", "EnemyAttack"}),
              (std::vector<std::string>{"LevelProgressChanged 1", "PlayerFinished", "EnemyAttack"}));

    Run("Levels/SpecifiedLocation=2");
    Run("Levels/SpecifiedLevel=3");
    EXPECT_EQ(options.SpecifiedLocation(), 2u);
    Run("Levels/LoadSpecifiedLevel");
    // The options count from one and the profile from zero: location 2 and level 3 become indexes
    // 1 and 2.
    EXPECT_EQ(PlayerProfile::ActualLocationIndex(), 1);
    EXPECT_EQ(PlayerProfile::LocationLevelIndex(), 2);
    EXPECT_EQ(signals.Only({"RequestLobbyTransition"}).size(), 1u);
}

TEST_F(DebugOptionsTest, UnlockingAllHandsFiresOncePerHandNotOwnedInOrderAndMarksThemNew) {
    PlayerProfile::UnlockedHandIds().Add("LightHand");
    PlayerProfile::UnlockedHandIds().Add("WaterHand");
    std::vector<std::string> unlocked;
    // The subscription lasts as long as watch. unlocked is declared first, so it outlives the
    // lambda that refers to it.
    Engine::Disposable watch =
        Data::Hub::HandUnlocked.Subscribe([&](const std::string& id) { unlocked.push_back(id); });
    Run("Hands/UnlcokAllHands");
    Run("Hands/UnlcokAllHands");
    // Two hands were owned beforehand and the second run finds nothing left to unlock, so the 16
    // signals stand for the other 16 of 18 hands.
    ASSERT_EQ(unlocked.size(), 16u);
    EXPECT_EQ(unlocked.front(), "FireHand");
    EXPECT_EQ(unlocked.back(), "MeltHand");
    for (const std::string& id : unlocked) EXPECT_TRUE(PlayerProfile::NewHandsIds().Contains(id)) << id;
    EXPECT_FALSE(PlayerProfile::NewHandsIds().Contains("LightHand"));
    EXPECT_EQ(PlayerProfile::UnlockedHandIds().Count(), Data::Hands::HandConfig::AllHandIds.size());
}

TEST_F(DebugOptionsTest, KillingEnemiesWithoutALevelDoesNothing) {
    Run("Gameplay/KillEnemies");
    EXPECT_TRUE(signals.Only({"EnemyDied"}).empty());
}

TEST_F(DebugOptionsTest, SpellOptionsUnlockEachSpellOnce) {
    SpellDataBase spark, meteor;
    spark.SetIdentity("spell", "spark");
    meteor.SetIdentity("spell", "meteor");
    const SpellDataBase* spells[] = {&spark, &meteor};
    Analytics::DebugOptions::AddUnlockAllSpellsOption(spells);
    Run("Spells/Unlock 'meteor' spell");
    Run("Spells/Unlock all spells");
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("spark"));
    // meteor is unlocked alone, then "all" has only spark left to unlock: two signals, not three.
    EXPECT_EQ(signals.Only({"SpellUnlocked"}).size(), 2u);
    // The panel lists them by sort priority within their category.
    std::vector<std::string> names;
    for (const Engine::DebugOption* o : DebugOptionRegistry::Options())
        if (o->category == "Spells") names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Unlock all spells", "Unlock 'spark' spell",
                                               "Unlock 'meteor' spell"}));
    // These options were made from two local spells, so they leave the shared registry before the
    // spells go out of scope and before another test lists it.
    DebugOptionRegistry::Unregister("DebugOptions.Spells");
}

TEST_F(DebugOptionsTest, UnknownOptionsAndBadValuesAreRefusedWithAReason) {
    std::string error;
    // In turn: no such option, a value option without a value, a value that is no number, a value
    // for an option that takes none, and an empty command.
    for (const char* bad :
         {"Currency/+2000", "Levels/SpecifiedLevel", "Levels/SpecifiedLevel=three", "Currency/+1000=5", ""}) {
        SCOPED_TRACE(bad);
        // Cleared so that a reason left by the previous command cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(DebugOptionRegistry::Run(bad, error));
        EXPECT_FALSE(error.empty());
    }
    Run("Levels/SpecifiedLevel=0");  // clamped to the field's range
    EXPECT_EQ(options.SpecifiedLevel(), 1u);
}

}  // namespace
