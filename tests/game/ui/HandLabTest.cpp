// The hand lab on one side's menu of two tabs (water and knife; earth and meteor): the tiles'
// states, choosing a hand, the new-hand markers down to the lobby button, and the previews.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/Preview/PreviewHandChooser.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/Indication.h"
#include "game/ui/Labaratory/HandMenu.h"
#include "game/ui/Labaratory/LabUI.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"
#include "support/UiNode.h"

namespace {

using namespace Engine;
using namespace UI::Labaratory;
using Data::Hub;
using Hands::Preview::PreviewHand;
using Hands::Preview::PreviewHandChooser;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;
using TestSupport::UiNode;

// Builds a hand menu out of bare nodes, with fields set by hand, and checks it against the player
// profile. A click on a tile's button passes through the tile to the menu, which changes the
// selected hand in the profile; tiles, tab markers and the lobby marker are then read back. SetUp
// fills the profile before a test builds its menu, since the first states are checked right after
// building. Menu makes one side at a time, so a test can compare right with left.
class HandLab : public ::testing::Test {
protected:
    // Leaves MeteorHand as the one hand not unlocked, so each tile state has an example: on the
    // right, knife is selected, water is merely unlocked and meteor is locked.
    void SetUp() override {
        const char* ids[] = {"WaterHand", "KnifeHand", "EarthHand", "MeteorHand"};
        for (int i = 0; i < 4; ++i) hands[i].SetIdentityAndName(ids[i], ids[i]);
        for (const char* id : {"WaterHand", "KnifeHand", "EarthHand"})
            PlayerProfile::UnlockedHandIds().Add(id);
        PlayerProfile::SetSelectedRightHandId("KnifeHand");
        PlayerProfile::SetSelectedLeftHandId("WaterHand");
        // EarthHand is both owned and new, so a test can choose it and watch its marker go out.
        PlayerProfile::NewHandsIds().Add("EarthHand");
    }
    // The tile's button sits on the tile's own object, while the marker and the icon are children.
    // The tile keeps a pointer to the config, so the config has to outlive it.
    HandItem* Tile(GameObject* parent, const Data::Hands::HandConfig& hand) {
        GameObject* go = UiNode(hand.Id(), parent);
        auto* item = go->AddComponent<HandItem>();
        SetField(*item, "_handConfig", &hand);
        SetField(*item, "_button", go->AddComponent<Button>());
        SetField(*item, "_indicator", UiNode("New", go));
        // The child's name matters: the mirroring test looks the icon up as "Icon".
        SetField(*item, "_handIcons", std::vector<Ref<Image>>{UiNode("Icon", go)->AddComponent<Image>()});
        return item;
    }
    // The tab's button and its marker are made beside the tab, under the same parent, and not
    // inside it.
    HandTab* Tab(GameObject* parent, const std::string& name, std::vector<Ref<HandItem>> items) {
        GameObject* go = UiNode(name, parent);
        auto* tab = go->AddComponent<HandTab>();
        GameObject* b = UiNode(name + "Button", parent);
        auto* button = b->AddComponent<HandTabButton>();
        SetField(*button, "_button", b->AddComponent<Button>());
        SetField(*button, "_indicator", UiNode("New", b));
        SetField(*tab, "_button", button);
        SetField(*tab, "_scrollContent", go->GetComponent<RectTransform>());
        SetField(*tab, "_items", items);
        return tab;
    }
    // One side's menu; each tab's tiles under the tab itself.
    HandMenu* Menu(HandType side) {
        // The build scope lasts until the return, so it covers every component added and every
        // field set in this function.
        ObjectTreeBuild build;
        GameObject* go = UiNode("Menu");
        GameObject* holder = UiNode("Tabs", go);
        // Both tabs start with no tiles because a tile needs its tab's object as a parent; the
        // lists are set once the tabs exist.
        HandTab* first = Tab(holder, "Tab0", {});
        HandTab* second = Tab(holder, "Tab1", {});
        SetField(*first, "_items",
                 std::vector<Ref<HandItem>>{Tile(first->gameObject(), hands[0]),
                                            Tile(first->gameObject(), hands[1])});
        SetField(*second, "_items",
                 std::vector<Ref<HandItem>>{Tile(second->gameObject(), hands[2]),
                                            Tile(second->gameObject(), hands[3])});
        auto* menu = go->AddComponent<HandMenu>();
        SetField(*menu, "_handType", side);
        SetField(*menu, "_tabs", std::vector<Ref<HandTab>>{first, second});
        return menu;
    }
    // The lobby's lab button with its marker; returns the marker.
    static GameObject* LobbyLabButtonMarker() {
        ObjectTreeBuild build;
        GameObject* b = UiNode("LabButton");
        GameObject* marker = UiNode("Marker", b);
        auto* indication = b->AddComponent<UI::Indication>();
        SetField(*indication, "_indicator", marker);
        SetField(*b->AddComponent<LabButton>(), "_indication", indication);
        return marker;
    }
    // Tiles are addressed by tab and position: (0, 0) water, (0, 1) knife, (1, 0) earth, (1, 1)
    // meteor.
    static HandItem* Item(HandMenu* menu, int tab, int i) { return menu->Tabs()[tab]->Items()[i].get(); }

    // Members are built in this order and destroyed in reverse, so the harness is there before the
    // profile fixture and the recorder and outlasts both.
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    // Tiles and previews hold addresses of these elements, and their order matches the ids given
    // in SetUp.
    Data::Hands::BeamHandConfig hands[4];
};

// Follows the right side from its first state through a refused and an accepted choice to being
// enabled again.
TEST_F(HandLab, TilesShowTheSidesHandAndOnlyOwnedOnesCanBeChosen) {
    HandMenu* menu = Menu(HandType::Right);
    EXPECT_EQ(menu->CurrentTab(), menu->Tabs()[0].get());
    EXPECT_EQ(Item(menu, 0, 1)->State(), UIItemState::Selected);  // knife on the right
    EXPECT_EQ(Item(menu, 0, 0)->State(), UIItemState::Unlocked);
    // The hand already worn cannot be pressed again, just as a locked one cannot.
    EXPECT_FALSE(Item(menu, 0, 1)->Button()->interactable());
    EXPECT_EQ(Item(menu, 0, 0)->RectTransform(), nullptr);

    // Showing one tab hides the other, and the menu's current tab follows the toggle.
    menu->Tabs()[1]->Toggle(true);
    EXPECT_EQ(menu->CurrentTab(), menu->Tabs()[1].get());
    EXPECT_FALSE(menu->Tabs()[0]->IsShown());
    HandItem* meteor = Item(menu, 1, 1);
    EXPECT_EQ(meteor->State(), UIItemState::Locked);
    EXPECT_FALSE(meteor->Button()->interactable());
    meteor->Clicked().OnNext(meteor);  // even a click that gets through puts no locked hand on
    EXPECT_EQ(PlayerProfile::SelectedRightHandId().value_or(""), "KnifeHand");

    HandItem* earth = Item(menu, 1, 0);
    // This goes through the button itself, so it covers the whole way from the press to the
    // profile. The menu was built for the right side, so the left selection must stay on water.
    earth->Button()->onClick().OnNext({});
    EXPECT_EQ(PlayerProfile::SelectedRightHandId().value_or(""), "EarthHand");
    EXPECT_EQ(PlayerProfile::SelectedLeftHandId().value_or(""), "WaterHand");
    EXPECT_EQ(earth->State(), UIItemState::Selected);
    // The recorder's text is the signal's name followed by the hand's id; the last entry is the
    // one this click caused.
    EXPECT_EQ(signals.Only({"RightHandChanged"}).back(), "RightHandChanged EarthHand");

    // Enabled again, the menu opens on its first tab, where knife is no longer selected.
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    EXPECT_EQ(menu->CurrentTab(), menu->Tabs()[0].get());
    EXPECT_TRUE(menu->Tabs()[0]->IsShown());
    EXPECT_FALSE(menu->Tabs()[1]->IsShown());
    EXPECT_EQ(Item(menu, 0, 1)->State(), UIItemState::Unlocked);
}

// The left menu is used here, so wearing a new hand on either side's menu has to clear its marker;
// EarthHand starts as the only new one.
TEST_F(HandLab, NewHandMarkersClearOnceTheHandIsWornDownToTheLobbyButton) {
    HandMenu* left = Menu(HandType::Left);
    GameObject* lobbyMarker = LobbyLabButtonMarker();

    HandTab* second = left->Tabs()[1].get();
    EXPECT_TRUE(Item(left, 1, 0)->IndicatorShown());
    EXPECT_FALSE(Item(left, 1, 1)->IndicatorShown());
    EXPECT_TRUE(second->HasNewHands());
    EXPECT_FALSE(left->Tabs()[0]->HasNewHands());
    // The lobby marker is lit with no signal fired by the test: its first state comes from the new
    // hands already in the profile.
    EXPECT_TRUE(lobbyMarker->activeSelf());

    second->Toggle(true);
    // One click takes the id out of the new hands, and the tile, its tab and the lobby button all
    // go dark with it.
    Item(left, 1, 0)->Button()->onClick().OnNext({});
    EXPECT_FALSE(PlayerProfile::NewHandsIds().Contains("EarthHand"));
    EXPECT_FALSE(Item(left, 1, 0)->IndicatorShown());
    EXPECT_FALSE(second->HasNewHands());
    EXPECT_FALSE(lobbyMarker->activeSelf());

    // A newly crafted hand marks them again.
    PlayerProfile::UnlockedHandIds().Add("MeteorHand");
    // Both lists are filled before the signal is fired, so whoever reads the profile on hearing it
    // finds the hand there.
    PlayerProfile::NewHandsIds().Add("MeteorHand");
    Fire(Hub::HandUnlocked, std::string("MeteorHand"));
    EXPECT_TRUE(Item(left, 1, 1)->IndicatorShown());
    EXPECT_TRUE(lobbyMarker->activeSelf());
}

// Both menus share the same configs, so the flip can come only from the side: x is -1 on the right
// and 1 on the left.
TEST_F(HandLab, TheRightSideMirrorsTheIcons) {
    HandMenu* right = Menu(HandType::Right);
    HandMenu* left = Menu(HandType::Left);
    auto iconScale = [](HandItem* item) { return item->transform()->Find("Icon")->localScale(); };
    EXPECT_EQ(iconScale(Item(right, 0, 0)), Vector3(-1, 1, 1));
    EXPECT_EQ(iconScale(Item(left, 0, 0)), Vector3(1, 1, 1));
}

TEST_F(HandLab, PreviewsShowTheChosenHandOrTheEmptyHand) {
    ObjectTreeBuild build;
    GameObject* go = GameObject::Create("Chooser");
    GameObject* empty = GameObject::Create("Empty", go->transform());
    std::vector<Ref<PreviewHand>> previews;
    // Two previews share EarthHand, so one id has to switch on more than one object.
    for (int i : {0, 2, 2}) {
        auto* p = GameObject::Create("Preview", go->transform())->AddComponent<PreviewHand>();
        SetField(*p, "_config", &hands[i]);
        previews.push_back(p);
    }
    auto* chooser = go->AddComponent<PreviewHandChooser>();
    SetField(*chooser, "_emptyHand", empty);
    SetField(*chooser, "_hands", previews);
    // The empty hand comes first in the result, then the previews in list order.
    auto shown = [&] {
        std::vector<bool> out{empty->activeSelf()};
        for (auto& p : previews) out.push_back(p->gameObject()->activeSelf());
        return out;
    };
    // Water's preview and the empty hand go off, and both earth previews come on.
    chooser->Choose("EarthHand");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true}));
    chooser->ChooseEmptyHand();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    chooser->Choose("");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
