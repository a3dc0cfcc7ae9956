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

class DefaultHands : public ::testing::Test {
protected:
    void SetUp() override {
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
    MakeManager();
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("LightHand"));
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("WaterHand"));
    EXPECT_EQ(PlayerProfile::UnlockedHandIds().Count(), 2u);
    EXPECT_EQ(PlayerProfile::SelectedRightHandId(), "LightHand");
    EXPECT_EQ(PlayerProfile::SelectedLeftHandId(), "WaterHand");
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("spark"));
    EXPECT_EQ(signals, (std::vector<std::string>{"R:LightHand", "L:WaterHand"}));
}

TEST_F(DefaultHands, APlayerWhoOwnsAHandOrASpellKeepsWhatTheyHave) {
    PlayerProfile::UnlockedHandIds().Add("IceHand");
    PlayerProfile::UnlockedSpells().Add("meteor");
    MakeManager();
    EXPECT_EQ(PlayerProfile::UnlockedHandIds().Count(), 1u);
    EXPECT_FALSE(PlayerProfile::SelectedRightHandId().has_value());
    EXPECT_EQ(PlayerProfile::UnlockedSpells().Count(), 1u);
    EXPECT_FALSE(PlayerProfile::SpellUnlocked("spark"));
    EXPECT_TRUE(signals.empty());
}

TEST_F(DefaultHands, OnlyOneManagerLivesAndMissingDefaultsAreReportedNotGuessed) {
    auto* first = MakeManager();
    auto* second = MakeManager();
    EXPECT_EQ(Features::FeaturesManager::Instance(), first);
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
    // A manager without defaults gives nothing and says why.
    harness.Frame();
    PlayerProfile::Reset();
    Engine::Destroy(first->gameObject());
    harness.Frame();
    Engine::MemorySink log;
    Engine::GameObject::Create("Bare")->AddComponent<Features::FeaturesManager>();
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Empty());
    EXPECT_TRUE(PlayerProfile::UnlockedSpells().Empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "FeaturesManager:: the default hands are not set"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "FeaturesManager:: the default spell is not set"), 1);
}

}  // namespace
