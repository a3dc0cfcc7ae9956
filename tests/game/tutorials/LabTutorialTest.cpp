// The lab tutorial in the default pack's hand lab: a new player (knife on the right, water on the
// left) opens the lab for the first time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/testing/Headless.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/hands/HandConfig.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/LabTutorial.h"
#include "game/ui/Labaratory/HandTab.h"
#include "game/ui/Labaratory/LabUI.h"
#include "support/ContentGame.h"
#include "support/LogLines.h"
#include "support/SignalRecorder.h"

namespace {

using Data::Hub;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;

// Drives the lab's first-visit tutorial with hub signals and direct profile writes instead of
// taps, then reads back its active flag, its marked tile and the passed flag. SetUp boots the
// game, waits for the level progress signal and collects the tutorial and both hand tabs. Each
// test then prepares owned or target hands before it opens the lab. From there, changes to the
// selected hand ids move the tutorial from the left side to the right and close it.
class LabTutorialInTheHandLab : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.loaded());
        engine = &game.headless();
        engine->Boot();
        ASSERT_TRUE(engine->Until([&] { return signals.Count("LevelProgressChanged") == 1; }, 60));
        // Inactive objects are searched too, since the tutorial's object may be switched off until
        // the lab opens.
        tutorial = Engine::FindObjectOfType<Tutorials::LabTutorial>(true);
        ASSERT_NE(tutorial, nullptr);
        for (auto* tab : Engine::FindObjectsOfType<UI::Labaratory::HandTab>(true)) tabs.push_back(tab);
        ASSERT_EQ(tabs.size(), 2u);
        // Added last, so warnings logged while booting stay out of the exact count in the last
        // test.
        Engine::Log::AddSink(&warnings);
    }
    // The sink is a member of this fixture, so the log must let go of it before the fixture is
    // destroyed.
    void TearDown() override { Engine::Log::RemoveSink(&warnings); }
    void Open() {
        Fire(Hub::ToggleLab, true);
        engine->Frames(6);
    }
    void AfterTheScroll() { engine->Seconds(0.8); }
    bool Shown() const { return tutorial->gameObject()->activeSelf(); }
    // One scrollable tab is enough for true. A false result therefore proves that both tabs are
    // locked, while true proves only that at least one is free.
    bool AnyTabScrollsByHand() const {
        for (auto* tab : tabs) {
            auto* scroll = tab->gameObject()->GetComponentInChildren<Engine::ScrollRect>(true);
            if (scroll && scroll->vertical()) return true;
        }
        return false;
    }

    TestSupport::ContentGame game;
    TestSupport::SignalRecorder signals;
    Engine::Testing::Headless* engine = nullptr;
    Tutorials::LabTutorial* tutorial = nullptr;
    std::vector<UI::Labaratory::HandTab*> tabs;
    TestSupport::LogLines warnings{Engine::LogLevel::Warning};
};

TEST_F(LabTutorialInTheHandLab, WithATargetHandNotOwnedTheLabShowsNoTutorial) {
    ASSERT_FALSE(PlayerProfile::UnlockedHandIds().Contains("EarthHand"));
    Open();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(PlayerProfile::LabTutorialPassed());
}

TEST_F(LabTutorialInTheHandLab, MarksALeftTileThenARightTileAndClosesAfterTheRightChange) {
    PlayerProfile::UnlockedHandIds().Add("EarthHand");
    Open();
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(AnyTabScrollsByHand());
    // The marked tile is read only after the scroll to it has had time to finish.
    AfterTheScroll();
    // Knife on the right, water on the left (a selected tile, which cannot be tapped): the earth.
    EXPECT_EQ(tutorial->LeftTargetHandId(), "EarthHand") << "the first target on neither side";
    ASSERT_NE(tutorial->MarkedItem(), nullptr);
    EXPECT_EQ(tutorial->MarkedItem()->HandId(), "EarthHand");
    EXPECT_EQ(tutorial->MarkedItem()->State(), UI::Labaratory::UIItemState::Unlocked) << "a tile to tap";

    // Knife was already on the right, so it is now on both sides and water is on neither, which
    // makes water the right target below.
    PlayerProfile::SetSelectedLeftHandId("KnifeHand");  // any change counts
    EXPECT_TRUE(PlayerProfile::LabTutorialPassed()) << "passed at the first change";
    AfterTheScroll();
    EXPECT_EQ(tutorial->RightTargetHandId(), "WaterHand") << "not the knife, now on both sides";
    ASSERT_NE(tutorial->MarkedItem(), nullptr);
    EXPECT_EQ(tutorial->MarkedItem()->State(), UI::Labaratory::UIItemState::Unlocked);
    // Earth is not the marked water, yet the change still ends the tutorial.
    PlayerProfile::SetSelectedRightHandId("EarthHand");
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(AnyTabScrollsByHand());
    Fire(Hub::ToggleLab, false);
    Open();
    EXPECT_FALSE(Shown()) << "never again";
}

TEST_F(LabTutorialInTheHandLab, ARightChangeWhileTheLeftIsIntroducedClosesAndPassesIt) {
    PlayerProfile::UnlockedHandIds().Add("EarthHand");
    Open();
    AfterTheScroll();
    PlayerProfile::SetSelectedRightHandId("EarthHand");
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(PlayerProfile::LabTutorialPassed());
}

TEST_F(LabTutorialInTheHandLab, WithNoTargetForASideItClosesPassedWithAWarning) {
    const auto* knife = game.pack().Get<Data::Hands::HandConfig>("KnifeHand");
    ASSERT_NE(knife, nullptr);
    // A left target must be on neither side, and the only candidate is already on the right.
    tutorial->SetTargetHands({knife});  // the knife is on the right: no left target
    Open();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(PlayerProfile::LabTutorialPassed());
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_NE(warnings.texts[0].find("no target hand"), std::string::npos);
}

}  // namespace
