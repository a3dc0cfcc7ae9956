#include "game/enemies/Enemy.h"

#include "engine/scene/GameObject.h"
#include "game/enemies/EnemyMovement.h"
#include "game/frame/Hub.h"
#include "game/frame/SignalExt.h"

namespace Enemies {

using SignalsFramework::SignalExt::Fire;

void Enemy::Awake() {
    _currentHealth = _maxHealth;
}

void Enemy::Update() {
    if (!IsAlive()) return;
    // An enemy attacks once: when it stands at its destination, free and balanced.
    if (!_attacked && !_isImmobilized && _hasBalance && _movement && _movement->DestReached()) {
        _attacked = true;
        Fire(Data::Hub::EnemyAttack);
    }
}

void Enemy::TakeDamage(float damage, Data::Elements::ElementType) {
    if (!IsAlive()) return;
    _currentHealth -= damage;
    if (_currentHealth <= 0) Die();
}

void Enemy::Kill() {
    TakeDamage(_currentHealth, Data::Elements::ElementType::Other);
}

void Enemy::ApplyEffect(const Data::Elements::ElementEffect&) {}

void Enemy::Die() {
    Fire(Data::Hub::EnemyDied, this);
    if (_movement) {
        _movement->Stop();
        _movement->DisablePhysics();
    }
}

void Enemy::Chase(Engine::Vector3 dest) {
    if (!_movement) return;
    _movement->SetDestination(dest);
    _movement->Move();
}

void Enemy::StopMovement() {
    if (_movement) _movement->Stop();
}

void Enemy::ContinueMovement() {
    if (_movement) _movement->Move();
}

void Enemy::Immobilize() {
    _isImmobilized = true;
    if (_movement) _movement->Stop();
}

void Enemy::BreakImmobilization() {
    _isImmobilized = false;
    if (_movement) _movement->Move();
}

bool Enemy::IsMoving() const {
    return _movement && _movement->IsMoving.Value();
}

Engine::Vector3 Enemy::Position() const {
    return _movement ? _movement->Position() : transform()->position();
}

}  // namespace Enemies
