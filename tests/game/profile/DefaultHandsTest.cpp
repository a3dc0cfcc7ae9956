// A new player's default hands and spell, given by the features manager at start-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/frame/Hub.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/FeaturesManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/spells/SpellDataBase.h"
#include "support/GameHarness.h"

namespace {

using Profile::PlayerProfile;

// Holds two hand configs and a spell that serve as the defaults, and records hand changes in one
// list with an R or L prefix, so that side, id and order can be checked together.
class DefaultHands : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is static, so what one test unlocks or selects would reach the next without
        // the resets here and in TearDown.
        PlayerProfile::Reset();
        right.SetIdentityAndName("LightHand", "Light");
        left.SetIdentityAndName("WaterHand", "Water");
        spell.SetIdentity("spell", "spark");
        subs.Add(Data::Hub::RightHandChanged.Subscribe(
            [&](const std::string& id) { signals.push_back("R:" + id); }));
        subs.Add(Data::Hub::LeftHandChanged.Subscribe(
            [&](const std::string& id) { signals.push_back("L:" + id); }));
    }
    void TearDown() override { PlayerProfile::Reset(); }

    Features::FeaturesManager* MakeManager() {
        // The build scope holds back the manager's start-up until this method returns, so that
        // SetDefaults comes first. Without it the manager starts inside AddComponent and finds no
        // defaults, as the last test shows.
        Engine::ObjectTreeBuild build;
        auto* m = Engine::GameObject::Create("FeaturesManager")->AddComponent<Features::FeaturesManager>();
        m->SetDefaults(&right, &left, &spell);
        return m;
    }

    TestSupport::GameHarness harness;
    Data::Hands::BeamHandConfig right, left;
    SpellDataBase spell;
    std::vector<std::string> signals;
    Engine::CompositeDisposable subs;
};

TEST_F(DefaultHands, ANewPlayerGetsBothDefaultHandsSelectedAndTheDefaultSpell) {
    // No frame is needed: the defaults are in the profile as soon as MakeManager returns.
    MakeManager();
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("LightHand"));
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("WaterHand"));
    EXPECT_EQ(PlayerProfile::UnlockedHandIds().Count(), 2u);
    EXPECT_EQ(PlayerProfile::SelectedRightHandId(), "LightHand");
    EXPECT_EQ(PlayerProfile::SelectedLeftHandId(), "WaterHand");
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("spark"));
    // Each side is announced once, right before left.
    EXPECT_EQ(signals, (std::vector<std::string>{"R:LightHand", "L:WaterHand"}));
}

TEST_F(DefaultHands, APlayerWhoOwnsAHandOrASpellKeepsWhatTheyHave) {
    // One owned hand is enough to hold back both default hands, and one owned spell the default
    // spell. Nothing is selected for the player either, so the right hand stays unset and no
    // signal fires.
    PlayerProfile::UnlockedHandIds().Add("IceHand");
    PlayerProfile::UnlockedSpells().Add("meteor");
    MakeManager();
    EXPECT_EQ(PlayerProfile::UnlockedHandIds().Count(), 1u);
    EXPECT_FALSE(PlayerProfile::SelectedRightHandId().has_value());
    EXPECT_EQ(PlayerProfile::UnlockedSpells().Count(), 1u);
    EXPECT_FALSE(PlayerProfile::SpellUnlocked("spark"));
    EXPECT_TRUE(signals.empty());
}

// A save from a newer build (or an edited one) selects hands this build cannot play: each such
// side gets its default back with a warning, and the unknown id stays owned for the build that
// knows it.
TEST_F(DefaultHands, SelectedHandsThisBuildCannotPlayFallBackToTheDefaults) {
    // One row gives the saved selection, the selection expected after start-up, and the number of
    // sides that had to be replaced, each of which logs one warning.
    struct Case {
        const char* right;
        const char* left;
        const char* expectedRight;
        const char* expectedLeft;
        int warnings;
    };
    // A side is kept only when its id is both known and owned. In the third row "Fire Hand" is not
    // among the owned ids and "Typo" is owned but unknown, so both sides fall back and two
    // warnings are logged.
    const Case cases[] = {
        {"FutureHand", "IceHand", "LightHand", "IceHand", 1},  // unknown id
        {"FireHand", "IceHand", "LightHand", "IceHand", 1},    // known, not owned
        {"Fire Hand", "Typo", "LightHand", "WaterHand", 2},
        {"IceHand", "IceHand", "IceHand", "IceHand", 0},  // both fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right) + " / " + c.left);
        PlayerProfile::Reset();
        for (const char* id : {"IceHand", "FutureHand", "Typo"}) PlayerProfile::UnlockedHandIds().Add(id);
        PlayerProfile::SetSelectedRightHandId(c.right);
        PlayerProfile::SetSelectedLeftHandId(c.left);
        // The sink is made anew for each case, so counts start at zero, and before the manager,
        // which logs while it is being made.
        Engine::MemorySink log;
        auto* manager = MakeManager();
        EXPECT_EQ(PlayerProfile::SelectedRightHandId(), c.expectedRight);
        EXPECT_EQ(PlayerProfile::SelectedLeftHandId(), c.expectedLeft);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "FeaturesManager:: the selected "), c.warnings);
        // The default hands were not among the three ids added above, so finding them here shows
        // that falling back to a hand also unlocks it.
        for (const char* id : {"IceHand", "FutureHand", "Typo", c.expectedRight, c.expectedLeft})
            EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains(id)) << id;
        // The manager has to be gone before the next case, because a second one would destroy
        // itself and leave that case's profile untouched. The frame lets the destruction finish.
        Engine::Destroy(manager->gameObject());
        harness.Frame();
    }
}

TEST_F(DefaultHands, OnlyOneManagerLivesAndMissingDefaultsAreReportedNotGuessed) {
    auto* first = MakeManager();
    auto* second = MakeManager();
    EXPECT_EQ(Features::FeaturesManager::Instance(), first);
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    // A manager without defaults gives nothing and says why.
    harness.Frame();
    // Clears what the first manager handed out; otherwise the checks for empty collections below
    // would find its defaults.
    PlayerProfile::Reset();
    Engine::Destroy(first->gameObject());
    harness.Frame();
    Engine::MemorySink log;
    // Added without a build scope, so it starts at once, while it has no defaults.
    Engine::GameObject::Create("Bare")->AddComponent<Features::FeaturesManager>();
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Empty());
    EXPECT_TRUE(PlayerProfile::UnlockedSpells().Empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "FeaturesManager:: the default hands are not set"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "FeaturesManager:: the default spell is not set"), 1);
}

}  // namespace
