#include <gtest/gtest.h>

#include "support/ExpectMath.h"

#include "UiFixture.h"
#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

using namespace Engine;
using TestSupport::ExpectNear;
using namespace UiTest;

using Layout = UiFixture;

TEST_F(Layout, AnchorsPivotAndSizeGiveTheRectangle) {
    GameObject* parentGo = CreateUIObject("Panel");
    auto* parent = parentGo->GetComponent<RectTransform>();
    parent->SetSizeDelta({400, 200});
    // Stretched over the parent with a 10-unit margin.
    auto* fill = CreateUIObject("Fill", parentGo->transform())->GetComponent<RectTransform>();
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({-20, -20});
    fill->SetAnchoredPosition({0, 0});
    EXPECT_EQ(fill->rect(), (Rect{-190, -90, 380, 180}));
    ExpectNear(fill->offsetMin(), {10, 10});
    ExpectNear(fill->offsetMax(), {-10, -10});
    // Pinned to the top-right corner, pivot at its own top-right.
    auto* badge = CreateUIObject("Badge", parentGo->transform())->GetComponent<RectTransform>();
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 30});
    badge->SetAnchoredPosition({-5, -5});
    ExpectNear(badge->transform()->localPosition(), {195, 95, 0});
    auto corners = badge->GetWorldCorners();
    ExpectNear(corners[0], {145, 65, 0});
    ExpectNear(corners[2], {195, 95, 0});

    // The parent grows from its centre: the badge keeps its anchored position, so it follows the
    // corner, and the stretched child grows with it.
    parent->SetSizeDelta({600, 300});
    ExpectNear(badge->anchoredPosition(), {-5, -5});
    ExpectNear(badge->transform()->localPosition(), {295, 145, 0});
    EXPECT_EQ(fill->rect().size(), (Vector2{580, 280}));

    // Moving through the Transform is moving the anchored position.
    badge->transform()->SetLocalPosition({250, 100, 0});
    ExpectNear(badge->anchoredPosition(), {-50, -50});

    // Edge offsets and sizes along one axis.
    fill->SetOffsetMin({30, 40});
    ExpectNear(fill->offsetMin(), {30, 40});
    ExpectNear(fill->offsetMax(), {-10, -10});
    fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_FLOAT_EQ(fill->rect().height, 100);
    EXPECT_FLOAT_EQ(fill->rect().width, 560);
}

TEST_F(Layout, ScaleAndRotationOfTheTransformApplyToTheRectangle) {
    GameObject* go = CreateUIObject("Box");
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetSizeDelta({100, 50});
    go->transform()->SetLocalScale({2, 2, 1});
    go->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    go->transform()->SetLocalPosition({500, 500, 0});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {540, 590}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {590, 540}));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {500, 600}, nullptr, local));
    ExpectNear(local, {50, 0});
}

TEST_F(Layout, OverlayCanvasFollowsTheScreen) {
    Canvas* canvas = CreateCanvas();
    auto* root = canvas->rectTransform();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(root->rect().size(), (Vector2{1080, 1920}));
    ExpectNear(canvas->transform()->position(), {540, 960, 0});
    // A button in the reference layout, 100 units above the bottom centre.
    auto* button = CreateUIObject("Button", canvas->transform())->GetComponent<RectTransform>();
    button->SetAnchorMin({0.5f, 0});
    button->SetAnchorMax({0.5f, 0});
    button->SetSizeDelta({200, 80});
    button->SetAnchoredPosition({0, 100});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*button, {540, 100}));

    // Half the pixels: the canvas keeps its reference size and scales down.
    Screen::SetResolution(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(root->rect().size(), (Vector2{1080, 1920}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*button, {270, 50}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*button, {270, 100}));

    // A taller phone matched on width keeps the scale and gains height; matched on height it scales.
    Screen::SetResolution(1080, 2400);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(root->rect().size(), (Vector2{1080, 2400}));
    canvas->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    ExpectNear(root->rect().size(), {864, 1920});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*button, {540, 125}));
    EXPECT_THROW(Screen::SetResolution(0, 100), ArgumentOutOfRangeError);
}

TEST_F(Layout, WorldSpaceRectanglesAreHitThroughTheCamera) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->SetTag(Camera::MainCameraTag);
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 0, -10});
    GameObject* go = CreateUIObject("Sign");
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetSizeDelta({4, 2});
    Vector2 centre = RectTransformUtility::WorldToScreenPoint(cam, go->transform()->position());
    ExpectNear(centre, {540, 960}, 0.01f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, centre, cam));
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, centre, cam, world));
    ExpectNear(world, {0, 0, 0});
    // Turned away from the camera's line of sight by 90 degrees, the plane is never met.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, centre, cam, world));
}
