// The four screens around a level, driven by hub signals and by touches through the event system:
// the lobby's tap (refused before the level has loaded, and handed on to what lies beneath either
// way), the game screen's fades, the win screen's stages and texts, the fail screen's restart.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixtures.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"
#include "game/fx/ABCanvasFader.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelMetaData.h"
#include "game/ui/FailScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LobbyScreen.h"
#include "game/ui/ScreenStage.h"
#include "game/ui/WinScreen.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/ProfileFixture.h"
#include "support/SignalRecorder.h"

namespace {

using namespace Engine;
using Data::Hub;
using SignalsFramework::SignalExt::Fire;
using ::testing::ElementsAre;
using TestSupport::SetField;
using UiTest::Panel;
using UiTest::PressProbe;

// Adds nothing to the stage, so it does not finish by itself and the tests decide when each one
// completes.
class TestStage final : public UI::Screens::ScreenStage {};

// Shared base for the screen tests: a root canvas to hang panels on, a fader builder and the pair
// of level generation signals. Tests act through hub signals or scripted touches and read the
// outcome from active flags, texts and the order of recorded signals.
class Screens : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    TestSupport::ProfileFixture profile;
    TestSupport::SignalRecorder signals;
    GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }
    // A full-screen fader whose B state shows `root`.
    Tweening::ABCanvasFader* Fader(GameObject* root) {
        // State A is hidden and state B is shown. The two flags switch root itself on and off at
        // those ends, so activeSelf tells the tests which one was reached.
        auto* group = root->AddComponent<CanvasGroup>();
        auto* fader = root->AddComponent<Tweening::ABCanvasFader>();
        SetField(*fader, "_cg", group);
        SetField(*fader, "_cgGO", root);
        SetField(*fader, "_enableGOOnB", true);
        SetField(*fader, "_disableGOOnA", true);
        // Fast enough for a fade to end within the half second the game screen test waits.
        SetField(*fader, "_durationSpeedToA", 4.0f);
        SetField(*fader, "_durationSpeedToB", 4.0f);
        return fader;
    }
    // Plays a whole generation, started and then completed. The index counts from zero while the
    // texts count from one, so Generated(2) gives "Level 3".
    void Generated(int32_t visualLevelIndex) {
        // Static because the signal carries its address, which must stay valid after this method
        // has returned.
        static Data::Levels::LevelData level("L");
        Fire(Hub::LevelGenerationStarted, &level);
        Data::Levels::LevelMetaData meta;
        meta.VisualLevelIndex = visualLevelIndex;
        Fire(Hub::LevelGenerationCompleted, meta);
    }
};

struct Lobby {
    UI::Screens::LobbyScreen* screen;
    GameObject* root;
    Text* levelText;
    GameObject* labButton;
};

// Puts a PressProbe panel under the lobby to see whether a tap is passed on to what lies beneath.
// The hand region is created before the lobby, so the lobby covers it.
class LobbyTap : public Screens {
protected:
    PressProbe* hand = nullptr;
    Lobby lobby{};
    void SetUp() override {
        Screens::SetUp();
        GameObject* handRegion = Panel("HandRegion", canvas->transform());
        handRegion->AddComponent<Image>();
        hand = handRegion->AddComponent<PressProbe>();
        ObjectTreeBuild build;
        GameObject* screen = Panel("Lobby", canvas->transform());
        GameObject* root = Panel("Root", screen->transform());
        GameObject* surface = Panel("Surface", root->transform());
        // Fully transparent, yet its Image is still there for the raycast to hit, which is how a
        // tap anywhere on the screen reaches the lobby.
        surface->AddComponent<Image>()->SetColor(Color::clear());
        GameObject* text = Panel("LevelText", root->transform());
        auto* label = text->AddComponent<Text>();
        // The label comes after the surface and would otherwise catch the taps meant for it.
        label->SetRaycastTarget(false);
        GameObject* lab = Panel("LabButton", root->transform());
        // Ends the button at a fifth of the width and a tenth of the height, so a tap at (50, 50)
        // hits it and one at (540, 960) lands on the surface.
        lab->GetComponent<RectTransform>()->SetAnchorMax({0.2f, 0.1f});
        lab->AddComponent<Image>();
        auto* labButton = lab->AddComponent<Button>();
        GameObject* blocker = Panel("Blocker", root->transform());
        // As the last child it would cover both the surface and the lab button if it started
        // active.
        blocker->SetActive(false);
        // Sits on the surface so that it receives that image's pointer events. Its own object is
        // therefore under _root and goes inactive with it, yet it must still hear the hub signals
        // that bring the lobby back.
        auto* ls = surface->AddComponent<UI::Screens::LobbyScreen>();
        SetField(*ls, "_root", root);
        SetField(*ls, "_levelText", label);
        SetField(*ls, "_labBtn", labButton);
        SetField(*ls, "_overlayClickBlocker", blocker);
        lobby = {ls, root, label, lab};
    }
    // Only schedules the touch, for the frame after the current one, so nothing happens until the
    // test runs frames.
    void Tap(Vector2 at) {
        int64_t frame = game.headless().clock().frameCount() + 1;
        game.headless().touches().Tap(frame, 0, at, 3);
    }
};

TEST_F(LobbyTap, TapBeforeTheLevelHasLoadedIsRefusedButHandedOn) {
    profile.SetVisualLevelIndex(2);
    // Switched off and on again so that the show happens after the index was set; index 2 reads as
    // level 3.
    lobby.screen->Toggle(false);
    lobby.screen->Toggle(true);
    EXPECT_EQ(lobby.levelText->text(), "LEVEL 3");
    static Data::Levels::LevelData level("L");
    // Started without a completion, which leaves the level in its loading state and makes the
    // lobby refuse the tap.
    Fire(Hub::LevelGenerationStarted, &level);
    Tap({540, 960});
    game.Frames(2);
    EXPECT_EQ(signals.Count("LevelStarted"), 0);
    EXPECT_TRUE(lobby.screen->IsActive());
    // The late update raycast the touch again: the lobby is still on top, so it got it again.
    EXPECT_EQ(hand->presses, 0);
    // Lets the first tap run out completely, so the next one arrives as a new press.
    game.Frames(5);

    Generated(2);
    Tap({540, 960});
    // A single frame is enough: the tap starts the level, hides the lobby and reaches the hand all
    // within it.
    game.Frame();
    EXPECT_THAT(signals.Only({"LevelStarted"}), ElementsAre("LevelStarted"));
    EXPECT_FALSE(lobby.root->activeSelf());
    EXPECT_EQ(hand->presses, 1);  // in the late phase of the tap's frame, the same touch went on
}

TEST_F(LobbyTap, LabButtonOpensTheLabWithoutStartingTheLevel) {
    Generated(0);
    // This tap lies inside the button's corner. The level is ready by now, so only the button
    // taking the touch keeps it from starting.
    Tap({50, 50});
    game.Frames(5);
    EXPECT_EQ(signals.Count("LevelStarted"), 0);
    EXPECT_THAT(signals.Only({"ToggleLab"}), ElementsAre("ToggleLab true"));
    EXPECT_FALSE(lobby.screen->IsActive());
    // Closing the lab brings the lobby back, although hiding it has switched off the object the
    // screen sits on.
    Fire(Hub::ToggleLab, false);
    EXPECT_TRUE(lobby.screen->IsActive());
}

class GameScreenFades : public Screens {};

TEST_F(GameScreenFades, FadesWithTheRunAndNotTwiceOnReturn) {
    GameObject* holder = Panel("GameScreen", canvas->transform());
    // Kept inactive while the component is added and wired, then activated below, so the screen
    // starts with its fields in place.
    holder->SetActive(false);
    GameObject* root = Panel("Root", holder->transform());
    auto* fader = Fader(root);
    auto* screen = holder->AddComponent<UI::Screens::GameScreen>();
    SetField(*screen, "_root", root);
    SetField(*screen, "_fadeTweener", static_cast<Tweening::ABTweener*>(fader));
    holder->SetActive(true);
    // Lets the screen settle into its hidden state first; the subscriptions below come after it,
    // so the starting state is not recorded as a fade.
    game.Seconds(0.5);
    EXPECT_FALSE(root->activeSelf());
    std::vector<std::string> fades;
    CompositeDisposable watch;
    watch.Add(fader->AReached.Subscribe([&](const Unit&) { fades.push_back("out"); }));
    watch.Add(fader->BReached.Subscribe([&](const Unit&) { fades.push_back("in"); }));
    Fire(Hub::LevelStarted);
    game.Seconds(0.5);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(screen->IsActive());
    Fire(Hub::LevelFailed);
    game.Seconds(0.5);
    Fire(Hub::RequestLobbyTransition);  // already hidden: no second fade
    game.Seconds(0.5);
    // One fade each way: showing on LevelStarted and hiding on LevelFailed, with nothing added by
    // the later lobby request.
    EXPECT_THAT(fades, ElementsAre("in", "out"));
    EXPECT_FALSE(root->activeSelf());
}

// Builds a win screen with as many hand-driven stages as a test asks for.
class WinScreenStages : public Screens {
protected:
    UI::Screens::WinScreen* win = nullptr;
    GameObject* root = nullptr;
    Text* title = nullptr;
    std::vector<TestStage*> stages;

    // The count may be 0, in which case the screen has nothing to run and goes back to the lobby
    // by itself.
    void Make(int stageCount) {
        ObjectTreeBuild build;
        GameObject* holder = Panel("WinScreen", canvas->transform());
        root = Panel("Root", holder->transform());
        auto* fader = Fader(root);
        title = Panel("Title", root->transform())->AddComponent<Text>();
        // The screen's field holds Ref handles, while the tests keep raw pointers in the same
        // order.
        std::vector<Ref<UI::Screens::ScreenStage>> refs;
        for (int i = 0; i < stageCount; ++i) {
            stages.push_back(
                Panel("Stage" + std::to_string(i), root->transform())->AddComponent<TestStage>());
            refs.emplace_back(stages.back());
        }
        win = holder->AddComponent<UI::Screens::WinScreen>();
        SetField(*win, "_root", root);
        SetField(*win, "_fadeTweener", static_cast<Tweening::ABTweener*>(fader));
        SetField(*win, "_levelCompleteText", title);
        SetField(*win, "_stages", refs);
    }
};

TEST_F(WinScreenStages, ShowsAfterTheDelayAndRunsItsStagesInOrder) {
    Make(2);
    Generated(0);
    Fire(Hub::LevelComplete);
    // The checks at 1.9 and 2.1 seconds close in on the delay from both sides.
    game.Seconds(1.9);
    EXPECT_FALSE(win->IsActive());
    game.Seconds(0.2);
    ASSERT_TRUE(win->IsActive());
    EXPECT_EQ(title->text(), "Level 1 completed!");
    EXPECT_TRUE(stages[0]->gameObject()->activeSelf());
    EXPECT_FALSE(stages[1]->gameObject()->activeSelf());
    // No frame runs after this, so hiding the finished stage and showing the next happen within
    // the call.
    stages[0]->Complete();
    EXPECT_FALSE(stages[0]->gameObject()->activeSelf());
    EXPECT_TRUE(stages[1]->gameObject()->activeSelf());
    stages[1]->Complete();
    // The order is the point here: the last stage asks for the lobby, then the screen reports
    // itself closed, and only then is the interstitial requested.
    EXPECT_THAT(
        signals.Only({"WinSceenShown", "RequestLobbyTransition", "WinSceenClosed", "ShowInterstitial"}),
        ElementsAre("WinSceenShown", "RequestLobbyTransition", "WinSceenClosed", "ShowInterstitial"));
    EXPECT_FALSE(win->IsActive());
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(WinScreenStages, ACompletionFromAStageNotOnScreenIsIgnored) {
    Make(2);
    Generated(0);
    Fire(Hub::LevelComplete);
    game.Seconds(2.1);
    // Pushes the signal straight from the second stage while the first is on screen. If the screen
    // counted completions without checking the sender, CurrentStage would move to 1.
    stages[1]->Completed.OnNext({});
    EXPECT_EQ(win->CurrentStage(), 0);
    stages[0]->Complete();
    stages[1]->Complete();
    // A late callback after the screen has gone asks for the lobby no second time.
    stages[1]->Completed.OnNext({});
    EXPECT_EQ(signals.Only({"RequestLobbyTransition"}).size(), 1u);
}

TEST_F(WinScreenStages, WithoutStagesItReturnsToTheLobbyOnceShown) {
    Make(0);
    Generated(0);
    Fire(Hub::LevelComplete);
    // Past the opening delay. With no stage to wait for, shown, lobby request and closed all
    // follow without help from the test.
    game.Seconds(2.1);
    EXPECT_THAT(signals.Only({"WinSceenShown", "RequestLobbyTransition", "WinSceenClosed"}),
                ElementsAre("WinSceenShown", "RequestLobbyTransition", "WinSceenClosed"));
    EXPECT_FALSE(win->IsActive());
}

TEST_F(WinScreenStages, ALobbyTransitionFromElsewhereClosesItAndAsksForAnInterstitial) {
    Make(1);
    Generated(0);
    Fire(Hub::LevelComplete);
    game.Seconds(2.1);
    ASSERT_TRUE(win->IsActive());
    // Comes from the test and not from a finished stage, so the screen has to listen for this
    // signal as well as send it.
    Fire(Hub::RequestLobbyTransition);
    EXPECT_FALSE(win->IsActive());
    EXPECT_EQ(signals.Count("ShowInterstitial"), 1);
    Fire(Hub::RequestLobbyTransition);  // already hidden
    EXPECT_EQ(signals.Count("ShowInterstitial"), 1);
}

class FailScreenRestart : public Screens {};

TEST_F(FailScreenRestart, NamesTheLevelOnScreenAndRestartsThroughTheLobby) {
    GameObject* root = nullptr;
    Text* text = nullptr;
    UI::Screens::FailScreen* fail = nullptr;
    {
        // The inner block ends the tree build before the first signal is fired, with the screen
        // fully wired by then.
        ObjectTreeBuild build;
        GameObject* holder = Panel("FailScreen", canvas->transform());
        root = Panel("Root", holder->transform());
        auto* fader = Fader(root);
        text = Panel("Text", root->transform())->AddComponent<Text>();
        GameObject* restart = Panel("Restart", root->transform());
        restart->AddComponent<Image>();
        auto* button = restart->AddComponent<Button>();
        fail = holder->AddComponent<UI::Screens::FailScreen>();
        SetField(*fail, "_root", root);
        SetField(*fail, "_levelFailedText", text);
        SetField(*fail, "_fadeTweener", static_cast<Tweening::ABTweener*>(fader));
        SetField(*fail, "_restartBtn", button);
    }

    Generated(2);
    // The text is already right when generation completes, before any failure, so the screen takes
    // the number from the level's data.
    EXPECT_EQ(text->text(), "Level 3");
    Fire(Hub::LevelFailed);
    game.Seconds(0.5);
    EXPECT_TRUE(root->activeSelf());
    // A real touch this time: the restart panel must be hit by the raycast and its button must
    // turn the press into a click.
    game.headless().touches().Tap(game.headless().clock().frameCount() + 1, 0, {540, 960}, 2);
    game.Frames(4);
    // Restart does not start the level directly. It asks for the lobby once, and the fail screen
    // is gone by the end of these frames.
    EXPECT_EQ(signals.Count("RequestLobbyTransition"), 1);
    EXPECT_FALSE(fail->IsActive());
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
