#pragma once
// PlayerController: the player's rig. A spline controller carries it along the level's path; the
// eyes (which hold the main camera) follow the controller. The rig stops at every control point of
// the path, waits until it faces along the path there, and then reports the arrival; the level
// manager decides when it rolls on. At the finish the hands slide away; when the next level is
// generated they come back.
//
// Each side holds a list of hand controllers, one per hand power that side can carry; exactly one
// per side is active and in control, chosen by the profile's selected hand id for that side. A third
// list holds the spell hand controller, which is in control whatever hands are selected.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rx.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "game/hands/HandController.h"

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
    // Slides the hands parent to _finalHandsMove over 1.5 s and takes control from every hand.
    void HideHands();
    // Puts the hands parent back at its origin at once and chooses the selected hands again.
    void ShowHands();

    // Switches each side's list to the profile's selected hand id for that side.
    void ChooseHands();
    void ChooseRightHand(const std::string& id);
    void ChooseLeftHand(const std::string& id);
    // Every controller with a skin list wears its selected skin (nothing without a skins manager).
    void SetHandSkins();
    // The hand lists, when the rig builds its hands itself (see Hands::HandSet); chooses them.
    void SetHands(std::vector<Hands::HandController*> left, std::vector<Hands::HandController*> right);
    std::vector<Hands::HandController*> LeftHands() const { return Live(_leftHands); }
    std::vector<Hands::HandController*> RightHands() const { return Live(_rightHands); }
    // The spell controllers (one, always chosen); set with the hands by a hand set.
    void SetSpellHands(std::vector<Hands::HandController*> spells);
    std::vector<Hands::HandController*> SpellHands() const { return Live(_spellHands); }

    template <class V>
    void Reflect(V& v) {
        v("_eyes", _eyes);
        v("_splineController", _splineController);
        v("_movementSpeed", _movementSpeed, {.min = 0});
        v("_handsParent", _handsParent);
        v("_finalHandsMove", _finalHandsMove);
        v("_leftHands", _leftHands);
        v("_rightHands", _rightHands);
        v("_spellHands", _spellHands);
    }

protected:
    void Awake() override;
    void Start() override { SetHandSkins(); }
    // The eyes follow the controller on every physics step.
    void FixedUpdate() override;

private:
    void OnControlPointReached(Engine::GameObject* splinePoint);
    Engine::Routine DirectionCheck(Engine::Ref<Levels::ControlPoint> point);
    void MoveEyes();
    void CancelDirectionCheck();
    void OnSelectedSkinChanged(const std::string& entityId, const std::string& skinId);
    static std::vector<Hands::HandController*> Live(
        const std::vector<Engine::Ref<Hands::HandController>>& list);

    Engine::Ref<Engine::Transform> _eyes;
    Engine::Ref<Engine::SplineController> _splineController;
    float _movementSpeed = 15;  // world units per second
    Engine::Ref<Engine::Transform> _handsParent;
    Engine::Vector3 _finalHandsMove;  // local position of the hands parent at the finish
    std::vector<Engine::Ref<Hands::HandController>> _leftHands;
    std::vector<Engine::Ref<Hands::HandController>> _rightHands;
    std::vector<Engine::Ref<Hands::HandController>> _spellHands;

    Engine::RoutineHandle _directionCheck;
};

}  // namespace Player
