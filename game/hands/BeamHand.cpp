/*
 * Casts one ray per aiming step from the ray origin towards the aim point and acts on the collider
 * it hits. OnHitCollider damages what the collider stands for, calls the enemy hook when the
 * damaged target is an Enemy, and then pushes. The beam is drawn after that, up to the hit point
 * or, with no hit, to full range. Starting and ending an aim switch the beam, the animator and the
 * loop sound together.
 */
#include "game/hands/BeamHand.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/ReferencingUtility.h"
#include "game/hands/Aim.h"

namespace Hands {

using Engine::Vector3;

std::string BeamHand::Id() const {
    const Data::Hands::BeamHandConfig* config = Config();
    return config ? config->Id() : std::string();
}

void BeamHand::SetUp(const Data::Hands::BeamHandConfig* config, Engine::Transform* rayOrigin,
                     Engine::LayerMask layers, FX::BeamFX* beam, float maxDistance) {
    SetConfig(config);
    _rayOirign = rayOrigin;
    _layers = layers;
    _beamFX = beam;
    _maxDistance = maxDistance;
}

void BeamHand::ResetToInitialState() {
    // The base restores the pose; the beam is hidden here as well, so a reset in the middle of an
    // aim leaves none showing.
    AimHand::ResetToInitialState();
    ToggleFX(false);
}

void BeamHand::ToggleFX(bool state) {
    if (_beamFX) _beamFX->gameObject()->SetActive(state);
}

void BeamHand::StartAiming(Aim*) {
    ToggleFX(true);
    SetAttacking(true, _animator.get(), _soundPlayer.get());
}

void BeamHand::EndAiming(Aim*) {
    ToggleFX(false);
    SetAttacking(false, _animator.get(), _soundPlayer.get());
}

void BeamHand::TakeAim(Aim* aim, float deltaTime) {
    // Without an aim or a ray origin the step has no ray, and the beam keeps its last end points.
    if (!aim || !_rayOirign) return;
    Vector3 origin = _rayOirign->position();
    Vector3 d = aim->TargetPosition() - origin;
    // An aim point almost on the origin gives no usable direction. The zero vector then skips the
    // cast, and the beam shrinks to a point at the origin.
    d = d.magnitude() > 0.00001f ? d.normalized() : Vector3::zero();
    Engine::RaycastHit hit;
    if (d.sqrMagnitude() > 0 && Engine::Physics::Raycast(origin, d, hit, _maxDistance, _layers)) {
        // The push follows the ray origin's forward axis and not the cast direction d; the two can
        // differ when the origin does not face the aim point exactly.
        OnHitCollider(hit, _rayOirign->forward(), deltaTime);
        if (_beamFX) {
            _beamFX->SetStart(origin);
            _beamFX->SetEnd(hit.point);
        }
        return;
    }
    if (_beamFX) {
        _beamFX->SetStart(origin);
        // With d = (0, 0, 1) and a range of 20, the beam ends 20 units along z from the origin.
        _beamFX->SetEnd(origin + d * _maxDistance);
    }
}

void BeamHand::OnHitCollider(const Engine::RaycastHit& hit, Vector3 dir, float deltaTime) {
    if (Data::Contracts::IDamagable* damagable = FindDamagable(hit.collider))
        GiveDamage(*damagable, deltaTime);
    // Runs whether or not something was damaged, so a plain rigid body is moved too.
    Push(hit, dir);
}

Data::Contracts::IDamagable* BeamHand::FindDamagable(const Engine::Collider* collider) {
    return Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(collider);
}

void BeamHand::GiveDamage(Data::Contracts::IDamagable& damagable, float deltaTime) {
    const Data::Hands::BeamHandConfig* config = Config();
    // With no configuration the effect and the enemy hook are skipped along with the damage.
    if (!config) return;
    // A rate of 40 per second over a step of 0.02 s takes 0.8.
    damagable.TakeDamage(config->GetDamageFor(damagable.Type()) * deltaTime, config->Effect().Element);
    // Applied again on each step the ray stays on the target and, unlike the damage, not scaled by
    // time.
    damagable.ApplyEffect(config->Effect());
    // A bone that carries gear reports the gear as its target, so enemy hooks never run through it.
    if (auto* enemy = dynamic_cast<Enemies::Enemy*>(damagable.Target())) OnHitEnemy(enemy, deltaTime);
}

void BeamHand::Push(const Engine::RaycastHit& hit, Vector3 dir) {
    const Data::Hands::BeamHandConfig* config = Config();
    if (!config || !hit.collider) return;
    if (auto* bone = hit.collider->gameObject()->GetComponent<Enemies::EnemyBone>()) {
        // The force acts at the point that was hit. The return below applies even at zero force,
        // so a bone never gets the rigid body push instead.
        if (config->PuppetPushForce() != 0) bone->HitMuscle(dir * config->PuppetPushForce(), hit.point);
        return;
    }
    // Pushing at the hit point also turns the body when the ray strikes off its centre of mass. A
    // collider without a rigid body stays put.
    if (Engine::Rigidbody* body = hit.collider->attachedRigidbody())
        body->AddForceAtPosition(dir * config->PushForce(), hit.point);
}

}  // namespace Hands
