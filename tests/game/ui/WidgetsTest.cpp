// The small shared widgets: a text that sizes itself, a marker over a world point on an overlay and
// a camera canvas, the start-up input blocker, the rising popup, and the button and animation
// companions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "UiFixtures.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiObjects.h"
#include "game/ui/ButtonHelpers.h"
#include "game/ui/Indication.h"
#include "game/ui/PauseTweenersOnState.h"
#include "game/ui/Popup.h"
#include "game/ui/ResizableText.h"
#include "game/ui/SplashScreenBlocker.h"
#include "game/ui/TrackTargetUI.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"

namespace {

using namespace Engine;
using TestSupport::ExpectNear;
using TestSupport::SetField;
using UiTest::Panel;
using UiTest::PressProbe;

// Gives each widget test a headless game with an empty canvas, on which the test builds its widget
// by hand. Private fields are filled with SetField, often while the object is inactive so that the
// widget wakes with them in place. Behaviour is then driven by scripted touches, direct calls and
// passing frames.
class Widgets : public ::testing::Test {
protected:
    TestSupport::GameHarness game;
    // Declared after the harness, so it is created once the game exists and is destroyed before
    // it.
    Canvas* canvas = CreateCanvas();
    // Scripted touches are tied to a frame number; the coming frame is the earliest that can still
    // deliver one.
    int64_t Next() { return game.headless().clock().frameCount() + 1; }
};

}  // namespace

TEST_F(Widgets, AResizableTextIsSymbolLengthWidePerCharacter) {
    struct Case {
        std::string text;
        float symbolLength;
        float width;
    };
    // The accented case is six bytes but five characters, so 5 x 20 gives 100; counting bytes
    // would give 120. The empty text must shrink to 0 and not keep the old width.
    for (const Case& c :
         {Case{"abcd", 20, 80}, Case{"", 20, 0}, Case{"h\xC3\xA9llo", 20, 100}, Case{"ab", 12.5f, 25}}) {
        SCOPED_TRACE(c.text);
        GameObject* go = CreateUIObject("Label", canvas->transform());
        auto* rect = go->GetComponent<RectTransform>();
        // Starts at a width that no case expects, so a width left untouched fails; the height of
        // 64 must survive.
        rect->SetSizeDelta({300, 64});
        auto* resizable = go->AddComponent<UI::ResizableText>();
        SetField(*resizable, "_text", go->AddComponent<Text>());
        SetField(*resizable, "_rectTransform", rect);
        SetField(*resizable, "_symbolLength", c.symbolLength);
        resizable->SetText(c.text);
        EXPECT_EQ(go->GetComponent<Text>()->text(), c.text);
        EXPECT_FLOAT_EQ(rect->rect().width, c.width);
        EXPECT_FLOAT_EQ(rect->rect().height, 64);
    }
}

TEST_F(Widgets, TheTrackedMarkerSitsOverTheWorldPointOnOverlayAndCameraCanvases) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag(Camera::MainCameraTag);
    auto* camera = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 1, -10});
    const Vector3 target{1.5f, 2, 4};
    // The reference for both canvases: wherever the marker ends up, it has to cover this pixel.
    Vector3 onScreen = camera->WorldToScreenPoint(target);

    // Builds a marker under a full-size parent, tracks the target once and returns the marker's
    // world position.
    auto track = [&](Canvas* on, bool overlay) {
        GameObject* parent = Panel("Markers", on->transform());
        GameObject* marker = CreateUIObject("Marker", parent->transform());
        auto* tracker = parent->AddComponent<UI::TrackTargetUI>();
        SetField(*tracker, "_markerParent", parent->GetComponent<RectTransform>());
        SetField(*tracker, "_targetMarker", marker->GetComponent<RectTransform>());
        SetField(*tracker, "_screenSpaceIsOverlay", overlay);
        tracker->TrackPosition(target);
        return marker->transform()->position();
    };
    // Overlay: world units are screen pixels, so the marker's position is the screen point.
    Vector3 overlayMarker = track(canvas, true);
    ExpectNear(Vector2{overlayMarker.x, overlayMarker.y}, Vector2{onScreen.x, onScreen.y}, 0.01f);

    // A canvas in front of the camera: the marker lies on the canvas where it covers the point.
    Canvas* world = CreateCanvas("World");
    world->SetRenderMode(RenderMode::WorldSpace);
    // 1000 units at a scale of 0.01 make a canvas 10 world units wide, standing 5 in front of the
    // camera.
    world->rectTransform()->SetSizeDelta({1000, 1000});
    world->transform()->SetPosition({0, 1, -5});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    Vector3 cameraMarker = track(world, false);
    // The marker must lie in the canvas plane, not at the target's depth of 4. The line from the
    // camera to the target crosses z = -5 after 5/14 of its length, near x 0.54, y 1.36.
    EXPECT_NEAR(cameraMarker.z, -5, 1e-3f);
    // Projecting the marker back through the camera compares it with the target in pixels,
    // although the two lie at different depths.
    Vector3 seen = camera->WorldToScreenPoint(cameraMarker);
    ExpectNear(Vector2{seen.x, seen.y}, Vector2{onScreen.x, onScreen.y}, 0.05f);
}

TEST_F(Widgets, TheSplashBlockerSwallowsInputUntilItsDelayHasPassed) {
    // Set before the blocker is created, so the blocker starts with the splash already showing.
    Application::Current().SetShowingSplashScreen(true);
    auto* probe = Panel("Game", canvas->transform())->AddComponent<PressProbe>();
    // A graphic is what lets the pointer hit the probe; without one the final tap would count
    // nothing.
    probe->gameObject()->AddComponent<Image>();
    // Created after the probe under the same canvas, so it is drawn above and receives touches
    // first. Its image is fully transparent but still catches them.
    GameObject* blockerGo = Panel("Blocker", canvas->transform());
    blockerGo->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    blockerGo->AddComponent<UI::SplashScreenBlocker>();
    // Taps the middle of the screen, then runs three frames so that both the press and the release
    // are processed. Those frames also count towards the blocker's delay.
    auto tap = [&] {
        game.headless().touches().Tap(Next(), 0, {540, 960}, 1);
        game.Frames(3);
    };
    tap();
    game.Seconds(1);
    tap();
    EXPECT_EQ(probe->presses, 0);
    // A finger that stays down stops being followed at once.
    game.headless().touches().Down(Next(), 1, {100, 100});
    game.Frames(3);
    EXPECT_EQ(Input::touchCount(), 0);
    // Lifts the second finger so that it does not remain down during the later taps.
    game.headless().touches().Up(Next(), 1, {100, 100});
    game.Frame();

    Application::Current().SetShowingSplashScreen(false);
    game.Frames(3);  // 0.05 s of the 0.1 s delay
    EXPECT_TRUE(blockerGo->activeSelf());
    // The touch arrives in the fourth frame after the splash ends, still inside the 0.1 s delay,
    // so it is swallowed.
    tap();
    EXPECT_EQ(probe->presses, 0);
    // Nine frames, or 0.15 s, have now passed, which is beyond the delay.
    game.Frames(3);
    EXPECT_FALSE(blockerGo->activeSelf());
    tap();
    // Exactly one press: the earlier taps were dropped, not held back and delivered later.
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(Widgets, APopupRisesAndFadesOverItsDurationThenHides) {
    GameObject* host = CreateUIObject("PopupHost", canvas->transform());
    host->SetActive(false);
    GameObject* root = CreateUIObject("Root", host->transform());
    auto* group = root->AddComponent<CanvasGroup>();
    auto* label = root->AddComponent<Text>();
    auto* popup = host->AddComponent<UI::Popup>();
    // The popup hides this child and not its own object, so the host stays active while nothing is
    // shown.
    SetField(*popup, "_root", root);
    SetField(*popup, "_canvasGroup", group);
    SetField(*popup, "_text", label);
    // Alpha over the normalised lifetime: 1 at the start, 0 at the end, 0.5 halfway.
    SetField(*popup, "_alphaToLifetime", AnimationCurve::Linear(0, 1, 1, 0));
    host->SetActive(true);
    EXPECT_FALSE(root->activeSelf());  // hidden when created

    popup->Show("+25");
    EXPECT_EQ(label->text(), "+25");
    EXPECT_TRUE(root->activeSelf());
    ExpectNear(root->GetComponent<RectTransform>()->anchoredPosition(), {0, 0});
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    game.Seconds(1);  // halfway through the default two seconds
    // The rise is 500 over two seconds, so 250 after one. A frame moves it by about 4, which the
    // tolerance of 5 covers.
    ExpectNear(root->GetComponent<RectTransform>()->anchoredPosition(), {0, 250}, 5);
    EXPECT_NEAR(group->alpha(), 0.5f, 0.01f);
    // 2.05 s in all, just past the end. The position must stop at 500 and not overshoot.
    game.Seconds(1.05);
    EXPECT_FALSE(root->activeSelf());
    ExpectNear(root->GetComponent<RectTransform>()->anchoredPosition(), {0, 500});
}

// Two companions listen to the same button: one sends a haptic pulse per click, the other passes
// the click on through OnClick and shows its off object when the state is false.
TEST_F(Widgets, ButtonCompanionsPulseAndSwitchTheirOffLook) {
    GameObject* go = CreateUIObject("Sound", canvas->transform());
    go->SetActive(false);
    auto* button = go->AddComponent<Button>();
    go->AddComponent<UI::VibroResponseBtn>();
    GameObject* off = CreateUIObject("Off", go->transform());
    auto* state = go->AddComponent<UI::DisabledStateBtn>();
    SetField(*state, "_offState", off);
    SetField(*state, "_button", button);
    go->SetActive(true);
    int clicks = 0;
    go->LifetimeDisposables().Add(state->OnClick.Subscribe([&](const Unit&) { ++clicks; }));

    button->onClick().OnNext(Unit{});
    EXPECT_THAT(game.headless().haptics().pulses, ::testing::ElementsAre(HapticStrength::Medium));
    EXPECT_EQ(clicks, 1);
    state->SetState(false);
    EXPECT_TRUE(off->activeSelf());
    state->SetState(true);
    EXPECT_FALSE(off->activeSelf());
    // With vibration switched off the pulse goes nowhere.
    Haptics::SetEnabled(false);
    button->onClick().OnNext(Unit{});
    // The switch is static, so it is turned back on before the check; left off, it would silence
    // later tests.
    Haptics::SetEnabled(true);
    // Still the one pulse from the first click.
    EXPECT_EQ(game.headless().haptics().pulses.size(), 1u);
}

TEST_F(Widgets, IndicationAndPausedAnimationsFollowTheirSwitches) {
    GameObject* go = CreateUIObject("Attention", canvas->transform());
    go->SetActive(false);
    GameObject* marker = CreateUIObject("Marker", go->transform());
    auto* pulse = go->AddComponent<TweenAnimation>();
    pulse->kind = TweenAnimation::Kind::Scale;
    pulse->endValue = {1.3f, 1.3f, 1.3f};
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    // With autoplay off, the animation can start only through the indication, which is what the
    // test is about.
    pulse->autoPlay = false;
    auto* indication = go->AddComponent<UI::Indication>();
    SetField(*indication, "_indicator", marker);
    SetField(*indication, "_animation", pulse);
    go->SetActive(true);

    indication->ToggleIndication(true);
    EXPECT_TRUE(marker->activeSelf());
    game.Seconds(0.5);
    EXPECT_TRUE(pulse->IsPlaying());
    // Half a second in, the scale must have left 1 on its way to 1.3, which proves that the
    // animation moves the object and does not merely report playing.
    EXPECT_GT(go->transform()->localScale().x, 1.01f);
    indication->ToggleIndication(false);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(pulse->IsPlaying());
    // Switching off also puts the scale back to one, so the object is not left at whatever size
    // the pulse had reached.
    ExpectNear(go->transform()->localScale(), Vector3::one());

    // PauseTweenersOnState: plays while its object is active, pauses while it is not.
    GameObject* spinnerGo = CreateUIObject("Spinner", canvas->transform());
    spinnerGo->SetActive(false);
    auto* spin = spinnerGo->AddComponent<TweenAnimation>();
    // Autoplay is off here too, so playing after activation is the companion's doing.
    spin->autoPlay = false;
    spin->loops = -1;
    SetField(*spinnerGo->AddComponent<UI::PauseTweenersOnState>(), "_animation", spin);
    spinnerGo->SetActive(true);
    EXPECT_TRUE(spin->IsPlaying());
    spinnerGo->SetActive(false);
    EXPECT_FALSE(spin->IsPlaying());
    // A second activation must resume the animation, not just the first one start it.
    spinnerGo->SetActive(true);
    EXPECT_TRUE(spin->IsPlaying());
}
