// Skins: ownership, selection and prices kept in the profile, the start-up verification, random
// unlocks and entities without a skin list.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"
#include "support/GameHarness.h"

namespace {

using Data::Skins::HandSkinConfig;
using Profile::PlayerProfile;
using Profile::SkinsManager;

// Each test starts a manager on a freshly reset profile and compares what it returns with the
// records left in PlayerProfile. The profile is static state shared by the whole program, so it is
// reset on both sides of a test. The fixture supplies two lists of different shape: WaterHand has
// a default and two more skins to unlock, LightHand has nothing but its default. Selection signals
// are written down as "entity=skin" strings, which lets a test tell a real change from a repeated
// one. Make() has to run before anything goes through Instance().
class Skins : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile::Reset();
        waterBase.SetIdentity("skin", "WaterHand.base");
        waterGold.SetIdentity("skin", "WaterHand.gold");
        waterNeon.SetIdentity("skin", "WaterHand.neon");
        lightBase.SetIdentity("skin", "LightHand.base");
        water.Set("WaterHand", &waterBase, {&waterBase, &waterGold, &waterNeon});
        light.Set("LightHand", &lightBase, {&lightBase});
        // Subscribed before any test calls Make(), so a selection signalled during start-up would
        // be caught too; the first test relies on that when it expects the list to be empty.
        subs.Add(Data::Hub::SelectedSkinChanged.Subscribe([&](const Data::Skins::SkinSelectionData& s) {
            selected.push_back(s.EntityId.value_or("") + "=" + s.SkinId.value_or(""));
        }));
    }
    void TearDown() override { PlayerProfile::Reset(); }

    // The build scope stays open until the function returns, so the config lists are set before it
    // closes. Callers expect the start-up work to be finished on return: the first test reads
    // owned skins and prices with no frame in between.
    SkinsManager* Make() {
        Engine::ObjectTreeBuild build;
        auto* go = Engine::GameObject::Create("SkinsManager");
        auto* m = go->AddComponent<SkinsManager>();
        m->SetSkinConfigLists({&water, &light});
        return m;
    }
    // A missing selection comes back as an empty string, so a test that must tell "none" from an
    // empty id has to look at SkinId itself.
    static std::string Selected(const SkinsManager& m, const char* entity) {
        return m.GetSkinSelectionData(entity).SkinId.value_or("");
    }

    // Members are destroyed in reverse order: the subscriptions go before the vector their
    // callback writes to, and the harness goes last.
    TestSupport::GameHarness harness;
    HandSkinConfig waterBase, waterGold, waterNeon, lightBase;
    Data::Skins::SkinConfigList water, light;
    std::vector<std::string> selected;
    Engine::CompositeDisposable subs;
};

TEST_F(Skins, FirstStartOwnsAndSelectsEveryDefaultAtTheStartPriceWithoutASignal) {
    auto* m = Make();
    EXPECT_EQ(SkinsManager::Instance(), m);
    EXPECT_TRUE(SkinsManager::SkinIsUnlocked("WaterHand.base"));
    EXPECT_TRUE(SkinsManager::SkinIsUnlocked("LightHand.base"));
    EXPECT_FALSE(SkinsManager::SkinIsUnlocked("WaterHand.gold"));
    EXPECT_EQ(Selected(*m, "WaterHand"), "WaterHand.base");
    EXPECT_EQ(Selected(*m, "LightHand"), "LightHand.base");
    EXPECT_EQ(m->GetSkinShopData("WaterHand").RandomUnlockPrice, 50);
    // One shop record for each of the two lists, with no duplicates.
    EXPECT_EQ(PlayerProfile::SkinShopDatas().size(), 2u);
    EXPECT_TRUE(selected.empty());
}

TEST_F(Skins, StoredPricesBelowTheStartPriceAreRaisedAtEveryStartAndHigherOnesKept) {
    Make();
    // Apply stores the price as given, even below the start price of 50. The next Init lifts 20 to
    // 50 and leaves 120 alone.
    SkinsManager::ApplySkinShopData({.EntityId = "WaterHand", .RandomUnlockPrice = 20});
    SkinsManager::ApplySkinShopData({.EntityId = "LightHand", .RandomUnlockPrice = 120});
    SkinsManager::Instance()->Init();  // defaults are owned already: the price check still runs
    EXPECT_EQ(SkinsManager::Instance()->GetSkinShopData("WaterHand").RandomUnlockPrice, 50);
    EXPECT_EQ(SkinsManager::Instance()->GetSkinShopData("LightHand").RandomUnlockPrice, 120);
}

TEST_F(Skins, RandomUnlocksOwnAndSelectEachLockedSkinThenFallBackToTheDefault) {
    auto* m = Make();
    std::vector<std::string> got;
    // WaterHand has three skins and owns one, so two calls use up the locked ones. The order is
    // random, which is why the ids are sorted before the comparison.
    for (int i = 0; i < 2; ++i) got.push_back(m->UnlockRandomSkin("WaterHand").Id.value_or(""));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"WaterHand.gold", "WaterHand.neon"}));
    // Each unlock also selects the new skin, hence one signal for each of the two calls.
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_FALSE(m->HasLockedSkins("WaterHand"));

    // Everything owned: the default is picked again, and selecting it is the one change.
    auto again = m->UnlockRandomSkin("WaterHand");
    EXPECT_EQ(again.Id, "WaterHand.base");
    EXPECT_TRUE(again.Unlocked);
    EXPECT_EQ(selected.back(), "WaterHand=WaterHand.base");
    selected.clear();
    // The default is already selected here, so neither the fallback pick nor the explicit
    // selection changes anything, and no signal may go out.
    m->UnlockRandomSkin("WaterHand");
    m->SelectSkin("WaterHand", "WaterHand.base");
    EXPECT_TRUE(selected.empty());
}

TEST_F(Skins, CanBuyNeedsALockedSkinAndAtLeastThePrice) {
    auto* m = Make();
    struct Case {
        int64_t coins;
        bool water, any;
    };
    // The price is still the start price of 50: 49 coins are one short and 50 are exactly enough.
    // The answer for any entity follows WaterHand, because LightHand has no locked skin to add.
    for (Case c : {Case{49, false, false}, Case{50, true, true}, Case{1000, true, true}}) {
        PlayerProfile::SetSoftCurrency(c.coins);
        EXPECT_EQ(m->CanBuyRandomSkin("WaterHand"), c.water) << c.coins;
        EXPECT_EQ(m->CanBuyRandomSkin(), c.any) << c.coins;
    }
    // LightHand owns its only skin: never buyable, whatever the balance.
    EXPECT_FALSE(m->CanBuyRandomSkin("LightHand"));
    // These two unlocks take gold and neon, so neither list has a locked skin left and the
    // question without an entity turns false as well.
    m->UnlockRandomSkin("WaterHand");
    m->UnlockRandomSkin("WaterHand");
    EXPECT_FALSE(m->CanBuyRandomSkin());
}

TEST_F(Skins, AnUnknownSkinIdGetsALockedRecordWhileTheOwnershipQueryAddsNone) {
    auto* m = Make();
    // Counted after Make(), so the records of the defaults are already included and any growth
    // comes from the calls below.
    size_t before = PlayerProfile::SkinDatas().size();
    EXPECT_FALSE(SkinsManager::SkinIsUnlocked("Nothing.at.all"));
    EXPECT_EQ(PlayerProfile::SkinDatas().size(), before);
    auto record = m->GetSkinData("Nothing.at.all");
    EXPECT_EQ(record, (Data::Skins::SkinData{.Id = "Nothing.at.all", .Unlocked = false, .AdsWatched = 0}));
    EXPECT_EQ(PlayerProfile::SkinDatas().size(), before + 1);
    // The second request finds the record the first one appended, so the size stays at before + 1.
    m->GetSkinData("Nothing.at.all");
    EXPECT_EQ(PlayerProfile::SkinDatas().size(), before + 1);
}

TEST_F(Skins, AnEntityWithoutAListHasNoSkinsAndNothingChangesButAWarning) {
    auto* m = Make();
    Engine::MemorySink log;
    // Plain auto takes a copy, so the later comparison is against the state before the calls and
    // not against the live list.
    auto before = PlayerProfile::SkinDatas();
    // 500 coins would cover the start price, so the refusal below comes from the missing list and
    // not from the balance.
    PlayerProfile::SetSoftCurrency(500);
    EXPECT_FALSE(m->HasLockedSkins("EarthHand"));
    EXPECT_FALSE(m->CanBuyRandomSkin("EarthHand"));
    EXPECT_FALSE(m->UnlockRandomSkin("EarthHand").Id.has_value());
    EXPECT_FALSE(m->GetSkinSelectionData("EarthHand").SkinId.has_value());
    m->SelectSkin("EarthHand", "EarthHand.gold");
    EXPECT_EQ(PlayerProfile::SkinDatas(), before);
    // The two selections are the defaults from start-up; SelectSkin for an unknown entity must not
    // append a third.
    EXPECT_EQ(PlayerProfile::SkinSelectionDatas().size(), 2u);
    EXPECT_TRUE(selected.empty());
    EXPECT_GE(log.Count(Engine::LogLevel::Warning, "SkinsManager:: "), 1);
}

TEST_F(Skins, ApplyReplacesTheRecordWithTheSameKeyOrAppends) {
    Make();
    SkinsManager::ApplySkinSelectionData({.EntityId = "WaterHand", .SkinId = "WaterHand.neon"});
    // IceHand is in neither config list, yet its record is stored: Apply matches on EntityId alone
    // and does not consult the lists.
    SkinsManager::ApplySkinSelectionData({.EntityId = "IceHand", .SkinId = "IceHand.base"});
    auto& list = PlayerProfile::SkinSelectionDatas();
    // Stops the test before the index 2 below could run past the end.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].SkinId, "WaterHand.neon");
    EXPECT_EQ(list[2].EntityId, "IceHand");
}

TEST_F(Skins, NextPriceRoundsHalvesToEven) {
    struct Case {
        int32_t price;
        float multiplier;
        int32_t next;
    };
    // The halves decide: 25 x 1.5 = 37.5 gives 38, 15 x 1.5 = 22.5 gives 22, 75 x 1.5 = 112.5
    // gives 112 and 7 x 0.5 = 3.5 gives 4. Rounding halves up would give 23 and 113 instead.
    for (Case c : {Case{50, 1.5f, 75}, Case{25, 1.5f, 38}, Case{15, 1.5f, 22}, Case{75, 1.5f, 112},
                   Case{50, 1.0f, 50}, Case{7, 0.5f, 4}})
        EXPECT_EQ(SkinsManager::NextRandomUnlockPrice(c.price, c.multiplier), c.next)
            << c.price << " x " << c.multiplier;
}

TEST_F(Skins, ASecondManagerDestroysItselfAndLeavesTheFirstInCharge) {
    auto* first = Make();
    // Held through a Ref because the object is gone after the next frame; the Ref can still be
    // tested then, where a raw pointer would dangle.
    Engine::Ref<SkinsManager> second(Make());
    EXPECT_EQ(SkinsManager::Instance(), first);
    harness.Frame();
    EXPECT_FALSE(second);
}

}  // namespace
