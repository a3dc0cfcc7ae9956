/*
 * Moves a pooled projectile by physics steps while its lifetime runs down by frames; whichever
 * ends first, a hit or the lifetime, sends it through Decommission. Pool tracking is left to the
 * shared helpers CommissionTracked and DecommissionTracked.
 */
#include "game/hands/Projectile.h"

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ScreenShake.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/IDamagable.h"
#include "game/frame/Pooling/PoolingExt.h"
#include "game/frame/ReferencingUtility.h"
#include "game/fx/BaseFX.h"
#include "game/hands/ProjectileBase.h"

namespace Hands {

using Engine::Vector3;

void Projectile::SetDirection(Vector3 value) {
    // A zero direction leaves the old facing, since there is no axis to turn to.
    _run._direction = value.normalized();
    if (_run._direction.sqrMagnitude() > 0) transform()->SetForward(_run._direction);
}

void Projectile::Commission() {
    CommissionTracked(*this);
}

void Projectile::Decommission() {
    DecommissionTracked(*this);
}

void Projectile::Update() {
    _run.Lifetime -= Engine::Clock::Main().deltaTime();
    if (_run.Lifetime <= 0) Decommission();
}

void Projectile::FixedUpdate() {
    // A projectile already put away must neither move nor hit again.
    if (!IsCommissioned()) return;
    Vector3 step = _run._direction * (_run.Speed * Engine::Clock::Main().fixedDeltaTime());
    transform()->SetPosition(transform()->position() + step);
    Engine::RaycastHit hit;
    // The sweep is centred on the new position: at x = 10 with a check distance of 2, flying along
    // +x, it runs from 9 to 11.
    Vector3 from = transform()->position() - _run._direction * (_checkDistance / 2);
    if (Engine::Physics::SphereCast(from, _checkRadius, _run._direction, hit, _checkDistance, _run.Layers))
        OnHit(hit);
}

void Projectile::OnHit(const Engine::RaycastHit& hit) {
    if (auto* damagable =
            Utility::ReferencingUtility::GetPhysRef<Data::Contracts::IDamagable>(hit.collider)) {
        damagable->TakeDamage(_run.Damage, _run.Effect.Element);
        // A duration of 0 means damage only.
        if (_run.Effect.Duration != 0) damagable->ApplyEffect(_run.Effect);
    }
    if (_hitFX)
        if (auto* fx = Pooling::PoolingExt::Pool<FX::BaseFX>(_hitFX)) fx->PlayAt(hit.point);
    Engine::ScreenShake::Add(_hitShake);
    Decommission();
}

}  // namespace Hands
