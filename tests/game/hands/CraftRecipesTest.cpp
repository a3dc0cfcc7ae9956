// The recipe table: look-ups in either order, the error for a pair without a recipe, the queries
// that read the owned hands, and which hands a set of recipes can never make.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/HandsCraftConfig.h"
#include "game/profile/PlayerProfile.h"
#include "support/ProfileFixture.h"

namespace {

using Data::Craft::HandCraftRecipe;
using Data::Craft::HandsCraftConfig;
using Profile::PlayerProfile;

class CraftRecipes : public ::testing::Test {
protected:
    void SetUp() override {
        water.SetIdentityAndName("WaterHand", "Water");
        knife.SetIdentityAndName("KnifeHand", "Knife");
        earth.SetIdentityAndName("EarthHand", "Earth");
        meteor.SetIdentityAndName("MeteorHand", "Meteor");
        fire.SetIdentityAndName("FireHand", "Fire");
    }
    static HandCraftRecipe Recipe(const Data::Hands::HandConfig& a, const Data::Hands::HandConfig& b,
                                  const Data::Hands::HandConfig& result) {
        HandCraftRecipe r;
        r.FirstHand = &a;
        r.SecondHand = &b;
        r.ResultHand = &result;
        return r;
    }
    static void Own(std::initializer_list<const char*> ids) {
        for (const char* id : ids) PlayerProfile::UnlockedHandIds().Add(id);
    }

    TestSupport::ProfileFixture profile;
    Data::Hands::BeamHandConfig water, knife, earth, meteor, fire;
    HandsCraftConfig config;
};

TEST_F(CraftRecipes, APairMatchesInEitherOrderAndTheFirstRecipeWins) {
    config.SetRecipes(
        {Recipe(water, knife, earth), Recipe(knife, water, fire), Recipe(earth, knife, meteor)});
    for (auto [a, b] : {std::pair{"WaterHand", "KnifeHand"}, {"KnifeHand", "WaterHand"}}) {
        SCOPED_TRACE(std::string(a) + "+" + b);
        EXPECT_TRUE(config.HasCombination(a, b));
        EXPECT_EQ(&config.GetResultOf(a, b), &earth);
    }
    EXPECT_EQ(&config.GetResultOf("KnifeHand", "EarthHand"), &meteor);
    EXPECT_FALSE(config.HasCombination("WaterHand", "WaterHand"));
    EXPECT_FALSE(config.HasCombination("waterhand", "KnifeHand"));  // ids compare exactly
}

TEST_F(CraftRecipes, APairWithoutARecipeIsAnError) {
    config.SetRecipes({Recipe(water, knife, earth)});
    try {
        config.GetResultOf("WaterHand", "EarthHand");
        FAIL() << "no error";
    } catch (const Engine::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "No craft recipe was found!");
    }
}

TEST_F(CraftRecipes, LockedCombinationsFollowTheOwnedHands) {
    config.SetRecipes({Recipe(water, knife, earth), Recipe(earth, knife, meteor)});
    EXPECT_FALSE(config.LockedCombinationAvailable());  // nothing owned
    Own({"WaterHand", "KnifeHand"});
    EXPECT_TRUE(config.HasLockedCombination("KnifeHand", "WaterHand"));
    EXPECT_TRUE(config.LockedCombinationAvailable());
    Own({"EarthHand"});
    EXPECT_TRUE(config.HasCombination("WaterHand", "KnifeHand"));
    EXPECT_FALSE(config.HasLockedCombination("WaterHand", "KnifeHand"));  // its result is owned
    EXPECT_TRUE(config.LockedCombinationAvailable());                     // earth + knife makes meteor
    Own({"MeteorHand"});
    EXPECT_FALSE(config.LockedCombinationAvailable());
}

TEST_F(CraftRecipes, UnreachableHandsAreThoseNoChainFromTheStartMakes) {
    // Fire needs meteor, which needs earth, which needs the two defaults: all reachable, whatever the
    // recipes' order.
    config.SetRecipes(
        {Recipe(meteor, water, fire), Recipe(earth, knife, meteor), Recipe(water, knife, earth)});
    std::vector<std::string> all = {"WaterHand", "KnifeHand", "EarthHand", "MeteorHand", "FireHand"};
    EXPECT_TRUE(config.Unreachable({"KnifeHand", "WaterHand"}, all).empty());
    // From other defaults the chain never starts.
    EXPECT_EQ(config.Unreachable({"FireHand", "WaterHand"}, all),
              (std::vector<std::string>{"KnifeHand", "EarthHand", "MeteorHand"}));
}

}  // namespace
