// The skin shop on the default pack: opening and closing, locked tabs, the offers at and below the
// price, buying and unlocking by video, selection by tile, and the open button's marker.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/analytics/AdContracts.h"
#include "game/frame/Hub.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinsManager.h"
#include "game/ui/ComplexSkinShop.h"
#include "support/ContentGame.h"
#include "support/SignalRecorder.h"

namespace {

using Profile::PlayerProfile;
using Profile::SkinsManager;
using UI::UIItemState;
using namespace UI::Skins;

// Runs the whole game headless and works the skin shop through its own buttons. SetUp boots the
// game, records its signals, and keeps the listener passed with each rewarded video request in
// `video`, so a test plays the ad's part by calling that listener's callbacks. Tests then open the
// shop on its first page, change the currency in PlayerProfile, and read the outcome from item
// states, button visibility and SkinsManager.
class SkinShopPanel : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestSupport::ContentGame>();
        ASSERT_TRUE(game->loaded());
        // The recorder has to exist before the first frames run, because the first test reads
        // signals sent while the panel starts.
        signals = std::make_unique<TestSupport::SignalRecorder>();
        videos.Add(Data::Hub::ShowRewardedVideo.Subscribe(
            [this](Data::Contracts::IRewardedVideoListener* l) { video = l; }));
        game->headless().Frames(3);
        shop = Engine::FindObjectOfType<ComplexSkinShop>();
        ASSERT_TRUE(shop);
    }
    // Goes in the reverse order of SetUp: the video handler captures this fixture, so it is
    // dropped first, and the game goes last.
    void TearDown() override {
        videos.Clear();
        signals.reset();
        game.reset();
    }
    // Pushes the click straight into the button's signal, with no touch or raycast, so tests check
    // interactable() and visibility themselves. A null button ends just this helper; the calling
    // test runs on with the failure recorded.
    static void Click(Engine::Button* button) {
        ASSERT_TRUE(button);
        button->onClick().OnNext({});
    }
    // Opens the shop and lets the pages start.
    SkinShop& OpenOnWater() {
        Click(shop->OpenButton());
        game->headless().Frames(2);
        // The page is whichever tab is current after opening, so the id check also pins WaterHand
        // as the first tab. The shop stays open on return.
        SkinShop* page = shop->CurrentTab()->Shop();
        EXPECT_EQ(page->EntityId(), "WaterHand");
        return *page;
    }
    // Uses the hierarchy state, so a button under a hidden parent counts as not shown.
    static bool Shown(const Engine::Button* b) { return b->gameObject()->activeInHierarchy(); }
    static long Count(const SkinShop& page, UIItemState state) {
        auto states = States(page);
        return std::count(states.begin(), states.end(), state);
    }
    // Keeps the order of Items(), where index 0 is the default skin on the water page.
    static std::vector<UIItemState> States(const SkinShop& page) {
        std::vector<UIItemState> out;
        for (auto& item : page.Items()) out.push_back(item->State());
        return out;
    }

    std::unique_ptr<TestSupport::ContentGame> game;
    std::unique_ptr<TestSupport::SignalRecorder> signals;
    Engine::CompositeDisposable videos;
    // Stays null until a video is requested.
    Data::Contracts::IRewardedVideoListener* video = nullptr;
    ComplexSkinShop* shop = nullptr;
};

TEST_F(SkinShopPanel, EveryCloseAsksForAnInterstitialTheOneAtStartUpToo) {
    // The close when the panel starts, in the game's first frames.
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(signals->Only({"ShopClosed", "ShowInterstitial"}),
              (std::vector<std::string>{"ShopClosed", "ShowInterstitial"}));
    OpenOnWater();
    // Drops the pair recorded at start-up, so the next comparison sees just this close. Two closes
    // would give four entries and fail.
    signals->Clear();
    Click(shop->CloseButton());
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(signals->Only({"ShopClosed", "ShowInterstitial"}),
              (std::vector<std::string>{"ShopClosed", "ShowInterstitial"}));
}

TEST_F(SkinShopPanel, TheTabOfAHandNotOwnedIsLockedAndItsButtonCannotOpenIt) {
    OpenOnWater();
    const auto& tabs = shop->Tabs();
    HandSkinTab* locked = nullptr;
    // Takes the first hand tab whose hand is not owned; the cast skips tabs of other kinds.
    for (auto& tab : tabs)
        if (auto* hand = dynamic_cast<HandSkinTab*>(tab.get()); hand && !hand->HandOwned() && !locked)
            locked = hand;
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->TabButton()->Button()->interactable());
    // Owning the hand unlocks the tab the next time it is shown; it then opens and the first closes.
    PlayerProfile::UnlockedHandIds().Add(locked->Shop()->EntityId());
    Click(shop->CloseButton());
    OpenOnWater();
    ASSERT_TRUE(locked->TabButton()->Button()->interactable());
    Click(locked->TabButton()->Button());
    EXPECT_EQ(shop->CurrentTab(), locked);
    // Opening one tab must both switch off the previous tab and hide its page.
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_FALSE(tabs[0]->Shop()->IsShown());
    // Reopening starts on the first tab again.
    Click(shop->CloseButton());
    OpenOnWater();
    EXPECT_EQ(shop->CurrentTab(), tabs[0].get());
}

// Walks one purchase across the price boundary: 49 is one short of the price of 50, then 50 buys,
// leaving 0 and raising the price to 75.
TEST_F(SkinShopPanel, TheBuyButtonNeedsThePriceAndBuyingRaisesItAndSelectsTheNewSkin) {
    PlayerProfile::SetSoftCurrency(49);
    SkinShop& page = OpenOnWater();
    EXPECT_EQ(States(page), (std::vector{UIItemState::Selected, UIItemState::Locked, UIItemState::Locked}));
    ASSERT_TRUE(Shown(page.UnlockButton()));
    // Too little currency disables the button but does not hide it; hiding is for a page with
    // nothing left to unlock.
    EXPECT_FALSE(page.UnlockButton()->interactable());
    // A stale button state does not let a purchase through.
    page.Buy();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 49);
    EXPECT_EQ(States(page)[1], UIItemState::Locked);

    PlayerProfile::SetSoftCurrency(50);
    // The page is still open and no frame has run, so the button has to follow the currency change
    // at once.
    EXPECT_TRUE(page.UnlockButton()->interactable());
    signals->Clear();
    Click(page.UnlockButton());
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 0);
    EXPECT_EQ(SkinsManager::Instance()->GetSkinShopData("WaterHand").RandomUnlockPrice, 75);
    EXPECT_EQ(signals->Count("ForceRefreshSoftCurrency"), 1);
    EXPECT_EQ(signals->Count("SelectedSkinChanged"), 1);
    // The new skin is picked at random from the two locked ones, so the test does not name an
    // index. It checks that the old selection dropped to Unlocked, that exactly one item is
    // Selected, and that the manager stored the same id.
    EXPECT_EQ(States(page)[0], UIItemState::Unlocked);
    EXPECT_EQ(Count(page, UIItemState::Selected), 1);
    EXPECT_EQ(page.SelectedItem()->State(), UIItemState::Selected);
    EXPECT_EQ(SkinsManager::Instance()->GetSkinSelectionData("WaterHand").SkinId,
              page.SelectedItem()->SkinConfig()->Id());
    // The balance is 0 against the new price of 75.
    EXPECT_FALSE(page.UnlockButton()->interactable());

    // Tapping the owned default selects it back.
    Click(page.Items()[0]->gameObject()->GetComponent<Engine::Button>());
    EXPECT_EQ(States(page)[0], UIItemState::Selected);
    EXPECT_EQ(SkinsManager::Instance()->GetSkinSelectionData("WaterHand").SkinId, "WaterHand.base");
}

TEST_F(SkinShopPanel, AVideoGrantsOneSkinAtTheSamePriceAndAFullPageHidesBothOffers) {
    SkinShop& page = OpenOnWater();
    ASSERT_TRUE(Shown(page.UnlockByAdsButton()));
    Click(page.UnlockByAdsButton());
    // The page itself is the listener, so the callbacks below run on it directly.
    ASSERT_EQ(video, &page);
    // The offer is withdrawn while a video is under way and returns after the close if a skin is
    // still locked.
    EXPECT_FALSE(Shown(page.UnlockByAdsButton()));
    video->RewardedVideoAdRewardedEvent();
    video->RewardedVideoAdRewardedEvent();  // a repeated callback grants nothing more
    video->RewardedVideoAdClosedEvent();
    // The page starts with two locked skins. One grant leaves 1; a second grant from the repeated
    // callback would leave 0.
    EXPECT_EQ(Count(page, UIItemState::Locked), 1);
    // Unlike a purchase, a video leaves the price at 50.
    EXPECT_EQ(SkinsManager::Instance()->GetSkinShopData("WaterHand").RandomUnlockPrice, 50);
    EXPECT_TRUE(Shown(page.UnlockByAdsButton()));

    Click(page.UnlockByAdsButton());
    video->RewardedVideoAdRewardedEvent();
    video->RewardedVideoAdClosedEvent();
    EXPECT_FALSE(SkinsManager::Instance()->HasLockedSkins("WaterHand"));
    EXPECT_FALSE(Shown(page.UnlockButton()));
    EXPECT_FALSE(Shown(page.UnlockByAdsButton()));
}

// The shop stays closed here and no frame runs between the change and the check, so the marker
// must react to the currency itself. The price is 50, so 49 leaves it off and 50 turns it on.
TEST_F(SkinShopPanel, TheMarkerIsOnExactlyWhileSomeRandomSkinIsAffordable) {
    Engine::Transform* dot = shop->OpenButton()->transform()->Find("Marker/Dot");
    ASSERT_TRUE(dot);
    Engine::GameObject* marker = dot->gameObject();
    PlayerProfile::SetSoftCurrency(49);
    EXPECT_FALSE(marker->activeSelf());
    PlayerProfile::SetSoftCurrency(50);
    EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
