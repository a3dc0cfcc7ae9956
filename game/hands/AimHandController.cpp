/*
 * Turns a held pointer into aim and hand movement inside the fixed-update callback. Switching
 * control on registers the object for it; each step then starts, continues or ends an aiming
 * phase, depending on the pointer and _takesAim. Within a step the aim point moves first, the
 * model follows it and the power acts last, so the power works with this step's pose.
 */
#include "game/hands/AimHandController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/frame/UpdateSystem.h"

namespace Hands {

using Engine::Vector3;

std::string AimHandController::HandId() const {
    return _hand ? _hand->Id() : std::string();
}

void AimHandController::SetHandSkin(const Data::Skins::HandSkinConfig* config) {
    if (_hand) _hand->SetSkin(config);
}

void AimHandController::Awake() {
    if (!_hand || !_aim) {
        Engine::Log::Error("AimHandController:: the hand power or the aim box is missing", this);
        return;
    }
    ResetAim();
}

void AimHandController::OnEnable() {
    // Resumes the steps after a disable, which unregisters the object but leaves _controlEnabled
    // as it was.
    if (_run._controlEnabled) UpdateSys::UpdateSystem::StartFixedUpdate(*this);
}

void AimHandController::OnDisable() {
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
}

void AimHandController::ToggleControl(bool state) {
    // A repeated state stops here, so the object is not registered twice and EndAiming is not
    // called again.
    if (state == _run._controlEnabled) return;
    _run._controlEnabled = state;
    if (state) {
        UpdateSys::UpdateSystem::StartFixedUpdate(*this);
        return;
    }
    UpdateSys::UpdateSystem::StopFixedUpdate(*this);
    _run._takesAim = false;
    // Also when no phase ran: the power then settles whatever it shows.
    if (_hand) _hand->EndAiming(_aim.get());
}

void AimHandController::ResetAim() {
    if (!_hand || !_aim) return;
    _hand->ResetToInitialState();
    // The hand's position is read after its reset; before it, the aim would land where the hand
    // last was.
    _aim->SetWorldPosition(_hand->transform()->position());
}

void AimHandController::OnSystemFixedUpdate(float deltaTime) {
    if (!_hand || !_aim) return;
    if (_handInput && _handInput->HasPointer()) {
        if (!_run._takesAim) {
            _run._takesAim = true;
            _aim->SaveLocalPos();
            _hand->StartAiming(_aim.get());
        }
        Engine::Vector2 drag = _handInput->NormDrag();
        // The drag is added to the position saved at the start of the phase, so steps do not pile
        // up: 0.5 at sensitivity 9 is 4.5 units from there, however many steps it is held.
        _aim->TranslateFromSavedPos({drag.x * _aimSensitivity.x, drag.y * _aimSensitivity.y, 0});
        MoveHand();
        _hand->TakeAim(_aim.get(), deltaTime);
    } else if (_run._takesAim) {
        _run._takesAim = false;
        _hand->EndAiming(_aim.get());
    }
}

void AimHandController::MoveHand() {
    Vector3 n = _aim->GetNormalizedTargetPosition();
    // The limits are magnitudes and n carries the sign: n.x = -1 with a negative limit of 0.15
    // gives -0.15.
    float x = n.x * (n.x > 0 ? _positiveMoveLimit.x : _negativeMoveLimit.x);
    float y = n.y * (n.y > 0 ? _positiveMoveLimit.y : _negativeMoveLimit.y);
    Engine::Transform* model = _hand->transform();
    model->SetLocalPosition({x, y, 0});
    Vector3 forward = _aim->TargetPosition() - model->position();
    // A hand sitting on the aim point has no direction to face, so it keeps its rotation.
    if (forward.sqrMagnitude() > 1e-12f) model->SetForward(forward);
}

}  // namespace Hands
