/*
 * Flies a pooled knife from launch to its first hit or its range limit. The thrower commissions
 * it, sets direction, speed, damage and layers, then calls Launch, which signs it up for fixed
 * updates. Each step checks the range, renews the velocity and sweeps for a hit; Hit ends the
 * flight and hands over to StickInto. Decommission undoes the parenting and returns the knife to
 * its pool.
 */
#include "game/hands/Knife.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/UpdateSystem.h"
#include "game/fx/AudioEventExt.h"

namespace Hands {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

void Knife::SetDirection(Vector3 value) {
    _run.direction = value.normalized();
    if (_run.direction != Vector3::zero()) transform()->SetForward(_run.direction);
}

// Fixes the velocity from the direction and speed set so far, so both must be set before this
// call: direction (0, 0, 1) at speed 20 gives (0, 0, 20). Launching again in flight restarts the
// range but does not register for updates twice.
void Knife::Launch() {
    _run.launchPos = transform()->position();
    _run.velocity = _run.direction * _run.speed;
    if (!_run.flying) {
        UpdateSystem::StartFixedUpdate(*this);
        _run.flying = true;
    }
}

// The flag makes repeated calls harmless: Hit, Decommission and OnDisable may each get here for
// the same flight.
void Knife::StopFlying() {
    if (!_run.flying) return;
    _run.flying = false;
    UpdateSystem::StopFixedUpdate(*this);
}

void Knife::OnSystemFixedUpdate(float deltaTime) {
    if (!IsCommissioned()) return;
    if (Vector3::Distance(_run.launchPos, transform()->position()) > _maxDistance) {
        StopFlying();
        Decommission();
        return;
    }
    // Written again at each step, so whatever changed the body's velocity since the last one does
    // not bend the flight.
    if (_rigidbody) _rigidbody->SetVelocity(_run.velocity);
    if (_model) _model->Rotate(_rotationSpeed * deltaTime);
    const Vector3 from = _checkStart->position();
    const Vector3 segment = _checkEnd->position() - from;
    Engine::RaycastHit hit;
    if (Engine::Physics::SphereCast(from, SweepRadius, segment, hit, segment.magnitude(), _run.layers) &&
        hit.collider)
        Hit(*hit.collider, hit.point);
}

void Knife::Hit(Engine::Collider& collider, Vector3 point) {
    // Flight and parenting are settled before damage is dealt, so whatever TakeDamage sets off
    // finds the knife already stuck and no longer sweeping.
    StopFlying();
    StickInto(*collider.transform(), point);
    if (_stabSound) Audio::AudioEventExt::PoolPlay(_stabSound, point);
    auto* damagable = Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(&collider);
    if (damagable) {
        damagable->TakeDamage(_run.damage, Data::Elements::ElementType::Steel);
        if (auto* enemy = dynamic_cast<Enemies::Enemy*>(damagable->Target()))
            if (Enemies::EnemyBody* body = enemy->Body()) body->PlayKnifeHitFX(point, -_run.direction);
    }
    // Looked up on the struck collider's own object and apart from the damage, so a bone is pushed
    // even when no damagable was found.
    if (auto* bone = collider.gameObject()->GetComponent<Enemies::EnemyBone>())
        bone->HitMuscle(_run.direction * _run.puppetPushForce, point);
}

void Knife::StickInto(Engine::Transform& target, Vector3 point) {
    if (_rigidbody) {
        _rigidbody->SetVelocity(Vector3::zero());
        _rigidbody->SetIsKinematic(true);
    }
    transform()->SetPosition(point);
    if (_run.direction != Vector3::zero()) transform()->SetForward(_run.direction);
    transform()->SetParent(&target, true);
    _run.stuckIn = &target;
    // Drops the spin built up in flight, so the model lines up with the knife, which points along
    // its flight direction.
    if (_model) _model->SetLocalRotation(Engine::Quaternion::identity());
}

void Knife::Commission() {
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // A clean-up in progress sends a newly tracked knife straight back; then it stays put away.
        if (!IsCommissioned()) return;
    }
    // Taken at each commission, while the knife still hangs where the pool keeps it; StickInto
    // changes the parent later.
    _run.home = transform()->parent();
    gameObject()->SetActive(true);
    // Resets what the last use may have left behind: a scale altered under another parent, and the
    // kinematic body set by StickInto.
    transform()->SetLocalScale(Vector3::one());
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
}

void Knife::Decommission() {
    if (!IsCommissioned()) return;
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(this);
    gameObject()->SetActive(false);
    StopFlying();
    if (_run.stuckIn) transform()->SetParent(_run.home.get(), false);
    _run.stuckIn.Reset();
    Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Hands
