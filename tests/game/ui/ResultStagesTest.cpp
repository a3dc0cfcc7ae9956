// The win screen's result stages against an ad layer the test plays: the coin multiplier, feature
// progress through the unlock widgets, and callbacks that answer no outstanding request.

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
#include "game/hands/FeaturesManager.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ResizableText.h"
#include "game/ui/ResultStages.h"
#include "game/ui/UnlockUI.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using namespace Engine;
using Data::Hub;
using Data::Contracts::IRewardedVideoListener;
using Features::Feature;
using Profile::PlayerProfile;
using SignalsFramework::SignalExt::Fire;
using TestSupport::SetField;

// Adds a RectTransform to each object so that it can sit in a UI tree. A null parent makes it a
// root.
GameObject* Node(const std::string& name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<RectTransform>();
    return go;
}
Button* MakeButton(const std::string& name, GameObject* parent) {
    return Node(name, parent)->AddComponent<Button>();
}
// Reads the object's own flag, so a hidden parent does not make a button count as hidden.
bool Shown(const Button* b) {
    return b->gameObject()->activeSelf();
}

// Common ground for the stage tests. The test plays the ad layer: a ShowRewardedVideo signal only
// puts its listener into requested, and nothing is answered until the test calls the callbacks on
// the stage itself. This lets it answer twice, too early or without a reward.
class ResultStages : public ::testing::Test {
protected:
    void SetUp() override {
        right.SetIdentityAndName("LightHand", "Light");
        left.SetIdentityAndName("WaterHand", "Water");
        spark.SetIdentity("spell", "spark");
        lightning.SetIdentity("spell", "lightning");
        meteor.SetIdentity("spell", "meteor");
        subs.Add(
            Hub::ShowRewardedVideo.Subscribe([this](IRewardedVideoListener* l) { requested.push_back(l); }));
    }
    // Sets up two features in a fixed order, lightning at index 0 and meteor at index 1. The level
    // count sets the step per show: with 3 levels the tests see progress go 34, 68 and then an
    // unlock, with 4 levels the first step is 25.
    void MakeManager(int lightningLevels) {
        Feature a, b;
        a.Spell = &lightning;
        a.LevelsToUnlock = lightningLevels;
        b.Spell = &meteor;
        b.LevelsToUnlock = 4;
        // The config is a fixture member because the manager is given its address and works with
        // it after this method has returned.
        config.SetFeatures({a, b});
        ObjectTreeBuild build;
        auto* m = GameObject::Create("FeaturesManager")->AddComponent<Features::FeaturesManager>();
        m->SetDefaults(&right, &left, &spark);
        m->SetConfig(&config);
    }
    // Reads the stored progress of the feature now being unlocked, which starts again at 0 once
    // that feature is unlocked.
    static int Progress() { return PlayerProfile::UnlockingFeatureData().Progress; }

    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    Data::Hands::BeamHandConfig right, left;
    SpellDataBase spark, lightning, meteor;
    Features::UnlockFeatureConfig config;
    std::vector<IRewardedVideoListener*> requested;
    // Declared last and so destroyed first, while the requested list its subscription writes to
    // still exists.
    CompositeDisposable subs;
};

// Handles into one built stage. completed is raised by a subscription each test makes for itself.
struct Scores {
    UI::Screens::ScoresStage* stage;
    Button *continueBtn, *rewardBtn;
    Text *coins, *multiplier;
    int completed = 0;
};

class ScoresStageTest : public ResultStages {
protected:
    // Builds a StatsTracker beside the stage, since the coins shown are those gained since the
    // level started. A test must therefore fire LevelStarted before it raises the currency, and
    // call Toggle after.
    Scores Make(float multiplier) {
        ObjectTreeBuild build;
        GameObject* tracker = GameObject::Create("Stats");
        tracker->AddComponent<Levels::StatsTracker>();
        GameObject* go = Node("ScoresStage");
        Scores s{};
        s.continueBtn = MakeButton("Continue", go);
        s.rewardBtn = MakeButton("Reward", go);
        GameObject* coins = Node("Coins", go);
        s.coins = coins->AddComponent<Text>();
        // The stage writes through the ResizableText, which passes the string to the plain Text on
        // the same object; the tests read that Text.
        auto* resizable = coins->AddComponent<UI::ResizableText>();
        SetField(*resizable, "_text", s.coins);
        s.multiplier = Node("Multiplier", go)->AddComponent<Text>();
        s.stage = go->AddComponent<UI::Screens::ScoresStage>();
        SetField(*s.stage, "_coinsText", resizable);
        SetField(*s.stage, "_continueBtn", s.continueBtn);
        SetField(*s.stage, "_rewardBtn", s.rewardBtn);
        SetField(*s.stage, "_multiplierText", s.multiplier);
        SetField(*s.stage, "_rewardMultiplier", multiplier);
        return s;
    }
};

TEST_F(ScoresStageTest, TheVideoMultipliesTheLevelsCoinsOnceEvenWhenTheAdLayerAnswersTwice) {
    struct Case {
        float multiplier;
        int64_t earned, credited;
        const char *text, *multiplierText;
    };
    // The level's own coins are already in the profile, so only the difference is credited: 37 x
    // 10 = 370, less 37, gives 333. In the second case 25 x 1.5 = 37.5 is shown as 38, and 38 - 25
    // gives 13.
    for (Case c : {Case{10, 37, 333, "+370", "10"}, Case{1.5f, 25, 13, "+38", "1.5"}}) {
        SCOPED_TRACE(c.multiplierText);
        PlayerProfile::SetSoftCurrency(100);
        Scores s = Make(c.multiplier);
        subs.Add(s.stage->Completed.Subscribe([&s](const Unit&) { ++s.completed; }));
        // Fired while the profile holds 100, which fixes the baseline; the currency set on the
        // next line then counts as earned in this level.
        Fire(Hub::LevelStarted);
        PlayerProfile::SetSoftCurrency(100 + c.earned);
        s.stage->Toggle(true);
        EXPECT_EQ(s.coins->text(), "+" + std::to_string(c.earned));
        EXPECT_EQ(s.multiplier->text(), c.multiplierText);
        EXPECT_TRUE(Shown(s.continueBtn));
        EXPECT_FALSE(Shown(s.rewardBtn));
        // The stage has left this button hidden, so the test shows it before using it.
        s.rewardBtn->gameObject()->SetActive(true);
        s.rewardBtn->onClick().OnNext({});
        EXPECT_FALSE(Shown(s.continueBtn));
        // Exactly one request per pass, as the list is cleared at the end of each.
        ASSERT_EQ(requested.size(), 1u);
        EXPECT_EQ(requested[0]->ShowReason(), Data::Contracts::RVShowReason::Multiplier);
        // The first round answers the request and closes it. The second finds none outstanding and
        // must neither credit the coins again nor complete the stage again.
        for (int i = 0; i < 2; ++i) {
            s.stage->RewardedVideoAdRewardedEvent();
            s.stage->RewardedVideoAdClosedEvent();
        }
        // For the first case this is 100 + 37 + 333 = 470.
        EXPECT_EQ(PlayerProfile::SoftCurrency(), 100 + c.earned + c.credited);
        EXPECT_EQ(s.coins->text(), c.text);
        EXPECT_EQ(s.completed, 1);
        requested.clear();
        // The tracker is reached through a single Instance(), so the old one has to go, and a
        // frame has to run, before the next pass builds its own.
        Destroy(s.stage->gameObject());
        Destroy(Levels::StatsTracker::Instance()->gameObject());
        game.Frame();
    }
}

TEST_F(ScoresStageTest, AFailedVideoBringsTheButtonsBackAndAClosedOneCompletesWithoutReward) {
    Scores s = Make(10);
    subs.Add(s.stage->Completed.Subscribe([&s](const Unit&) { ++s.completed; }));
    Fire(Hub::LevelStarted);
    PlayerProfile::SetSoftCurrency(20);
    s.stage->Toggle(true);
    // Callbacks before any request are ignored.
    s.stage->RewardedVideoAdRewardedEvent();
    s.stage->RewardedVideoAdClosedEvent();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 20);
    EXPECT_EQ(s.completed, 0);
    s.rewardBtn->onClick().OnNext({});
    // A failure ends the request without completing the stage, so the player can continue or try
    // again. The click below makes a fresh request.
    s.stage->RewardedVideoAdShowFailedEvent();
    EXPECT_TRUE(Shown(s.continueBtn));
    EXPECT_TRUE(Shown(s.rewardBtn));
    EXPECT_EQ(s.completed, 0);
    s.rewardBtn->onClick().OnNext({});
    // Closed with no reward event before it: the stage completes but credits nothing. The reward
    // hangs on the order, rewarded first and closed second.
    s.stage->RewardedVideoAdClosedEvent();
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 20);
}

// Handles into the stage and its progress widget, with one counter for completions and one for
// finished fill animations.
struct SpellStage {
    UI::Screens::UnlockSpellStage* stage;
    UI::UnlockSingleFeatureUI* widget;
    Image* fill;
    Text* percent;
    Button* continueBtn;
    int completed = 0, animationsDone = 0;
};

class UnlockSpellStageTest : public ResultStages {
protected:
    SpellStage Make() {
        ObjectTreeBuild build;
        GameObject* go = Node("UnlockSpellStage");
        SpellStage s{};
        GameObject* w = Node("Widget", go);
        s.fill = Node("Fill", w)->AddComponent<Image>();
        s.percent = Node("Percent", w)->AddComponent<Text>();
        s.widget = w->AddComponent<UI::UnlockSingleFeatureUI>();
        SetField(*s.widget, "m_FeatureProgressImage", s.fill);
        SetField(*s.widget, "m_ProgressText", s.percent);
        s.continueBtn = MakeButton("Continue", go);
        s.stage = go->AddComponent<UI::Screens::UnlockSpellStage>();
        // The stage's field is of the base type UnlockUI, so the pointer is converted before it is
        // stored.
        SetField(*s.stage, "m_UnlockUI", static_cast<UI::UnlockUI*>(s.widget));
        SetField(*s.stage, "m_ContinueBtn", s.continueBtn);
        return s;
    }
};

TEST_F(UnlockSpellStageTest, EachShowAddsOneLevelFillsWithinTheMaximumTimeAndUnlocksAt100) {
    MakeManager(3);
    SpellStage s = Make();
    subs.Add(s.stage->Completed.Subscribe([&s](const Unit&) { ++s.completed; }));
    subs.Add(s.widget->onUnlockAnimationComplete.Subscribe([&s](UI::UnlockUI*) { ++s.animationsDone; }));
    // Stored progress after each show. The third step reaches the end, so the spell unlocks and
    // the profile already holds 0 for the next feature while the label still reads 100%.
    const int expected[] = {34, 68, 0};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        s.stage->Toggle(true);
        EXPECT_FALSE(Shown(s.continueBtn));
        EXPECT_TRUE(s.widget->AnimationIsPlaying());
        // Partway through the animation the fill must already exceed what earlier shows left,
        // which is 0, 0.34 and 0.68 for the three levels.
        game.Seconds(0.5);
        // Halfway through the fill, never past the step.
        EXPECT_GT(s.fill->fillAmount(), level * 0.34f);
        // Brings the time since the show to 1.05 seconds, by which point the fill must have ended
        // and the continue button must be out.
        game.Seconds(0.55);
        EXPECT_FALSE(s.widget->AnimationIsPlaying());
        EXPECT_EQ(s.animationsDone, level + 1);
        EXPECT_TRUE(Shown(s.continueBtn));
        EXPECT_EQ(s.percent->text(), level < 2 ? std::to_string(expected[level]) + "%" : "100%");
        EXPECT_EQ(s.widget->NewFeatureUnlocked(), level == 2);
        EXPECT_EQ(Progress(), expected[level]);
        // Two clicks in a row must complete the stage once; a second completion would make the
        // screen step past the following stage.
        s.continueBtn->onClick().OnNext({});
        s.continueBtn->onClick().OnNext({});
        EXPECT_EQ(s.completed, level + 1);
        // Hidden before the next pass, so that Toggle(true) is a new show and adds another level.
        s.stage->Toggle(false);
    }
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("lightning"));
    // One unlock signal over the three shows: the first two steps must not announce anything.
    EXPECT_EQ(signals.Only({"SpellUnlocked"}).size(), 1u);
}

TEST_F(UnlockSpellStageTest, WithEveryFeatureUnlockedItCompletesAtOnceAndAddsNothing) {
    // Stored before the manager is created, so it finds no feature left to work on.
    PlayerProfile::UnlockedSpells().Add("lightning");
    PlayerProfile::UnlockedSpells().Add("meteor");
    MakeManager(3);
    SpellStage s = Make();
    subs.Add(s.stage->Completed.Subscribe([&s](const Unit&) { ++s.completed; }));
    // No frame runs before the check, so completion has to happen inside Toggle itself; a stage
    // that waited for an animation here would hold up the win screen.
    s.stage->Toggle(true);
    EXPECT_EQ(s.completed, 1);
    EXPECT_FALSE(s.widget->AnimationIsPlaying());
    EXPECT_TRUE(signals.Only({"SpellUnlocked"}).empty());
}

TEST(ProgressFill, ThePercentageRoundsHalvesToEvenAndTheFillNeverOutlastsTheMaximumTime) {
    // An ordinary value rounds to the nearest. The two halves below go to the even neighbour, 12.5
    // to 12 and 13.5 to 14, where rounding halves up would give 13 and 14.
    EXPECT_EQ(UI::ProgressFill::Percent(33.9f), "34%");
    EXPECT_EQ(UI::ProgressFill::Percent(12.5f), "12%");
    EXPECT_EQ(UI::ProgressFill::Percent(13.5f), "14%");
    UI::ProgressFill fill;
    // Starts at 68 and adds 32 to reach 100, with 1 second as the longest time allowed. After 0.99
    // s the fill is still running; another 0.02 s makes 1.01 and ends it on the target.
    fill.Begin(68, 32, 0.1f, 1);
    EXPECT_FALSE(fill.Step(0.99f));
    EXPECT_TRUE(fill.Step(0.02f));
    EXPECT_FLOAT_EQ(fill.Progress(), 100);
}

// Handles into the stage, its widget and the four buttons whose visibility the tests follow.
struct FeatureStage {
    UI::Screens::UnlockFeatureStage* stage;
    UI::UnlockFeatureUI* widget;
    Button *continueBtn, *unlockNow, *tryHand, *noThanks;
    int completed = 0;
};

class UnlockFeatureStageTest : public ResultStages {
protected:
    FeatureStage Make() {
        ObjectTreeBuild build;
        GameObject* go = Node("UnlockFeatureStage");
        FeatureStage s{};
        s.widget = Node("Widget", go)->AddComponent<UI::UnlockFeatureUI>();
        s.continueBtn = MakeButton("Continue", go);
        s.unlockNow = MakeButton("UnlockNow", go);
        s.tryHand = MakeButton("TryHand", go);
        s.noThanks = MakeButton("NoThanks", go);
        s.stage = go->AddComponent<UI::Screens::UnlockFeatureStage>();
        SetField(*s.stage, "_unlockFeatureUI", s.widget);
        SetField(*s.stage, "_continueBtn", s.continueBtn);
        SetField(*s.stage, "_unlockNow", s.unlockNow);
        SetField(*s.stage, "_tryHandBtn", s.tryHand);
        SetField(*s.stage, "_noThanksBtn", s.noThanks);
        // Counts in the fixture and not in s, because s is returned by value and a reference to
        // the local could dangle.
        subs.Add(s.stage->Completed.Subscribe([this](const Unit&) { ++completedCount; }));
        return s;
    }
    // Order of the flags in the expected lists: continue, unlock now, try hand, no thanks.
    std::vector<bool> ButtonsShown(const FeatureStage& s) {
        return {Shown(s.continueBtn), Shown(s.unlockNow), Shown(s.tryHand), Shown(s.noThanks)};
    }
    int completedCount = 0;
};

TEST_F(UnlockFeatureStageTest, UnlockNowOffersNoThanksLaterAndARepeatedRewardUnlocksOnlyOneFeature) {
    // Four levels give a step of 25, so one show leaves the feature well short of unlocking and
    // the video has something to offer.
    MakeManager(4);
    FeatureStage s = Make();
    s.stage->Toggle(true);
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{false, false, false, false}));
    // Long enough for the fill to end; until then all four buttons stay hidden.
    game.Seconds(1.1);
    EXPECT_EQ(Progress(), 25);
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{false, true, false, false}));
    // No thanks joins later than unlock now, somewhere within these 2.5 seconds.
    game.Seconds(2.5);
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{false, true, false, true}));
    // Unlock now cancels a pending no-thanks: shown again only after the failed video's delay.
    s.unlockNow->onClick().OnNext({});
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]->ShowReason(), Data::Contracts::RVShowReason::Unlock);
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{false, false, false, false}));
    // A second reward acting on its own would go on to the next feature and unlock meteor as well,
    // which the checks below rule out.
    for (int i = 0; i < 2; ++i) {
        s.stage->RewardedVideoAdRewardedEvent();
        s.stage->RewardedVideoAdClosedEvent();
    }
    // The reward starts the widget again, to run from 25 to the end, so the unlock is checked only
    // after this second fill.
    EXPECT_TRUE(s.widget->AnimationIsPlaying());
    game.Seconds(1.1);
    EXPECT_TRUE(s.widget->NewFeatureUnlocked());
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(PlayerProfile::SpellUnlocked("lightning"));
    EXPECT_FALSE(PlayerProfile::SpellUnlocked("meteor"));
    // The profile has moved on to index 1, meteor, and starts it from zero.
    EXPECT_EQ(PlayerProfile::UnlockingFeatureData(),
              (Data::Features::FeatureData{.Index = 1, .Progress = 0}));
    // Try hand both completes the stage and leads to the lab. The signal order matters: the lab is
    // opened before the feature is introduced.
    s.tryHand->onClick().OnNext({});
    EXPECT_EQ(completedCount, 1);
    EXPECT_EQ(signals.Only({"SpellUnlocked", "ToggleLab", "IntroduceFeature"}),
              (std::vector<std::string>{"SpellUnlocked", "ToggleLab true", "IntroduceFeature"}));
}

TEST_F(UnlockFeatureStageTest, AClosedVideoWithoutRewardOffersContinue) {
    MakeManager(4);
    FeatureStage s = Make();
    s.stage->Toggle(true);
    game.Seconds(1.1);
    // Clicked before no thanks has appeared, so its delay is still running.
    s.unlockNow->onClick().OnNext({});
    // Longer than the 2.5 seconds within which the other test sees no thanks appear, so the button
    // staying hidden shows that the click cancelled it.
    game.Seconds(3);
    EXPECT_FALSE(Shown(s.noThanks));
    s.stage->RewardedVideoAdClosedEvent();
    // With the offer used up, continue is the only way on, and the stored progress keeps the step
    // already made.
    EXPECT_EQ(ButtonsShown(s), (std::vector<bool>{true, false, false, false}));
    s.continueBtn->onClick().OnNext({});
    EXPECT_EQ(completedCount, 1);
    EXPECT_EQ(Progress(), 25);
}

}  // namespace
