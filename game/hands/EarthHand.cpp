/*
 * Drives the cycle of aiming, throwing and reloading around one flag, `boulderReady`. EndAiming
 * fixes the direction and, if the flag is set, clears it and triggers the attack animation. The
 * model's AnimationThrow event then calls Throw, which launches a pooled boulder with that stored
 * direction and starts Reload. Reload waits, brings the fake boulder back and sets the flag again.
 */
#include "game/hands/EarthHand.h"

#include "engine/tween/TransformTweens.h"
#include "game/frame/Hub.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/AudioEventExt.h"
#include "game/hands/Aim.h"
#include "game/hands/Boulder.h"

namespace Hands {

using Engine::Vector3;

std::string EarthHand::Id() const {
    return _config ? _config->Id() : std::string();
}

void EarthHand::Awake() {
    // Built once and awaited by every Reload, so changing `_reloadDuration` after Awake does not
    // change the wait.
    _run.waitForBoulder = Engine::WaitSeconds(_reloadDuration);
    // The handler captures `this`, so the subscription is kept in `_run.events`, which OnDestroy
    // disposes.
    if (_model) _run.events.Add(_model->AnimationThrow.Subscribe([this](const Engine::Unit&) { Throw(); }));
    // The hub's signals are not owned by this hand; tying the subscriptions to the object's
    // lifetime ends them with it.
    auto& lifetime = gameObject()->LifetimeDisposables();
    auto notReady = [this](const Engine::Unit&) { _run.boulderReady = false; };
    lifetime.Add(Data::Hub::LevelFailed.Subscribe(notReady));
    lifetime.Add(Data::Hub::LevelComplete.Subscribe(notReady));
    SetFakeBoulderScale(_boulderStartScale);
    ToggleAimLine(false);
}

void EarthHand::ResetToInitialState() {
    AimHand::ResetToInitialState();
    SetFakeBoulderScale(_boulderStartScale);
    _run.boulderReady = true;
    SetAiming(false);
}

void EarthHand::StartAiming(Aim*) {
    ToggleAimLine(true);
    SetAiming(true);
}

void EarthHand::TakeAim(Aim* aim, float) {
    if (!_aimLine || !aim) return;
    _aimLine->SetPositionCount(2);
    _aimLine->SetPosition(0, _boulderOrigin->position());
    _aimLine->SetPosition(1, aim->TargetPosition());
}

void EarthHand::EndAiming(Aim* aim) {
    ToggleAimLine(false);
    // Measured from the boulder origin, where the boulder will start. Without an aim the previous
    // direction stays.
    if (aim) _run.throwDirection = (aim->TargetPosition() - _boulderOrigin->position()).normalized();
    SetAiming(false);
    // The line and the aiming pose are already put away here, so a release during the reload ends
    // the aim without a throw.
    if (!_run.boulderReady) return;
    if (Engine::Animator* animator = _model ? _model->GetAnimator() : nullptr) animator->SetTrigger("Attack");
    // With the default values the fake boulder grows from 0.25 to 1 in half a second.
    if (_fakeBoulder) Engine::DOScale(*_fakeBoulder->transform(), _boulderEndScale, _boulderScaleDuration);
    // Cleared at the release and not in Throw, so a second release before the animation event
    // cannot trigger another attack.
    _run.boulderReady = false;
}

void EarthHand::Throw() {
    if (_fakeBoulder) _fakeBoulder->SetActive(false);
    ToggleAimLine(false);
    auto* boulder = Pooling::PoolingExt::Pool<Boulder>(_boulderTemplate);
    // A boulder that a running clean-up sent straight back is not ours to throw.
    if (boulder && boulder->IsCommissioned()) {
        Engine::Quaternion rotation =
            _fakeBoulder ? _fakeBoulder->transform()->rotation() : Engine::Quaternion::identity();
        // Pose, direction and config are all set before Launch, because a pooled boulder may still
        // carry those of its last throw.
        boulder->transform()->SetPositionAndRotation(_boulderOrigin->position(), rotation);
        boulder->SetDirection(_run.throwDirection);
        if (_config) {
            boulder->Configure(*_config);
            if (Engine::Rigidbody* body = boulder->Body())
                body->AddTorque(_config->Torque(), Engine::ForceMode::Impulse);
        }
        boulder->Launch();
    }
    if (_boulderThrowSound) Audio::AudioEventExt::PoolPlay(_boulderThrowSound, _boulderOrigin->position());
    // Reached even when no boulder was launched; otherwise the hand would never become ready
    // again.
    StartRoutine(Reload());
}

Engine::Routine EarthHand::Reload() {
    co_await _run.waitForBoulder;
    if (_fakeBoulder) _fakeBoulder->SetActive(true);
    SetFakeBoulderScale(_boulderStartScale);
    _run.boulderReady = true;
}

void EarthHand::ToggleAimLine(bool state) {
    if (_aimLine) _aimLine->SetEnabled(state);
}

void EarthHand::SetAiming(bool state) {
    if (Engine::Animator* animator = _model ? _model->GetAnimator() : nullptr)
        animator->SetBool("IsAiming", state);
}

void EarthHand::SetFakeBoulderScale(float scale) {
    if (!_fakeBoulder) return;
    // A grow tween still running would overwrite the scale set below, so it is ended first.
    Engine::DOKill(*_fakeBoulder->transform());
    _fakeBoulder->transform()->SetLocalScale(Vector3::one() * scale);
}

}  // namespace Hands
