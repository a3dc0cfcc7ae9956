// Taps as camera rays for tap powers, the tap gatherer, and the on-screen stick.

#include <gtest/gtest.h>

#include <vector>

#include "AimFixture.h"
#include "engine/render/Camera.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/Joystick.h"
#include "game/hands/TapHand.h"
#include "game/hands/TapHandController.h"
#include "support/ExpectMath.h"
#include "support/FieldSet.h"

namespace HandsTest {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Plays touches into a headless scene and checks what comes out at the far end. In the tap tests a
// touch on one of two screen regions goes to the gatherer, from there to the controller, and
// reaches the recording hand as a camera ray. In the stick tests the widget's hierarchy is
// assembled in code and its fields are filled by name, then one finger is pressed, dragged and
// lifted. Touches are queued for the next frame, so frames have to run before a result is
// asserted.
class RecordingTapHand final : public Hands::TapHand {
public:
    std::string Id() const override { return "KnifeHand"; }
    void Tap(Engine::Ray ray) override { rays.push_back(ray); }
    std::vector<Engine::Ray> rays;
};

class TapFixture : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        Engine::GameObject* eye = Engine::GameObject::Create("Eyes");
        eye->SetTag(Engine::Camera::MainCameraTag);
        eye->transform()->SetPosition({0, 1.7f, 0});
        camera = eye->AddComponent<Engine::Camera>();
        // Stays in scope until SetUp returns, so the gatherer gets its regions and the controller
        // its hand while the build is still open.
        Engine::ObjectTreeBuild build;
        Engine::GameObject* inputGo = Engine::GameObject::Create("FullScreenInput");
        gatherer = inputGo->AddComponent<UI::Control::FullScreenInput>();
        gatherer->SetInputs({left, right});
        Engine::GameObject* knife = Engine::GameObject::Create("KnifeHand");
        tapHand = knife->AddComponent<RecordingTapHand>();
        tapController = knife->AddComponent<Hands::TapHandController>();
        tapController->Set(tapHand, gatherer);
    }
    void Tap(Vector2 at) {
        // The last argument is the length of the press in frames. Two frames are well within a
        // tap, and the five frames run below cover both the press and the release.
        touches().Tap(NextFrame(), 0, at, 2);
        harness->Frames(5);
    }
    Engine::Camera* camera = nullptr;
    UI::Control::FullScreenInput* gatherer = nullptr;
    RecordingTapHand* tapHand = nullptr;
    Hands::TapHandController* tapController = nullptr;
};

TEST_F(TapFixture, TapsOnEitherRegionBecomeTheCameraRayThroughThePoint) {
    tapController->ToggleControl(true);
    tapController->ToggleControl(true);  // switched on twice, still one subscription
    Tap({200, 700});
    Tap({900, 1500});
    // Two taps must give two rays; a second subscription left by the repeated switch-on would give
    // four.
    ASSERT_EQ(tapHand->rays.size(), 2u);
    Engine::Ray expected = camera->ScreenPointToRay({900, 1500, 0});
    TestSupport::ExpectNear(tapHand->rays[1].origin, expected.origin, 1e-5f);
    TestSupport::ExpectNear(tapHand->rays[1].direction, expected.direction, 1e-5f);
    EXPECT_EQ(tapController->HandId(), "KnifeHand");
}

TEST_F(TapFixture, NoTapsWithoutControlAndNoTapFromALongPress) {
    Tap({200, 700});
    EXPECT_TRUE(tapHand->rays.empty());
    tapController->ToggleControl(true);
    touches().Tap(NextFrame(), 0, {200, 700}, 15);  // 0.25 s: too long for a tap
    // Twenty frames outlast the fifteen-frame press, so its release has been handled before the
    // list is checked.
    harness->Frames(20);
    EXPECT_TRUE(tapHand->rays.empty());
    // The same point with a short press does get through, which shows that the length of the
    // press, not its place, stopped the one before.
    Tap({200, 700});
    EXPECT_EQ(tapHand->rays.size(), 1u);
    tapController->ToggleControl(false);
    Tap({200, 700});
    EXPECT_EQ(tapHand->rays.size(), 1u);
}

TEST_F(TapFixture, TheGathererRefiresTapsOfEveryRegion) {
    std::vector<Vector2> taps;
    // The controller is never switched on here, so the gatherer has to pass taps on whether or not
    // a hand is listening.
    auto sub = gatherer->Click.Subscribe([&](const Vector2& p) { taps.push_back(p); });
    Tap({100, 100});
    Tap({1000, 100});
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0], (Vector2{100, 100}));
    EXPECT_EQ(taps[1], (Vector2{1000, 100}));
}

class StickFixture : public AimFixture {
protected:
    void SetUp() override {
        AimFixture::SetUp();
        Engine::ObjectTreeBuild build;
        Engine::GameObject* area = Engine::CreateUIObject("StickArea", canvas->transform());
        Engine::PlaceRect(*area->GetComponent<Engine::RectTransform>(), {540, 400}, {1080, 800});
        area->transform()->SetAsLastSibling();
        area->AddComponent<Engine::Image>()->SetAlpha(0);
        Engine::GameObject* root = Engine::CreateUIObject("Root", area->transform());
        Engine::PlaceRect(*root->GetComponent<Engine::RectTransform>(), {540, 200}, {200, 200});
        Engine::GameObject* handle = Engine::CreateUIObject("Handle", root->transform());
        stick = area->AddComponent<UI::Control::Joystick>();
        using TestSupport::SetField;
        SetField(*stick, "_rootCanvas", Engine::Ref<Engine::Canvas>(canvas));
        SetField(*stick, "_boundToRect",
                 Engine::Ref<Engine::RectTransform>(area->GetComponent<Engine::RectTransform>()));
        SetField(*stick, "_root",
                 Engine::Ref<Engine::RectTransform>(root->GetComponent<Engine::RectTransform>()));
        SetField(*stick, "_rootGO", Engine::Ref<Engine::GameObject>(root));
        // The root serves twice: it is the rect shown under the finger and also the one the handle
        // is bound to.
        SetField(*stick, "_boundHandleTo",
                 Engine::Ref<Engine::RectTransform>(root->GetComponent<Engine::RectTransform>()));
        SetField(*stick, "_handleRoot",
                 Engine::Ref<Engine::RectTransform>(handle->GetComponent<Engine::RectTransform>()));
        rootGo = root;
        handleGo = handle;
    }
    UI::Control::Joystick* stick = nullptr;
    Engine::GameObject* rootGo = nullptr;
    Engine::GameObject* handleGo = nullptr;
};

TEST_F(StickFixture, ShowsUnderTheFingerKeepsTheHandleOnTheRimAndHidesOnRelease) {
    // One frame lets the stick hide its root before the first check.
    harness->Frame();
    EXPECT_FALSE(rootGo->activeSelf());
    // Taken before the press, because the press moves the root and the release has to bring it
    // back here.
    Vector2 rootHome = rootGo->GetComponent<Engine::RectTransform>()->anchoredPosition();
    touches().Down(NextFrame(), 0, {300, 300});
    harness->Frame();
    EXPECT_TRUE(stick->TapHeld());
    EXPECT_TRUE(rootGo->activeSelf());
    TestSupport::ExpectNear(rootGo->transform()->position(), Vector3{300, 300, 0}, 1e-3f);
    // The root is centred on the finger at the press, so there is no offset yet and no direction.
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    touches().Move(NextFrame(), 0, {330, 340});  // (30, 40): direction (0.6, 0.8)
    harness->Frames(2);
    TestSupport::ExpectNear(stick->Direction(), Vector2{0.6f, 0.8f}, 1e-5f);
    // The drag is 50 long, but the handle sits 75 out along it: 0.6 * 75 = 45 and 0.8 * 75 = 60.
    // Its distance comes from the rim, not from the finger.
    TestSupport::ExpectNear(Vector2(handleGo->transform()->localPosition()), Vector2{45, 60}, 1e-3f);
    touches().Up(NextFrame(), 0, {330, 340});
    harness->Frames(2);
    EXPECT_FALSE(stick->TapHeld());
    EXPECT_EQ(stick->Direction(), Vector2::zero());
    EXPECT_FALSE(rootGo->activeSelf());
    EXPECT_EQ(rootGo->GetComponent<Engine::RectTransform>()->anchoredPosition(), rootHome);
}

}  // namespace
}  // namespace HandsTest
