#pragma once
// A rig side for aiming tests: a screen-space canvas with a left and a right touch region, and one
// aim controller on the right with an aim box 10 units in front of the hand and a hand power that
// records what the controller asks of it. Fingers are scripted through the real frame loop.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/ScriptedTouchSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/hands/HandInput.h"
#include "support/GameHarness.h"

namespace HandsTest {

class RecordingHand final : public Hands::AimHand {
public:
    explicit RecordingHand(std::string id = "TestHand") : id(std::move(id)) {}
    std::string Id() const override { return id; }
    void StartAiming(Hands::Aim*) override { ++starts; }
    void EndAiming(Hands::Aim*) override { ++ends; }
    void TakeAim(Hands::Aim*, float dt) override {
        ++takes;
        lastDeltaTime = dt;
    }
    std::string id;
    int starts = 0, ends = 0, takes = 0;
    float lastDeltaTime = 0;
};

// A touch region covering `centre` +- size / 2 of a 1080 x 1920 overlay canvas.
inline UI::Control::HandInput* MakeRegion(Engine::Canvas& canvas, const char* name, Engine::Vector2 centre,
                                          Engine::Vector2 size) {
    Engine::GameObject* go = Engine::CreateUIObject(name, canvas.transform());
    Engine::PlaceRect(*go->GetComponent<Engine::RectTransform>(), centre, size);
    go->AddComponent<Engine::Image>()->SetAlpha(0);
    return go->AddComponent<UI::Control::HandInput>();
}

inline constexpr float kRegionWidth = 540;  // pixels: each region is half of the 1080-wide screen

class AimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<TestSupport::GameHarness>();
        harness->headless().Boot();
        canvas = Engine::CreateCanvas("GameScreen");
        left = MakeRegion(*canvas, "LeftInput", {270, 960}, {kRegionWidth, 1920});
        right = MakeRegion(*canvas, "RightInput", {810, 960}, {kRegionWidth, 1920});
        controller = MakeController("RightHand", {0.4f, -0.3f, 0}, right);
    }
    void TearDown() override { harness.reset(); }

    // A controller whose hand rests at `handRest` and whose aim box (half-sizes 10 x 6) is centred
    // 10 units ahead of the rig.
    Hands::AimHandController* MakeController(const char* name, Engine::Vector3 handRest,
                                             UI::Control::HandInput* input) {
        Engine::ObjectTreeBuild build;
        Engine::GameObject* root = Engine::GameObject::Create(name);
        Engine::GameObject* box = Engine::GameObject::Create("AimBox", root->transform());
        box->transform()->SetLocalPosition({0, 0, 10});
        Engine::GameObject* target = Engine::GameObject::Create("Target", box->transform());
        auto* aim = box->AddComponent<Hands::Aim>();
        aim->Set(target->transform(), {10, 6, 0});
        Engine::GameObject* pivot = Engine::GameObject::Create("HandPivot", root->transform());
        pivot->transform()->SetLocalPosition(handRest);
        Engine::GameObject* model = Engine::GameObject::Create("HandModel", pivot->transform());
        hand = model->AddComponent<RecordingHand>();
        auto* c = root->AddComponent<Hands::AimHandController>();
        c->Set(hand, aim, input);
        return c;
    }

    int64_t NextFrame() const { return harness->headless().clock().frameCount() + 1; }
    Engine::ScriptedTouchSource& touches() { return harness->headless().touches(); }
    Engine::Vector3 AimLocal() const { return controller->GetAim()->Target()->localPosition(); }

    std::unique_ptr<TestSupport::GameHarness> harness;
    Engine::Canvas* canvas = nullptr;
    UI::Control::HandInput* left = nullptr;
    UI::Control::HandInput* right = nullptr;
    Hands::AimHandController* controller = nullptr;
    RecordingHand* hand = nullptr;
};

}  // namespace HandsTest
