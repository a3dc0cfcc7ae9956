/*
 * Checks which camera counts as the main one and how a camera maps points between world and
 * screen. The tests build game objects, then tag, move, deactivate or destroy them and read the
 * effect back through the camera's static and instance calls. The scene and the screen size are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/ModuleState.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {
class Cameras : public ::testing::Test {
protected:
    void SetUp() override { ModuleState::ResetAll(); }
    void TearDown() override { ModuleState::ResetAll(); }
};
}  // namespace

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* side = GameObject::Create("Side");
    side->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "not tagged";
    GameObject* a = GameObject::Create("Eyes");
    a->SetTag(Camera::MainCameraTag);
    auto* first = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("Finish");
    b->SetTag(Camera::MainCameraTag);
    auto* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    Destroy(b);
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed reads as gone at once";
    // These two are side and the destroyed b, since the inactive a is not listed. Destroy hides b
    // from main() at once, but b stays in this list until FlushDestroys.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    World::Get().FlushDestroys();
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(Cameras, ConversionsFollowTheTransformAndTheScreen) {
    GameObject* go = GameObject::Create("Eyes");
    auto* cam = go->AddComponent<Camera>();
    go->transform()->SetPosition({0, 10, -10});
    go->transform()->LookAt({0, 0, 0});
    // The camera looks straight at the origin, so the point lands mid-screen, at half of 1080 by
    // 1920. Its depth is sqrt(10 * 10 + 10 * 10).
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540, 0.05f);
    EXPECT_NEAR(s.y, 960, 0.05f);
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f);
    Ray r = cam->ScreenPointToRay({540, 960, 0});
    EXPECT_EQ(r.direction, (Vector3{0, -1, 1}).normalized());
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(cam->pixelWidth(), 2000);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}).x, 1000, 0.05f);
    Vector3 back = cam->ScreenToWorldPoint({1500, 200, 5});
    Vector3 again = cam->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 1500, 0.05f);
    EXPECT_NEAR(again.y, 200, 0.05f);
    EXPECT_NEAR(again.z, 5, 1e-4f);
    // An angle beyond the limit is clamped to 179, not rejected.
    cam->SetFieldOfView(500);
    EXPECT_EQ(cam->fieldOfView(), 179.0f);
    cam->SetNearClipPlane(-1);
    EXPECT_GT(cam->nearClipPlane(), 0.0f);
}
