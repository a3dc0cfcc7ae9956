// Feature unlocking: progress per completed level, the unlock at 100, moving on, and a stored state
// that no longer fits the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/frame/Hub.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/FeaturesManager.h"
#include "game/profile/PlayerProfile.h"
#include "support/GameHarness.h"

namespace {

using Data::Features::FeatureData;
using Features::Feature;
using Features::FeaturesManager;
using Profile::PlayerProfile;

class FeatureUnlocking : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is static and outlives each test, so it is reset before as well as after; a
        // manager would otherwise start from another test's progress.
        PlayerProfile::Reset();
        right.SetIdentityAndName("LightHand", "Light");
        left.SetIdentityAndName("WaterHand", "Water");
        spark.SetIdentity("spell", "spark");
        lightning.SetIdentity("spell", "lightning");
        meteor.SetIdentity("spell", "meteor");
        blackhole.SetIdentity("spell", "blackhole");
        // Records the id of each spell the event announces, in order. Spells that a test adds
        // straight to the profile do not show up here, which lets the tests tell an unlock from
        // mere ownership.
        subs.Add(Data::Hub::SpellUnlocked.Subscribe(
            [&](const SpellDataBase* s) { unlocked.push_back(s ? s->Id() : "null"); }));
    }
    void TearDown() override { PlayerProfile::Reset(); }

    // The feature refers to the spell without copying it, so the tests can compare addresses; the
    // spells are fixture members and outlive the manager's use of them.
    static Feature Of(const SpellDataBase& spell, int levels) {
        Feature f;
        f.Spell = &spell;
        f.LevelsToUnlock = levels;
        return f;
    }
    FeaturesManager* Make(std::vector<Feature> features) {
        config.SetFeatures(std::move(features));
        // Defaults and config are set while this build scope is open. Make returns with the stored
        // state already checked against the list, and the tests read it without running a frame.
        Engine::ObjectTreeBuild build;
        auto* m = Engine::GameObject::Create("FeaturesManager")->AddComponent<FeaturesManager>();
        m->SetDefaults(&right, &left, &spark);
        m->SetConfig(&config);
        return m;
    }
    // The level counts give steps of 34, 25 and 100, so the three features need three, four and
    // one completed levels.
    FeaturesManager* MakeThree() { return Make({Of(lightning, 3), Of(meteor, 4), Of(blackhole, 1)}); }
    // Reads the profile rather than the manager, so the assertions see what would be stored.
    static FeatureData State() { return PlayerProfile::UnlockingFeatureData(); }

    TestSupport::GameHarness harness;
    Data::Hands::BeamHandConfig right, left;
    SpellDataBase spark, lightning, meteor, blackhole;
    Features::UnlockFeatureConfig config;
    std::vector<std::string> unlocked;
    // Declared last and so destroyed first: the subscription's callback writes to unlocked, which
    // must still exist while the subscription does.
    Engine::CompositeDisposable subs;
};

TEST_F(FeatureUnlocking, ThreeLevelsGive34Then68ThenUnlockAtExactly100AndMoveOn) {
    auto* m = MakeThree();
    EXPECT_EQ(m->AddProgressForLevel(), 34);
    EXPECT_EQ(m->AddProgressForLevel(), 34);
    // After 68 there are 32 left, less than one step of 34, so one more level is enough.
    EXPECT_EQ(m->LevelsToNextFeature(), 1);
    EXPECT_TRUE(unlocked.empty());
    // The return value is what was really added: the step of 34 is cut to the 32 that were left.
    EXPECT_EQ(m->AddProgressForLevel(), 32);
    EXPECT_EQ(unlocked, std::vector<std::string>{"lightning"});
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("lightning"));
    // The next feature starts from 0; nothing of the cut-off step is carried over.
    EXPECT_EQ(State(), (FeatureData{.Index = 1, .Progress = 0}));
    EXPECT_EQ(m->GetLastUnlockedFeature()->Spell.get(), &lightning);
    EXPECT_EQ(m->LevelsToPrevFeature(), 1);
}

TEST_F(FeatureUnlocking, StepsPerLevelRoundUpAndNoLevelCountBelowOne) {
    struct Case {
        int levels, step;
    };
    // The step is 100 divided by the count, rounded up: 100 / 7 is about 14.3 and gives 15. Counts
    // below one are read as one, which also avoids dividing by zero. Naming Case on the first
    // element lets the list's type be deduced for the rest.
    for (Case c : {Case{3, 34}, {4, 25}, {7, 15}, {1, 100}, {0, 100}, {-5, 100}})
        EXPECT_EQ(FeaturesManager::GetProgressForLevel(Of(lightning, c.levels)), c.step) << c.levels;
    // A zero count unlocks in one level, like a count of one.
    auto* m = Make({Of(lightning, 0), Of(meteor, 2)});
    EXPECT_EQ(m->AddProgressForLevel(), 100);
    EXPECT_EQ(unlocked, std::vector<std::string>{"lightning"});
}

TEST_F(FeatureUnlocking, AdditionsAreAtLeastOneAndCompletingAddsOnlyWhatIsLeft) {
    auto* m = MakeThree();
    // Zero and negative amounts are raised to 1, so each call moves the progress forward while
    // something is left to unlock.
    EXPECT_EQ(m->AddProgress(0), 1);
    EXPECT_EQ(m->AddProgress(-7), 1);
    EXPECT_EQ(m->AddProgress(38), 38);
    // 1 + 1 + 38 = 40 has been added, so completing adds 60. It unlocks and moves on just as a
    // level does.
    EXPECT_EQ(m->CompleteProgress(), 60);
    EXPECT_EQ(unlocked, std::vector<std::string>{"lightning"});
    EXPECT_EQ(State(), (FeatureData{.Index = 1, .Progress = 0}));
}

TEST_F(FeatureUnlocking, TheLastUnlockLeavesNothingLockedAndAddsNoMore) {
    auto* m = MakeThree();
    PlayerProfile::UnlockedSpells().Add("lightning");
    PlayerProfile::UnlockedSpells().Add("meteor");
    // The spells were added after the manager was made, so its index still stands at 0 until this
    // check moves it past the two owned features.
    m->CheckFeatures();
    EXPECT_EQ(State(), (FeatureData{.Index = 2, .Progress = 0}));
    EXPECT_EQ(m->AddProgressForLevel(), 100);
    // There is no later feature to move to, so the index stays on the last one and 100 remains as
    // the mark that all is unlocked.
    EXPECT_EQ(State(), (FeatureData{.Index = 2, .Progress = 100}));
    EXPECT_FALSE(m->HasLockedFeatures());
    EXPECT_EQ(m->AddProgressForLevel(), 0);
    EXPECT_EQ(m->CompleteProgress(), 0);
    // The two spells put straight into the profile raised no event.
    EXPECT_EQ(unlocked, std::vector<std::string>{"blackhole"});
    EXPECT_EQ(m->GetLastUnlockedFeature()->Spell.get(), &blackhole);
}

TEST_F(FeatureUnlocking, OwnedFeaturesAreSkippedAtStartAndWhenMovingOn) {
    // The default spell's feature is skipped at start.
    auto* m = Make({Of(spark, 2), Of(lightning, 1), Of(meteor, 1), Of(blackhole, 1)});
    EXPECT_EQ(State(), (FeatureData{.Index = 1, .Progress = 0}));
    PlayerProfile::UnlockedSpells().Add("meteor");
    m->AddProgressForLevel();
    // Lightning unlocks at index 1, the owned meteor at 2 is passed over, and blackhole at 3 is
    // next.
    EXPECT_EQ(State(), (FeatureData{.Index = 3, .Progress = 0}));
    // A spell owned by other means since the last check gets no second unlock.
    PlayerProfile::UnlockedSpells().Add("blackhole");
    // The current feature turns out to be owned, so nothing is added and no event is raised. It
    // was the last one, which leaves the list finished.
    EXPECT_EQ(m->AddProgressForLevel(), 0);
    EXPECT_FALSE(m->HasLockedFeatures());
    EXPECT_EQ(unlocked, std::vector<std::string>{"lightning"});
}

// Saves written against another list, or edited: each loads into a state that fits the list.
TEST_F(FeatureUnlocking, AStoredStateThatDoesNotFitTheListIsBroughtBackIntoIt) {
    struct Case {
        const char* name;
        FeatureData stored;
        std::vector<std::string> owned;
        FeatureData expected;
    };
    // An index past the end moves to the first locked feature with progress 0, or to the last with
    // 100 if all are owned. Progress on an owned feature is dropped, as {0, 50} becomes {1, 0}.
    // Progress on a locked feature is kept, but held within 0 to 100.
    const std::vector<Case> cases = {
        {"index past a shortened list, all owned", {7, 40}, {"lightning", "meteor", "blackhole"}, {2, 100}},
        {"index past the list, one locked", {7, 40}, {"lightning"}, {1, 0}},
        {"everything owned by other means", {1, 0}, {"lightning", "meteor", "blackhole"}, {2, 100}},
        {"index on an owned feature", {0, 50}, {"lightning"}, {1, 0}},
        {"progress above 100", {1, 250}, {"lightning"}, {1, 100}},
        {"negative values", {-3, -20}, {}, {0, 0}},
        {"kept progress", {1, 68}, {"lightning"}, {1, 68}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfile::Reset();
        for (const auto& id : c.owned) PlayerProfile::UnlockedSpells().Add(id);
        // The profile must be filled before the manager is made, because the state is brought into
        // range at that point.
        PlayerProfile::SetUnlockingFeatureData(c.stored);
        auto* m = MakeThree();
        EXPECT_EQ(State(), c.expected);
        // Only the last index together with 100 means finished. {1, 100} still has locked
        // features, as meteor has yet to be unlocked.
        EXPECT_EQ(m->HasLockedFeatures(), c.expected.Progress < 100 || c.expected.Index < 2);
        // The manager is removed and a frame is run so that the next case begins with its own
        // manager alone.
        Engine::Destroy(m->gameObject());
        harness.Frame();
    }
    // Progress at 100 on a locked feature unlocks on the next level instead of sticking there.
    PlayerProfile::Reset();
    PlayerProfile::UnlockedSpells().Add("lightning");
    PlayerProfile::SetUnlockingFeatureData({.Index = 1, .Progress = 250});
    // The stored 250 is cut to 100 on load, so no progress is left to add and the call returns 0,
    // yet it still performs the unlock.
    EXPECT_EQ(MakeThree()->AddProgressForLevel(), 0);
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("meteor"));
}

TEST_F(FeatureUnlocking, AnEmptyListHasNoLockedFeatureAndNothingToAdd) {
    auto* m = Make({});
    EXPECT_FALSE(m->HasLockedFeatures());
    EXPECT_EQ(m->GetUnlockingFeature(), nullptr);
    EXPECT_EQ(m->GetLastUnlockedFeature(), nullptr);
    EXPECT_EQ(m->AddProgressForLevel(), 0);
    EXPECT_EQ(m->CompleteProgress(), 0);
    EXPECT_EQ(m->LevelsToNextFeature(), 0);
    EXPECT_TRUE(unlocked.empty());
    EXPECT_TRUE(FeaturesManager::GetAllSpells(nullptr).empty());
}

TEST_F(FeatureUnlocking, GetAllSpellsListsTheFeatureSpellsInOrder) {
    // The manager itself is not needed; the call fills config with the three features.
    MakeThree();
    EXPECT_EQ(FeaturesManager::GetAllSpells(&config),
              (std::vector<const SpellDataBase*>{&lightning, &meteor, &blackhole}));
}

}  // namespace
