/*
 * Drives the player's rig along a spline and keeps the hand lists matched to the profile's
 * selection. Awake subscribes to hub events and to the spline controller; SetPathSpline parks the
 * rig at the start of a path and ContinueMovement gives it speed. Passing a control point sets the
 * speed to 0 and starts the DirectionCheck routine, which ends by firing ControlPointReached; the
 * rig then stands until ContinueMovement is called. _directionCheck holds the one pending check,
 * so a new path or a new control point cancels it first.
 */
#include "game/levels/PlayerController.h"

#include "engine/scene/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineController.h"
#include "engine/tween/TransformTweens.h"
#include "game/frame/Hub.h"
#include "game/hands/HandController.h"
#include "game/hands/HandSet.h"
#include "game/hands/HandSwitching.h"
#include "game/levels/ControlPoint.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/SkinRecords.h"
#include "game/profile/SkinsManager.h"

namespace Player {

using Engine::Quaternion;
using Engine::Vector3;

namespace {
constexpr float kFacingToleranceDegrees = 5.0f;
constexpr float kHandsMoveSeconds = 1.5f;
}  // namespace

void PlayerController::Awake() {
    // The handlers capture this, so every subscription goes into the object's lifetime
    // disposables.
    auto& lifetime = gameObject()->LifetimeDisposables();
    lifetime.Add(Data::Hub::FinishAnimationStarted.Subscribe([this](const Engine::Unit&) { HideHands(); }));
    lifetime.Add(Data::Hub::LevelGenerationStarted.Subscribe([this](auto&&) { ShowHands(); }));
    lifetime.Add(Data::Hub::LoadLevel.Subscribe([this](const Engine::Unit&) {
        Hands::HandSwitching::ResetAimAll(RightHands());
        Hands::HandSwitching::ResetAimAll(LeftHands());
        Hands::HandSwitching::ResetAimAll(SpellHands());
    }));
    lifetime.Add(
        Data::Hub::RightHandChanged.Subscribe([this](const std::string& id) { ChooseRightHand(id); }));
    lifetime.Add(Data::Hub::LeftHandChanged.Subscribe([this](const std::string& id) { ChooseLeftHand(id); }));
    lifetime.Add(Data::Hub::SelectedSkinChanged.Subscribe([this](const Data::Skins::SkinSelectionData& s) {
        // Both ids are optional in the record; a change that lacks either one is ignored.
        if (s.EntityId && s.SkinId) OnSelectedSkinChanged(*s.EntityId, *s.SkinId);
    }));
    // Chooses from the lists the rig already has; if a hand set exists below, the choice is
    // repeated when Built fires.
    ChooseHands();
    // A hand set below builds the hands after this Awake; take its lists once they exist.
    if (auto* handSet = gameObject()->GetComponentInChildren<Hands::HandSet>(true))
        lifetime.Add(handSet->Built.Subscribe([this, handSet](const Engine::Unit&) {
            SetSpellHands(handSet->SpellHands());
            SetHands(handSet->LeftHands(), handSet->RightHands());
        }));
    if (_splineController)
        lifetime.Add(_splineController->PointPassed().Subscribe(
            [this](Engine::GameObject* point) { OnControlPointReached(point); }));
}

// Returns a snapshot of the controllers that still exist, in list order. Destroyed ones are
// skipped, so callers can use each entry without a null check, but should ask again rather than
// keep the result.
std::vector<Hands::HandController*> PlayerController::Live(
    const std::vector<Engine::Ref<Hands::HandController>>& list) {
    std::vector<Hands::HandController*> out;
    out.reserve(list.size());
    for (auto& c : list)
        if (c) out.push_back(c.get());
    return out;
}

void PlayerController::SetHands(std::vector<Hands::HandController*> left,
                                std::vector<Hands::HandController*> right) {
    _leftHands.assign(left.begin(), left.end());
    _rightHands.assign(right.begin(), right.end());
    ChooseHands();
}

void PlayerController::SetSpellHands(std::vector<Hands::HandController*> spells) {
    _spellHands.assign(spells.begin(), spells.end());
    ChooseHands();
}

// Called again whenever a list is replaced or the hands are shown, because new controllers know
// nothing of the earlier choice.
void PlayerController::ChooseHands() {
    Hands::HandSwitching::ChooseHand(SpellHands(), {});
    ChooseRightHand(Profile::PlayerProfile::SelectedRightHandId().value_or(std::string()));
    ChooseLeftHand(Profile::PlayerProfile::SelectedLeftHandId().value_or(std::string()));
}

void PlayerController::ChooseRightHand(const std::string& id) {
    Hands::HandSwitching::ChooseHand(RightHands(), id);
}

void PlayerController::ChooseLeftHand(const std::string& id) {
    Hands::HandSwitching::ChooseHand(LeftHands(), id);
}

void PlayerController::SetHandSkins() {
    Profile::SkinsManager* skins = Profile::SkinsManager::Instance();
    if (!skins) return;
    for (const auto& side : {LeftHands(), RightHands()})
        for (Hands::HandController* hand : side) {
            if (!hand->HasSkins()) continue;
            // A hand whose id has no list in the manager keeps its look (the manager warns).
            auto selection = skins->GetSkinSelectionData(hand->HandId());
            if (selection.SkinId) hand->SetHandSkin(*selection.SkinId);
        }
}

// Offers the change to both sides, since the same entity id may occur in either list; spell hands
// are left out.
void PlayerController::OnSelectedSkinChanged(const std::string& entityId, const std::string& skinId) {
    Hands::HandSwitching::ApplySkin(LeftHands(), entityId, skinId);
    Hands::HandSwitching::ApplySkin(RightHands(), entityId, skinId);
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
    // The eyes turn only about the vertical axis: a slope's pitch is dropped. With forward (0, 1,
    // 0) nothing is left after this line, so the length test below keeps the previous rotation
    // instead of looking along a zero vector.
    forward.y = 0;
    if (forward.sqrMagnitude() > 0) _eyes->SetRotation(Quaternion::LookRotation(forward));
}

void PlayerController::SetPathSpline(Engine::Spline* spline) {
    // The check and the speed are reset even without a spline controller; a null spline also gets
    // this far and leaves the rotation as it was.
    CancelDirectionCheck();
    PauseMovement();
    if (!_splineController) return;
    _splineController->SetSpline(spline);
    _splineController->SetRelativePosition(0);
    if (spline && spline->FirstPoint())
        _splineController->SetRotation(spline->OrientationAt(spline->ParameterOf(spline->FirstPoint())));
    // Brings the eyes along at once, without waiting for the next physics step.
    MoveEyes();
}

void PlayerController::PauseMovement() {
    if (_splineController) _splineController->SetSpeed(0);
}

void PlayerController::ContinueMovement() {
    if (_splineController) _splineController->SetSpeed(_movementSpeed);
    Hands::HandSwitching::ResetAimAll(LeftHands());
    Hands::HandSwitching::ResetAimAll(RightHands());
    Hands::HandSwitching::ResetAimAll(SpellHands());
}

void PlayerController::OnControlPointReached(Engine::GameObject* splinePoint) {
    auto* point = splinePoint ? splinePoint->GetComponent<Levels::ControlPoint>() : nullptr;
    if (!point) return;  // a plain point of the curve: keep rolling
    PauseMovement();
    // Two control points can be passed before the first check ends; only the later one then
    // reports.
    CancelDirectionCheck();
    _directionCheck = StartRoutine(DirectionCheck(point));
}

void PlayerController::CancelDirectionCheck() {
    if (_directionCheck) StopRoutine(_directionCheck);
    _directionCheck = {};
}

// Takes the point as a Ref, not a raw pointer, because the routine may outlive it across frames.
// The target rotation is computed once, before the first wait, so the spline isn't touched
// afterwards.
Engine::Routine PlayerController::DirectionCheck(Engine::Ref<Levels::ControlPoint> point) {
    Engine::Spline* spline = _splineController ? _splineController->spline() : nullptr;
    if (!spline || !point) co_return;
    Engine::GameObject* splinePoint = point->gameObject();
    Quaternion target = spline->OrientationAt(spline->ParameterOf(splinePoint));
    // The last point of a path has no next point, so it reports without waiting for the rotation.
    if (spline->NextPoint(splinePoint)) {
        // A rig 12 degrees off the path waits frame by frame until it is within 5; one that is 4
        // degrees off reports at once.
        while (Quaternion::Angle(_splineController->rotation(), target) > kFacingToleranceDegrees) {
            co_await Engine::NextFrame();
            if (!point || !_splineController) co_return;  // the level went away meanwhile
        }
    }
    // Cleared before the event, because a subscriber may call SetPathSpline, and
    // CancelDirectionCheck would then stop the routine that is still running here.
    _directionCheck = {};
    ControlPointReached.OnNext(point.get());
}

void PlayerController::HideHands() {
    if (_handsParent) {
        // Ends a slide still in progress, so two tweens never move the same transform.
        Engine::DOKill(*_handsParent);
        Engine::DOLocalMove(*_handsParent, _finalHandsMove, kHandsMoveSeconds);
    }
    Hands::HandSwitching::ToggleControlAll(RightHands(), false);
    Hands::HandSwitching::ToggleControlAll(LeftHands(), false);
    Hands::HandSwitching::ToggleControlAll(SpellHands(), false);
}

void PlayerController::ShowHands() {
    if (_handsParent) {
        // Without this, an unfinished slide from HideHands would pull the hands away again after
        // the reset.
        Engine::DOKill(*_handsParent);
        _handsParent->SetLocalPosition(Vector3{});
    }
    ChooseHands();
}

}  // namespace Player
