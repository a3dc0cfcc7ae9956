#pragma once
// Stand-in hands for the built-in player's tests, put on the content rig as the rig's hand set would:
// on each side an aim controller with its aim box, a hand model that fires a test beam (damage per
// second to every enemy whose middle spine lies within a small distance of the line the hand points
// along), and that side's touch region on the screens' canvas, under the lobby so that the lobby's
// tap is handed on to it.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHand.h"
#include "game/hands/AimHandController.h"
#include "game/hands/HandInput.h"
#include "game/levels/PlayerController.h"
#include "game/ui/GameScreen.h"

namespace AutoplayTest {

class TestBeamHand final : public Hands::AimHand {
public:
    std::string TypeName() const override { return "TestBeamHand"; }
    std::string Id() const override { return "TestBeam"; }
    void StartAiming(Hands::Aim*) override { ++starts; }
    void EndAiming(Hands::Aim*) override {}
    void TakeAim(Hands::Aim*, float deltaTime) override {
        ++steps;
        const Engine::Vector3 from = transform()->position(), dir = transform()->forward();
        for (Enemies::Enemy* enemy : Engine::FindObjectsOfType<Enemies::Enemy>()) {
            if (!enemy->IsAlive()) continue;
            Engine::Vector3 to = enemy->Body()->MiddleSpineTransform()->position() - from;
            float along = Engine::Vector3::Dot(to, dir);
            if (along <= 0) continue;
            if ((to - dir * along).magnitude() <= hitRadius) {
                enemy->TakeDamage(damagePerSecond * deltaTime, Data::Elements::ElementType::Other);
                ++hits;
            }
        }
    }
    float damagePerSecond = 40;
    float hitRadius = 0.35f;  // world units around the line
    int starts = 0, steps = 0, hits = 0;
};

struct TestSide {
    Hands::AimHandController* controller;
    TestBeamHand* hand;
    UI::Control::HandInput* input;
};

inline UI::Control::HandInput* AddRegion(const std::string& name, Engine::Transform* canvas, float xMin,
                                         float xMax) {
    Engine::GameObject* go = Engine::GameObject::Create(name, canvas);
    go->transform()->SetAsFirstSibling();  // drawn first: the screens lie over it
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetAnchorMin({xMin, 0});
    rect->SetAnchorMax({xMax, 1});
    rect->SetSizeDelta({0, 0});
    go->AddComponent<Engine::Image>()->SetColor(Engine::Color::clear());
    return go->AddComponent<UI::Control::HandInput>();
}

// `side` -1 for the left hand, +1 for the right; `hands` is the rig's hands parent.
inline TestSide AddSide(Engine::Transform* hands, Engine::Transform* canvas, float side) {
    const bool left = side < 0;
    UI::Control::HandInput* input =
        AddRegion(left ? "LeftHandInput" : "RightHandInput", canvas, left ? 0.0f : 0.5f, left ? 0.5f : 1.0f);
    Engine::ObjectTreeBuild build;  // wired before the Awakes
    Engine::GameObject* root = Engine::GameObject::Create(left ? "LeftTestHand" : "RightTestHand", hands);
    Engine::GameObject* box = Engine::GameObject::Create("AimBox", root->transform());
    box->transform()->SetLocalPosition({0.3f * side, 0, 6});
    Engine::GameObject* point = Engine::GameObject::Create("AimPoint", box->transform());
    auto* aim = box->AddComponent<Hands::Aim>();
    aim->Set(point->transform(), {3, 2.5f, 0});
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", root->transform());
    holder->transform()->SetLocalPosition({0.25f * side, 0, 0});
    Engine::GameObject* model = Engine::GameObject::Create("Model", holder->transform());
    auto* hand = model->AddComponent<TestBeamHand>();
    auto* controller = root->AddComponent<Hands::AimHandController>();
    controller->Set(hand, aim, input);
    return {controller, hand, input};
}

// Both sides on the content rig and screens; in control at once.
struct TestHands {
    TestSide left{}, right{};
    bool Build() {
        auto* player = Engine::FindObjectOfType<Player::PlayerController>();
        auto* screen = Engine::FindObjectOfType<UI::Screens::GameScreen>(true);
        if (!player || !screen) return false;
        Engine::Transform* hands = player->transform()->root()->Find("Eyes/Hands");
        Engine::Transform* canvas = screen->transform()->parent();
        if (!hands || !canvas) return false;
        // The content rig carries the real hands and the game screen their touch regions; the
        // stand-ins take their place: the rig lets go of its hands and their regions are switched off.
        for (Hands::HandController* c : player->LeftHands()) c->gameObject()->SetActive(false);
        for (Hands::HandController* c : player->RightHands()) c->gameObject()->SetActive(false);
        player->SetHands({}, {});
        for (UI::Control::HandInput* region : Engine::FindObjectsOfType<UI::Control::HandInput>(true))
            region->gameObject()->SetActive(false);
        left = AddSide(hands, canvas, -1);
        right = AddSide(hands, canvas, +1);
        left.controller->ToggleControl(true);
        right.controller->ToggleControl(true);
        return true;
    }
};

}  // namespace AutoplayTest
