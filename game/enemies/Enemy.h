#pragma once
// Enemy: the actor the player must defeat at a control point. It owns the enemy's health and tells
// the rest of the game two things through the hub: that it died (EnemyDied, exactly once) and that it
// reached the rig while able to attack (EnemyAttack, at most once in its life). Its locomotion is its
// EnemyMovement and its looks its EnemyBody; an enemy without a movement stands still.
//
// Damage reaches it unchanged: multipliers are applied by its bones before they forward.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/hands/IDamagable.h"
#include "game/hands/IHealth.h"

namespace Enemies {

class EnemyBody;
class EnemyMovement;

class Enemy final : public Engine::Behaviour,
                    public Data::Contracts::IHealth,
                    public Data::Contracts::IDamagable {
public:
    Enemy() = default;
    std::string TypeName() const override { return "Enemy"; }

    // --- health and damage ---
    float MaxHealth() const override { return _maxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    // The enemy's own object, standing for it as a whole.
    Engine::GameObject* Root() const override { return gameObject(); }
    bool IsAlive() const { return _currentHealth > 0; }
    // The enemy itself; a creature.
    Data::Contracts::IHealth* Target() const override { return const_cast<Enemy*>(this); }
    Data::Contracts::TargetType Type() const override { return Data::Contracts::TargetType::Creature; }
    // Ignored unless alive; subtracts `damage` as it is (negative damage heals) and dies at 0 or below.
    void TakeDamage(float damage, Data::Elements::ElementType element) override;
    // TakeDamage with the whole current health.
    void Kill() override;
    // Adds health, with no upper clamp.
    void Heal(float healValue) override { _currentHealth += healValue; }
    // Timed effects live in the enemy's effect processor, which the enemy's element behaviour brings;
    // the level run itself applies none.
    void ApplyEffect(const Data::Elements::ElementEffect& effect) override;

    // --- movement ---
    // Walk toward `dest` (world position).
    void Chase(Engine::Vector3 dest);
    void StopMovement();
    void ContinueMovement();
    void Immobilize();
    void BreakImmobilization();
    bool IsImmobilized() const { return _isImmobilized; }
    void SetIsImmobilized(bool value) { _isImmobilized = value; }
    bool HasBalance() const { return _hasBalance; }
    void SetHasBalance(bool value) { _hasBalance = value; }
    bool IsMoving() const;
    // The movement's position; the enemy's own without one.
    Engine::Vector3 Position() const;

    EnemyBody* Body() const { return _body.get(); }
    EnemyMovement* Movement() const { return _movement.get(); }

    template <class V>
    void Reflect(V& v) {
        v("_maxHealth", _maxHealth, {.required = true});
        v("_movement", _movement);
        v("_body", _body);
    }

protected:
    void Awake() override;
    // The attack check.
    void Update() override;

private:
    void Die();

    float _maxHealth = 0;
    Engine::Ref<EnemyMovement> _movement;
    Engine::Ref<EnemyBody> _body;

    float _currentHealth = 0;
    bool _attacked = false;
    bool _isImmobilized = false;
    bool _hasBalance = true;
};

}  // namespace Enemies
