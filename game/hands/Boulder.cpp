#include "game/hands/Boulder.h"

#include <algorithm>

#include "engine/render/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBone.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/DynamicObjectsHandler.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/ReferencingUtility.h"
#include "game/frame/UpdateSystem.h"
#include "game/hands/ThrowHandConfigs.h"

namespace Hands {

using Engine::Vector3;
using UpdateSys::UpdateSystem;

void Boulder::Configure(const Data::Hands::EarthHandConfig& config) {
    _run.maxDamage = config.MaxDamage();
    _run.maxPuppetPushForce = config.MaxPuppetPushForce();
    _run.maxImpulse = config.MaxImpulse();
    _run.speed = config.Speed();
    _run.maxDistance = config.MaxDistance();
    _run.velocityReduction = config.VelocityReduction();
    if (_rigidbody) _rigidbody->SetMass(config.Mass());
}

void Boulder::Launch() {
    _run.velocity = _run.direction * _run.speed;
    // A zero speed would make the range endless; such a boulder just drops.
    _run.flyTimer = _run.speed > 0 ? _run.maxDistance / _run.speed : 0;
    if (!_run.powered) {
        UpdateSystem::StartFixedUpdate(*this);
        _run.powered = true;
    }
}

void Boulder::StopPowered() {
    if (!_run.powered) return;
    _run.powered = false;
    UpdateSystem::StopFixedUpdate(*this);
}

void Boulder::OnSystemFixedUpdate(float deltaTime) {
    if (!_rigidbody) return;
    if (_run.flyTimer <= 0) {
        _rigidbody->SetVelocity(_rigidbody->velocity() * _run.velocityReduction);
        StopPowered();
        return;
    }
    _run.flyTimer -= deltaTime;
    _rigidbody->SetVelocity(_run.velocity);
}

void Boulder::OnCollisionEnter(const Engine::Collision& collision) {
    bool thrown = _run.powered;
    StopPowered();
    // A zero full-strength impulse counts every touch as full strength.
    float k =
        _run.maxImpulse > 0 ? std::clamp(collision.impulse.magnitude() / _run.maxImpulse, 0.0f, 1.0f) : 1.0f;
    // The hit that ends the throw shakes the screen; the bounces after it do not.
    if (thrown) Engine::ScreenShake::Add(_impactShake * k);
    if (auto* damagable =
            Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(collision.collider))
        damagable->TakeDamage(_run.maxDamage * k, Data::Elements::ElementType::Earth);
    if (!collision.collider || collision.contactCount == 0) return;
    if (auto* bone = collision.collider->gameObject()->GetComponent<Enemies::EnemyBone>()) {
        const Engine::ContactPoint& contact = collision.GetContact(0);
        bone->HitMuscle(-contact.normal * _run.maxPuppetPushForce * k, contact.point);
    }
}

void Boulder::Commission() {
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->Track(this);
        // A clean-up in progress sends a newly tracked boulder straight back; then it stays put away.
        if (!IsCommissioned()) return;
    }
    // Activated first: a body that is out of the world keeps no velocity.
    gameObject()->SetActive(true);
    if (_rigidbody) {
        _rigidbody->SetVelocity(Vector3::zero());
        _rigidbody->SetAngularVelocity(Vector3::zero());
    }
}

void Boulder::Decommission() {
    if (!IsCommissioned()) return;
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance())
        handler->StopTracking(this);
    gameObject()->SetActive(false);
    StopPowered();
    Pooling::PoolingExt::ReturnToPool(this);
}

}  // namespace Hands
