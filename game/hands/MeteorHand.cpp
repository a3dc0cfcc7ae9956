/*
 * Turns a held aim into a stream of pooled projectiles. TakeAim runs down the countdown that
 * StartAiming clears, and calls Shoot whenever it is used up. Shoot reads the configuration and
 * the shoot origin unchecked, so its caller must test both first, as TakeAim does.
 */
#include "game/hands/MeteorHand.h"

#include <limits>

#include "game/frame/Pooling/PoolingExt.h"
#include "game/fx/AudioEventExt.h"
#include "game/hands/Aim.h"
#include "game/hands/Projectile.h"

namespace Hands {

void MeteorHand::StartAiming(Aim*) {
    _run._shootTimer = 0;
    if (_animator) _animator->SetBool("IsAttacking", true);
}

void MeteorHand::EndAiming(Aim*) {
    if (_animator) _animator->SetBool("IsAttacking", false);
}

void MeteorHand::TakeAim(Aim* aim, float deltaTime) {
    _run._shootTimer -= deltaTime;
    if (_run._shootTimer > 0 || !aim || !_config || !_shootOrigin) return;
    // The timer is then set afresh, not added to, so one step fires at most one shot: at a rate of
    // 4 it restarts at 0.25 seconds.
    Shoot(aim->TargetPosition() - _shootOrigin->position());
    // A rate of 0 would divide by zero: such a hand fires once per aiming phase.
    _run._shootTimer =
        _config->FireRate() > 0 ? 1.0f / _config->FireRate() : std::numeric_limits<float>::infinity();
}

Projectile* MeteorHand::Shoot(Engine::Vector3 direction) {
    auto* meteor = Pooling::PoolingExt::Pool<Projectile>(_projectileTemplate);
    // Without a projectile there is no sound either, yet TakeAim still restarts its timer.
    if (!meteor) return nullptr;
    meteor->transform()->SetPosition(_shootOrigin->position());
    meteor->SetDirection(direction);
    meteor->SetLifetime(_config->ProjectileLifetime());
    meteor->SetSpeed(_config->ProjectileSpeed());
    meteor->SetDamage(_config->ProjectileDamage());
    meteor->SetEffect(_config->Effect());
    meteor->SetLayers(_layers);
    if (shotSound) Audio::AudioEventExt::PoolPlay(shotSound, _shootOrigin->position());
    return meteor;
}

}  // namespace Hands
