// The interface through the real frame loop: touches from the harness's scripted source reach
// buttons in the input phase, and tweens advance in the modules phase by the game clock.

#include <gtest/gtest.h>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/testing/Headless.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

using namespace Engine;

TEST(UiInTheFrameLoop, ATapClicksAButtonAndAClickStartsATween) {
    Testing::Headless h;
    h.Boot();
    Canvas* canvas = CreateCanvas();
    GameObject* play = CreateUIObject("Play", canvas->transform());
    PlaceRect(*play->GetComponent<RectTransform>(), {540, 300}, {400, 150});
    play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();
    GameObject* coin = GameObject::Create("Coin");
    int clicks = 0;
    auto sub = button->onClick().Subscribe([&](const Unit&) {
        ++clicks;
        DOMove(*coin->transform(), {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    });
    int64_t now = h.clock().frameCount() + 1;
    h.touches().Tap(now, 0, {540, 300}, 2);
    h.Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Current().livePointerCount(), 0u);
    h.Seconds(0.25);
    EXPECT_NEAR(coin->transform()->position().y, 5.0f, 0.5f);
    h.Seconds(0.5);
    EXPECT_EQ(coin->transform()->position(), (Vector3{0, 10, 0}));
    // A tap outside the button does nothing.
    h.touches().Tap(h.clock().frameCount() + 1, 0, {100, 1500}, 1);
    h.Frames(3);
    EXPECT_EQ(clicks, 1);
}
