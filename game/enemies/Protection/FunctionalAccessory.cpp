/*
 * A blow is scaled, taken from health and reported to a hook; the blow that empties health then
 * calls Break.
 */
#include "game/enemies/Protection/FunctionalAccessory.h"

#include <algorithm>

namespace Enemies::Protection {

using Data::Elements::ElementType;

void FunctionalAccessory::Awake() {
    Accessory::Awake();
    _currentHealth = m_MaxHealth;
}

void FunctionalAccessory::TakeDamage(float damage, ElementType element) {
    if (_currentHealth <= 0) return;
    float scaled = m_DamageSettings.GetMultiplier(element) * damage;
    _currentHealth = std::clamp(_currentHealth - scaled, 0.0f, m_MaxHealth);
    // Health is already reduced here. With 30 health, 20 damage and a multiplier of 2, the hook
    // gets 40, not 30.
    OnTakeDamage(scaled, element);
    if (_currentHealth <= 0) Break();
}

void FunctionalAccessory::Kill() {
    TakeDamage(_currentHealth, ElementType::Other);
}

void FunctionalAccessory::Heal(float healValue) {
    _currentHealth = std::clamp(_currentHealth + healValue, 0.0f, m_MaxHealth);
    OnHeal(healValue);
}

}  // namespace Enemies::Protection
