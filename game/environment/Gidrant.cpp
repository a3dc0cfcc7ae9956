/*
 * Runs the burst as two components with separate timers. Gidrant::Break starts both with the same
 * duration: Gidrant casts the jets on each update, while GidrantBreakAnimation turns its own
 * transform and then moves from the first update to the second for the wind-down. Flags in both
 * mirror their update registrations, so OnDisable stops only what is running.
 */
#include "game/environment/Gidrant.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/UpdateSystem.h"

namespace Envirnoment {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

void GidrantBreakAnimation::Play(float duration) {
    _timer = duration;
    if (Engine::Transform* pulse = _scaleTrm.get()) {
        Vector3 s = pulse->localScale();
        float half = _scaleDuration / 2;
        Engine::Sequence seq = Engine::TweenEngine::Default().NewSequence();
        // Stretches the height and returns to the scale read above, half the time each way. With
        // the defaults, a height of 2 grows to 3 in 0.15 s and is back at 2 after 0.3 s.
        seq.Append(Engine::DOScale(*pulse, Vector3(s.x, s.y * _scale, s.z), half))
            .Append(Engine::DOScale(*pulse, s, half));
    }
    if (Engine::GameObject* geyser = _gayserVFX.get()) geyser->SetActive(true);
    if (Engine::AudioSource* sound = _sound.get()) sound->Play();
    _spinning = true;
    UpdateSystem::StartUpdate(*this);

    Engine::GameObject* up = _upShard.get();
    // The left piece flies against the top piece's right axis, or the fixed right vector if there
    // is no top piece; the right piece uses its own axis.
    Vector3 upRight = up ? up->transform()->right() : Vector3::right();
    BlowOff(up, Vector3(0, _breakForce, -3), Vector3(5, 0, 0));
    BlowOff(_leftShard.get(), upRight * -_breakForce, Vector3::zero());
    if (Engine::GameObject* right = _rightShard.get())
        BlowOff(right, right->transform()->right() * _breakForce, Vector3::zero());
}

void GidrantBreakAnimation::BlowOff(Engine::GameObject* shard, Vector3 impulse, Vector3 torque) {
    if (!shard) return;
    // Detached first, or the piece would keep following its former parent while the body tries to
    // fly.
    shard->transform()->SetParent(nullptr, true);
    if (auto* c = shard->GetComponent<Engine::Collider>()) c->SetEnabled(true);
    if (auto* rb = shard->GetComponent<Engine::Rigidbody>()) {
        // A kinematic body ignores forces, so this must come before the impulse and torque.
        rb->SetIsKinematic(false);
        rb->AddForce(impulse, Engine::ForceMode::Impulse);
        if (torque.sqrMagnitude() > 0) rb->AddTorque(torque, Engine::ForceMode::Impulse);
    }
}

void GidrantBreakAnimation::Spin(Vector3 speed, float deltaTime) {
    transform()->SetEulerAngles(transform()->eulerAngles() + speed * deltaTime);
}

void GidrantBreakAnimation::OnSystemUpdate(float deltaTime) {
    _timer -= deltaTime;
    if (_timer > 0) {
        Spin(_rotationSpeed, deltaTime);
        return;
    }
    BeginWindDown();
}

void GidrantBreakAnimation::BeginWindDown() {
    if (Engine::AudioSource* sound = _sound.get()) sound->Stop();
    _spinning = false;
    UpdateSystem::StopUpdate(*this);
    _endingStart = UpdateSystem::TimeTotal();
    _endingDuration = 1;
    // The left ray's width serves as the starting width for both rays.
    _linesWidth = _leftRay ? _leftRay->startWidth() : 0;
    _currentRotationSpeed = _rotationSpeed;
    _windingDown = true;
    UpdateSystem::StartSecondUpdate(*this);
}

void GidrantBreakAnimation::OnSystemSecondUpdate(float deltaTime) {
    float now = UpdateSystem::TimeTotal();
    if (now >= _endingStart + _endingDuration) {
        if (Engine::GameObject* geyser = _gayserVFX.get()) geyser->SetActive(false);
        _windingDown = false;
        UpdateSystem::StopSecondUpdate(*this);
        return;
    }
    // Goes from 0 to 1 over the ending. At 0.25 s of 1 s, the width is 75% of its start, and the
    // vertical speed used by the next step is 75% of full.
    float t = std::clamp((now - _endingStart) / _endingDuration, 0.0f, 1.0f);
    float width = _linesWidth * (1 - t);
    if (_leftRay) _leftRay->SetWidth(width, width);
    if (_rightRay) _rightRay->SetWidth(width, width);
    Spin(_currentRotationSpeed, deltaTime);
    // Only the turn about the vertical slows down.
    _currentRotationSpeed.y = _rotationSpeed.y * (1 - t);
}

void GidrantBreakAnimation::OnDisable() {
    if (_spinning) UpdateSystem::StopUpdate(*this);
    if (_windingDown) UpdateSystem::StopSecondUpdate(*this);
    _spinning = _windingDown = false;
}

void Gidrant::Break() {
    // Activate and Break both land here, so a second call neither restarts the timer nor replays
    // the animation.
    if (_used) return;
    _used = true;
    _timer = _duration;
    if (GidrantBreakAnimation* fx = _breakFX.get()) fx->Play(_duration);
    _spraying = true;
    UpdateSystem::StartUpdate(*this);
}

void Gidrant::OnSystemUpdate(float deltaTime) {
    // Counted down before spraying, so the update that reaches zero casts no ray, and a _duration
    // of 0 deals no damage at all.
    _timer -= deltaTime;
    if (_timer <= 0) {
        StopSpray();
        return;
    }
    if (_rayOrigin1) Spray(*_rayOrigin1, deltaTime);
    if (_rayOrigin2) Spray(*_rayOrigin2, deltaTime);
}

void Gidrant::Spray(const Engine::Transform& origin, float deltaTime) {
    Vector3 dir = origin.forward();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(origin.position(), dir, hit, _maxDistance, _layers) || !hit.collider)
        return;
    if (auto* damagable =
            Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(hit.collider)) {
        // Damage is scaled by the step: 20 per second over 0.02 s deals 0.4. The effect is handed
        // over whole on each update that hits.
        damagable->TakeDamage(_damagePerSecond * deltaTime, _effect.Element);
        damagable->ApplyEffect(_effect);
    }
    auto* bone = hit.collider->gameObject()->GetComponent<Enemies::EnemyBone>();
    // Only one kind of push is applied per hit. With _puppetPushForce at 0, a bone is pushed like
    // a plain body, through its attached rigidbody if it has one.
    if (bone && _puppetPushForce != 0)
        bone->HitMuscle(dir * _puppetPushForce, hit.point);
    else if (Engine::Rigidbody* body = hit.collider->attachedRigidbody())
        body->AddForceAtPosition(dir * _pushForce, hit.point);
}

void Gidrant::StopSpray() {
    if (!_spraying) return;
    _spraying = false;
    UpdateSystem::StopUpdate(*this);
}

void Gidrant::OnDisable() {
    StopSpray();
}

}  // namespace Envirnoment
