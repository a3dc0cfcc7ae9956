/*
 * Assembles a small playable level from bare objects, so tests can drive the game's own points,
 * manager and player controller with known distances. Constructing LevelRun makes the rig; Build
 * then adds the path, points, enemies and manager, and is meant to be called once, since it
 * appends to the lists without clearing them. References are set while objects are inactive or
 * inside an ObjectTreeBuild, so components wake with them in place. Tests steer enemies through
 * ScriptedMovement and reach everything else through the raw pointers LevelRun keeps, which it
 * does not own.
 */
#pragma once
// A level run built in code: the rig (spline controller, eyes with the main camera, hands parent)
// and a straight path of control points 10 units apart along +z at eye height, each fight point with
// a few enemies standing in front of the rig. Enemies get a scripted movement that walks nowhere but
// can be told it has arrived.

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/EnemyMovement.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerController.h"
#include "support/FieldSet.h"
#include "support/GameHarness.h"
#include "support/SignalRecorder.h"

namespace LevelRunTest {

using TestSupport::SetField;

// Stands where it is; records what it is told and arrives when the test says so.
class ScriptedMovement final : public Enemies::EnemyMovement {
public:
    bool arrived = false;
    bool physicsOff = false;
    // Holds the orders in the sequence they came, so a test can check both what was told and when.
    // DisablePhysics is left out of it and only sets its flag.
    std::vector<std::string> calls;
    Engine::Vector3 destination;

    bool DestReached() const override { return arrived; }
    void SetDestination(Engine::Vector3 dest) override {
        destination = dest;
        SetHasDestination(true);
        calls.push_back("SetDestination");
    }
    // The order is recorded even without a destination, but the enemy counts as moving only once
    // SetDestination has been called.
    void Move() override {
        calls.push_back("Move");
        if (HasDestination()) IsMoving.SetValue(true);
    }
    // Clears the moving state alone; the destination and the arrived flag stay as they were.
    void Stop() override {
        calls.push_back("Stop");
        IsMoving.SetValue(false);
    }
    void DisablePhysics() override { physicsOff = true; }
};

// Handles to one enemy's parts. The model root is the enemy's own transform, because the animator
// sits on the same object.
struct BuiltEnemy {
    Enemies::Enemy* enemy;
    ScriptedMovement* movement;
    Engine::Transform* modelRoot;
    Engine::Transform* spine;
};

class LevelRun {
public:
    static constexpr float kEyeHeight = 1.7f;
    static constexpr float kPointSpacing = 10.0f;

    LevelRun() {
        rig = Engine::GameObject::Create("Rig");
        controller =
            Engine::GameObject::Create("Cart", rig->transform())->AddComponent<Engine::SplineController>();
        // Camera and hands both hang under the eyes, so they turn and travel with them.
        Engine::GameObject* eyes = Engine::GameObject::Create("Eyes", rig->transform());
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera", eyes->transform());
        cameraObject->SetTag(Engine::Camera::MainCameraTag);
        camera = cameraObject->AddComponent<Engine::Camera>();
        hands = Engine::GameObject::Create("Hands", eyes->transform());
        Engine::GameObject* playerObject = Engine::GameObject::Create("Player", rig->transform());
        // Kept inactive until the fields below are set, so the controller wakes with its
        // references present.
        playerObject->SetActive(false);
        player = playerObject->AddComponent<Player::PlayerController>();
        SetField(*player, "_eyes", eyes->transform());
        SetField(*player, "_splineController", controller);
        SetField(*player, "_handsParent", hands->transform());
        SetField(*player, "_finalHandsMove", Engine::Vector3{0, -1, 0});
        playerObject->SetActive(true);
    }

    // Points along +z; enemiesPerPoint[i] enemies stand 8 units past point i (0 for the finish).
    void Build(const std::vector<int>& enemiesPerPoint, float continueDelay = 0.5f) {
        // Lives to the end of Build, so the points and the manager are configured before they
        // wake.
        Engine::ObjectTreeBuild build;
        level = Engine::GameObject::Create("Level");
        Engine::GameObject* path = Engine::GameObject::Create("Path", level->transform());
        spline = path->AddComponent<Engine::Spline>();
        // Straight pieces make distance along the path equal to z: point 2 lies 20 units from the
        // start.
        spline->SetInterpolation(Engine::SplinePath::Interpolation::Linear);
        for (size_t i = 0; i < enemiesPerPoint.size(); ++i) {
            Engine::GameObject* pointObject =
                Engine::GameObject::Create("Point" + std::to_string(i), path->transform());
            pointObject->transform()->SetLocalPosition(
                {0, kEyeHeight, kPointSpacing * static_cast<float>(i)});
            Engine::GameObject* content = Engine::GameObject::Create("Content", pointObject->transform());
            // This sets the world position, which cancels the eye height inherited from the point.
            // Enemies under the content therefore stand at y 0 while the point itself is at 1.7.
            content->transform()->SetPosition({0, 0, kPointSpacing * static_cast<float>(i)});
            auto* point = pointObject->AddComponent<Levels::ControlPoint>();
            point->Configure(content, true);
            points.push_back(point);
            // A point without enemies still gets an empty list, which keeps this vector and the
            // points on the same index.
            enemies.emplace_back();
            // Enemies stand side by side one unit apart: the first at x -1, the second at 0, the
            // third at 1, all 8 units ahead of the point.
            for (int e = 0; e < enemiesPerPoint[i]; ++e)
                enemies.back().push_back(AddEnemy(content, Engine::Vector3{-1.0f + 1.0f * e, 0, 8}));
        }
        manager = level->AddComponent<Levels::LevelManager>();
        manager->Configure(continueDelay, 0.1f, spline);
    }

    // The new enemy is handed back but not entered in the enemies list; Build does that itself.
    // One added directly by a test is therefore not reached by KillAll.
    BuiltEnemy AddEnemy(Engine::GameObject* content, Engine::Vector3 localPosition) {
        Engine::ObjectTreeBuild build;  // configured before its Awake
        Engine::GameObject* go = Engine::GameObject::Create("Enemy", content->transform());
        go->transform()->SetLocalPosition(localPosition);
        Engine::GameObject* spineObject = Engine::GameObject::Create("Spine", go->transform());
        // The spine is 1 above the feet, so an enemy on the floor has it 0.7 below its point at
        // 1.7.
        spineObject->transform()->SetLocalPosition({0, 1, 0});
        auto* movement = go->AddComponent<ScriptedMovement>();
        auto* body = go->AddComponent<Enemies::EnemyBody>();
        auto* enemy = go->AddComponent<Enemies::Enemy>();
        auto* spine = spineObject->AddComponent<Enemies::EnemyBone>();
        // Enemy, body and bone refer to one another, so all three are created before any of these
        // fields is filled.
        SetField(*spine, "_enemy", enemy);
        SetField(*body, "_self", enemy);
        SetField(*body, "_animator", go->AddComponent<Engine::Animator>());  // the model root's object
        SetField(*body, "_middleSpine", spine);
        SetField(*enemy, "_maxHealth", 10.0f);
        SetField(*enemy, "_movement", static_cast<Enemies::EnemyMovement*>(movement));
        SetField(*enemy, "_body", body);
        return {enemy, movement, go->transform(), spineObject->transform()};
    }

    // The index is not checked, so the point must be one that Build has made.
    void KillAll(size_t point) {
        for (auto& e : enemies[point]) e.enemy->Kill();
    }

    Engine::GameObject* rig = nullptr;
    Engine::GameObject* hands = nullptr;
    Engine::SplineController* controller = nullptr;
    Engine::Camera* camera = nullptr;
    Player::PlayerController* player = nullptr;
    Engine::GameObject* level = nullptr;
    Engine::Spline* spline = nullptr;
    Levels::LevelManager* manager = nullptr;
    std::vector<Levels::ControlPoint*> points;
    // The outer index is the point's number, the inner one the enemy's place in its row.
    std::vector<std::vector<BuiltEnemy>> enemies;
};

}  // namespace LevelRunTest
