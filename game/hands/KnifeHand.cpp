/*
 * Splits a throw into a tap and a later release. Tap stores the direction, fires the animation
 * trigger and clears the ready flag; the model's AnimationThrow event then calls Throw, which
 * launches a pooled knife and starts Reload. SetReady closes the cycle, after the reload or when
 * the hand is enabled.
 */
#include "game/hands/KnifeHand.h"

#include "engine/physics/Physics.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/AudioEventExt.h"
#include "game/hands/Knife.h"

namespace Hands {

using Engine::Vector3;

std::string KnifeHand::Id() const {
    return _config ? _config->Id() : std::string();
}

void KnifeHand::Awake() {
    _run.waitForKnife = Engine::WaitSeconds(_reloadDuration);
    if (_model) _run.events.Add(_model->AnimationThrow.Subscribe([this](const Engine::Unit&) { Throw(); }));
}

void KnifeHand::OnEnable() {
    if (_model) _model->ResetThrow();
    SetReady();
}

void KnifeHand::Tap(Engine::Ray ray) {
    if (!_run.knifeReady) return;
    CalculateDirection(ray);
    if (Engine::Animator* animator = _model ? _model->GetAnimator() : nullptr) animator->SetTrigger("Attack");
    _run.knifeReady = false;
}

// The direction is fixed at the tap, from the hand to the aimed point and not along the camera
// ray. Throw reads the origin's position anew, so hand movement in between shifts the knife's
// start but not its heading.
void KnifeHand::CalculateDirection(Engine::Ray ray) {
    Engine::RaycastHit hit;
    Vector3 target =
        Engine::Physics::Raycast(ray, hit, _maxDistance, _layers) ? hit.point : ray.GetPoint(_maxDistance);
    _run.throwDirection = (target - _knifeOrigin->position()).normalized();
}

void KnifeHand::Throw() {
    if (_fakeKnife) _fakeKnife->SetActive(false);
    auto* knife = Pooling::PoolingExt::Pool<Knife>(_knifeTemplate);
    // A knife that a running clean-up sent straight back is not ours to throw.
    if (knife && knife->IsCommissioned()) {
        knife->transform()->SetPosition(_knifeOrigin->position());
        knife->SetDirection(_run.throwDirection);
        if (_config) {
            knife->SetDamage(_config->KnifeDamage());
            knife->SetSpeed(_config->KnifeSpeed());
            knife->SetPuppetPushForce(_config->PuppetPushForce());
        }
        knife->SetLayers(_layers);
        knife->Launch();
    }
    // Sound and reload run even when the pool gave no usable knife; otherwise the hand would stay
    // unready.
    if (_knifeThrowSound) Audio::AudioEventExt::PoolPlay(_knifeThrowSound, _knifeOrigin->position());
    StartRoutine(Reload());
}

Engine::Routine KnifeHand::Reload() {
    co_await _run.waitForKnife;
    SetReady();
}

void KnifeHand::SetReady() {
    if (_fakeKnife) _fakeKnife->SetActive(true);
    _run.knifeReady = true;
}

}  // namespace Hands
