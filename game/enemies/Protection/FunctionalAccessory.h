#pragma once
// Gear with health of its own and its own multiplier table. Damage is scaled by the table, health
// stays within 0 and full, and the piece breaks once, at the first blow that empties it; blows on a
// broken piece are ignored. The hooks let the pieces react (shards flying off).

#include "game/enemies/DamageSettings.h"
#include "game/enemies/IDamagable.h"
#include "game/enemies/IHealth.h"
#include "game/enemies/Protection/Accessory.h"

namespace Enemies::Protection {

class FunctionalAccessory : public Accessory,
                            public Data::Contracts::IHealth,
                            public Data::Contracts::IDamagable {
public:
    std::string TypeName() const override { return "FunctionalAccessory"; }

    float MaxHealth() const override { return m_MaxHealth; }
    float CurrentHealth() const override { return _currentHealth; }
    void SetCurrentHealth(float value) { _currentHealth = value; }
    Engine::GameObject* Root() const override { return gameObject(); }
    bool IsAlive() const { return _currentHealth > 0; }

    Data::Contracts::IHealth* Target() const override { return const_cast<FunctionalAccessory*>(this); }
    Data::Contracts::TargetType Type() const override { return TargetType(); }
    void TakeDamage(float damage, Data::Elements::ElementType element) override;
    // All remaining health as Other damage: a table that scales Other below 1 lets it survive.
    void Kill() override;
    void Heal(float healValue) override;
    // Gear holds no effects; the hook may react.
    void ApplyEffect(const Data::Elements::ElementEffect& effect) override { OnApplyEffect(effect); }

    virtual Data::Contracts::TargetType TargetType() const = 0;

    template <class V>
    void Reflect(V& v) {
        v("m_MaxHealth", m_MaxHealth, {.min = 0});
        v("m_DamageSettings", m_DamageSettings);
    }

protected:
    FunctionalAccessory() = default;
    FunctionalAccessory(const FunctionalAccessory& other) = default;
    void Awake() override;
    virtual void OnApplyEffect(const Data::Elements::ElementEffect&) {}
    virtual void OnHeal(float) {}
    // `damage` is the scaled amount just taken.
    virtual void OnTakeDamage(float, Data::Elements::ElementType) {}

    float m_MaxHealth = 0;
    Data::Elements::DamageSettings m_DamageSettings;

private:
    float _currentHealth = 0;
};

}  // namespace Enemies::Protection
