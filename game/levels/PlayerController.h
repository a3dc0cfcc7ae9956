#pragma once
// PlayerController: the player's rig. A spline controller carries it along the level's path; the
// eyes (which hold the main camera) follow the controller. The rig stops at every control point of
// the path, waits until it faces along the path there, and then reports the arrival; the level
// manager decides when it rolls on. At the finish the hands slide away; when the next level is
// generated they come back.

#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {
class Spline;
class SplineController;
}  // namespace Engine
namespace Levels {
class ControlPoint;
}

namespace Player {

class PlayerController final : public Engine::Behaviour {
public:
    PlayerController() = default;
    std::string TypeName() const override { return "PlayerController"; }

    // Fired with the point once the rig has stopped there and turned to the path's direction.
    Engine::Subject<Levels::ControlPoint*> ControlPointReached;

    // The spline controller's speed is not 0.
    bool IsMoving() const;
    // The spline controller's world position.
    Engine::Vector3 Position() const;

    // Puts the rig, stopped and facing along the path, at the start of `spline`. A direction check
    // still waiting from the previous path is dropped, so it cannot report into the new level.
    void SetPathSpline(Engine::Spline* spline);
    // Rolls on at _movementSpeed.
    void ContinueMovement();
    void PauseMovement();
    // Slides the hands parent to _finalHandsMove over 1.5 s.
    void HideHands();
    // Puts the hands parent back at its origin at once.
    void ShowHands();

    template <class V>
    void Reflect(V& v) {
        v("_eyes", _eyes);
        v("_splineController", _splineController);
        v("_movementSpeed", _movementSpeed, {.min = 0});
        v("_handsParent", _handsParent);
        v("_finalHandsMove", _finalHandsMove);
    }

protected:
    void Awake() override;
    // The eyes follow the controller on every physics step.
    void FixedUpdate() override;

private:
    void OnControlPointReached(Engine::GameObject* splinePoint);
    Engine::Routine DirectionCheck(Engine::Ref<Levels::ControlPoint> point);
    void MoveEyes();
    void CancelDirectionCheck();

    Engine::Ref<Engine::Transform> _eyes;
    Engine::Ref<Engine::SplineController> _splineController;
    float _movementSpeed = 15;  // world units per second
    Engine::Ref<Engine::Transform> _handsParent;
    Engine::Vector3 _finalHandsMove;  // local position of the hands parent at the finish

    Engine::RoutineHandle _directionCheck;
};

}  // namespace Player
