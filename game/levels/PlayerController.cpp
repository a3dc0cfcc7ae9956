#include "game/levels/PlayerController.h"

#include "engine/scene/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "engine/tween/TransformTweens.h"
#include "game/frame/Hub.h"
#include "game/levels/ControlPoint.h"

namespace Player {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
constexpr float kFacingToleranceDegrees = 5.0f;
constexpr float kHandsMoveSeconds = 1.5f;
}  // namespace

void PlayerController::Awake() {
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::FinishAnimationStarted.Subscribe([this](const Engine::Unit&) { HideHands(); }));
    lifetime.Add(Data::Hub::LevelGenerationStarted.Subscribe([this](auto&&) { ShowHands(); }));
    if (_splineController)
        lifetime.Add(_splineController->PointPassed().Subscribe(
            [this](Engine::GameObject* point) { OnControlPointReached(point); }));
}

bool PlayerController::IsMoving() const {
    return _splineController && _splineController->speed() != 0;
}

Vector3 PlayerController::Position() const {
    return _splineController ? _splineController->position() : transform()->position();
}

void PlayerController::FixedUpdate() {
    MoveEyes();
}

void PlayerController::MoveEyes() {
    if (!_eyes || !_splineController) return;
    _eyes->SetPosition(_splineController->position());
    Vector3 forward = _splineController->forward();
    forward.y = 0;
    if (forward.sqrMagnitude() > 0) _eyes->SetRotation(Quaternion::LookRotation(forward));
}

void PlayerController::SetPathSpline(Engine::Spline* spline) {
    CancelDirectionCheck();
    PauseMovement();
    if (!_splineController) return;
    _splineController->SetSpline(spline);
    _splineController->SetRelativePosition(0);
    if (spline && spline->FirstPoint())
        _splineController->SetRotation(spline->OrientationAt(spline->ParameterOf(spline->FirstPoint())));
    MoveEyes();
}

void PlayerController::PauseMovement() {
    if (_splineController) _splineController->SetSpeed(0);
}

void PlayerController::ContinueMovement() {
    if (_splineController) _splineController->SetSpeed(_movementSpeed);
}

void PlayerController::OnControlPointReached(Engine::GameObject* splinePoint) {
    auto* point = splinePoint ? splinePoint->GetComponent<Levels::ControlPoint>() : nullptr;
    if (!point) return;  // a plain point of the curve: keep rolling
    PauseMovement();
    CancelDirectionCheck();
    _directionCheck = StartRoutine(DirectionCheck(point));
}

void PlayerController::CancelDirectionCheck() {
    if (_directionCheck) StopRoutine(_directionCheck);
    _directionCheck = {};
}

Engine::Routine PlayerController::DirectionCheck(Engine::Ref<Levels::ControlPoint> point) {
    Engine::Spline* spline = _splineController ? _splineController->spline() : nullptr;
    if (!spline || !point) co_return;
    Engine::GameObject* splinePoint = point->gameObject();
    Quaternion target = spline->OrientationAt(spline->ParameterOf(splinePoint));
    if (spline->NextPoint(splinePoint)) {
        while (Quaternion::Angle(_splineController->rotation(), target) > kFacingToleranceDegrees) {
            co_await Engine::NextFrame();
            if (!point || !_splineController) co_return;  // the level went away meanwhile
        }
    }
    _directionCheck = {};
    ControlPointReached.OnNext(point.get());
}

void PlayerController::HideHands() {
    if (!_handsParent) return;
    Engine::DOKill(*_handsParent);
    Engine::DOLocalMove(*_handsParent, _finalHandsMove, kHandsMoveSeconds);
}

void PlayerController::ShowHands() {
    if (!_handsParent) return;
    Engine::DOKill(*_handsParent);
    _handsParent->SetLocalPosition(Vector3{});
}

}  // namespace Player
