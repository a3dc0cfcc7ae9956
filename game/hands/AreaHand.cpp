/*
 * Applies one sweep of hits per aiming step. TakeAim clears the list of damaged targets, fills the
 * hit buffer, stores the push direction and passes each hit to OnHit, which damages first and
 * pushes second. The list limits damage to once per target, while the push is tried for each hit.
 * Starting and ending an aim switch the beam, the animator and the loop sound together.
 */
#include "game/hands/AreaHand.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/ReferencingUtility.h"
#include "game/hands/Aim.h"

namespace Hands {

using Engine::Vector3;

std::string AreaHand::Id() const {
    const Data::Hands::AreaHandConfig* config = Config();
    return config ? config->Id() : std::string();
}

void AreaHand::SetUp(const Data::Hands::AreaHandConfig* config, Detection::CastDetector* detector,
                     Engine::Transform* rayOrigin, FX::BeamFX* beam) {
    // Goes through the virtual setter, because a subclass may keep its configuration in a field of
    // its own type.
    SetConfig(config);
    _detector = detector;
    _rayOrigin = rayOrigin;
    _beamFX = beam;
}

void AreaHand::ResetToInitialState() {
    AimHand::ResetToInitialState();
    ToggleFX(false);
}

void AreaHand::ToggleFX(bool state) {
    if (_beamFX) _beamFX->gameObject()->SetActive(state);
}

void AreaHand::StartAiming(Aim*) {
    ToggleFX(true);
    SetAttacking(true, _animator.get(), _soundPlayer.get());
}

void AreaHand::EndAiming(Aim*) {
    ToggleFX(false);
    SetAttacking(false, _animator.get(), _soundPlayer.get());
}

void AreaHand::TakeAim(Aim* aim, float deltaTime) {
    // The list lasts only for one step; without this clear, a target hurt once would never be hurt
    // again.
    _damagedTargets.clear();
    _bufferAmount = _detector ? _detector->Detect(_buffer) : 0;
    // Stored before the loop, since Push reads it for each hit.
    _direction = transform()->forward();
    for (int i = 0; i < _bufferAmount; ++i) OnHit(_buffer[i], deltaTime);
    // The beam follows the aim point whether or not the sweep hit something.
    if (_rayOrigin && _beamFX && aim) {
        _beamFX->SetStart(_rayOrigin->position());
        _beamFX->SetEnd(aim->TargetPosition());
    }
}

void AreaHand::OnHit(const Engine::RaycastHit& hit, float deltaTime) {
    GiveDamage(hit, deltaTime);
    Push(hit);
}

void AreaHand::GiveDamage(const Engine::RaycastHit& hit, float deltaTime) {
    const Data::Hands::AreaHandConfig* config = Config();
    auto* damagable = Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(hit.collider);
    if (!config || !damagable) return;
    const Data::Contracts::IHealth* target = damagable->Target();
    // Compares targets, not colliders: two colliders that report the same target count as one, and
    // the first one's type sets the damage. The effect below sits behind the same check.
    if (std::find(_damagedTargets.begin(), _damagedTargets.end(), target) != _damagedTargets.end()) return;
    _damagedTargets.push_back(target);
    // The configured damage is per second: 30 with a step of 0.02 s takes 0.6.
    damagable->TakeDamage(config->GetDamageFor(damagable->Type()) * deltaTime, config->Effect().Element);
    damagable->ApplyEffect(config->Effect());
}

void AreaHand::Push(const Engine::RaycastHit& hit) {
    const Data::Hands::AreaHandConfig* config = Config();
    if (!config || !hit.collider) return;
    // A bone takes the puppet forces and returns, so the rigid body force and torque further down
    // never reach it.
    if (auto* bone = hit.collider->gameObject()->GetComponent<Enemies::EnemyBone>()) {
        if (config->PuppetPushForce() == 0 && config->PuppetFlyForce() == 0) return;
        bone->HitMuscle(_direction * config->PuppetPushForce() + Vector3::up() * config->PuppetFlyForce(),
                        bone->Position());
        return;
    }
    Engine::Rigidbody* body = hit.collider->attachedRigidbody();
    if (!body) return;
    // Forward push and world-up lift are summed into one force: facing (0, 0, 1) with a push of 25
    // and a lift of 5 gives (0, 5, 25).
    body->AddForce(_direction * config->PushForce() + Vector3::up() * config->FlyForce());
    // The designers' spin: the forward axis with its x and z exchanged.
    if (config->Torque() > 0)
        body->AddTorque(Vector3(_direction.z, _direction.y, _direction.x) * config->Torque());
}

Enemies::Enemy* AreaHand::FindEnemy(const Engine::RaycastHit& hit) {
    return Utility::ReferencingUtility::GetPhysRef<Enemies::Enemy>(hit.collider);
}

Vector3 AreaHand::RandomSpin(float speed) {
    // Drawn in separate statements, because C++ leaves the order of evaluating constructor
    // arguments open and the two values could swap places.
    float r1 = Engine::Random::value();
    float r2 = Engine::Random::value();
    // The fixed 1 on x guarantees some spin at any speed other than 0: speed 2 with draws 0.5 and
    // 0.25 gives (2, 1, 0.5).
    return Vector3(1, r1, r2) * speed;
}

}  // namespace Hands
