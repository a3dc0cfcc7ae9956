#pragma once
// What a weapon finds behind a collider and calls: it never touches health directly. The receiver
// scales damage by its own multiplier table (DamageSettings).

#include "game/enemies/ElementEffect.h"
#include "game/enemies/IHealth.h"
#include "game/enemies/TargetType.h"

namespace Data::Contracts {

class IDamagable {
public:
    virtual ~IDamagable() = default;
    // The health this damageable ultimately changes.
    virtual IHealth* Target() const = 0;
    // What weapons pick their damage value by.
    virtual TargetType Type() const = 0;
    // Removes health; the receiver applies its own multiplier. Negative damage heals.
    virtual void TakeDamage(float damage, Data::Elements::ElementType element) = 0;
    // Removes all remaining health.
    virtual void Kill() = 0;
    virtual void Heal(float healValue) = 0;
    // Starts or refreshes a timed effect.
    virtual void ApplyEffect(const Data::Elements::ElementEffect& effect) = 0;
};

}  // namespace Data::Contracts
