// The craft lab on a small grid (water, knife, earth, meteor; water + knife makes earth, earth +
// knife makes meteor): picking pairs, the free first merge and the video merges after it, an ad
// layer that answers twice, a changed pair, and Apply while the next level is still loading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/HandsCraftConfig.h"
#include "game/hands/Preview/PreviewHandChooser.h"
#include "game/levels/LevelMetaData.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/CraftLabaratory/CraftLabUI.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"
#include "support/UiNode.h"

namespace {

using namespace Engine;
using Data::Hub;
using Data::Contracts::IRewardedVideoListener;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;
using TestSupport::UiNode;
using UI::CraftLabaratory::CraftLabUI;
using UI::CraftLabaratory::CraftLabUIItem;

// Builds the craft lab's UI tree by hand, fills its private fields and plays it through tile
// clicks, button events and video callbacks. Two picked tiles form a combination, a recipe turns
// that into a result hand, and the result decides whether merge, merge for an ad or apply is
// offered. Merging unlocks the hand in the profile, and applying selects it for both hands. The ad
// layer is only a list of requests, so each test chooses when and how often a video is answered.
class CraftLab : public ::testing::Test {
protected:
    void SetUp() override {
        const char* ids[] = {"WaterHand", "KnifeHand", "EarthHand", "MeteorHand"};
        // The display name is the first five letters of the id: "EarthHand" becomes "Earth", which
        // the merge test expects as the shown name.
        for (int i = 0; i < 4; ++i) hands[i].SetIdentityAndName(ids[i], std::string(ids[i]).substr(0, 5));
        Data::Craft::HandCraftRecipe waterKnife, earthKnife;
        waterKnife.FirstHand = &hands[0], waterKnife.SecondHand = &hands[1],
        waterKnife.ResultHand = &hands[2];
        // The first recipe's result is an ingredient here, so this pair can be picked only once
        // earth is owned.
        earthKnife.FirstHand = &hands[2], earthKnife.SecondHand = &hands[1],
        earthKnife.ResultHand = &hands[3];
        recipes.SetRecipes({waterKnife, earthKnife});
        // Earth and meteor stay locked, so an unlock seen later comes from a merge or from the
        // test itself.
        for (const char* id : {"WaterHand", "KnifeHand"}) PlayerProfile::UnlockedHandIds().Add(id);
        // Requests are only collected and never answered here, which leaves a video outstanding
        // for as long as a test wants.
        subs.Add(
            Hub::ShowRewardedVideo.Subscribe([this](IRewardedVideoListener* l) { requested.push_back(l); }));

        // Lives until the end of SetUp, so the lab and its tiles have all their fields before the
        // build is over.
        ObjectTreeBuild build;
        GameObject* go = UiNode("CraftLab");
        GameObject* root = UiNode("Root", go);
        auto* previewHolder = GameObject::Create("Preview");
        chooser = previewHolder->AddComponent<Hands::Preview::PreviewHandChooser>();
        std::vector<Ref<CraftLabUIItem>> grid, slots;
        // Grid tiles carry their hand from the start; the two slots below get none and are filled
        // by picking.
        for (int i = 0; i < 4; ++i) grid.push_back(Tile(root, "Tile" + std::to_string(i), &hands[i]));
        for (int i = 0; i < 2; ++i) slots.push_back(Tile(root, "Slot" + std::to_string(i), nullptr));
        mergeBtn = UiNode("Merge", root)->AddComponent<Button>();
        adBtn = UiNode("MergeForAd", root)->AddComponent<Button>();
        applyBtn = UiNode("Apply", root)->AddComponent<Button>();
        closeBtn = UiNode("Close", root)->AddComponent<Button>();
        nameText = UiNode("Name", root)->AddComponent<Text>();
        lab = go->AddComponent<CraftLabUI>();
        SetField(*lab, "_root", root);
        // The cast passes a pointer to const, which the address of recipes alone would not be.
        SetField(*lab, "_craftConfig", static_cast<const Data::Craft::HandsCraftConfig*>(&recipes));
        SetField(*lab, "_handChooser", chooser);
        SetField(*lab, "_handNameText", nameText);
        SetField(*lab, "_mergeBtn", mergeBtn);
        SetField(*lab, "_mergeForAdBtn", adBtn);
        SetField(*lab, "_applyBtn", applyBtn);
        SetField(*lab, "_closeBtn", closeBtn);
        SetField(*lab, "_items", grid);
        SetField(*lab, "_cloneItems", slots);
    }
    CraftLabUIItem* Tile(GameObject* parent, const std::string& name, const Data::Hands::HandConfig* hand) {
        GameObject* go = UiNode(name, parent);
        auto* item = go->AddComponent<CraftLabUIItem>();
        SetField(*item, "_rectTransform", go->GetComponent<RectTransform>());
        SetField(*item, "_visual", UiNode("Visual", go));
        SetField(*item, "_icon", UiNode("Icon", go)->AddComponent<Image>());
        if (hand) SetField(*item, "_handConfig", hand);
        return item;
    }
    static bool Shown(const Button* b) { return b->gameObject()->activeSelf(); }
    CraftLabUIItem* GridTile(int i) const { return lab->Items()[i].get(); }
    // A click on a grid tile, as the pointer delivers it, and the flight into its slot.
    void Pick(int i) {
        PointerEventData click;
        GridTile(i)->OnPointerClick(click);
        // The flight must be over before the next pick, because a click during it is ignored.
        game.Seconds(0.2);
    }
    // Also serves as a reopen: firing it again without closing first resets the picked pair.
    void Open() {
        Fire(Hub::ToggleCraftLab, true);
        game.Frame();
    }

    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    Data::Hands::BeamHandConfig hands[4];
    Data::Craft::HandsCraftConfig recipes;
    CraftLabUI* lab = nullptr;
    Hands::Preview::PreviewHandChooser* chooser = nullptr;
    Button *mergeBtn, *adBtn, *applyBtn, *closeBtn;
    Text* nameText;
    std::vector<IRewardedVideoListener*> requested;
    // Declared last and therefore destroyed first, before the list that the subscription's lambda
    // writes to.
    CompositeDisposable subs;
};

TEST_F(CraftLab, PickingShowsOnlyOwnedTilesAndBlacksOutThoseWithoutARecipe) {
    Open();
    EXPECT_TRUE(lab->IsShown());
    EXPECT_TRUE(GridTile(0)->gameObject()->activeSelf());
    EXPECT_FALSE(GridTile(2)->gameObject()->activeSelf());  // earth is not owned
    Pick(0);
    // The combination keeps the order of picking, so water is listed before knife below.
    EXPECT_EQ(lab->Combination(), std::vector<std::string>{"WaterHand"});
    EXPECT_FALSE(GridTile(0)->gameObject()->activeSelf());  // the picked hand sits in its slot
    EXPECT_FALSE(GridTile(1)->IsBlackedOut());
    EXPECT_FALSE(Shown(mergeBtn));
    Pick(1);
    EXPECT_EQ(lab->Combination(), (std::vector<std::string>{"WaterHand", "KnifeHand"}));
    ASSERT_NE(lab->ResultHand(), nullptr);
    EXPECT_EQ(lab->ResultHand()->Id(), "EarthHand");
    EXPECT_TRUE(Shown(mergeBtn));
    EXPECT_FALSE(Shown(adBtn));
    EXPECT_FALSE(Shown(applyBtn));
}

TEST_F(CraftLab, AClickWhileATileFliesDoesNothing) {
    Open();
    PointerEventData click;
    GridTile(0)->OnPointerClick(click);
    // No frame runs between the two clicks, so the first tile is still on its way and this click
    // is dropped, not queued.
    GridTile(1)->OnPointerClick(click);
    game.Seconds(0.3);
    EXPECT_EQ(lab->Combination(), std::vector<std::string>{"WaterHand"});
}

TEST_F(CraftLab, TheFirstMergeIsFreeTheNextTakesOneVideoWhichUnlocksOnceThoughAnsweredTwice) {
    Open();
    Pick(0);
    Pick(1);
    // The free merge takes effect within the event itself: the checks below run without another
    // frame.
    mergeBtn->onClick().OnNext({});
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("EarthHand"));
    EXPECT_TRUE(PlayerProfile::NewHandsIds().Contains("EarthHand"));
    EXPECT_TRUE(PlayerProfile::FreeCombinationUsed());
    EXPECT_EQ(signals.Only({"HandUnlocked"}), std::vector<std::string>{"HandUnlocked EarthHand"});
    EXPECT_EQ(nameText->text(), "Earth");
    EXPECT_TRUE(Shown(applyBtn));
    EXPECT_FALSE(Shown(mergeBtn));

    Open();  // reopening starts from no hand picked
    EXPECT_TRUE(lab->Combination().empty());
    // The earth tile can be picked now because the merge above unlocked it. Earth and knife give
    // meteor.
    Pick(2);
    Pick(1);
    EXPECT_FALSE(Shown(mergeBtn));
    ASSERT_TRUE(Shown(adBtn));
    adBtn->onClick().OnNext({});
    // While the video is outstanding both buttons are hidden, so the same merge can be neither
    // requested twice nor applied early.
    EXPECT_FALSE(Shown(adBtn));
    EXPECT_FALSE(Shown(applyBtn));
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]->ShowReason(), Data::Contracts::RVShowReason::Craft);
    // Both callbacks arrive twice, but the first reward uses up the request. The total of two
    // unlocks is earth from the free merge plus meteor; a repeated unlock would make it three.
    for (int i = 0; i < 2; ++i) {
        lab->RewardedVideoAdRewardedEvent();
        lab->RewardedVideoAdClosedEvent();
    }
    EXPECT_EQ(signals.Count("HandUnlocked"), 2);
    EXPECT_TRUE(PlayerProfile::UnlockedHandIds().Contains("MeteorHand"));
    EXPECT_TRUE(Shown(applyBtn));
}

TEST_F(CraftLab, AFailedVideoUnlocksNothingAndBringsTheButtonBack) {
    // With the free merge already spent, even the first pair has to go through a video.
    PlayerProfile::SetFreeCombinationUsed(true);
    Open();
    Pick(0);
    Pick(1);
    adBtn->onClick().OnNext({});
    lab->RewardedVideoAdShowFailedEvent();
    EXPECT_FALSE(PlayerProfile::UnlockedHandIds().Contains("EarthHand"));
    EXPECT_TRUE(Shown(adBtn));
    lab->RewardedVideoAdRewardedEvent();  // answers no outstanding request
    EXPECT_FALSE(PlayerProfile::UnlockedHandIds().Contains("EarthHand"));
}

TEST_F(CraftLab, ChangingThePairForgetsTheMergeSoOnlyAnOwnedHandIsApplied) {
    Open();
    Pick(0);
    Pick(1);
    mergeBtn->onClick().OnNext({});  // water + knife: earth
    ASSERT_TRUE(lab->Merged());
    // Water leaves its slot and earth comes in: earth + knife makes meteor, which is not owned.
    lab->OnCloneItemClicked(lab->CloneItems()[0].get());
    // Emptying a slot clears the merged state and the result, although earth itself stays
    // unlocked.
    EXPECT_FALSE(lab->Merged());
    EXPECT_EQ(lab->ResultHand(), nullptr);
    // Earth fills the emptied slot while knife stays in the other, so the pair has a recipe again.
    Pick(2);
    ASSERT_NE(lab->ResultHand(), nullptr);
    EXPECT_EQ(lab->ResultHand()->Id(), "MeteorHand");
    EXPECT_FALSE(Shown(applyBtn));
    EXPECT_TRUE(Shown(adBtn));
    // Called directly because the button is hidden: the method itself has to refuse a hand that is
    // not owned, and it leaves the lab open.
    lab->Apply();
    EXPECT_NE(PlayerProfile::SelectedLeftHandId().value_or(""), "MeteorHand");
    EXPECT_TRUE(lab->IsShown());
}

TEST_F(CraftLab, ApplyPutsTheOwnedResultOnBothHandsAndStartsALoadedLevelOnly) {
    // The result is owned before the lab opens, so apply is offered at once and no merge is
    // needed.
    PlayerProfile::UnlockedHandIds().Add("EarthHand");
    // From here until the completion signal further down, the level counts as loading. The cast
    // gives the null argument the pointer type of the level data.
    Fire(Hub::LevelGenerationStarted, static_cast<const Data::Levels::LevelData*>(nullptr));
    Open();
    // Knife goes first this time, the reverse of the recipe, and the pair still gives earth.
    Pick(1);
    Pick(0);
    EXPECT_TRUE(Shown(applyBtn));
    EXPECT_FALSE(Shown(mergeBtn));
    applyBtn->onClick().OnNext({});
    EXPECT_EQ(PlayerProfile::SelectedLeftHandId().value_or(""), "EarthHand");
    EXPECT_EQ(PlayerProfile::SelectedRightHandId().value_or(""), "EarthHand");
    EXPECT_FALSE(lab->IsShown());
    EXPECT_EQ(signals.Count("LevelStarted"), 0);  // still loading: the lobby's next tap starts it

    // The same steps are repeated with the level loaded, so this signal alone accounts for the
    // different outcome.
    Fire(Hub::LevelGenerationCompleted, Data::Levels::LevelMetaData{});
    Open();
    Pick(1);
    Pick(0);
    applyBtn->onClick().OnNext({});
    // Only these two kinds of signal are kept, in order, so the last entry shows that the level
    // started after every recorded toggle of the lab.
    EXPECT_EQ(signals.Only({"ToggleCraftLab", "LevelStarted"}).back(), "LevelStarted");
}

}  // namespace
