// The lobby's HUD on the default pack (the coin counter, the settings panel) and the location bar
// on a small fixture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiObjects.h"
#include "game/frame/Hub.h"
#include "game/hands/BeamHandConfig.h"
#include "game/hands/FeaturesManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/LocationConfig.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/LocationBarUI.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/SoftCurrencyPanel.h"
#include "support/ContentGame.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using Profile::PlayerProfile;
using TestSupport::SetField;

// Checks the lobby's coin counter and settings panel inside the loaded game, and the location bar
// on a hand-wired object. The first fixture loads the pack, finds the panels in the running scene
// and moves time on by whole seconds or parts of them to catch animations midway. The second fills
// the bar's fields while it is inactive, then Show writes the location, the features and the
// profile before switching it on. Both work through the shared player profile, so what a test
// stores there decides what the widgets show.
class LobbyHud : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestSupport::ContentGame>();
        // A failed assertion here ends SetUp, and the test body is then skipped, so no test goes
        // on with null panels.
        ASSERT_TRUE(game->loaded());
        // The panels are looked up only after a few frames have run.
        game->headless().Frames(3);
        coins = Engine::FindObjectOfType<UI::SoftCurrencyPanel>();
        settings = Engine::FindObjectOfType<UI::SettingsPanel>();
        ASSERT_TRUE(coins && settings);
        coinsText = coins->transform()->Find("Value")->gameObject()->GetComponent<Engine::Text>();
        background =
            settings->transform()->Find("Panel")->gameObject()->GetComponent<Engine::RectTransform>();
    }
    // The raw pointers below refer to objects of the loaded game and own nothing, so they must not
    // be used after this reset.
    void TearDown() override { game.reset(); }
    void Seconds(double s) { game->headless().Seconds(s); }

    std::unique_ptr<TestSupport::ContentGame> game;
    UI::SoftCurrencyPanel* coins = nullptr;
    UI::SettingsPanel* settings = nullptr;
    Engine::Text* coinsText = nullptr;
    Engine::RectTransform* background = nullptr;
};

// The times are measured from the call that starts the count: delay until 0.4 s, counting until
// 1.2 s.
TEST_F(LobbyHud, TheCoinCounterCountsUpToTheBalanceAfterItsDelayAndReportsTheEndOnce) {
    // Setting the balance alone updates the text at once, with no animation.
    PlayerProfile::SetSoftCurrency(180);
    EXPECT_EQ(coinsText->text(), "180");
    int completed = 0;
    auto sub = coins->AnimationComplete.Subscribe([&](const Engine::Unit&) { ++completed; });
    // The argument is the amount just gained: the count starts from 180 - 80 = 100 and ends at the
    // balance of 180.
    coins->AnimateValuesToProfile(80);
    Seconds(0.3);  // still in the 0.4 s delay
    EXPECT_EQ(coinsText->text(), "100");
    Seconds(0.5);  // halfway through the 0.8 s count
    int shown = std::stoi(coinsText->text());
    // At 0.8 s in all, an even count would show about 140; the wide bounds leave room for frame
    // steps and easing.
    EXPECT_GT(shown, 110);
    EXPECT_LT(shown, 170);
    EXPECT_EQ(completed, 0);
    // 1.8 s have now passed, well beyond the end at 1.2 s, so a second report would have been
    // counted too.
    Seconds(1);
    EXPECT_EQ(coinsText->text(), "180");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(coins->IsAnimating());
}

// Each ignored press comes right after an accepted one, with no time between. Had it counted, the
// panel would end in the opposite state.
TEST_F(LobbyHud, TheSettingsPanelIgnoresPressesWhileFoldingAndOpensWithoutRateUsWhenRefused) {
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 0);
    settings->Toggle();
    EXPECT_TRUE(settings->IsTweening());
    settings->Toggle();  // ignored: still folding out
    Seconds(0.5);
    EXPECT_TRUE(settings->IsActive());
    // Fully open, the panel is 500 high with the RateUs row and 340 without it.
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 500);

    settings->Toggle();
    settings->Toggle();  // ignored: folding in
    Seconds(0.5);
    EXPECT_FALSE(settings->IsActive());
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 0);
    EXPECT_FALSE(settings->transform()->Find("Panel/RateUs")->gameObject()->activeInHierarchy());

    // This is a copy, so the profile changes only when it is set back. That happens while the
    // panel is closed, and the next opening picks it up.
    auto rate = PlayerProfile::RateUsData();
    rate.RateUsDeniedCompletely = true;
    PlayerProfile::SetRateUsData(rate);
    settings->Toggle();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 340);
    // The row's own flag is checked here, as the panel around it is open; the earlier check on the
    // closed panel asked only whether the row was visible in the hierarchy.
    EXPECT_FALSE(settings->transform()->Find("Panel/RateUs")->gameObject()->activeSelf());
}

TEST_F(LobbyHud, ReturningToTheLobbyCollapsesAnOpenPanelAtOnce) {
    settings->Toggle();
    // Stops partway through folding out, so the collapse has to cut off a running tween.
    Seconds(0.1);
    // No frame runs between the signal and the checks, so the panel must be closed and flat by the
    // time this call returns.
    Data::Hub::RequestLobbyTransition.OnNext({});
    EXPECT_FALSE(settings->IsActive());
    EXPECT_FALSE(settings->IsTweening());
    EXPECT_FLOAT_EQ(background->sizeDelta().y, 0);
    settings->Toggle();  // opens again straight away
    // Shows that the tween cut off above does not go on blocking presses.
    EXPECT_TRUE(settings->IsTweening());
}

// The toggles are called directly, not through their buttons; for sound the Off look is checked as
// well as the profile.
TEST_F(LobbyHud, TheSwitchesFlipTheProfileAndTheirLooksFollow) {
    auto* offLook = settings->transform()->Find("Panel/Sound/Off")->gameObject();
    EXPECT_FALSE(offLook->activeSelf());
    settings->ToggleSoundState();
    EXPECT_TRUE(PlayerProfile::SoundDisabled());
    EXPECT_TRUE(offLook->activeSelf());
    settings->ToggleVibroState();
    EXPECT_TRUE(PlayerProfile::VibroDisabled());
}

// A location bar of five cells with both markers, over a location of `levels` levels.
class LocationBar : public ::testing::Test {
protected:
    void SetUp() override {
        // The profile is shared between tests, so it is reset both here and in TearDown.
        PlayerProfile::Reset();
        // These pointers lead into levelData, which must therefore not be resized afterwards.
        for (auto& l : levelData) levels.push_back(&l);
        canvas = Engine::CreateCanvas();
        auto* go = Engine::CreateUIObject("Bar", canvas->transform());
        // The bar stays inactive while it is wired; Show switches it on once everything it reads
        // is in place.
        go->SetActive(false);
        bar = go->AddComponent<UI::LocationBarUI>();
        auto* cellsParent = Engine::CreateUIObject("Cells", go->transform());
        for (int i = 0; i < 5; ++i) {
            auto* cell = Engine::CreateUIObject("Cell", cellsParent->transform());
            cell->GetComponent<Engine::RectTransform>()->SetSizeDelta({100, 40});
            cells.push_back(cell->AddComponent<Engine::Image>());
        }
        hand =
            Engine::CreateUIObject("Hand", cellsParent->transform())->GetComponent<Engine::RectTransform>();
        check =
            Engine::CreateUIObject("Check", cellsParent->transform())->GetComponent<Engine::RectTransform>();
        std::vector<Engine::Ref<Engine::Image>> refs(cells.begin(), cells.end());
        SetField(*bar, "_cells", refs);
        SetField(*bar, "_cellsParent", cellsParent->GetComponent<Engine::RectTransform>());
        SetField(*bar, "_handIcon", hand);
        SetField(*bar, "_checkmark", check);
        spark.SetIdentity("spell", "spark");
        spell.SetIdentity("spell", "lightning");
        meteor.SetIdentity("spell", "meteor");
        right.SetIdentityAndName("LightHand", "Light");
        left.SetIdentityAndName("WaterHand", "Water");
    }
    void TearDown() override { PlayerProfile::Reset(); }

    // Shows the bar for a location of `count` levels at `levelIndex`, with the first feature taking
    // `featureLevels` levels of which `done` are completed.
    void Show(int count, int levelIndex, int featureLevels, int done, int featureIndex = 0) {
        // Takes the first levels of the six in the fixture, so count may be at most 6. The order
        // below is built from this member's address, so the location is filled first.
        location = Data::Levels::LocationConfig("", {levels.begin(), levels.begin() + count});
        order = Data::Levels::LocationOrderConfig({&location});
        SetField(*bar, "_locationOrder", static_cast<const Data::Levels::LocationOrderConfig*>(&order));
        Features::Feature f;
        f.Spell = &spell;
        f.LevelsToUnlock = featureLevels;
        // The second feature is a copy with another spell, so both take the same number of levels.
        Features::Feature g = f;
        g.Spell = &meteor;
        features.SetFeatures({f, g});
        // Starting at the second feature means the first has been earned, so its spell is put
        // among the unlocked ones.
        if (featureIndex > 0) PlayerProfile::UnlockedSpells().Add("lightning");
        {
            // The inner block ends the build scope before the profile is set and the bar is
            // switched on.
            Engine::ObjectTreeBuild build;
            auto* manager = Engine::GameObject::Create("Features")->AddComponent<Features::FeaturesManager>();
            manager->SetDefaults(&right, &left, &spark);
            manager->SetConfig(&features);
        }
        PlayerProfile::SetLocationLevelIndex(levelIndex);
        // Progress is stored as completed levels times the manager's own step per level, so the
        // fixture does not repeat that formula.
        PlayerProfile::SetUnlockingFeatureData(
            {.Index = featureIndex, .Progress = done * Features::FeaturesManager::GetProgressForLevel(f)});
        bar->gameObject()->SetActive(true);
        harness.Frames(3);
    }
    // The hand and the checkmark share the cells' parent, so their x can be compared with a cell's
    // directly.
    float CellX(int i) const { return cells[static_cast<size_t>(i)]->rectTransform()->anchoredPosition().x; }

    TestSupport::GameHarness harness;
    std::vector<Data::Levels::LevelData> levelData = std::vector<Data::Levels::LevelData>(6);
    std::vector<const Data::Levels::LevelData*> levels;
    Data::Levels::LocationConfig location;
    Data::Levels::LocationOrderConfig order;
    Features::UnlockFeatureConfig features;
    SpellDataBase spark, spell, meteor;
    Data::Hands::BeamHandConfig right, left;
    Engine::Canvas* canvas = nullptr;
    UI::LocationBarUI* bar = nullptr;
    std::vector<Engine::Image*> cells;
    Engine::RectTransform* hand = nullptr;
    Engine::RectTransform* check = nullptr;
};

TEST_F(LocationBar, CellsShowTheLocationsLevelsDoneCurrentAndToCome) {
    // Four levels with the player at index 2: cells 0 and 1 are done, 2 is current, 3 is to come
    // and the fifth cell is hidden.
    Show(4, 2, 3, 2);
    std::vector<bool> shown;
    for (auto* c : cells) shown.push_back(c->gameObject()->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(cells[0]->color(), Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(cells[1]->color(), Engine::Color(0, 1, 0, 1));
    EXPECT_EQ(cells[2]->color(), Engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
    EXPECT_EQ(cells[3]->color(), Engine::Color::white());
    // The first feature is still being unlocked: no checkmark.
    EXPECT_FALSE(check->gameObject()->activeSelf());
}

TEST_F(LocationBar, TheHandMarksTheLevelThatUnlocksTheNextFeatureWhileItIsInTheLocation) {
    Show(5, 2, 3, 2);  // one level to go
    ASSERT_TRUE(hand->gameObject()->activeSelf());
    // With one level left, the current level itself unlocks the feature: 2 + 1 - 1 = 2.
    EXPECT_FLOAT_EQ(hand->anchoredPosition().x, CellX(2));

    // Switched off first, so the second Show again sets everything up on an inactive bar and then
    // enables it afresh.
    bar->gameObject()->SetActive(false);
    // The unlocking level would be at 2 + 4 - 1 = 5, while the last index here is 4.
    Show(5, 2, 4, 0);  // four to go: past the location's last level
    EXPECT_FALSE(hand->gameObject()->activeSelf());
}

TEST_F(LocationBar, TheCheckmarkMarksWhereThePreviousFeatureUnlocked) {
    Show(5, 3, 3, 1, 1);  // one level into the second feature: the first unlocked two levels back
    ASSERT_TRUE(check->gameObject()->activeSelf());
    // The player is at index 3 and the level at 2 already counted towards the second feature, so
    // the first was completed at 3 - 1 - 1 = 1.
    EXPECT_FLOAT_EQ(check->anchoredPosition().x, CellX(1));
}

}  // namespace
